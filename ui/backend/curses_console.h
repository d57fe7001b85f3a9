// The console on a real terminal, through ncursesw. The only code that
// includes curses lives behind this header (ui/backend/curses_*.cpp).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "ui/console.h"

namespace ui {

// The terminal could not be set up (no usable terminal description).
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when standard input and standard output are both terminals. Checked
// before anything touches the terminal: curses on a non-terminal spins.
bool stdio_are_terminals();

class CursesConsole : public Console {
  public:
    // Takes over the terminal on standard input and output. Install the
    // signal handlers (terminal_signals::install) before this.
    CursesConsole();
    ~CursesConsole() override;
    CursesConsole(const CursesConsole&) = delete;
    CursesConsole& operator=(const CursesConsole&) = delete;

    void present(const Screen& screen, const Pointer& pointer) override;
    void wait_input(int timeout_ms, std::vector<InputEvent>& out) override;
    bool mouse_available() const override;

    // Gives the terminal back as it was: mouse reports off, cursor shown,
    // alternate screen left, modes restored. Safe to call more than once.
    void shutdown();

    // What the console found out about the terminal, for diagnostics.
    std::string describe() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace ui
