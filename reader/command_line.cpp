#include "reader/command_line.h"

#include <getopt.h>

#include "reader/names.h"

namespace reader {

namespace {

constexpr const char* kProgram = "lirrowen";

// Arguments may hold any bytes; none reaches the terminal as a control.
std::string quoted(const std::string& s) {
    std::string out = "'";
    out += escaped(s);
    out += '\'';
    return out;
}

std::string error_line(const std::string& text) {
    return std::string(kProgram) + ": " + text;
}

}  // namespace

CommandLine parse_command_line(int argc, char* const argv[]) {
    static const option kLong[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
    CommandLine cl;
    // getopt keeps its state in globals: start afresh and say nothing itself.
    optind = 0;
    opterr = 0;
    for (;;) {
        int c = getopt_long(argc, argv, "hV", kLong, nullptr);
        if (c == -1) break;
        if (c == 'h') {
            cl.action = CommandLine::Action::Help;
            return cl;
        }
        if (c == 'V') {
            cl.action = CommandLine::Action::Version;
            return cl;
        }
        cl.action = CommandLine::Action::Error;
        if (optopt == 'h' || optopt == 'V') {
            // --help=x: the long option came with an argument.
            std::string arg = argv[optind - 1];
            cl.error = error_line(quoted(arg) + ": " + arg.substr(0, arg.find('=')) +
                                  " takes no argument");
        } else {
            // A short option is named by its letter, a long one by the word given.
            std::string arg = optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                          : std::string(argv[optind - 1]);
            cl.error = error_line("unknown option " + quoted(arg) + " (see lirrowen --help)");
        }
        return cl;
    }
    if (argc - optind > 1) {
        cl.action = CommandLine::Action::Error;
        cl.error = error_line("only one PLACE can be read, but " + quoted(argv[optind + 1]) +
                              " follows " + quoted(argv[optind]));
        return cl;
    }
    if (optind < argc) cl.place = argv[optind];
    return cl;
}

std::string usage_text() {
    return "Usage: lirrowen [-h | --help] [-V | --version] [PLACE]\n"
           "Reads the Lirrowen electronic magazine, issues LRW-1.TXT to LRW-23.TXT.\n"
           "\n"
           "PLACE is a folder that holds the issue files, or an archive that holds\n"
           "them (ZIP, LHA/LZH, 7-Zip, tar and others); without it, the current folder.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "\n"
           "Keys: arrows, PgUp/PgDn move; Enter opens; Esc goes back (quits at the menu).\n"
           "\n"
           "More in the manual: man lirrowen\n";
}

std::string version_text() {
    return std::string(kProgram) + " " + LIRROWEN_VERSION + "\n";
}

}  // namespace reader
