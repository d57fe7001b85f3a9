// A fatal stop: "Runtime error NNN at PLACE." on standard output and exit
// code NNN, after the terminal has been given back.
#pragma once

#include <string>

#include "ui/fatal_stop.h"

namespace reader {

// PC error numbers of a fatal stop.
namespace pc_error {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kReadError = 100;
constexpr int kHeapOverflow = 203;
}  // namespace pc_error

struct RuntimeError : ui::FatalStop {
    RuntimeError(int code_, std::string place_)
        : ui::FatalStop(code_, "Runtime error " + three_digits(code_) + " at " + place_ + "."),
          place(std::move(place_)) {}
    static std::string three_digits(int n) {
        std::string s = std::to_string(n);
        while (s.size() < 3) s.insert(s.begin(), '0');
        return s;
    }
    std::string place;
};

}  // namespace reader
