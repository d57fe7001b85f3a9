// The console on a real terminal. The terminal's description comes from
// terminfo (the only library code used); the program sets the terminal's
// modes itself, writes its own frames, each in one write(), and reads the
// raw input bytes for the input decoder.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "ui/console.h"

namespace ui {

// The terminal could not be set up; the message says why.
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when standard input and standard output are both terminals. Checked
// before anything touches the terminal.
bool stdio_are_terminals();

// Where the console's terminal is; the defaults are the program's own.
struct TerminalOptions {
    int in_fd = 0;
    int out_fd = 1;
    const char* term = nullptr;  // terminal type; null: $TERM
    int utf8 = -1;               // 1 or 0 to set it; -1: from the locale
};

class CursesConsole : public Console {
  public:
    // Takes over the terminal; installs the signal handlers that give it
    // back on every way out.
    CursesConsole();
    explicit CursesConsole(const TerminalOptions& options);
    ~CursesConsole() override;
    CursesConsole(const CursesConsole&) = delete;
    CursesConsole& operator=(const CursesConsole&) = delete;

    void present(const Screen& screen, const Pointer& pointer) override;
    void wait_input(int timeout_ms, std::vector<InputEvent>& out) override;
    bool mouse_available() const override;
    bool fits() const override;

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
