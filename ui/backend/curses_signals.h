// Leaving the terminal as it was, from every way out. The handlers only do
// what is safe in a signal: write a sequence prepared in advance and put the
// saved terminal modes back. Then a signal that asks the program to end ends
// it with status 128 + n, and a crash signal is raised again, so its status
// (and core) stays what it would have been.
#pragma once

#include <cstddef>
#include <string>

namespace ui::terminal_signals {

// Writes all of p to standard output (async-signal-safe); gives up quietly
// when the terminal has gone.
void write_all(const char* p, std::size_t n);

// Installs the handlers. Call before the terminal library starts, so that
// it keeps ours. A signal that was ignored at start (nohup) stays ignored.
void install();

// Saves the terminal modes of fd as they are before the program changes them.
void save_original_modes(int fd);
// Saves the modes the program runs in, put back after a stop.
void save_program_modes(int fd);

// What to write to the terminal on the way out (mouse reports off,
// attributes reset, cursor shown, alternate screen left), and on the way
// back in after a stop.
void arm(const std::string& leave, const std::string& enter);
// The terminal has been restored the normal way; handlers only end the process.
void disarm();

// Readable when a resize or a continue after a stop wants attention.
int wake_fd();

struct Events {
    bool resized = false;
    bool resumed = false;
};
// The events since the previous call.
Events take_events();

}  // namespace ui::terminal_signals
