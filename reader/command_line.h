// The command line: lirrowen [-h | --help] [-V | --version] [--list |
// --print N[.M] | --find TEXT] [PLACE]. All of it is settled before the
// terminal is touched, so help, version, usage errors and the printing
// modes work without one.
#pragma once

#include <optional>
#include <string>

#include "reader/place.h"

namespace reader {

// The program's exit status for a command line it cannot take.
constexpr int kUsageExit = 2;

struct CommandLine {
    enum class Action { Read, Help, Version, Error, List, Print, Find };
    Action action = Action::Read;
    std::optional<std::string> place;  // the folder or archive given
    std::string error;                 // Error: the line for standard error, without newline
    int issue = 0;                     // Print: 1 to 23
    std::optional<int> article;        // Print: the article, when one was given
    std::string text;                  // Find: the text in CP437, not empty
};

// Reads the options with getopt_long; --help and --version act when they
// come, before anything after them is looked at.
CommandLine parse_command_line(int argc, char* const argv[]);

std::string usage_text();    // what --help prints
std::string version_text();  // what --version prints: "lirrowen VERSION\n"

}  // namespace reader
