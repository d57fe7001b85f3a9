/*
 * Checks the model behind a scrolling pick list: where the highlight starts, how commands, row
 * probes and slider clicks move it, how input becomes commands and how a title search picks an
 * entry. The state is count entries, rows visible at once, first on the top row and cur
 * highlighted. Entries count from 1, but rows given to probe() and bar_click() count from 0.
 * PickKeyDecoder and pick_mouse_command() yield PKS codes of the kind apply() takes.
 */
#include "ui/pick_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/keys.h"

using namespace ui;

namespace {

// Sets the fields directly, so a test can begin from a window that start() would not give, such as
// first 9 with cur 12. Nothing is checked: callers keep first <= cur <= first + rows - 1.
PickState at(uint16_t count, uint16_t rows, uint16_t first, uint16_t cur) {
    PickState s;
    s.count = count;
    s.rows = rows;
    s.first = first;
    s.cur = cur;
    return s;
}

}  // namespace

TEST(PickState, StartPlacesTheChoice) {
    struct Case {
        uint16_t count, rows, choice, first, cur;
    };
    // A choice beyond the first window-full sets first to choice - rows + 1: entry 30 with 17 rows
    // gives 14. Choice 0 and a choice above count fall back to entry 1.
    const Case cases[] = {
        {23, 15, 0, 1, 1},                        // no choice yet
        {23, 15, 15, 1, 15},                      // last of the first window-full
        {23, 15, 16, 2, 16},                      // later ones go on the bottom row
        {23, 15, 20, 6, 20}, {23, 15, 24, 1, 1},  // above the count
        {5, 5, 3, 1, 3},     {40, 17, 30, 14, 30},
    };
    for (const Case& c : cases) {
        PickState s = PickState::start(c.count, c.rows, c.choice);
        EXPECT_EQ(s.first, c.first) << "choice " << c.choice << " of " << c.count;
        EXPECT_EQ(s.cur, c.cur) << "choice " << c.choice << " of " << c.count;
    }
}

TEST(PickState, CommandsMoveAndScroll) {
    struct Case {
        uint16_t count, rows, first, cur;
        uint8_t cmd;
        uint16_t want_first, want_cur;
    };
    // A page is rows entries, and first then moves just far enough to show cur: with 17 rows,
    // PKSPGDN from 5 reaches 22 and first becomes 22 - 17 + 1 = 6. When all entries fit, a page
    // stops at the end and wraps only from there: PKSPGUP takes 3 to 1, but 1 to 5.
    const Case cases[] = {
        // More entries than rows: the highlight stops at the ends.
        {23, 15, 1, 1, PKSUP, 1, 1},
        {23, 15, 1, 1, PKSLEFT, 1, 1},
        {23, 15, 9, 23, PKSDOWN, 9, 23},
        {23, 15, 9, 23, PKSRIGHT, 9, 23},
        {23, 15, 1, 15, PKSDOWN, 2, 16},  // scrolls by one at the bottom row
        {23, 15, 2, 2, PKSUP, 1, 1},
        {23, 15, 1, 1, PKSPGDN, 2, 16},  // by a page, on the bottom row
        {23, 15, 2, 16, PKSPGDN, 9, 23},
        {23, 15, 9, 12, PKSPGDN, 9, 23},  // last page: to the last entry
        {23, 15, 9, 23, PKSPGDN, 9, 23},
        {23, 15, 9, 20, PKSPGUP, 5, 5},  // by a page, on the top row
        {23, 15, 9, 12, PKSPGUP, 1, 1},  // not past entry 1
        {23, 15, 1, 10, PKSPGUP, 1, 1},  // first page: to entry 1
        {23, 15, 1, 1, PKSPGUP, 1, 1},
        {23, 15, 1, 4, PKSEND, 9, 23},
        {23, 15, 9, 23, PKSHOME, 1, 1},
        {40, 17, 1, 5, PKSPGDN, 6, 22},
        // All entries fit: every move wraps around.
        {5, 5, 1, 1, PKSUP, 1, 5},
        {5, 5, 1, 1, PKSLEFT, 1, 5},
        {5, 5, 1, 1, PKSPGUP, 1, 5},
        {5, 5, 1, 5, PKSDOWN, 1, 1},
        {5, 5, 1, 5, PKSRIGHT, 1, 1},
        {5, 5, 1, 5, PKSPGDN, 1, 1},
        {5, 5, 1, 3, PKSPGUP, 1, 1},
        {5, 5, 1, 3, PKSPGDN, 1, 5},
        {1, 1, 1, 1, PKSDOWN, 1, 1},
        // Commands that do not move.
        {23, 15, 2, 9, PKSHELP, 2, 9},
        {23, 15, 2, 9, PKSALPHA, 2, 9},
        {23, 15, 2, 9, PKSNONE, 2, 9},
        {23, 15, 2, 9, PKSPROBE, 2, 9},
    };
    for (const Case& c : cases) {
        PickState s = at(c.count, c.rows, c.first, c.cur);
        s.apply(c.cmd);
        // The message casts cmd to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(s.first, c.want_first)
            << "cmd " << int(c.cmd) << " from " << c.cur << "/" << c.count << " first " << c.first;
        EXPECT_EQ(s.cur, c.want_cur)
            << "cmd " << int(c.cmd) << " from " << c.cur << "/" << c.count << " first " << c.first;
    }
}

// The argument is an offset from first, so 4 with first 3 means entry 7. Select comes only once
// that entry is already highlighted, hence the repeated call.
TEST(PickState, ProbeHighlightsThenSelects) {
    PickState s = at(23, 15, 3, 3);
    EXPECT_EQ(s.probe(4), PickState::Probe::Moved);
    EXPECT_EQ(s.cur, 7);
    EXPECT_EQ(s.first, 3);
    EXPECT_EQ(s.probe(4), PickState::Probe::Select);
    EXPECT_EQ(s.cur, 7);
}

TEST(PickState, MoveToScrollsJustEnough) {
    PickState s = at(23, 15, 1, 1);
    s.move_to(20);
    EXPECT_EQ(s.first, 6);
    s.move_to(10);
    EXPECT_EQ(s.first, 6);
    s.move_to(2);
    EXPECT_EQ(s.first, 2);
}

// The row is (cur - 1) * (rows - 1) / (count - 1) with the remainder dropped, so 464 / 39 gives
// 11. The first entry maps to row 0, the last to rows - 1.
TEST(PickState, SliderRowFollowsTheHighlight) {
    EXPECT_EQ(at(23, 15, 1, 1).slider_row(), 0);
    EXPECT_EQ(at(23, 15, 9, 12).slider_row(), 7);  // 11 * 14 / 22
    EXPECT_EQ(at(23, 15, 9, 23).slider_row(), 14);
    EXPECT_EQ(at(40, 17, 14, 30).slider_row(), 11);  // 29 * 16 / 39
}

TEST(PickState, BarClickJumpsThenWalksToTheRow) {
    PickState s = at(23, 15, 1, 1);
    s.bar_click(7);  // entry 7 * 22 / 14 + 1 = 12 capped at 9 on top
    EXPECT_EQ(s.first, 9);
    EXPECT_EQ(s.cur, 12);
    s = at(23, 15, 9, 20);
    // The walk starts at 12, the new first 1 plus the old offset 20 - 9. Entry 3 still has slider
    // row 2 * 14 / 22 = 1, so entry 2 is where it stops.
    s.bar_click(0);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.cur, 2);  // the first entry whose slider row is 0, walking up from 12
}

TEST(PickState, BarClickEndsWithSliderOnTheRowAndHighlightShown) {
    const std::pair<uint16_t, uint16_t> sizes[] = {{23, 15}, {40, 17}, {250, 17}, {18, 17}, {3, 2}};
    // With more entries than rows in each size, one entry further moves the slider by at most one
    // row, so no row is skipped and an exact match exists for every k. The casts give the braced
    // list a single element type, since count / 2 is an int.
    for (auto [count, rows] : sizes)
        for (uint16_t cur : {uint16_t(1), uint16_t(count / 2), count})
            for (int k = 0; k < rows; ++k) {
                PickState s = PickState::start(count, rows, cur);
                s.bar_click(k);
                EXPECT_EQ(s.slider_row(), k) << count << "/" << rows << " from " << cur;
                EXPECT_GE(s.cur, s.first);
                EXPECT_LE(s.cur, s.last_shown());
                EXPECT_LE(s.last_shown(), count);
            }
}

TEST(PickKeyDecoder, KeysAndSequences) {
    struct Case {
        std::vector<uint16_t> keys;
        uint8_t want;
    };
    using namespace ui::key;
    const Case cases[] = {
        {{Up}, PKSUP},
        {{ctrl('E')}, PKSUP},
        {{ctrl('W')}, PKSUP},
        {{0x48E0}, PKSUP},  // grey cursor key
        {{Left}, PKSLEFT},
        {{ctrl('S')}, PKSLEFT},
        {{Down}, PKSDOWN},
        {{ctrl('X')}, PKSDOWN},
        {{ctrl('Z')}, PKSDOWN},
        {{Right}, PKSRIGHT},
        {{ctrl('D')}, PKSRIGHT},
        {{PgUp}, PKSPGUP},
        {{ctrl('R')}, PKSPGUP},
        {{PgDn}, PKSPGDN},
        {{ctrl('C')}, PKSPGDN},
        {{Home}, PKSHOME},
        {{End}, PKSEND},
        {{ctrl('Q'), ctrl('R')}, PKSHOME},
        {{ctrl('Q'), from_char('r')}, PKSHOME},
        {{ctrl('Q'), from_char('R')}, PKSHOME},
        {{ctrl('Q'), ctrl('C')}, PKSEND},
        {{ctrl('Q'), from_char('c')}, PKSEND},
        {{ctrl('Q'), from_char('C')}, PKSEND},
        {{ctrl('Q'), from_char('x')}, PKSNONE},
        {{ctrl('Q'), Down}, PKSNONE},
        {{Enter}, PKSSELECT},
        {{Esc}, PKSEXIT},
        {{F1}, PKSHELP},
        {{from_char('a')}, PKSALPHA},
        {{from_char(' ')}, PKSALPHA},
        {{from_char('~')}, PKSALPHA},
        {{Tab}, PKSNONE},
        {{ctrl('A')}, PKSNONE},
        {{CtrlPgUp}, PKSNONE},
        {{function(2)}, PKSNONE},
    };
    for (const Case& c : cases) {
        // A new decoder for each case keeps a half-finished Ctrl-Q sequence from leaking into the
        // next. An empty result means another key is awaited, while PKSNONE means the input is
        // complete but has no command; after Ctrl-Q even Down gives PKSNONE.
        PickKeyDecoder d;
        std::optional<uint8_t> got;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            got = d.feed(c.keys[i]);
            if (i + 1 < c.keys.size()) {
                EXPECT_FALSE(got) << "key " << std::hex << c.keys[i];
            }
        }
        // Must be an ASSERT: the next line dereferences got, which is undefined for an empty
        // optional.
        ASSERT_TRUE(got) << "first key " << std::hex << c.keys[0];
        EXPECT_EQ(*got, c.want) << "first key " << std::hex << c.keys[0];
        EXPECT_FALSE(d.pending());
    }
}

TEST(PickMouse, ButtonsMapToCommands) {
    EXPECT_EQ(pick_mouse_command(MOUSERT), PKSEXIT);
    EXPECT_EQ(pick_mouse_command(MOUSEBOTH), PKSHELP);
    // The left button carries no position here, and apply() leaves the state alone for PKSPROBE;
    // the row goes through probe() or bar_click().
    EXPECT_EQ(pick_mouse_command(MOUSELFT), PKSPROBE);
    for (uint16_t other : {MOUSECTR, MOUSELFTCTR, MOUSERTCTR, MOUSETHREE, uint16_t(0xFFFF)})
        EXPECT_EQ(pick_mouse_command(other), PKSNONE) << std::hex << other;
}

TEST(PickSearch, FromTheHighlightOnwardWrapping) {
    const std::vector<std::string> titles = {" Apple pie", "  banana", "\tBlueberry", " cherry",
                                             "Bread"};
    // Numbers entries from 1; at() throws if the search ever asks for entry 0 or 6. The search
    // text is in capitals and matches the start of a title, ignoring case and leading blanks or
    // tabs.
    PickItemFn item = [&](uint16_t n) { return titles.at(n - 1); };
    EXPECT_EQ(pick_search(item, 5, 1, "B"), 2);
    EXPECT_EQ(pick_search(item, 5, 3, "B"), 3);  // the highlighted entry itself counts
    EXPECT_EQ(pick_search(item, 5, 4, "B"), 5);
    EXPECT_EQ(pick_search(item, 5, 4, "AP"), 1);  // wraps to entry 1
    EXPECT_EQ(pick_search(item, 5, 1, "BL"), 3);
    EXPECT_EQ(pick_search(item, 5, 1, "APPLE PIE"), 1);
    EXPECT_FALSE(pick_search(item, 5, 1, "APPLE PIES"));
    EXPECT_FALSE(pick_search(item, 5, 1, "X"));
}
