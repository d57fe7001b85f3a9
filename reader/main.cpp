// The program's entry: settles the command line, checks that it runs on a
// terminal, takes the terminal over, runs the reader and gives the terminal
// back on every way out.
#include <cstdio>
#include <string>

#include "reader/archive_lib.h"
#include "reader/batch_modes.h"
#include "reader/command_line.h"
#include "reader/reader.h"
#include "ui/backend/real_clock.h"
#include "ui/backend/terminal_run.h"

namespace {

// Help and version go to standard output, which may be a pipe.
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    reader::CommandLine cl = reader::parse_command_line(argc, argv);
    switch (cl.action) {
        case reader::CommandLine::Action::Help:
            return print(reader::usage_text());
        case reader::CommandLine::Action::Version:
            return print(reader::version_text());
        case reader::CommandLine::Action::Error:
            std::fprintf(stderr, "%s\n", cl.error.c_str());
            return reader::kUsageExit;
        case reader::CommandLine::Action::List:
        case reader::CommandLine::Action::Print:
        case reader::CommandLine::Action::Find:
            return reader::run_batch_mode(cl);
        case reader::CommandLine::Action::Read:
            break;
    }
    reader::Place place;
    if (cl.place) {
        place = reader::open_place(*cl.place);
        if (!place.source) {
            std::fprintf(stderr, "%s\n", place.error.c_str());
            return reader::kUsageExit;
        }
    }
    reader::IssueSource& source = place.source ? *place.source : reader::current_directory();

    if (!ui::stdio_are_terminals()) {
        std::fputs("lirrowen: needs a terminal (standard input and output must be a terminal)\n",
                   stderr);
        return 1;
    }
    return ui::run_on_terminal("lirrowen", [&](ui::TerminalConsole& console) {
        ui::RealClock clock;
        try {
            return reader::run_reader(console, clock, source);
        } catch (const reader::ArchiveLibMissing& e) {
            // Found at the start but not loadable when first read.
            console.shutdown();
            std::fprintf(stderr, "%s\n", e.what());
            return reader::kUsageExit;
        }
    });
}
