#include "ui/backend/curses_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace ui::terminal_signals {

namespace {

constexpr std::size_t kSeqMax = 512;
char g_leave[kSeqMax];
char g_enter[kSeqMax];
volatile sig_atomic_t g_leave_len = 0;
volatile sig_atomic_t g_enter_len = 0;
volatile sig_atomic_t g_armed = 0;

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

void wake() {
    if (g_pipe[1] >= 0) {
        ssize_t r = write(g_pipe[1], "!", 1);
        (void)r;
    }
}

void leave_terminal() {
    if (g_armed) write_all(g_leave, static_cast<std::size_t>(g_leave_len));
    if (g_have_original) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_original);
}

// A signal that asks the program to end: the terminal back, then the
// conventional status for an end by that signal.
void on_terminate(int sig) {
    leave_terminal();
    _exit(128 + sig);
}

// A crash: the terminal back, then the signal again, so that its core and
// status stay what they are.
void on_crash(int sig) {
    int saved = errno;
    leave_terminal();
    // SA_RESETHAND has put the default action back: die of the same signal.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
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
        if (g_have_program) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_program);
        write_all(g_enter, static_cast<std::size_t>(g_enter_len));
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

void handle(int sig, void (*fn)(int), int flags, bool keep_ignored) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (keep_ignored && old.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

void copy(char* dst, volatile sig_atomic_t& len, const std::string& s) {
    std::size_t n = std::min(s.size(), kSeqMax);
    len = 0;
    std::memcpy(dst, s.data(), n);
    len = static_cast<sig_atomic_t>(n);
}

}  // namespace

void write_all(const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(STDOUT_FILENO, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal is gone; nothing more to do
        }
    }
}

void install() {
    if (g_installed) return;
    g_installed = true;
    if (pipe(g_pipe) == 0) {
        for (int fd : g_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    stack_t ss{};
    ss.ss_sp = g_alt_stack;
    ss.ss_size = sizeof g_alt_stack;
    sigaltstack(&ss, nullptr);

    std::atexit(at_exit);
    const int ending_flags = SA_RESETHAND | SA_RESTART | SA_ONSTACK;
    for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGHUP})
        handle(sig, on_terminate, ending_flags, true);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        handle(sig, on_crash, ending_flags, false);
    handle(SIGTSTP, on_stop, SA_RESTART, true);
    handle(SIGCONT, on_continue, SA_RESTART, false);
    handle(SIGWINCH, on_resize, SA_RESTART, false);
}

void save_original_modes(int fd) {
    if (tcgetattr(fd, &g_original) == 0) g_have_original = 1;
}

void save_program_modes(int fd) {
    if (tcgetattr(fd, &g_program) == 0) g_have_program = 1;
}

void arm(const std::string& leave, const std::string& enter) {
    g_armed = 0;
    copy(g_leave, g_leave_len, leave);
    copy(g_enter, g_enter_len, enter);
    g_armed = 1;
}

void disarm() {
    g_armed = 0;
    g_have_original = 0;
    g_have_program = 0;
}

int wake_fd() {
    return g_pipe[0];
}

Events take_events() {
    if (g_pipe[0] >= 0) {
        char buf[64];
        while (read(g_pipe[0], buf, sizeof buf) > 0) {
        }
    }
    Events e;
    if (g_resized) g_resized = 0, e.resized = true;
    if (g_resumed) g_resumed = 0, e.resumed = true;
    return e;
}

}  // namespace ui::terminal_signals
