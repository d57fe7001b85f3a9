// A terminal that stops reading the program's output (a stopped ssh, a
// paused terminal): the program neither stalls nor spins, keys still reach
// it, a signal still ends it at once with the terminal modes back, and a
// hang-up ends it. The test holds the pseudo-terminal itself and simply
// does not read from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/e2e/tmux_harness.h"

using namespace e2e;

namespace {

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class PtyRun {
  public:
    explicit PtyRun(bool ignore_hangup = false) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        int slave = -1;
        if (openpty(&m_master, &slave, nullptr, nullptr, &ws) != 0) throw std::runtime_error("pty");
        tcgetattr(slave, &m_original);
        m_pid = fork();
        if (m_pid == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
            if (slave > 2) close(slave);
            close(m_master);
            if (ignore_hangup) signal(SIGHUP, SIG_IGN);
            rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            std::string prog = driver_binary();
            const char* env[] = {"TERM=xterm-256color", "LANG=C.UTF-8", "ESCDELAY=25", nullptr};
            execle(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr), env);
            _exit(127);
        }
        close(slave);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyRun() {
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0) close(m_master);
    }

    int pid() const { return m_pid; }
    const termios& original() const { return m_original; }
    termios modes() const {
        termios t{};
        tcgetattr(m_master, &t);
        return t;
    }

    // Reads what the program wrote until text appears in it.
    bool read_until(const std::string& text, int timeout_ms = 5000) {
        std::string seen;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            char buf[4096];
            ssize_t n = read(m_master, buf, sizeof buf);
            if (n > 0) seen.append(buf, static_cast<std::size_t>(n));
            if (seen.find(text) != std::string::npos) return true;
            if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Resizes the terminal again and again, each a whole new frame, far
    // more than the terminal holds unread.
    void pile_up_output() {
        for (int i = 0; i < 120; ++i) {
            winsize ws{};
            ws.ws_row = 25;
            ws.ws_col = static_cast<unsigned short>(i % 2 ? 80 : 90);
            ioctl(m_master, TIOCSWINSZ, &ws);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void type(const std::string& keys) {
        ssize_t n = write(m_master, keys.data(), keys.size());
        (void)n;
    }

    void hang_up() {
        close(m_master);
        m_master = -1;
    }

    // The wait status once the program has ended, -1 if it is still running.
    int ended(int timeout_ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (m_status < 0) {
            int st = 0;
            if (waitpid(m_pid, &st, WNOHANG) == m_pid) m_status = st;
            if (m_status >= 0 || std::chrono::steady_clock::now() >= end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_status;
    }

  private:
    int m_master = -1;
    pid_t m_pid = -1;
    int m_status = -1;
    termios m_original{};
};

}  // namespace

class TermStuckSignal : public ::testing::TestWithParam<int> {};

TEST_P(TermStuckSignal, EndsAtOnceWithTheModesBack) {
    PtyRun run;
    ASSERT_TRUE(run.read_until("termtest ready"));
    run.pile_up_output();
    ASSERT_EQ(kill(run.pid(), GetParam()), 0);
    int st = run.ended(3000);
    ASSERT_GE(st, 0) << "still running";
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == GetParam()) << st;
    EXPECT_TRUE(same_modes(run.modes(), run.original()));
}

INSTANTIATE_TEST_SUITE_P(Signals, TermStuckSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(TermStuck, NeitherSpinsNorStopsTakingKeys) {
    PtyRun run;
    ASSERT_TRUE(run.read_until("termtest ready"));
    run.pile_up_output();
    EXPECT_LE(cpu_ticks_over(run.pid(), 500), 5) << "busy while the terminal takes nothing";
    // q twice ends the driver; the way out gives up on what the terminal
    // will not take, and the modes are back.
    run.type("qq");
    int st = run.ended(5000);
    ASSERT_GE(st, 0) << "still running";
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    EXPECT_TRUE(same_modes(run.modes(), run.original()));
}

TEST(TermStuck, HangUpEndsIt) {
    for (bool ignored : {false, true}) {
        PtyRun run(ignored);
        ASSERT_TRUE(run.read_until("termtest ready"));
        run.pile_up_output();
        run.hang_up();
        int st = run.ended(3000);
        ASSERT_GE(st, 0) << "still running, hang-up " << (ignored ? "ignored" : "default");
        if (ignored)
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 128 + SIGHUP) << st;
        else
            EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGHUP) << st;
    }
}
