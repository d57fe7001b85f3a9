// How the reader feels in a real terminal: typed-ahead keys are bounded as
// in the PC's keyboard buffer, in real time. (The loading windows, the
// pointer's bytes and the wheel are tested in process, term_session_test.)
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

}  // namespace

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
