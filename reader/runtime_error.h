// A fatal stop: "Runtime error NNN at PLACE." on standard output and exit
// code NNN, after the terminal has been given back.
#pragma once

#include <stdexcept>
#include <string>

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

struct RuntimeError : std::runtime_error {
    RuntimeError(int code_, std::string place_)
        : std::runtime_error("Runtime error " + three_digits(code_) + " at " + place_ + "."),
          code(code_),
          place(std::move(place_)) {}
    static std::string three_digits(int n) {
        std::string s = std::to_string(n);
        while (s.size() < 3) s.insert(s.begin(), '0');
        return s;
    }
    int code;
    std::string place;
};

}  // namespace reader
