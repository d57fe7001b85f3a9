// What carries a terminal session's bytes: a tty with its modes and
// signals (the POSIX port), or a test's terminal emulator. The terminal
// console drives a session over one of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ui {

class TerminalPort {
  public:
    virtual ~TerminalPort() = default;

    virtual uint64_t now_ms() = 0;

    struct Ready {
        bool input = false;   // bytes (or the end of input) to read
        bool output = false;  // room to write
        bool signal = false;  // a resize or a return from a stop wants attention
        bool lost = false;    // the terminal hung up or the port failed
    };
    // Blocks until one of those, or timeout_ms passes (negative: no limit).
    // Room to write is only waited for when asked.
    virtual Ready wait(int timeout_ms, bool want_output) = 0;

    // Reads without blocking: the bytes read, 0 at the end of input, -1
    // when nothing waits. readable: wait() has just reported input, so
    // there is no need to look first.
    virtual long read(char* buf, std::size_t n, bool readable) = 0;
    // Writes without blocking: the bytes the terminal took (0 when it has
    // no room now), -1 when it has gone.
    virtual long write(const char* p, std::size_t n) = 0;
    // Bytes written that the device still holds, where it tells (a serial
    // line does; a pseudo-terminal always says 0).
    virtual std::size_t queued() { return 0; }
    // Writes all of it, waiting for the terminal while it takes bytes but
    // at most budget_ms for each step; false when some had to be given up.
    virtual bool finish(const char* p, std::size_t n, int budget_ms) = 0;

    // The terminal's size, when it can tell.
    virtual bool size(int& cols, int& rows) = 0;
    struct Signals {
        bool resized = false;
        bool resumed = false;
    };
    // What happened since the last call; woken: wait() reported a signal.
    virtual Signals take_signals(bool woken) = 0;

    // What a signal's way out writes (leave) and the way back in after a
    // stop (enter); in_flight: output stands cut, cancel it first.
    virtual void arm(const std::string& leave, const std::string& enter) = 0;
    virtual void set_in_flight(bool in_flight) = 0;
    // Gives the terminal its modes back, once the way out is written.
    virtual void restore() = 0;
};

}  // namespace ui
