// Resizes of a real terminal: the signal at any moment redraws it all, the
// way out after one leaves the normal screen untouched, and sizes only stty
// can set are survived. Where the screen stands at each size, the notice
// and what input counts are tested in process (term_session_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/e2e/tmux_harness.h"

using namespace e2e;

namespace {

bool same_cell(const TermCell& a, const TermCell& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
           a.reverse == b.reverse && a.blink == b.blink && a.acs == b.acs;
}

// The 80x25 screen at (left, top) of `big` (0-based offsets) equals `screen`.
::testing::AssertionResult shows_screen(const Capture& big, int left, int top,
                                        const Capture& screen) {
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            if (!same_cell(big.at(x + left, y + top), screen.at(x, y)))
                return ::testing::AssertionFailure()
                       << "cell " << x << "," << y << " differs: '" << big.at(x + left, y + top).ch
                       << "' vs '" << screen.at(x, y).ch << "'";
    return ::testing::AssertionSuccess();
}

// Everything outside the screen area is blank in the terminal's default colours.
::testing::AssertionResult margin_blank(const Capture& c, int w, int h, int left, int top) {
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            bool inside = x > left && x <= left + 80 && y > top && y <= top + 25;
            const TermCell& t = c.at(x, y);
            if (!inside && (t.ch != " " || t.fg != -1 || t.bg != -1))
                return ::testing::AssertionFailure() << "margin cell " << x << "," << y << " is '"
                                                     << t.ch << "' " << t.fg << "/" << t.bg;
        }
    return ::testing::AssertionSuccess();
}

// Only the notice is on the screen, centred; every other cell is blank.
::testing::AssertionResult only_notice(const Tmux& t, int w, int h) {
    std::vector<std::string> l = t.lines();
    std::string all;
    for (const std::string& s : l) all += s + " ";
    std::string want = "Lirrowen needs an 80x25 terminal; this one is " + std::to_string(w) + "x" +
                       std::to_string(h) + ".";
    std::string words;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] != ' ' || (!words.empty() && words.back() != ' ')) words += all[i];
    while (!words.empty() && words.back() == ' ') words.pop_back();
    if (words != want) return ::testing::AssertionFailure() << "screen holds: " << words;
    return ::testing::AssertionSuccess();
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

// A description with no way to erase (no clear, ed, el or ech) and no
// screen of its own for the program: what the terminal showed before is
// written over with blanks, margins included.
TEST(TermSize, WithoutAnyEraseTheOldContentsGoAllTheSame) {
    TempDir dir;
    {
        std::ofstream src(dir.path + "/noerase.src");
        src << "lrw-noerase|tmux-256color that cannot erase,\n"
               "\tclear@, ed@, el@, el1@, ech@, smcup@, rmcup@, use=tmux-256color,\n";
    }
    ASSERT_EQ(std::system(("tic -x -o " + shell_quote(dir.path) + " " +
                           shell_quote(dir.path + "/noerase.src"))
                              .c_str()),
              0);
    Session s;
    s.width = 100;
    s.height = 30;
    s.term = "lrw-noerase";
    s.env = {"TERMINFO=" + dir.path};
    s.cwd = std::string(LIRROWEN_SOURCE_DIR) + "/samples";
    const std::string junk(99, 'X');
    Tmux t({"/bin/sh", "-c",
            "i=0; while [ $i -lt 29 ]; do echo " + junk + "; i=$((i+1)); done; exec " +
                shell_quote(reader_binary())},
           s);
    ASSERT_TRUE(t.wait_for_text("Press any key when ready")) << t.screen_text();
    ASSERT_TRUE(t.wait_until([&] { return t.screen_text().find('X') == std::string::npos; }))
        << t.screen_text();
    EXPECT_TRUE(margin_blank(t.capture(), 100, 30, 10, 2)) << t.screen_text();
}

// Smaller, larger, then back: the notice, the screen centred with a blank
// margin, then the screen as it was.
static void round_trip(const Tmux& t, const char* what) {
    Capture reference = t.capture();
    t.resize(60, 20);
    EXPECT_TRUE(t.wait_until([&] { return bool(only_notice(t, 60, 20)); })) << what;
    t.resize(100, 30);
    EXPECT_TRUE(t.wait_until([&] {
        Capture c = t.capture();
        return shows_screen(c, 10, 2, reference) && margin_blank(c, 100, 30, 10, 2);
    })) << what;
    t.resize(80, 25);
    EXPECT_TRUE(t.wait_until([&] { return bool(shows_screen(t.capture(), 0, 0, reference)); }))
        << what;
}

TEST(TermSize, LeavingAfterAResizeGivesBackTheNormalScreenUntouched) {
    Tmux t({"/bin/sh", "-c",
            "echo before; " + shell_quote(driver_binary()) + "; echo after; exec sleep 600"});
    ASSERT_TRUE(t.wait_for_text("termtest ready"));
    t.resize(120, 40);
    ASSERT_TRUE(t.wait_until([&] {
        return t.lines().size() == 40 && t.lines()[7].find("termtest") != std::string::npos;
    }));
    t.send_literal("qq");
    ASSERT_TRUE(t.wait_for_text("after"));
    std::vector<std::string> l = t.lines();
    EXPECT_EQ(trimmed(l[0]), "before");
    EXPECT_EQ(trimmed(l[1]), "after");
    for (std::size_t y = 2; y < l.size(); ++y) EXPECT_EQ(trimmed(l[y]), "") << "row " << y + 1;
}

TEST(TermSize, ReaderRedrawsOnResizeInTheMenusTheViewerAndAGrowingWindow) {
    Session s;
    s.cwd = std::string(LIRROWEN_SOURCE_DIR) + "/samples";
    Tmux t({reader_binary()}, s);
    ASSERT_TRUE(t.wait_for_text("Press any key when ready"));
    t.send_keys({"F1"});
    ASSERT_TRUE(t.wait_for_text("Lirrowen Selection Menu"));
    t.send_keys({"Enter"});  // issue 1 carries an index
    ASSERT_TRUE(t.wait_for_text("Select article/review you want to view"));
    round_trip(t, "article menu");
    t.send_keys({"Enter"});
    ASSERT_TRUE(t.wait_for_text("From the editorial desk"));
    ASSERT_TRUE(t.wait_for_text("Use keypad/mouse points to scroll"));
    round_trip(t, "viewer");
    t.send_keys({"Escape"});
    ASSERT_TRUE(t.wait_for_text("Select article/review you want to view"));
    t.send_keys({"Escape"});
    ASSERT_TRUE(t.wait_for_text("Lirrowen Selection Menu"));
    // Issue 3 is missing: its window grows open while the terminal changes size.
    t.send_keys({"Down", "Down", "Enter"});
    t.resize(100, 30);
    ASSERT_TRUE(t.wait_until([&] {
        Capture c = t.capture();
        return c.text(2 + 15).find("Press any key/mouse button to continue") != std::string::npos &&
               margin_blank(c, 100, 30, 10, 2);
    })) << t.screen_text();
    Capture grown = t.capture();
    t.resize(80, 25);
    ASSERT_TRUE(t.wait_until([&] { return t.lines().size() == 25; }));
    EXPECT_TRUE(t.wait_until([&] { return bool(shows_screen(grown, 10, 2, t.capture())); }))
        << t.screen_text();
}

// A size no terminal has (stty on its tty can set it): the program keeps
// running, and draws as ever once the size is real again.
TEST(TermSize, AnySizeTheTerminalReportsIsSurvived) {
    DriverSession d;
    ASSERT_TRUE(d.ready);
    std::string tty = d.tmux.display("#{pane_tty}");
    int pid = d.tmux.pane_pid();
    for (const char* size : {"cols 40000 rows 40000", "cols 32768 rows 25", "cols 65535 rows 65535",
                             "cols 80 rows 32768"}) {
        ASSERT_EQ(std::system(("stty -F " + tty + " " + size).c_str()), 0) << size;
        d.tmux.send_literal("c");  // a key, so that it draws at that size
        ASSERT_TRUE(d.tmux.wait_input_taken()) << size;
        EXPECT_TRUE(process_alive(pid)) << size;
    }
    ASSERT_EQ(std::system(("stty -F " + tty + " cols 80 rows 25").c_str()), 0);
    d.tmux.send_literal("z");
    EXPECT_TRUE(d.tmux.wait_until([&] {
        std::vector<std::string> l = d.tmux.lines();
        return l.size() >= 12 && trimmed(l[11]) == "last: KEY 2C7A" &&
               l[0].find("termtest ready") != std::string::npos;
    })) << d.tmux.screen_text();
}
