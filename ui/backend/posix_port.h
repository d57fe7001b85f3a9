// The terminal as the operating system gives it: the descriptors, raw
// modes with termios, poll, the signals that must give the terminal back,
// and output that never blocks the program. Nothing here knows what the
// bytes mean.
#pragma once

#include "ui/backend/terminal_port.h"

namespace ui {

class PosixPort : public TerminalPort {
  public:
    // Takes the terminal over: handlers installed, raw modes set, output
    // through a non-blocking descriptor. Throws TerminalError.
    PosixPort(int in_fd, int out_fd);
    ~PosixPort() override;
    PosixPort(const PosixPort&) = delete;
    PosixPort& operator=(const PosixPort&) = delete;

    uint64_t now_ms() override;
    Ready wait(int timeout_ms, bool want_output) override;
    long read(char* buf, std::size_t n, bool readable) override;
    long write(const char* p, std::size_t n) override;
    std::size_t queued() override;
    bool finish(const char* p, std::size_t n, int budget_ms) override;
    bool size(int& cols, int& rows) override;
    Signals take_signals(bool woken) override;
    void arm(const std::string& leave, const std::string& enter) override;
    void set_in_flight(bool in_flight) override;
    void restore() override;

  private:
    void open_output();

    int m_in = 0, m_out = 1;
    // Output goes through a descriptor of our own where the terminal can be
    // opened again, so that making it non-blocking touches no other program.
    int m_own_fd = -1;
    int m_saved_flags = -1;  // flags of the shared descriptor made non-blocking
    bool m_restored = false;
    bool m_queue_silent = false;  // a pseudo-terminal: its queue always reads empty
};

}  // namespace ui
