/*
 * Checks the arithmetic that places an 80x25 screen on a terminal of a given size, maps mouse
 * cells back into it, and, where it cannot fit, wraps and centres a notice instead.
 */
#include <gtest/gtest.h>

#include "ui/term/layout.h"

using namespace ui::term;

TEST(TermLayout, FittingTerminalsCentreTheScreen) {
    // Odd spare cells round down: 81x26 leaves one each way and the offset stays 0, while 60 rows
    // leave 35 and give top 17.
    struct Case {
        int cols, rows, left, top;
    } cases[] = {{80, 25, 0, 0}, {100, 30, 10, 2}, {81, 26, 0, 0}, {200, 60, 60, 17}};
    for (const Case& c : cases) {
        Layout l = make_layout(c.cols, c.rows);
        EXPECT_TRUE(l.fits);
        EXPECT_EQ(l.left, c.left) << c.cols;
        EXPECT_EQ(l.top, c.top) << c.rows;
        EXPECT_TRUE(l.notice.empty());
    }
}

TEST(TermLayout, MousePositionsInScreenCells) {
    Layout l = make_layout(100, 30);
    // Both sides count from 1, so only the offsets 10 and 2 come off: (11,3) becomes (1,1).
    EXPECT_EQ(l.to_screen(11, 3), std::make_pair(1, 1));
    EXPECT_EQ(l.to_screen(21, 8), std::make_pair(11, 6));
    EXPECT_EQ(l.to_screen(90, 27), std::make_pair(80, 25));
    // The margin holds the pointer at the nearest edge.
    EXPECT_EQ(l.to_screen(1, 1), std::make_pair(1, 1));
    EXPECT_EQ(l.to_screen(100, 30), std::make_pair(80, 25));
    EXPECT_FALSE(make_layout(60, 20).to_screen(5, 5).has_value());
}

TEST(TermLayout, SmallTerminalGetsACentredNotice) {
    Layout l = make_layout(60, 20);
    EXPECT_FALSE(l.fits);
    ASSERT_EQ(l.notice.size(), 1u);
    EXPECT_EQ(l.notice[0].text, "Lirrowen needs an 80x25 terminal; this one is 60x20.");
    // The text is 52 characters, so x is (60 - 52) / 2, counted from 0.
    EXPECT_EQ(l.notice[0].x, 4);
    EXPECT_EQ(l.notice[0].y, 9);
    // One column short is short.
    EXPECT_FALSE(make_layout(79, 25).fits);
    EXPECT_FALSE(make_layout(80, 24).fits);
}

TEST(TermLayout, NoticeWrapsAndClipsToTinyTerminals) {
    for (auto [cols, rows] : {std::pair{30, 10}, {12, 3}, {5, 2}, {1, 1}, {0, 0}}) {
        Layout l = make_layout(cols, rows);
        EXPECT_LE(static_cast<int>(l.notice.size()), rows);
        for (const Layout::Line& line : l.notice) {
            EXPECT_LE(static_cast<int>(line.text.size()), cols);
            EXPECT_GE(line.x, 0);
            EXPECT_GE(line.y, 0);
            EXPECT_LT(line.y, rows);
        }
    }
    Layout l = make_layout(30, 10);
    std::string joined;
    for (const Layout::Line& line : l.notice) joined += (joined.empty() ? "" : " ") + line.text;
    // Joining with single spaces restores the text only because no word exceeds 30 columns and ten
    // rows drop no line.
    EXPECT_EQ(joined, small_terminal_text(30, 10));
}

TEST(TermLayout, WrapWords) {
    EXPECT_EQ(wrap_words("aa bb cc", 5), (std::vector<std::string>{"aa bb", "cc"}));
    // A word wider than the limit is cut into full pieces plus the remainder.
    EXPECT_EQ(wrap_words("abcdefgh", 3), (std::vector<std::string>{"abc", "def", "gh"}));
    EXPECT_TRUE(wrap_words("x", 0).empty());
}
