// Running a program on the real terminal, and giving the terminal back on
// every way out: the normal end, a fatal stop (its line then lands on the
// normal screen), the terminal gone, and a terminal that cannot be used.
#pragma once

#include <functional>

#include "ui/backend/terminal_console.h"

namespace ui {

// Returns the exit status: body's own, a fatal stop's code, 128+SIGHUP when
// the terminal went away, 1 when it could not be set up (with a line on
// stderr that begins with program).
int run_on_terminal(const char* program, const std::function<int(TerminalConsole&)>& body);

}  // namespace ui
