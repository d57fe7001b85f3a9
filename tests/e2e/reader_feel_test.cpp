// How the reader feels in a real terminal: the loading window shows, the
// drawn pointer follows the mouse, typed-ahead keys are bounded as in the
// PC's keyboard buffer, and the wheel scrolls where scrolling means something.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/e2e/reader_session.h"
#include "ui/term/colours.h"

using namespace e2e;
using ui::term::ColourClass;
using ui::term::terminal_colour;

namespace {

int colour(int pc) {
    return terminal_colour(pc, ColourClass::Indexed256);
}

// The issue highlighted in the issue menu (white on red), 0 when none is.
int highlighted_issue(const Tmux& t) {
    Capture c = t.capture();
    for (int y = 6; y <= 20; ++y)
        if (c.at(27, y).bg == colour(4)) {
            std::string text = c.text(y);
            std::size_t hash = text.find('#');
            return hash == std::string::npos ? 0 : std::stoi(text.substr(hash + 1));
        }
    return 0;
}

// Records what the program writes to the terminal while fn runs.
std::string recorded(const Tmux& t, const std::function<void()>& fn) {
    TempDir dir;
    std::string log = dir.path + "/out";
    t.tmux({"pipe-pane", "-o", "cat >> " + shell_quote(log)});
    fn();
    // Done when nothing more has come for a while (nothing at all may come).
    std::size_t size = 0;
    auto changed = std::chrono::steady_clock::now();
    t.wait_until([&] {
        std::size_t now = read_file(log).size();
        if (now != size) {
            size = now;
            changed = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - changed > std::chrono::milliseconds(250);
    });
    t.tmux({"pipe-pane"});
    return read_file(log);
}

void wheel(const Tmux& t, int notch, int x, int y) {
    t.send_literal("\x1b[<" + std::to_string(notch < 0 ? 64 : 65) + ";" + std::to_string(x) + ";" +
                   std::to_string(y) + "M");
}

void motion(const Tmux& t, int x, int y) {
    t.send_literal("\x1b[<35;" + std::to_string(x) + ";" + std::to_string(y) + "M");
}

}  // namespace

TEST(ReaderFeel, BothLoadersShowTheirWindowOnTheTerminal) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    std::string indexed = recorded(t, [&] {
        t.send_keys({"Enter"});
        ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view"));
    });
    EXPECT_NE(indexed.find("Scanning Lirrowen #1"), std::string::npos);
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    t.send_keys({"Down", "Enter"});
    ASSERT_TRUE(wait_row(t, 17, "continue loading magazine")) << t.screen_text();
    std::string plain = recorded(t, [&] {
        t.send_keys({"Enter"});
        ASSERT_TRUE(wait_row(t, 3, "Lirrowen #2 -- plain edition"));
    });
    EXPECT_NE(plain.find("Scanning Lirrowen #2"), std::string::npos);
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
}

TEST(ReaderFeel, TheDrawnPointerFollowsTheMouse) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    // The program asked for every motion, with SGR reports.
    EXPECT_EQ(t.display("#{mouse_any_flag}#{mouse_sgr_flag}"), "11");
    // Entries are white on blue; the pointer inverts its cell's colours.
    const int normal = colour(1), inverted = colour(1 ^ 7);
    motion(t, 30, 10);
    ASSERT_TRUE(t.wait_until([&] { return t.capture().at(30, 10).bg == inverted; }))
        << t.screen_text();
    std::string bytes = recorded(t, [&] {
        motion(t, 31, 10);
        ASSERT_TRUE(t.wait_until([&] { return t.capture().at(31, 10).bg == inverted; }));
    });
    Capture c = t.capture();
    EXPECT_EQ(c.at(30, 10).bg, normal);  // the old cell as it was
    EXPECT_EQ(c.at(32, 10).bg, normal);
    // Two cells redrawn, not a row (a row of the menu is well over 200 bytes).
    EXPECT_LT(bytes.size(), 120u) << bytes.size();
    // A motion within the same cell writes nothing at all.
    int pid = child_of(t.pane_pid());
    std::string none = recorded(t, [&] {
        motion(t, 31, 10);
        ASSERT_TRUE(t.wait_idle(pid));
    });
    EXPECT_TRUE(none.empty()) << none.size();
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
}

TEST(ReaderFeel, ABurstOfKeysIsBoundedByTheKeyboardBuffer) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    ASSERT_EQ(highlighted_issue(t), 1);
    // Thirty Downs in one write; the menu takes one a pass, 100 ms apart.
    std::vector<std::string> downs(30, "Down");
    std::vector<std::string> args{"send-keys", "-t", "0"};
    args.insert(args.end(), downs.begin(), downs.end());
    auto sent = std::chrono::steady_clock::now();
    t.tmux(args);
    int last = 0;
    auto settled = sent;
    t.wait_until(
        [&] {
            int now = highlighted_issue(t);
            if (now != last) {
                last = now;
                settled = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - settled > std::chrono::milliseconds(600);
        },
        6000);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(settled - sent).count();
    EXPECT_GE(last, 2);
    EXPECT_LE(last - 1, 17) << "moved by " << last - 1;
    EXPECT_LT(took, 2000) << "the highlight went on for " << took << " ms";
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
}

TEST(ReaderFeel, TheWheelScrollsMenusAndViewerAndEndsNoWait) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(wait_row(t, 25, "Press any key when ready"));
    wheel(t, 1, 40, 12);
    ASSERT_TRUE(t.wait_idle(child_of(t.pane_pid())));
    EXPECT_TRUE(row_has(t, 25, "Press any key when ready")) << "a notch is not a key";
    t.send_keys({"F2"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    // Issue menu: the notch on the opening screen moved nothing.
    EXPECT_EQ(highlighted_issue(t), 1);
    wheel(t, 1, 30, 8);
    wheel(t, 1, 30, 8);
    ASSERT_TRUE(t.wait_until([&] { return highlighted_issue(t) == 3; })) << t.screen_text();
    wheel(t, -1, 30, 8);
    ASSERT_TRUE(t.wait_until([&] { return highlighted_issue(t) == 2; })) << t.screen_text();
    // The plain issue in the viewer: a notch is three lines.
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 17, "continue loading magazine")) << t.screen_text();
    t.send_keys({"F2"});
    ASSERT_TRUE(wait_row(t, 3, "Lirrowen #2 -- plain edition")) << t.screen_text();
    wheel(t, 1, 40, 12);
    ASSERT_TRUE(wait_row(t, 3, "L I R R O W E N")) << t.screen_text();
    wheel(t, -1, 40, 12);
    ASSERT_TRUE(wait_row(t, 3, "Lirrowen #2 -- plain edition")) << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    // The article menu of issue 1: a notch down moves to its second entry.
    t.send_keys({"Up", "Enter"});
    ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
    Capture before = t.capture();
    int y = 0;
    for (int r = 4; r <= 20; ++r)
        if (before.at(40, r).bg == colour(4)) y = r;
    ASSERT_NE(y, 0) << t.screen_text();
    wheel(t, 1, 40, y);
    ASSERT_TRUE(t.wait_until([&] { return t.capture().at(40, y + 1).bg == colour(4); }))
        << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
}
