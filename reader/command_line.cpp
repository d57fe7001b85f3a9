#include "reader/command_line.h"

#include <dirent.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "reader/archive_source.h"
#include "reader/folder_source.h"

namespace reader {

namespace {

constexpr const char* kProgram = "lirrowen";

std::string quoted(const std::string& s) {
    return "'" + s + "'";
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

Place open_place(const std::string& place) {
    Place p;
    struct stat st {};
    if (::stat(place.c_str(), &st) != 0) {
        p.error = error_line("cannot read " + quoted(place) + ": " + std::strerror(errno));
        return p;
    }
    if (S_ISDIR(st.st_mode)) {
        // Reading needs the entries listed and the files reached.
        DIR* d = ::opendir(place.c_str());
        int err = d ? (::access(place.c_str(), X_OK) == 0 ? 0 : errno) : errno;
        if (d) ::closedir(d);
        if (err != 0) {
            p.error =
                error_line("cannot read the folder " + quoted(place) + ": " + std::strerror(err));
            return p;
        }
        p.source = folder_source(place);
        return p;
    }
    if (!S_ISREG(st.st_mode)) {
        p.error = error_line(quoted(place) + " is neither a folder nor an archive");
        return p;
    }
    if (auto problem = archive_problem(place)) {
        p.error = error_line(quoted(place) + " is neither a folder nor an archive it can read (" +
                             *problem + ")");
        return p;
    }
    p.source = archive_source(place);
    return p;
}

}  // namespace reader
