// Leaving the terminal as it was, from every way out. The handlers only do
// what is safe in a signal: write a sequence prepared in advance, without
// waiting long for a terminal that does not read, and put the saved
// terminal modes back. Then the signal takes its default course: a signal
// that asks the program to end ends it as a death by that signal (a parent
// sees WIFSIGNALED, a shell script stops on Ctrl+C), and a crash signal
// keeps its status and core.
#pragma once

#include <cstddef>
#include <string>

struct termios;

namespace ui::terminal_signals {

// Writes p to fd, which is non-blocking, waiting for the terminal while it
// takes bytes but at most budget_ms for each; gives up on the rest after
// that or when the terminal has gone. Async-signal-safe. False when not all
// of it went out.
bool write_out(int fd, const char* p, std::size_t n, int budget_ms);

// Installs the handlers and makes the wake-up pipe; false (errno set) when
// the pipe cannot be made. A signal that was ignored at start (nohup)
// stays ignored.
bool install();

// The terminal: tty_fd gets the modes back, out_fd the sequences.
void set_terminal(int tty_fd, int out_fd);
// fd was made non-blocking although it is shared with other programs: the
// way out gives it its flags back.
void restore_flags_on_exit(int fd, int flags);

// Saves the terminal modes as they are before the program changes them;
// false when the descriptor has none (then modes is left alone).
bool save_original_modes(termios& modes);
// Saves the modes the program runs in, put back after a stop.
void save_program_modes();
// Puts the modes saved first back.
void restore_original_modes();

// What to write to the terminal on the way out (mouse reports off,
// attributes reset, cursor shown, alternate screen left), and on the way
// back in after a stop. May be called again at any time (after a resize).
void arm(const std::string& leave, const std::string& enter);
// The terminal has been restored the normal way; handlers only end the process.
void disarm();

// A frame is partly written: the way out first cancels the sequence it
// may have cut.
void set_in_flight(bool in_flight);

// Readable when a resize or a continue after a stop wants attention.
int wake_fd();

struct Events {
    bool resized = false;
    bool resumed = false;
};
// The events since the previous call; woken: the wake-up descriptor was
// found readable, and is emptied.
Events take_events(bool woken = false);

}  // namespace ui::terminal_signals
