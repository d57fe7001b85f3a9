/*
 * Checks the article viewer on two levels. The scrolling rules are called directly with numbers,
 * as tables of text length, top line and input; the rest runs the whole viewer on a headless
 * console with a virtual clock. There a test fills a reader's line store, queues keys, buttons and
 * looks at the screen, and only then calls DISPLAYPICK, which plays the queue and returns once an
 * Esc or a right button leaves the viewer. Each queue therefore ends in one of those. What is
 * checked afterwards is the screens collected on the way, the final state and the time slept.
 */
#include "reader/viewer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/keys.h"

using namespace ui;
using reader::viewer_step;

namespace {

struct Step {
    // The text's length comes first here, while viewer_step takes the top line first; the call in
    // the loop swaps them back.
    uint16_t lines, top, code, want;
};

// A viewer over a store of "  line i" lines, on the background pattern the
// main program leaves before it.
struct Viewer {
    Viewer(bool mouse, uint16_t lines, uint16_t start) : con(clock, mouse) {
        for (uint16_t i = 1; i <= lines; ++i)
            r.S[i] = STRINGTOHEAP(heap, "  line " + std::to_string(i));
        r.TOTALLINES = lines;
        r.STARTLINE = start;
        r.FILETOREAD = "5";
        u.ENABLEEVENTHANDLING();
        // Foreground 0 on background 3 gives the attribute 0x30, which together with character 176
        // is what all_background and the layout test look for.
        u.FILLSCREEN(1, 1, 80, 25, 0, 3, 176);
    }
    // Queues a look at the screen for when the viewer next waits.
    HeadlessConsole& snap() {
        // The callback keeps a pointer to this Viewer and runs inside DISPLAYPICK, so the object
        // must stay where it is until that returns. The 10 ms count from the event queued before,
        // which puts the look after that event has been handled. Returning the console lets a test
        // chain the next input.
        return con.then([this] { shots.push_back(u.screen()); }, 10);
    }
    // The line number on the first text row, 0 when it is blank.
    static int top_of(const Screen& s) {
        std::string t = s.row_text(3, 3, 78);
        if (t.rfind("  line ", 0) != 0) return 0;
        return std::stoi(t.substr(7));
    }
    // A look that was never taken gives -1, which no real top line or blank row can, so the test
    // fails with a clear value instead of reading past the end.
    int shot_top(std::size_t i) const { return i < shots.size() ? top_of(shots[i]) : -1; }

    // The order of these members matters: they are built from top to bottom, and the console needs
    // the clock, the Ui needs all three above it, and the reader needs the Ui.
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui u{con, clock, heap};
    reader::Reader r{u};
    std::vector<Screen> shots;
};

// Compares all the cells, so a single one left over from the viewer's frame, text or status line
// makes it false.
bool all_background(const Screen& s) {
    for (const Cell& c : s.cells)
        if (c.ch != 176 || c.attr != 0x30) return false;
    return true;
}

}  // namespace

TEST(ViewerStep, ActionTable) {
    using namespace ui::key;
    const Step steps[] = {
        // A text that fits one page never moves down.
        {21, 1, Down, 1},
        {21, 1, PgDn, 1},
        {21, 1, CtrlPgDn, 1},
        {21, 1, Up, 1},
        {21, 5, Up, 4},
        {10, 1, PgUp, 1},
        // One line more than a page.
        {22, 1, Down, 2},
        {22, 2, Down, 2},
        {22, 1, PgDn, 2},
        {22, 1, CtrlPgDn, 2},
        {22, 2, Up, 1},
        // A long text.
        {100, 1, PgDn, 22},
        {100, 22, PgDn, 43},
        {100, 43, PgDn, 64},
        {100, 64, PgDn, 80},
        {100, 80, PgDn, 80},
        {100, 1, CtrlPgDn, 80},
        {100, 43, PgUp, 22},
        {100, 22, PgUp, 1},
        {100, 21, PgUp, 1},
        {100, 1, PgUp, 1},
        {100, 64, CtrlPgUp, 1},
        {100, 80, Down, 80},
        {100, 1, Up, 1},
        // An article that starts within the last 20 lines.
        {100, 90, Down, 80},
        {100, 90, PgDn, 80},
        {100, 90, CtrlPgDn, 80},
        {100, 90, Up, 89},
        {100, 95, PgUp, 74},
        // Codes that leave the top line alone.
        {100, 90, Home, 90},
        {100, 90, Esc, 90},
        {100, 90, MOUSERT, 90},
    };
    for (const Step& s : steps)
        EXPECT_EQ(viewer_step(s.top, s.lines, s.code), s.want)
            << "lines " << s.lines << ", top " << s.top << ", code " << std::hex << s.code;
}

TEST(ViewerStep, OnlyTheTableCodesAreAccepted) {
    using namespace ui::key;
    // Home is accepted although it moves nothing, whereas End is refused below; Esc and the right
    // button are accepted because they leave the viewer.
    for (uint16_t c : {Up, Down, PgUp, PgDn, CtrlPgUp, CtrlPgDn, Home, Esc, MOUSERT})
        EXPECT_TRUE(reader::viewer_accepts(c)) << std::hex << c;
    // The last two are written as uint16_t because a loop over a braced list needs elements of one
    // type; a plain 0 would be an int and not compile.
    for (uint16_t c : {End, Left, Right, Enter, from_char('a'), MOUSELFT, MOUSECTR, MOUSEBOTH,
                       uint16_t{0}, uint16_t{0xFFFF}})
        EXPECT_FALSE(reader::viewer_accepts(c)) << std::hex << c;
}

TEST(Viewer, Layout) {
    struct Case {
        bool mouse;
        // With a mouse, these two cells of column 79 hold the arrows that the click tests press on
        // rows 24 and 2; without one, they belong to the plain frame.
        uint8_t top_right, bottom_right;
        std::string status;
        // The status text is centred by (80 - length) / 2: 68 characters start at column 6, 36 at
        // column 22.
        int status_x;
        uint8_t status_attr;
    } cases[] = {
        {true, 24, 25, " Use keypad/mouse points to scroll - Esc/right mouse button to exit ", 6,
         0xE0},
        {false, 184, 190, " Use keypad to scroll - Esc to exit ", 22, 0xA0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouse ? "mouse" : "keyboard");
        Viewer v(c.mouse, 100, 1);
        v.snap().key(key::Esc);
        v.r.DISPLAYPICK();
        ASSERT_EQ(v.shots.size(), 1u);
        const Screen& s = v.shots[0];

        EXPECT_EQ(s.row_text(1), std::string(34, ' ') + "Lirrowen #5" + std::string(35, ' '));
        EXPECT_TRUE(s.row_attr_is(1, 1, 80, 0x4F));
        std::string double_line = std::string(76, char(205));
        EXPECT_EQ(s.row_text(2, 2, 78), char(213) + double_line);
        EXPECT_EQ(s.row_text(24, 2, 78), char(212) + double_line);
        EXPECT_EQ(s.at(79, 2), (Cell{c.top_right, 0x1E}));
        EXPECT_EQ(s.at(79, 24), (Cell{c.bottom_right, 0x1E}));
        EXPECT_TRUE(s.row_attr_is(2, 2, 79, 0x1E));
        EXPECT_TRUE(s.row_attr_is(24, 2, 79, 0x1E));
        for (int y = 3; y <= 23; ++y) {
            EXPECT_EQ(s.at(2, y), (Cell{179, 0x1E})) << "row " << y;
            EXPECT_EQ(s.at(79, y), (Cell{179, 0x1E})) << "row " << y;
            EXPECT_TRUE(s.row_attr_is(y, 3, 78, 0x1F)) << "row " << y;
            std::string want = "  line " + std::to_string(y - 2);
            EXPECT_EQ(s.row_text(y, 3, 78), want + std::string(76 - want.size(), ' '));
        }
        // What the viewer does not cover keeps the screen beneath.
        for (int y = 2; y <= 24; ++y) {
            EXPECT_EQ(s.at(1, y), (Cell{176, 0x30})) << "row " << y;
            EXPECT_EQ(s.at(80, y), (Cell{176, 0x30})) << "row " << y;
        }
        int end = c.status_x + static_cast<int>(c.status.size()) - 1;
        EXPECT_EQ(s.row_text(25, c.status_x, end), c.status);
        EXPECT_TRUE(s.row_attr_is(25, c.status_x, end, c.status_attr));
        EXPECT_EQ(s.row_text(25, 1, c.status_x - 1), std::string(c.status_x - 1, char(176)));
        EXPECT_EQ(s.row_text(25, end + 1, 80), std::string(80 - end, char(176)));
    }
}

TEST(Viewer, TextAreaShowsStoredLinesPaddedAndCut) {
    Viewer v(false, 10, 3);
    std::string longer;
    for (int i = 0; i < 100; ++i) longer += char('A' + i % 26);
    // The store owns its strings on the heap, so the old one is given back before its reference is
    // overwritten.
    DISPOSESTRING(v.heap, v.r.S[4]);
    v.r.S[4] = STRINGTOHEAP(v.heap, "  " + longer);
    DISPOSESTRING(v.heap, v.r.S[5]);
    v.r.S[5] = kNullRef;  // a line that found no room shows blank
    v.snap().key(key::Esc);
    v.r.DISPLAYPICK();
    ASSERT_EQ(v.shots.size(), 1u);
    const Screen& s = v.shots[0];
    auto padded = [](std::string t) { return t + std::string(76 - t.size(), ' '); };
    EXPECT_EQ(s.row_text(3, 3, 78), padded("  line 3"));
    EXPECT_EQ(s.row_text(4, 3, 78), ("  " + longer).substr(0, 76));
    EXPECT_EQ(s.at(79, 4).ch, 179);  // the long line stops at the frame
    EXPECT_EQ(s.row_text(5, 3, 78), std::string(76, ' '));
    EXPECT_EQ(s.row_text(10, 3, 78), padded("  line 10"));
    for (int y = 11; y <= 23; ++y) EXPECT_EQ(s.row_text(y, 3, 78), std::string(76, ' '));
}

TEST(Viewer, KeysMoveTheTopLineAndRedraw) {
    Viewer v(false, 100, 1);
    for (uint16_t k : {key::Down, key::PgDn, key::CtrlPgDn, key::Up, key::Home, key::End, key::PgUp,
                       key::CtrlPgUp}) {
        v.con.key(k);
        v.snap();
    }
    v.con.key(key::Esc);
    v.r.DISPLAYPICK();
    std::vector<int> tops;
    for (const Screen& s : v.shots) tops.push_back(Viewer::top_of(s));
    // Home and End both leave 79 as it was, so the same top shows three times; PgUp then takes off
    // 21 to reach 58.
    EXPECT_EQ(tops, (std::vector<int>{2, 23, 80, 79, 79, 79, 58, 1}));
    EXPECT_EQ(v.r.STARTLINE, 1);
}

TEST(Viewer, LeavingCoversTheScreenWithTheBackground) {
    // ends_at: the time the viewer is gone, the last input's time plus the
    // pause for a button still held; it does not linger on the way out.
    struct Case {
        const char* how;
        std::function<void(HeadlessConsole&)> script;
        // The pause is 200 ms even though the release comes only at 5000: the viewer does not wait
        // for the button to go up. In the last case Esc arrives at 10 ms, hence 10 + 200 = 210.
        uint64_t pause, ends_at;
    } cases[] = {
        {"Esc", [](HeadlessConsole& c) { c.key(key::Esc); }, 0, 0},
        {"right button",
         [](HeadlessConsole& c) { c.press(40, 10, kButtonRight).release(40, 10, 5000); }, 200, 200},
        // A button still down when a key leaves is waited for as well.
        {"Esc, left button held",
         [](HeadlessConsole& c) { c.press(40, 10).key(key::Esc, 10).release(40, 10, 5000); }, 200,
         210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Viewer v(true, 50, 1);
        // Set beforehand so that the check at the end proves that leaving clears it.
        v.u.WAITFORBUTTONRELEASE = true;
        bool pointer_shown = false;
        v.con.then([&] { pointer_shown = v.u.mouse_visible(); });
        c.script(v.con);
        v.r.DISPLAYPICK();
        EXPECT_TRUE(all_background(v.u.screen()));
        // Only pauses count as slept; the 10 ms spent waiting for the key move the clock but not
        // this total.
        EXPECT_EQ(v.clock.slept_total(), c.pause);
        EXPECT_EQ(v.clock.now_ms(), c.ends_at);
        EXPECT_FALSE(v.u.WAITFORBUTTONRELEASE);
        EXPECT_TRUE(pointer_shown);
        EXPECT_FALSE(v.u.mouse_visible());
    }
}

TEST(Viewer, ClickOnAnArrowScrollsOneLineAfterAPause) {
    struct Case {
        int y;
        uint16_t start;
        int want;
    } cases[] = {{24, 1, 2}, {2, 10, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Viewer v(true, 100, c.start);
        // The release falls within the 75 ms pause that follows the first scroll, so the button is
        // already up when the viewer looks again and the top moves just one line.
        v.con.press(79, c.y).release(79, c.y, 10);
        v.snap().key(key::Esc);
        v.r.DISPLAYPICK();
        EXPECT_EQ(v.shot_top(0), c.want);
        EXPECT_EQ(v.clock.slept_total(), 75u);
    }
}

TEST(Viewer, HeldArrowScrollsOneLinePerPass) {
    Viewer v(true, 100, 1);
    v.con.press(79, 24).release(79, 24, 300);
    v.snap().key(key::Esc);
    v.r.DISPLAYPICK();
    uint64_t passes = v.clock.slept_total() / 75;
    EXPECT_EQ(v.clock.slept_total() % 75, 0u);
    EXPECT_GE(passes, 3u);
    EXPECT_EQ(v.shot_top(0), static_cast<int>(1 + passes));
}

TEST(Viewer, OtherKeysAndButtonsAreIgnored) {
    struct Case {
        const char* what;
        std::function<void(HeadlessConsole&)> script;
    } cases[] = {
        {"left click in the text", [](HeadlessConsole& c) { c.press(40, 10).release(40, 10, 10); }},
        {"left click on the frame by the arrow",
         [](HeadlessConsole& c) { c.press(79, 23).release(79, 23, 10); }},
        {"left click beside the arrow",
         [](HeadlessConsole& c) { c.press(78, 24).release(78, 24, 10); }},
        {"middle button on the arrow",
         [](HeadlessConsole& c) { c.press(79, 24, kButtonMiddle).release(79, 24, 10); }},
        {"both buttons on the arrow",
         [](HeadlessConsole& c) {
             c.press(79, 24, kButtonLeft | kButtonRight).release(79, 24, 10);
         }},
        {"End", [](HeadlessConsole& c) { c.key(key::End); }},
        {"Left", [](HeadlessConsole& c) { c.key(key::Left); }},
        {"Right", [](HeadlessConsole& c) { c.key(key::Right); }},
        {"Enter", [](HeadlessConsole& c) { c.key(key::Enter); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer v(true, 100, 10);
        // This look, before the input, is the reference the second one must equal cell for cell.
        v.snap();
        c.script(v.con);
        v.snap().key(key::Esc);
        v.r.DISPLAYPICK();
        ASSERT_EQ(v.shots.size(), 2u);
        EXPECT_EQ(v.shots[1].cells, v.shots[0].cells);
        EXPECT_EQ(v.shot_top(1), 10);
        // Ignored input must cost no pause either, neither the arrow's 75 ms nor the 200 ms for a
        // held button, which is released before Esc arrives.
        EXPECT_EQ(v.clock.slept_total(), 0u);
    }
}

TEST(Viewer, KeyWinsOverAButton) {
    // Both arrive together. Had the button won, the arrow would have paused
    // 75 ms before Esc was seen; as it is, only the held button's pause runs.
    Viewer v(true, 100, 10);
    v.con.press(79, 24).key(key::Esc).release(79, 24, 1000);
    v.r.DISPLAYPICK();
    // The button is down until 1000 ms and so still held on the way out; an arrow handled first
    // would have made this 75 + 200 = 275.
    EXPECT_EQ(v.clock.slept_total(), 200u);
    EXPECT_TRUE(all_background(v.u.screen()));
}

TEST(ViewerWheel, ANotchIsThreeLinesKeptAsTheArrowsKeepThem) {
    struct Case {
        uint16_t lines, top;
        int notch;
        uint16_t want;
    } cases[] = {
        {100, 1, 1, 4},   {100, 10, -1, 7}, {100, 2, -1, 1},  // stops at line 1
        {100, 80, 1, 80},                                     // the last page stays
        {100, 79, 1, 80}, {100, 95, 1, 80},                   // back to the last page
        {15, 1, 1, 1},                                        // a text on one page
    };
    // As with viewer_step, the function takes the top line before the text's length. From 79 a
    // notch down would give 82 and is cut to 80.
    for (const Case& c : cases)
        EXPECT_EQ(reader::viewer_wheel(c.top, c.lines, c.notch), c.want)
            << c.lines << " " << c.top << " " << c.notch;
}

TEST(Viewer, WheelScrollsThreeLinesANotch) {
    Viewer v(true, 100, 10);
    v.con.wheel(1, 40, 10);
    // Two notches come before the second look and both must count: 13 - 3 - 3 = 7.
    v.snap().wheel(-1, 40, 10).wheel(-1, 40, 10);
    v.snap().key(key::Esc);
    v.r.DISPLAYPICK();
    EXPECT_EQ(v.shot_top(0), 13);
    EXPECT_EQ(v.shot_top(1), 7);
    // A notch is no button: nothing paused for it.
    EXPECT_EQ(v.clock.slept_total(), 0u);
}
