#include "ui/backend/terminal_run.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "ui/fatal_stop.h"
#include "ui/printable.h"

namespace ui {

int run_on_terminal(const char* program, const std::function<int(TerminalConsole&)>& body) {
    try {
        TerminalConsole console;
        try {
            int code = body(console);
            console.shutdown();
            return code;
        } catch (const FatalStop& e) {
            // The terminal first, so that the line lands on the normal screen.
            console.shutdown();
            std::string line = std::string(e.what()) + "\n";
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
            return e.code;
        }
    } catch (const TerminalGone&) {
        // The console's destructor has restored what could be restored.
        return 128 + SIGHUP;
    } catch (const TerminalError& e) {
        // It may name the terminal type, which is the user's to set.
        std::fprintf(stderr, "%s: %s\n", program, escaped(e.what()).c_str());
        return 1;
    }
}

}  // namespace ui
