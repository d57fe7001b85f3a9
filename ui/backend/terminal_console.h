// The console on a terminal: a terminal session (what the bytes mean)
// over a port (what carries them). The real terminal's port is the POSIX
// one, its description from terminfo; a test gives a port of its own.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ui/backend/terminal_port.h"
#include "ui/console.h"
#include "ui/term/terminal_session.h"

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

class TerminalConsole : public Console {
  public:
    // Takes the real terminal over; installs the signal handlers that give
    // it back on every way out. Throws TerminalError.
    TerminalConsole();
    explicit TerminalConsole(const TerminalOptions& options);
    // A terminal of the given description behind a port of the caller's.
    TerminalConsole(TerminalPort& port, const term::TermDescription& desc, bool utf8,
                    unsigned escape_delay_ms);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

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
    void start(const term::TermDescription& desc, bool utf8, unsigned escape_delay_ms,
               bool ask_mouse = true);
    void update_size();
    void handle_signals(bool woken = false);
    // Writes what waits and draws a held frame once the line frees.
    void flush();
    void read_input(bool readable);

    std::unique_ptr<TerminalPort> m_own_port;
    TerminalPort* m_port = nullptr;
    std::optional<term::TerminalSession> m_session;
    bool m_active = false;
    bool m_armed = false;
};

}  // namespace ui
