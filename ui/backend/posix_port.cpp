/*
 * Carries bytes between a terminal session and the operating system's descriptors. Construction
 * installs the signal handlers, picks the output descriptor and switches input to raw modes;
 * restore undoes the modes and any changed flags. In between, wait reports what is ready, read and
 * write move bytes without blocking, and terminal_signals holds the state needed to give the
 * terminal back when a signal arrives.
 */
#include "ui/backend/posix_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ui/backend/real_clock.h"
#include "ui/backend/terminal_console.h"
#include "ui/backend/terminal_signals.h"

namespace ui {

namespace {

// Raw input, no echo, no signals from keys, no flow control, and output
// exactly as written (a line feed moves down only).
termios raw_modes(termios t) {
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // The character size is a field of several bits, so it is cleared before CS8 is set.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // A read returns as soon as one byte is there, with no timer between bytes.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// A pseudo-terminal's queue is the reading program's, which the device
// never counts: asking it each frame would only cost a system call.
bool is_pty_slave(int fd) {
#ifdef __linux__
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned m = major(st.st_rdev);
    return m >= 136 && m <= 143;  // UNIX98_PTY_SLAVE_MAJOR and the ones after it
#else
    (void)fd;
    return false;
#endif
}

}  // namespace

bool stdio_are_terminals() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

PosixPort::PosixPort(int in_fd, int out_fd) : m_in(in_fd), m_out(out_fd) {
    if (!terminal_signals::install())
        throw TerminalError(std::string("cannot set up the terminal: ") + std::strerror(errno));
    // Comes before set_terminal because it may replace m_out, and the signal code must get the
    // descriptor really written to.
    open_output();
    terminal_signals::set_terminal(m_in, m_out);
    termios t{};
    // The original modes are saved before the raw ones are set, and the program's own modes only
    // afterwards; swapped, the way out would put raw modes back.
    if (terminal_signals::save_original_modes(t)) {
        termios raw = raw_modes(t);
        tcsetattr(m_in, TCSANOW, &raw);
    }
    terminal_signals::save_program_modes();
}

PosixPort::~PosixPort() {
    // Runs before the close, so that everything it does still finds the descriptor open.
    restore();
    if (m_own_fd >= 0) ::close(m_own_fd);
}

void PosixPort::open_output() {
    const int shared = m_out;
    // The descriptor's own link opens the same terminal in one call, where
    // its name costs four; the name where there is no /proc.
    const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    char name[256];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", shared);
    int fd = ::open(name, flags);
    if (fd < 0 && ttyname_r(shared, name, sizeof name) == 0) fd = ::open(name, flags);
    struct stat a {
    }, b{};
    // The reopened descriptor is kept only if it has the same device number as the shared one;
    // otherwise output could go to another terminal.
    if (fd >= 0 && (fstat(fd, &a) != 0 || fstat(shared, &b) != 0 || a.st_rdev != b.st_rdev)) {
        ::close(fd);
        fd = -1;
    }
    m_queue_silent = is_pty_slave(shared);
    if (fd >= 0) {
        // m_saved_flags stays -1 on this path, so restore leaves the flags alone.
        m_own_fd = m_out = fd;
        return;
    }
    // The shared descriptor then, non-blocking only while the program runs.
    m_saved_flags = fcntl(shared, F_GETFL);
    // File status flags belong to the open file description, which other processes may share, so
    // the old ones are kept to be put back.
    if (m_saved_flags >= 0) {
        fcntl(shared, F_SETFL, m_saved_flags | O_NONBLOCK);
        terminal_signals::restore_flags_on_exit(shared, m_saved_flags);
    }
}

void PosixPort::restore() {
    if (m_restored) return;
    m_restored = true;
    terminal_signals::restore_original_modes();
    // Flags are saved only when reopening failed, so m_out is still the shared descriptor here.
    if (m_saved_flags >= 0) fcntl(m_out, F_SETFL, m_saved_flags);
    m_saved_flags = -1;
    terminal_signals::disarm();
}

uint64_t PosixPort::now_ms() {
    return monotonic_ms();
}

TerminalPort::Ready PosixPort::wait(int timeout_ms, bool want_output) {
    pollfd fds[3] = {
        {m_in, POLLIN, 0}, {terminal_signals::wake_fd(), POLLIN, 0}, {m_out, POLLOUT, 0}};
    // The output entry stands last so that a count of 2 leaves it out. A terminal with room would
    // otherwise end every wait at once.
    const nfds_t n = want_output ? 3 : 2;
    Ready r;
    int got = poll(fds, n, timeout_ms);
    if (got < 0) {
        // An interrupted poll is no loss: the caller gets an empty result and may wait again.
        r.lost = errno != EINTR;
        return r;
    }
    if (got == 0) return r;
    const short broken = POLLHUP | POLLERR | POLLNVAL;
    r.lost = (fds[0].revents & broken) || (n == 3 && (fds[2].revents & broken));
    r.input = fds[0].revents & POLLIN;
    r.signal = fds[1].revents & POLLIN;
    r.output = n == 3 && (fds[2].revents & POLLOUT);
    return r;
}

long PosixPort::read(char* buf, std::size_t n, bool readable) {
    for (;;) {
        pollfd fd{m_in, POLLIN, 0};
        // Input is not made non-blocking here, so without this look a read could block until a key
        // is pressed.
        if (!readable && (poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN))) return -1;
        ssize_t got = ::read(m_in, buf, n);
        if (got < 0 && errno == EINTR) continue;
        return got < 0 ? 0 : static_cast<long>(got);
    }
}

long PosixPort::write(const char* p, std::size_t n) {
    // With 100 bytes to write, 60 taken and then no room, the result is 60; with no room at the
    // start it is 0. A hard error gives -1 even after some bytes went out.
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(m_out, p + done, n - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;  // the rest when the terminal is writable again
        } else {
            return -1;
        }
    }
    return static_cast<long>(done);
}

std::size_t PosixPort::queued() {
    if (m_queue_silent) return 0;
    int n = 0;
    return ioctl(m_out, TIOCOUTQ, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool PosixPort::finish(const char* p, std::size_t n, int budget_ms) {
    return terminal_signals::write_out(m_out, p, n, budget_ms);
}

bool PosixPort::size(int& cols, int& rows) {
    winsize ws{};
    // On failure or a zero size cols and rows stay untouched, so a caller can fill in fallback
    // values first, as TerminalConsole::start does.
    if (ioctl(m_out, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    cols = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

TerminalPort::Signals PosixPort::take_signals(bool woken) {
    terminal_signals::Events e = terminal_signals::take_events(woken);
    return Signals{e.resized, e.resumed};
}

void PosixPort::arm(const std::string& leave, const std::string& enter) {
    terminal_signals::arm(leave, enter);
}

void PosixPort::set_in_flight(bool in_flight) {
    terminal_signals::set_in_flight(in_flight);
}

}  // namespace ui
