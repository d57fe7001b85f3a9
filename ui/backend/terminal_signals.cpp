#include "ui/backend/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace ui::terminal_signals {

namespace {

// How long a handler waits for a terminal that takes nothing.
constexpr int kHandlerBudgetMs = 200;

constexpr std::size_t kSeqMax = 1024;
// Two copies of each string: a handler reads the one the index names,
// while arm() fills the other.
struct Strings {
    char leave[kSeqMax];
    char enter[kSeqMax];
    std::size_t leave_len;
    std::size_t enter_len;
};
Strings g_strings[2];
volatile sig_atomic_t g_current = 0;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_in_flight = 0;

int g_tty_fd = STDIN_FILENO;
int g_out_fd = STDOUT_FILENO;
int g_flags_fd = -1;
int g_flags = 0;

termios g_original{};
termios g_program{};
volatile sig_atomic_t g_have_original = 0;
volatile sig_atomic_t g_have_program = 0;

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_resumed = 0;
bool g_installed = false;

// A stack of its own, so that even a stack overflow gets the terminal back.
alignas(16) char g_alt_stack[64 * 1024];

long now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

void wake() {
    if (g_pipe[1] >= 0) {
        ssize_t r = write(g_pipe[1], "!", 1);
        (void)r;
    }
}

void leave_terminal() {
    if (g_armed) {
        const Strings& s = g_strings[g_current];
        // CAN ends an escape sequence that a cut frame left open.
        if (g_in_flight) write_out(g_out_fd, "\x18", 1, kHandlerBudgetMs);
        write_out(g_out_fd, s.leave, s.leave_len, kHandlerBudgetMs);
    }
    if (g_flags_fd >= 0) fcntl(g_flags_fd, F_SETFL, g_flags);
    // TCSANOW: a drain would wait for a terminal that may never read.
    if (g_have_original) tcsetattr(g_tty_fd, TCSANOW, &g_original);
}

// The terminal back, then the signal again with its default action: an
// end by that signal, with the status (and core) that goes with it.
void on_fatal(int sig) {
    int saved = errno;
    leave_terminal();
    // SA_RESETHAND has put the default action back.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    errno = saved;
}

// What a crash signal did before the program's handler: a sanitizer's
// report, or the default end with its core.
struct sigaction g_crash_before[NSIG];

// A crash: the terminal back, then whatever handled the signal before takes
// it. A fault the kernel raised comes again when the handler returns, and
// meets that handler as a fault (a sanitizer then reports where it was); a
// signal sent by a process is raised again.
void on_crash(int sig, siginfo_t* info, void*) {
    int saved = errno;
    leave_terminal();
    sigaction(sig, &g_crash_before[sig], nullptr);
    if (info == nullptr || info->si_code <= 0) {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(sig, &dfl, nullptr);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(sig);
    }
    errno = saved;
}

void on_stop(int) {
    int saved = errno;
    leave_terminal();
    // SIGSTOP rather than the default SIGTSTP action: a program that is the
    // only process of its session (a tmux pane) would have SIGTSTP discarded.
    raise(SIGSTOP);
    errno = saved;
}

void on_continue(int) {
    int saved = errno;
    if (g_armed) {
        if (g_have_program) tcsetattr(g_tty_fd, TCSANOW, &g_program);
        if (g_flags_fd >= 0) fcntl(g_flags_fd, F_SETFL, g_flags | O_NONBLOCK);
        const Strings& s = g_strings[g_current];
        write_out(g_out_fd, s.enter, s.enter_len, kHandlerBudgetMs);
        g_resumed = 1;
        wake();
    }
    errno = saved;
}

void on_resize(int) {
    int saved = errno;
    g_resized = 1;
    wake();
    errno = saved;
}

// A run that ends through exit() without shutting the console down still
// gives the terminal back.
void at_exit() {
    leave_terminal();
}

// keep_ignored: a signal the program was started with ignored (nohup)
// stays so; the caller blocks it meanwhile, so that none arrives while the
// handler is in place.
void handle(int sig, void (*fn)(int), int flags, bool keep_ignored) {
    struct sigaction sa {
    }, old{};
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, keep_ignored ? &old : nullptr);
    if (keep_ignored && old.sa_handler == SIG_IGN) sigaction(sig, &old, nullptr);
}

std::size_t copy(char* dst, const std::string& s) {
    std::size_t n = std::min(s.size(), kSeqMax);
    std::memcpy(dst, s.data(), n);
    return n;
}

}  // namespace

bool write_out(int fd, const char* p, std::size_t n, int budget_ms) {
    long deadline = now_ms() + budget_ms;
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
            deadline = now_ms() + budget_ms;
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (!(w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) return false;  // gone
        long left = deadline - now_ms();
        if (left <= 0) return false;
        pollfd pfd{fd, POLLOUT, 0};
        int r = poll(&pfd, 1, static_cast<int>(left));
        if (r < 0 && errno != EINTR) return false;
        if (r > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
    }
    return true;
}

bool install() {
    if (g_installed) return true;
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    g_installed = true;
    stack_t ss{};
    ss.ss_sp = g_alt_stack;
    ss.ss_size = sizeof g_alt_stack;
    sigaltstack(&ss, nullptr);

    std::atexit(at_exit);
    const int ending_flags = SA_RESETHAND | SA_RESTART | SA_ONSTACK;
    // One call for each handler; those that may have been ignored are
    // blocked until they are ignored again.
    sigset_t kept, before;
    sigemptyset(&kept);
    for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGHUP, SIGTSTP}) sigaddset(&kept, sig);
    sigprocmask(SIG_BLOCK, &kept, &before);
    for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGHUP}) handle(sig, on_fatal, ending_flags, true);
    handle(SIGABRT, on_fatal, ending_flags, false);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction sa {};
        sa.sa_sigaction = on_crash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction(sig, &sa, &g_crash_before[sig]);
    }
    handle(SIGTSTP, on_stop, SA_RESTART, true);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    handle(SIGCONT, on_continue, SA_RESTART, false);
    handle(SIGWINCH, on_resize, SA_RESTART, false);
    return true;
}

void set_terminal(int tty_fd, int out_fd) {
    g_tty_fd = tty_fd;
    g_out_fd = out_fd;
}

void restore_flags_on_exit(int fd, int flags) {
    g_flags = flags;
    g_flags_fd = fd;
}

bool save_original_modes(termios& modes) {
    if (tcgetattr(g_tty_fd, &g_original) != 0) return false;
    g_have_original = 1;
    modes = g_original;
    return true;
}

void save_program_modes() {
    if (tcgetattr(g_tty_fd, &g_program) == 0) g_have_program = 1;
}

void restore_original_modes() {
    if (g_have_original) tcsetattr(g_tty_fd, TCSANOW, &g_original);
}

void arm(const std::string& leave, const std::string& enter) {
    int next = 1 - g_current;
    Strings& s = g_strings[next];
    s.leave_len = copy(s.leave, leave);
    s.enter_len = copy(s.enter, enter);
    g_current = next;
    g_armed = 1;
}

void disarm() {
    g_armed = 0;
    g_in_flight = 0;
    g_have_original = 0;
    g_have_program = 0;
    g_flags_fd = -1;
}

void set_in_flight(bool in_flight) {
    g_in_flight = in_flight ? 1 : 0;
}

int wake_fd() {
    return g_pipe[0];
}

Events take_events(bool woken) {
    Events e;
    if (!woken && !g_resized && !g_resumed) return e;
    if (g_pipe[0] >= 0) {
        char buf[64];
        while (read(g_pipe[0], buf, sizeof buf) > 0) {
        }
    }
    if (g_resized) g_resized = 0, e.resized = true;
    if (g_resumed) g_resumed = 0, e.resumed = true;
    return e;
}

}  // namespace ui::terminal_signals
