// Every way out leaves the terminal as it was: the normal end, a fatal
// stop, signals from outside, crashes, a stop and continue, a hang-up; and
// a program started without a terminal touches nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>

#include "tests/e2e/reader_session.h"

using namespace e2e;

namespace {

// Any program under the shell that records the terminal's modes and the
// exit status; before_prog runs in that shell first.
struct Wrapped : ShellRun {
    explicit Wrapped(const std::string& prog, const std::string& before_prog = "")
        : ShellRun(Script{before_prog, prog}) {}
};

std::string driver() {
    return shell_quote(driver_binary());
}

// The terminal modes of a tty as `stty -g` gives them.
std::string modes_of(const std::string& tty) {
    std::string out;
    FILE* p = popen(("stty -g < " + shell_quote(tty)).c_str(), "r");
    if (p == nullptr) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

}  // namespace

TEST(TermExit, NormalEndRestoresTheTerminal) {
    Wrapped w(driver());
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    EXPECT_EQ(w.tmux.display("#{alternate_on}#{mouse_any_flag}"), "11");
    w.tmux.send_literal("qq");
    EXPECT_EQ(w.status(), "0");
    w.expect_terminal_restored();
}

TEST(TermExit, ReaderBinaryEndsCleanly) {
    Wrapped w(shell_quote(reader_binary()));
    ASSERT_TRUE(w.tmux.wait_for_text("Press any key when ready"));
    // The key that ends the opening screen is the issue menu's first: Esc leaves.
    w.tmux.send_keys({"Escape"});
    EXPECT_EQ(w.status(), "0");
    w.expect_terminal_restored();
}

TEST(TermExit, FatalStopRestoresFirstThenPrintsItsLine) {
    Wrapped w(driver());
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    w.tmux.send_literal("e");
    EXPECT_EQ(w.status(), "2");
    w.expect_terminal_restored();
    EXPECT_TRUE(w.tmux.wait_for_text("Runtime error 002 at driver."));
}

TEST(TermExit, UncaughtExceptionAbortsWithTheTerminalRestored) {
    Wrapped w(driver());
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    w.tmux.send_literal("x");
    EXPECT_EQ(w.status(), std::to_string(128 + SIGABRT));
    w.expect_terminal_restored();
}

// A real fault gives the terminal back, then reaches what handled faults
// before: the default end with its status, or a sanitizer's report.
TEST(TermExit, FaultRestoresAndLetsTheFormerHandlerSpeak) {
    TempDir errors;
    const std::string log = errors.path + "/stderr";
    Wrapped w(driver() + " 2>" + shell_quote(log));
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    w.tmux.send_literal("S");
    if (sanitized()) {
        EXPECT_NE(w.status(), "0");
        EXPECT_NE(read_file(log).find("AddressSanitizer: SEGV"), std::string::npos)
            << read_file(log);
    } else {
        EXPECT_EQ(w.status(), std::to_string(128 + SIGSEGV));
    }
    w.expect_terminal_restored();
}

TEST(TermExit, ExitWithoutShutdownStillRestores) {
    Wrapped w(driver());
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    w.tmux.send_literal("Q");
    EXPECT_EQ(w.status(), "3");
    w.expect_terminal_restored();
}

class TermSignal : public ::testing::TestWithParam<int> {};

// A signal, one that asks the program to end or a crash, ends it once the
// terminal is back as a death by that signal, so that its parent knows (a
// shell script stops on Ctrl+C, a crash keeps its core). A small perl parent
// tells a death by signal from an exit: it exits 100 + n for the first.
TEST_P(TermSignal, RestoresAndDiesOfTheSignal) {
    int sig = GetParam();
    Wrapped w("perl -e '$r = system(@ARGV); exit(($r & 127) ? 100 + ($r & 127) : $r >> 8)' " +
              driver());
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    int pid = 0;
    ASSERT_TRUE(w.tmux.wait_until([&] {
        int perl = child_of(w.tmux.pane_pid());
        return perl != 0 && (pid = child_of(perl)) != 0;
    }));
    ASSERT_EQ(kill(pid, sig), 0);
    EXPECT_EQ(w.status(), std::to_string(100 + sig));
    w.expect_terminal_restored();
}

// To a shell the same death shows as the status 128 + n.
TEST(TermExit, ShellSeesTheSignalsStatus) {
    Wrapped w(driver());
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    int pid = w.program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(w.status(), std::to_string(128 + SIGTERM));
    w.expect_terminal_restored();
}

INSTANTIATE_TEST_SUITE_P(Signals, TermSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(TermExit, StopRestoresAndContinueRedrawsEverything) {
    Wrapped w(driver());
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    int pid = w.program_pid();
    ASSERT_GT(pid, 0);
    std::string screen = w.tmux.screen_text();

    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(w.tmux.wait_until([&] { return process_state(pid) == 'T'; }));
    EXPECT_EQ(w.tmux.display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001");
    EXPECT_EQ(modes_of(w.tmux.display("#{pane_tty}")), w.read("before"));

    ASSERT_EQ(kill(pid, SIGCONT), 0);
    ASSERT_TRUE(w.tmux.wait_until([&] {
        return w.tmux.display("#{alternate_on}#{mouse_any_flag}") == "11" &&
               w.tmux.screen_text() == screen;
    }));
    w.tmux.send_literal("qq");
    EXPECT_EQ(w.status(), "0");
    w.expect_terminal_restored();
}

TEST(TermExit, KilledPaneEndsTheProgramWithinASecond) {
    Tmux t({driver_binary()});
    ASSERT_TRUE(t.wait_for_text("termtest ready"));
    int pid = t.pane_pid();
    ASSERT_TRUE(process_alive(pid));
    // Waiting for input costs nothing while nothing happens.
    EXPECT_LE(cpu_ticks_over(pid, 500), 5);
    t.kill_pane();
    EXPECT_TRUE(wait_gone(pid, 1000));
}

TEST(TermExit, HangUpWithoutTheSignalStillEndsTheProgram) {
    // With SIGHUP ignored (as under nohup) only the dead terminal tells.
    Wrapped w(driver(), "trap '' HUP; ");
    ASSERT_TRUE(w.tmux.wait_for_text("termtest ready"));
    int pid = w.program_pid();
    ASSERT_GT(pid, 0);
    w.tmux.kill_pane();
    EXPECT_TRUE(wait_gone(pid, 1000));
    EXPECT_EQ(w.status(), std::to_string(128 + SIGHUP));
}

TEST(TermExit, WithoutATerminalSaysSoAndExitsWithOne) {
    Detached r = run_detached({reader_binary()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lirrowen: needs a terminal (standard input and output must be a terminal)\n");
    EXPECT_EQ(r.out, "");
}

TEST(TermExit, OneSideNotATerminalTouchesNothing) {
    // stdin from /dev/null while the output is the terminal, and the reverse.
    for (std::string redirect : {"< /dev/null", "> /dev/null"}) {
        TempDir d;
        std::string err = d.path + "/err";
        Wrapped w(shell_quote(reader_binary()) + " " + redirect + " 2> " + shell_quote(err));
        EXPECT_EQ(w.status(), "1") << redirect;
        EXPECT_EQ(read_file(err),
                  "lirrowen: needs a terminal (standard input and output must be a terminal)\n");
        w.expect_terminal_restored();
        // Nothing reached the terminal: the pane shows only the shell's word.
        std::vector<std::string> l = w.tmux.lines();
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l[0].substr(0, 8), "finished");
    }
}

TEST(TermExit, UsageErrorOnATerminalTouchesNothing) {
    for (std::string args : {"--bogus", "/no/such/place"}) {
        TempDir d;
        std::string err = d.path + "/err";
        Wrapped w(shell_quote(reader_binary()) + " " + args + " 2> " + shell_quote(err));
        EXPECT_EQ(w.status(), "2") << args;
        EXPECT_NE(read_file(err).find(args), std::string::npos) << read_file(err);
        w.expect_terminal_restored();
        std::vector<std::string> l = w.tmux.lines();
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l[0].substr(0, 8), "finished");
    }
}

TEST(TermExit, TerminalThatCannotPlaceTheCursorIsRefused) {
    for (std::string term : {"dumb", "no-such-terminal"}) {
        TempDir d;
        std::string err = d.path + "/err";
        Wrapped w("TERM=" + term + " " + shell_quote(reader_binary()) + " 2> " + shell_quote(err));
        EXPECT_EQ(w.status(), "1") << term;
        EXPECT_EQ(read_file(err).rfind("lirrowen: ", 0), 0u) << read_file(err);
        EXPECT_NE(read_file(err).find(term), std::string::npos) << read_file(err);
        w.expect_terminal_restored();
    }
}
