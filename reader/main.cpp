// The program's entry: checks that it runs on a terminal, takes the
// terminal over, runs the reader and gives the terminal back on every way out.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "reader/reader.h"
#include "ui/backend/curses_console.h"
#include "ui/backend/real_clock.h"

int main() {
    if (!ui::stdio_are_terminals()) {
        std::fputs("lirrowen: needs a terminal (standard input and output must be a terminal)\n",
                   stderr);
        return 1;
    }
    try {
        ui::CursesConsole console;
        ui::RealClock clock;
        try {
            int code = reader::run_reader(console, clock);
            console.shutdown();
            return code;
        } catch (const reader::RuntimeError& e) {
            // The terminal first, so that the line lands on the normal screen.
            console.shutdown();
            std::string line = std::string(e.what()) + "\n";
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
            return e.code;
        }
    } catch (const ui::TerminalGone&) {
        // The console's destructor has restored what could be restored.
        return 128 + SIGHUP;
    } catch (const ui::TerminalError& e) {
        std::fprintf(stderr, "lirrowen: %s\n", e.what());
        return 1;
    }
}
