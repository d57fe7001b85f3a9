// A stop that ends the program with a line for the user and an exit code;
// whatever runs the program gives the terminal back before the line.
#pragma once

#include <stdexcept>
#include <string>

namespace ui {

struct FatalStop : std::runtime_error {
    FatalStop(int code_, const std::string& line) : std::runtime_error(line), code(code_) {}
    int code;
};

}  // namespace ui
