// A terminal that misbehaves around the reader: resized over and over while
// the text scrolls, flooded with resize signals, stopped and continued on
// every screen, closed while an issue loads or a message waits. The reader
// goes on, or ends at once when its terminal is gone, and never spins.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/e2e/reader_session.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// Nothing left to do: the reader spends no CPU.
void expect_idle(int pid) {
    EXPECT_LE(cpu_ticks_over(pid, 500), 2);
}

// From a screen one Esc away from the issue menu, to the end of the run.
void back_and_out(ShellRun& run) {
    Tmux& t = run.tmux;
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

// The viewer on the whole screen, unchanged for half a second.
bool wait_still(const Tmux& t) {
    using Clock = std::chrono::steady_clock;
    std::string last;
    Clock::time_point since = Clock::now();
    return t.wait_until(
        [&] {
            std::string now = t.screen_text();
            if (now != last || !row_has(t, 1, "Lirrowen #2")) {
                last = now;
                since = Clock::now();
                return false;
            }
            return Clock::now() - since >= std::chrono::milliseconds(500);
        },
        15000);
}

}  // namespace

TEST(HostileTerminal, ResizedOverAndOverWhileTheTextScrolls) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t) && open_plain_issue(t)) << t.screen_text();
    std::mt19937 rng(5);
    for (int i = 0; i < 40; ++i) {
        t.resize(10 + static_cast<int>(rng() % 291), 5 + static_cast<int>(rng() % 96));
        t.send_keys({i % 3 ? "Down" : "NPage"});
    }
    t.resize(80, 25);
    // Keys sent while the screen was too small went unseen, and on a busy
    // machine some of the rest may still be on their way through the
    // 15-key buffer: one more key now could be dropped, as it should. Let
    // the text stand still at full size first; where it stands does not
    // matter, only that it answers.
    ASSERT_TRUE(wait_still(t)) << t.screen_text();
    t.send_keys({"C-PPage"});
    ASSERT_TRUE(wait_row(t, 3, "Lirrowen #2 -- plain edition")) << t.screen_text();
    expect_idle(run.program_pid());
    back_and_out(run);
}

TEST(HostileTerminal, AStormOfResizeSignals) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
    int pid = run.program_pid();
    for (int i = 0; i < 5000; ++i) kill(pid, SIGWINCH);
    t.send_keys({"Down"});
    ASSERT_TRUE(t.wait_until([&] {
        Capture c = t.capture();
        return c.at(40, 4).bg != 124;  // the highlight left the first entry
    })) << t.screen_text();
    expect_idle(pid);
    back_and_out(run);
}

// Stopped, the reader gives the terminal back; continued, it draws its
// screen again whole, on every screen it has.
TEST(HostileTerminal, StoppedAndContinuedOnEveryScreen) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    int pid = 0;
    auto stop_and_continue = [&](const char* where) {
        std::string screen = t.screen_text();
        ASSERT_EQ(kill(pid, SIGTSTP), 0) << where;
        ASSERT_TRUE(t.wait_until([&] { return process_state(pid) == 'T'; })) << where;
        EXPECT_EQ(t.display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001") << where;
        ASSERT_EQ(kill(pid, SIGCONT), 0) << where;
        EXPECT_TRUE(t.wait_until([&] { return t.screen_text() == screen; })) << where;
        EXPECT_EQ(t.display("#{alternate_on}#{mouse_any_flag}"), "11") << where;
    };
    ASSERT_TRUE(wait_row(t, 25, "Press any key when ready"));
    pid = run.program_pid();
    stop_and_continue("opening screen");
    t.send_keys({"F2"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    stop_and_continue("issue menu");
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view"));
    stop_and_continue("article menu");
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 25, "Use keypad/mouse points to scroll"));
    stop_and_continue("viewer");
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view"));
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    t.send_keys({"Down", "Down", "Enter"});  // issue 3 is missing
    ASSERT_TRUE(wait_row(t, 11, "was not found in the default directory."));
    stop_and_continue("not-found window");
    t.send_keys({"Escape"});  // closes the window, then leaves the menu
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

TEST(HostileTerminal, ClosedWhileAnIssueLoads) {
    TempDir dir;
    // A gigabyte of one line: the load takes a while, its window showing.
    std::string path = dir.path + "/LRW-1.TXT";
    { std::ofstream(path) << ""; }
    fs::resize_file(path, 1u << 30);
    ShellRun run(dir.path);
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 17, "continue loading magazine")) << t.screen_text();
    int pid = run.program_pid();
    t.send_keys({"F2"});
    t.wait_until([&] { return row_has(t, 14, "Scanning Lirrowen #1"); }, 2000);
    t.kill_pane();
    EXPECT_TRUE(wait_gone(pid, 3000));
}

TEST(HostileTerminal, ClosedWhileAMessageWaits) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(wait_row(t, 11, "was not found in the default directory.")) << t.screen_text();
    int pid = run.program_pid();
    t.kill_pane();
    EXPECT_TRUE(wait_gone(pid, 1000));
}
