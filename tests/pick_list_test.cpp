#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/backend/headless.h"
#include "ui/keys.h"
#include "ui/strings.h"
#include "ui/ui.h"

using namespace ui;

namespace {

constexpr PICKCOLORARRAY kColors{0x1F, 0x1E, 0x2F, 0x4F, 0x70, 0x70, 0x70};

// A headless Ui with a list of numbered entries and a snapshot of the
// screen taken by the hook on every pass.
struct Rig {
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui ui;
    std::vector<std::string> entries;
    std::vector<Screen> passes;
    std::vector<uint16_t> hooked;

    explicit Rig(bool mouse = false, uint16_t count = 23, std::size_t heap_size = 64 * 1024)
        : con(clock, mouse), heap(heap_size), ui(con, clock, heap) {
        for (uint16_t n = 1; n <= count; ++n) entries.push_back(" Entry #" + LONG2STR(n) + " ");
        ui.SETVERTICALPICK();
        ui.ENABLEPICKMOUSE();
        ui.PICKUSERPTR = [this](uint16_t n) {
            hooked.push_back(n);
            passes.push_back(ui.screen());
        };
    }

    PickItemFn item() {
        return [this](uint16_t n) { return entries.at(n - 1); };
    }
    // The issue menu's window: columns 25..56, rows 5..21, 15 rows inside.
    bool run(uint16_t& choice, int y1 = 5, int y2 = 21, const std::string& header = "") {
        return ui.PICKWINDOW(item(), static_cast<uint16_t>(entries.size()), 25, y1, 56, y2, true,
                             kColors, header, choice);
    }
};

std::string row(const Screen& s, int y, int x1 = 26, int x2 = 55) {
    return s.row_text(y, x1, x2);
}

std::string entry_row(int n) {
    return PADCH(" Entry #" + LONG2STR(n) + " ", ' ', 30);
}

// Entry n is shown on row y, highlighted or not.
void expect_entry(const Screen& s, int y, int n, bool highlighted) {
    EXPECT_EQ(row(s, y), entry_row(n)) << "row " << y;
    EXPECT_TRUE(s.row_attr_is(y, 26, 55, highlighted ? 0x4F : 0x1F)) << "row " << y;
}

void fill_pattern(Ui& ui) {
    ui.FILLSCREEN(1, 1, 80, 25, 0, 3, 176);
}

}  // namespace

TEST(PickWindow, LongListLayoutPagesAndEnd) {
    Rig r;
    fill_pattern(r.ui);
    r.ui.screen().cursor_x = 7;
    r.ui.screen().cursor_y = 9;
    Screen before = r.ui.screen();
    r.con.key(key::PgDn).key(key::End).key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    ASSERT_EQ(r.passes.size(), 3u);

    const Screen& first = r.passes[0];
    EXPECT_EQ(first.at(25, 5).ch, 213);
    EXPECT_EQ(first.at(56, 5).ch, 184);
    EXPECT_EQ(first.at(25, 21).ch, 212);
    EXPECT_EQ(first.at(56, 21).ch, 190);
    EXPECT_EQ(row(first, 5), std::string(30, byte(205)));
    EXPECT_EQ(first.at(25, 13).ch, 179);
    EXPECT_EQ(first.at(56, 13).ch, 179);
    EXPECT_TRUE(first.row_attr_is(5, 25, 56, 0x1E));
    EXPECT_EQ(first.at(24, 13), before.at(24, 13));  // nothing outside the window
    expect_entry(first, 6, 1, true);
    for (int n = 2; n <= 15; ++n) expect_entry(first, 5 + n, n, false);
    EXPECT_FALSE(first.cursor_visible());

    // PgDn: entry 16 highlighted on the bottom row.
    expect_entry(r.passes[1], 6, 2, false);
    expect_entry(r.passes[1], 20, 16, true);
    // End: entries 9 to 23.
    expect_entry(r.passes[2], 6, 9, false);
    expect_entry(r.passes[2], 20, 23, true);

    EXPECT_EQ(choice, 23);
    EXPECT_EQ(r.ui.PICKCMDNUM, PKSEXIT);
    EXPECT_EQ(r.ui.screen().cells, before.cells);
    EXPECT_EQ(r.ui.screen().cursor_x, 7);
    EXPECT_EQ(r.ui.screen().cursor_y, 9);
    EXPECT_EQ(r.ui.screen().cursor_start, before.cursor_start);
    EXPECT_EQ(r.ui.screen().cursor_end, before.cursor_end);
    EXPECT_EQ(r.heap.free_memory(), r.heap.capacity());
    EXPECT_EQ(r.ui.window_depth(), 0u);
}

TEST(PickWindow, LateChoiceSitsOnTheBottomRow) {
    Rig r;
    r.con.key(key::Enter);
    uint16_t choice = 20;
    ASSERT_TRUE(r.run(choice));
    expect_entry(r.passes[0], 6, 6, false);
    expect_entry(r.passes[0], 20, 20, true);
    EXPECT_EQ(choice, 20);
    EXPECT_EQ(r.ui.PICKCMDNUM, PKSSELECT);
}

TEST(PickWindow, ShortListPullsTheBottomUpAndWraps) {
    Rig r(false, 5);
    fill_pattern(r.ui);
    r.con.key(key::Up).key(key::Down).key(key::Down).key(key::Enter);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice, 3, 21));  // room for 17 rows
    const Screen& s = r.passes[0];
    EXPECT_EQ(s.at(25, 9).ch, 212);
    EXPECT_EQ(s.at(56, 9).ch, 190);
    EXPECT_EQ(s.at(30, 10).ch, 176);  // below the window: untouched
    // All entries fit: no more indicator on the bottom line.
    EXPECT_EQ(row(s, 9), std::string(30, byte(205)));
    EXPECT_EQ(r.hooked, (std::vector<uint16_t>{1, 5, 1, 2}));
    EXPECT_EQ(choice, 2);
}

TEST(PickWindow, TwoKeySequencesReachTheEnds) {
    Rig r;
    r.con.key(key::ctrl('Q')).key(key::from_char('c'));
    r.con.key(key::ctrl('Q')).key(key::ctrl('R'));
    r.con.key(key::ctrl('Q')).key(key::from_char('C')).key(key::Enter);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    // One pass per command: the first key of a sequence makes none.
    EXPECT_EQ(r.hooked, (std::vector<uint16_t>{1, 23, 1, 23}));
    EXPECT_EQ(choice, 23);
}

TEST(PickWindow, HeaderIsCentredOnTheTopLine) {
    Rig r;
    r.con.key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice, 5, 21, "Issues"));
    const Screen& s = r.passes[0];
    EXPECT_EQ(s.row_text(5, 38, 43), "Issues");  // 26 + (30 - 6) / 2
    EXPECT_TRUE(s.row_attr_is(5, 38, 43, 0x2F));
    EXPECT_EQ(s.at(37, 5).ch, 205);
}

TEST(PickWindow, SearchMovesKeepsAndDropsItsText) {
    Rig r(false, 23);
    r.entries[3] = " Banana";
    r.entries[11] = " blueberry";
    r.entries[19] = "  Cherry";
    r.ui.PICKSRCH = STRINGPICKSRCH;
    r.con.text("b").text("l").text("x").text("c").key(key::Down).key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    ASSERT_EQ(r.hooked, (std::vector<uint16_t>{1, 4, 12, 12, 20, 21}));
    EXPECT_EQ(r.passes[1].row_text(21, 26, 28), " B ");
    EXPECT_TRUE(r.passes[1].row_attr_is(21, 26, 28, 0x2F));
    EXPECT_EQ(r.passes[2].row_text(21, 26, 29), " BL ");
    // A miss leaves the highlight and redraws the frame line.
    EXPECT_TRUE(r.passes[3].row_attr_is(17, 26, 55, 0x4F));
    EXPECT_EQ(r.passes[3].row_text(21, 26, 29), std::string(4, byte(205)));
    EXPECT_TRUE(r.passes[3].row_attr_is(21, 26, 29, 0x1E));
    // A fresh search after the miss; scrolled just enough to show entry 20.
    EXPECT_EQ(r.passes[4].row_text(21, 26, 28), " C ");
    EXPECT_EQ(row(r.passes[4], 20), PADCH("  Cherry", ' ', 30));
    EXPECT_TRUE(r.passes[4].row_attr_is(20, 26, 55, 0x4F));
    // Any other command drops the text too.
    EXPECT_EQ(r.passes[5].row_text(21, 26, 28), std::string(3, byte(205)));
}

TEST(PickWindow, SearchTextIsCutButTypingGoesOn) {
    Rig r(false, 3);
    r.entries[2] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    r.ui.PICKSRCH = STRINGPICKSRCH;
    r.con.text("abcdefghi").text("jklmnopqr", 10).key(key::Esc, 10);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    EXPECT_EQ(r.hooked.back(), 3);
    EXPECT_EQ(r.passes.back().row_text(9, 26, 41), " ABCDEFGHIJKLMNO");
    EXPECT_EQ(r.passes.back().at(42, 9).ch, 205);
    EXPECT_EQ(choice, 3);
}

TEST(PickWindow, TypingWithoutSearchModeMovesNothing) {
    Rig r;
    r.con.text("E").key(key::Esc);
    uint16_t choice = 5;
    ASSERT_TRUE(r.run(choice));
    EXPECT_EQ(r.hooked, (std::vector<uint16_t>{5, 5}));
    EXPECT_EQ(r.ui.PICKCMDNUM, PKSEXIT);
}

TEST(PickWindow, MoreIndicatorFollowsTheWindow) {
    Rig r;
    r.con.key(key::PgDn).key(key::End).key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    const std::string tail = " for more ";
    // Ends one column before the interior's last: columns 42..54.
    EXPECT_EQ(r.passes[0].row_text(21, 42, 54), std::string(" ") + ' ' + byte(25) + tail);
    EXPECT_EQ(r.passes[1].row_text(21, 42, 54), std::string(" ") + byte(24) + byte(25) + tail);
    EXPECT_EQ(r.passes[2].row_text(21, 41, 55),
              byte(205) + std::string(" ") + byte(24) + ' ' + tail + byte(205));
    EXPECT_TRUE(r.passes[0].row_attr_is(21, 42, 54, 0x1E));
}

TEST(PickWindow, MoreIndicatorByWidthAndSetting) {
    struct Case {
        int x2;  // right frame column; the left one is 10
        bool more;
        std::string want;  // from one column after the interior's first
    };
    const std::string none;
    const Case cases[] = {
        {17, true, std::string(" ") + ' ' + byte(25) + " "},           // 6 columns inside
        {25, true, std::string(" ") + ' ' + byte(25) + " "},           // 14
        {26, true, std::string(" ") + ' ' + byte(25) + " for more "},  // 15
        {16, true, none},                                              // 5
        {40, false, none},
    };
    for (const Case& c : cases) {
        Rig r;
        r.ui.PICKMORE = c.more;
        r.con.key(key::Esc);
        uint16_t choice = 0;
        ASSERT_TRUE(r.ui.PICKWINDOW(r.item(), 23, 10, 2, c.x2, 12, true, kColors, "", choice));
        const Screen& s = r.passes[0];
        std::string line = s.row_text(12, 11, c.x2 - 1);
        std::string plain(static_cast<std::size_t>(c.x2 - 11), byte(205));
        if (c.want.empty()) {
            EXPECT_EQ(line, plain) << "x2 " << c.x2;
        } else {
            // The indicator ends one column before the interior's last.
            std::size_t start = line.size() - 1 - c.want.size();
            EXPECT_EQ(line.substr(start, c.want.size()), c.want) << "x2 " << c.x2;
            EXPECT_EQ(line.back(), byte(205));
        }
    }
}

TEST(PickWindow, FailsWithoutEntriesLayoutOrMemory) {
    uint16_t choice = 7;
    {
        Rig r(false, 0);
        r.ui.PICKCMDNUM = PKSUP;
        Screen before = r.ui.screen();
        EXPECT_FALSE(r.run(choice));
        EXPECT_EQ(r.ui.PICKCMDNUM, PKSUP);
        EXPECT_EQ(r.ui.screen().cells, before.cells);
    }
    {
        VirtualClock clock;
        HeadlessConsole con(clock);
        Heap heap;
        Ui ui(con, clock, heap);  // no SETVERTICALPICK
        PickItemFn item = [](uint16_t) { return std::string("x"); };
        EXPECT_FALSE(ui.PICKWINDOW(item, 3, 25, 5, 56, 21, true, kColors, "", choice));
    }
    {
        // 32 x 17 cells of two bytes do not fit in a 1000-byte heap.
        Rig r(false, 23, 1000);
        r.ui.PICKCMDNUM = PKSHELP;
        EXPECT_FALSE(r.run(choice));
        EXPECT_EQ(r.ui.PICKCMDNUM, PKSHELP);
        EXPECT_TRUE(r.hooked.empty());
        EXPECT_EQ(r.heap.free_memory(), 1000u);
    }
    {
        Rig r;
        EXPECT_FALSE(r.run(choice, 5, 6));  // a frame with no room inside
    }
    EXPECT_EQ(choice, 7);
}

TEST(PickWindow, ItemForTheHighlightStartsEveryPass) {
    Rig r;
    std::vector<std::string> log;
    PickItemFn item = [&](uint16_t n) {
        log.push_back("I" + LONG2STR(n));
        return r.entries.at(n - 1);
    };
    r.ui.PICKUSERPTR = [&](uint16_t n) { log.push_back("H" + LONG2STR(n)); };
    r.con.key(key::Down).key(key::F1).key(key::PgDn).key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.ui.PICKWINDOW(item, 23, 25, 5, 56, 21, true, kColors, "", choice));
    std::vector<uint16_t> hooks;
    bool pass_start = true;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i][0] == 'H') {
            hooks.push_back(static_cast<uint16_t>(std::stoi(log[i].substr(1))));
            pass_start = true;
            continue;
        }
        if (pass_start) {
            // The pass's first call is for the entry its hook is then given.
            auto next_hook = std::find_if(log.begin() + static_cast<long>(i), log.end(),
                                          [](const std::string& e) { return e[0] == 'H'; });
            ASSERT_NE(next_hook, log.end());
            EXPECT_EQ(log[i].substr(1), next_hook->substr(1));
            pass_start = false;
        }
    }
    EXPECT_EQ(hooks, (std::vector<uint16_t>{1, 2, 2, 17}));
}

namespace {

// Column 56 of rows 6..20 is the scroll bar; the slider is on one row.
void expect_slider(const Screen& s, int slider_y) {
    EXPECT_EQ(s.at(56, 5).ch, 24);
    EXPECT_EQ(s.at(56, 21).ch, 25);
    for (int y = 6; y <= 20; ++y)
        EXPECT_EQ(s.at(56, y).ch, y == slider_y ? 178 : 179) << "row " << y;
}

// A click some time after whatever came before it.
void click(HeadlessConsole& con, int x, int y, uint8_t buttons = kButtonLeft) {
    con.press(x, y, buttons, 20).release(x, y, 10);
}

}  // namespace

TEST(PickWindowMouse, ScrollBarSliderArrowsAndBarClick) {
    Rig r(true);
    r.con.key(key::End);
    click(r.con, 56, 13);  // on the bar, interior row 7
    click(r.con, 56, 5);   // up arrow
    click(r.con, 56, 21);  // down arrow
    click(r.con, 56, 21);
    r.con.key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    ASSERT_EQ(r.hooked, (std::vector<uint16_t>{1, 23, 13, 12, 13, 14}));
    expect_slider(r.passes[0], 6);
    // The scroll bar takes the place of the more indicator.
    EXPECT_EQ(row(r.passes[0], 21), std::string(30, byte(205)));
    expect_slider(r.passes[1], 20);
    // Entry 7 * 22 / 14 + 1, at most 9, goes on top; the highlight walks
    // up from 23 to the last entry whose slider row is 7.
    expect_entry(r.passes[2], 6, 9, false);
    expect_entry(r.passes[2], 10, 13, true);
    expect_slider(r.passes[2], 13);
    expect_slider(r.passes[3], 13);  // entry 12: 11 * 14 / 22 = 7 still
    expect_slider(r.passes[5], 14);
    EXPECT_EQ(choice, 14);
}

TEST(PickWindowMouse, HeldButtonHighlightsThenSelects) {
    Rig r(true);
    PickItemFn item = [&](uint16_t n) {
        r.ui.WAITFORBUTTONRELEASE = false;
        return r.entries.at(n - 1);
    };
    r.con.press(30, 10).release(30, 10, 250);
    uint16_t choice = 0;
    ASSERT_TRUE(r.ui.PICKWINDOW(item, 23, 25, 5, 56, 21, true, kColors, "", choice));
    EXPECT_EQ(r.hooked, (std::vector<uint16_t>{1, 5}));
    EXPECT_EQ(choice, 5);
    EXPECT_EQ(r.ui.PICKCMDNUM, PKSSELECT);
    EXPECT_EQ(r.clock.slept_total(), 200u);
}

TEST(PickWindowMouse, HeldArrowScrollsOneEntryPerPass) {
    Rig r(true);
    PickItemFn item = [&](uint16_t n) {
        r.ui.WAITFORBUTTONRELEASE = false;
        return r.entries.at(n - 1);
    };
    // Down from t=100 (the first pass's pause) to t=450: four passes see it.
    r.con.press(56, 21).release(56, 21, 350).key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.ui.PICKWINDOW(item, 23, 25, 5, 56, 21, true, kColors, "", choice));
    EXPECT_EQ(r.hooked, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(choice, 5);
}

TEST(PickWindowMouse, ButtonsWithoutScrollBar) {
    Rig r(true, 5);
    std::vector<Rect> confined;
    r.ui.PICKUSERPTR = [&](uint16_t n) {
        r.hooked.push_back(n);
        confined.push_back(r.ui.mouse_confinement());
    };
    click(r.con, 55, 6);                              // interior's last column: ignored
    click(r.con, 30, 8, kButtonLeft | kButtonRight);  // help: nothing
    click(r.con, 30, 6, kButtonMiddle);               // nothing
    click(r.con, 30, 6);                              // highlights entry 3
    click(r.con, 31, 6);                              // selects it
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice, 3, 21));
    EXPECT_EQ(r.hooked, (std::vector<uint16_t>{1, 1, 1, 1, 3}));
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(r.ui.PICKCMDNUM, PKSSELECT);
    EXPECT_EQ(r.clock.slept_total(), 0u);  // no scroll bar, no pause
    ASSERT_FALSE(confined.empty());
    EXPECT_EQ(confined[0].x1, 26);
    EXPECT_EQ(confined[0].y1, 4);
    EXPECT_EQ(confined[0].x2, 55);
    EXPECT_EQ(confined[0].y2, 8);
}

TEST(PickWindowMouse, RightButtonLeavesWithTheHighlight) {
    Rig r(true, 5);
    r.con.key(key::Down);
    click(r.con, 40, 6, kButtonRight);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice, 3, 21));
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(r.ui.PICKCMDNUM, PKSEXIT);
}

TEST(PickWindowMouse, PointerConfinedThenRestoredWhereItStands) {
    for (bool shown_before : {false, true}) {
        Rig r(true);
        if (shown_before) r.ui.SHOWMOUSE();
        r.ui.place_mouse(5, 2);  // outside the list
        std::vector<Pointer> seen;
        std::vector<Rect> confined;
        r.ui.PICKUSERPTR = [&](uint16_t) {
            seen.push_back(r.ui.pointer());
            confined.push_back(r.ui.mouse_confinement());
        };
        click(r.con, 30, 8);
        // Beyond the frame: the pointer shows on the corner, the down arrow,
        // and the click acts there, as it did on a PC.
        click(r.con, 70, 24);
        r.con.key(key::Esc);
        uint16_t choice = 0;
        ASSERT_TRUE(r.run(choice));
        ASSERT_EQ(seen.size(), 3u);
        // Put on the interior's first cell, and held to the interior plus
        // the scroll bar's column and the frame rows.
        EXPECT_EQ(seen[0].x, 26);
        EXPECT_EQ(seen[0].y, 6);
        EXPECT_EQ(confined[0].x1, 26);
        EXPECT_EQ(confined[0].y1, 5);
        EXPECT_EQ(confined[0].x2, 56);
        EXPECT_EQ(confined[0].y2, 21);
        EXPECT_EQ(seen[2].x, 56);
        EXPECT_EQ(seen[2].y, 21);
        EXPECT_EQ(choice, 4);
        Rect after = r.ui.mouse_confinement();
        EXPECT_EQ(after.x1, 1);
        EXPECT_EQ(after.y1, 1);
        EXPECT_EQ(after.x2, 80);
        EXPECT_EQ(after.y2, 25);
        EXPECT_EQ(r.ui.pointer().x, 56);
        EXPECT_EQ(r.ui.pointer().y, 21);
        EXPECT_EQ(r.ui.mouse_visible(), shown_before);
    }
}

TEST(PickWindowMouse, PausePerPassAfterTheRedraw) {
    Rig r(true);
    bool checked = false;
    r.con.key(key::Down).then(
        [&] {
            // The pause of the pass after Down has begun: entry 2 is already shown highlighted.
            EXPECT_TRUE(r.con.last_presented().row_attr_is(7, 26, 55, 0x4F));
            checked = true;
        },
        50);
    r.con.key(key::Down).key(key::Esc);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    EXPECT_TRUE(checked);
    EXPECT_EQ(r.hooked.size(), 3u);
    EXPECT_EQ(r.clock.slept_total(), 300u);
    EXPECT_EQ(choice, 3);
}

TEST(PickWindowMouse, NoPauseWhenAllEntriesFitOrWithoutMouse) {
    for (bool mouse : {true, false}) {
        Rig r(mouse, mouse ? 5 : 23);
        r.con.key(key::Down).key(key::Esc);
        uint16_t choice = 0;
        ASSERT_TRUE(r.run(choice));
        EXPECT_EQ(r.clock.slept_total(), 0u) << "mouse " << mouse;
    }
}

TEST(PickWindowMouse, WheelMovesOneEntryANotchByTheListsRules) {
    struct Case {
        uint16_t count, choice;
        std::vector<int> notches;
        uint16_t want;
    } cases[] = {
        {23, 5, {1, 1}, 7}, {23, 5, {-1}, 4},
        {23, 1, {-1}, 1},                     // a scrolling list stops at its ends
        {23, 23, {1}, 23},  {5, 1, {-1}, 5},  // all entries fit: it wraps
        {5, 5, {1, 1}, 2},
    };
    for (const Case& c : cases) {
        Rig r(true, c.count);
        for (int n : c.notches) r.con.wheel(n, 30, 8);
        r.con.key(key::Enter, 1000);
        uint16_t choice = c.choice;
        ASSERT_TRUE(r.run(choice));
        EXPECT_EQ(choice, c.want) << c.count << " from " << c.choice;
        EXPECT_EQ(r.ui.PICKCMDNUM, PKSSELECT);
    }
}

TEST(PickWindowMouse, NotchesOutsideAListAreDropped) {
    Rig r(true, 23);
    r.con.wheel(1, 30, 8).wheel(1, 30, 8);
    // Taken in before the list opens, where nothing gives notches a meaning.
    EXPECT_FALSE(r.ui.KEYPRESSED());
    r.con.key(key::Enter, 100);
    uint16_t choice = 3;
    ASSERT_TRUE(r.run(choice));
    EXPECT_EQ(choice, 3);
}

TEST(PickWindow, UserKeysEndTheListAsTheCallersCommands) {
    struct Case {
        std::vector<uint16_t> keys;
        uint8_t cmd;
        uint16_t choice;
    };
    const Case cases[] = {
        {{key::Down, key::function(7)}, PKSUSER0, 2},
        {{key::function(8)}, PKSUSER1, 1},
        // The second key of Ctrl+Q is no command of the caller's.
        {{key::ctrl('Q'), key::function(7), key::Esc}, PKSEXIT, 1},
    };
    for (const Case& c : cases) {
        Rig r;
        r.ui.set_user_keys({key::function(7), key::function(8)});
        for (uint16_t k : c.keys) r.con.key(k, 10);
        uint16_t choice = 0;
        ASSERT_TRUE(r.run(choice));
        EXPECT_EQ(r.ui.PICKCMDNUM, c.cmd);
        EXPECT_EQ(choice, c.choice);
    }
    // Without them F7 is any other key: nothing.
    Rig r;
    r.con.key(key::function(7), 10).key(key::Enter, 10);
    uint16_t choice = 0;
    ASSERT_TRUE(r.run(choice));
    EXPECT_EQ(r.ui.PICKCMDNUM, PKSSELECT);
}
