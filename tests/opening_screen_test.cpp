/*
 * Runs the opening screen on the headless console and checks what it draws and what ends its wait.
 * The drawing is compared cell by cell with a screen built here from run-length strings and a few
 * text panels, independently of the reader's own picture data. The other tests queue keys, buttons
 * or wheel notches, call OPENINGSCREEN, and then judge by the virtual clock and the input left
 * over. Input must be queued before the call, because the call returns only when something ends
 * the wait.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "reader/picture.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "ui/backend/headless.h"
#include "ui/keys.h"

using namespace ui;

namespace {

// The picture as runs, value x count, one string per screen row 7..20;
// characters in decimal, attributes in hexadecimal.
const char* const kCharRuns[14] = {
    "32x6,220x25,32x8",
    "32x6,219x2,223x18,221,219x4,32x8",
    "32x6,219x2,32,67,62,32x15,221,219,223,219x2,32x8",
    "32x6,219x2,32x18,221,219x4,32x8",
    "32x6,219x2,32x18,221,219x4,32x8",
    "32x6,219x2,32x18,221,219,111,219x2,32x8",
    "32x6,219x2,32x18,221,219,111,219x2,32x8",
    "32x6,219x2,220x18,221,219,32,219x2,32x8",
    "32x6,223x25,32x8",
    "219x13,223x25,219",
    "219x13,32,205,47,205,91,196x2,93,205x3,32,179,32,61x8,32,254,32,219",
    "219x13,196x12,179,196x12,219",
    "219,221x10,219x2,32,205,47,205,91,196x2,93,205x3,32,179,32,61x8,32,254,32,219",
    "219x13,220x25,219",
};
// The colours of the same cells, row for row. Each string must add up to 39 cells like its
// partner, but the runs need not break at the same places.
const char* const kAttrRuns[14] = {
    "0Fx32,08x7",
    "0Fx7,07x23,0Fx2,08x7",
    "0Fx7,07x2,0Ax2,8A,0Fx14,07x2,78,07,0Fx2,08x7",
    "0Fx7,07,0Fx18,07x4,0Fx2,08x7",
    "0Fx7,07,0Fx18,07x4,0Fx2,08x7",
    "0Fx7,07,0Fx18,07x2,70,07,0Fx2,08x7",
    "0Fx7,07,0Fx18,07x2,70,07,0Fx2,08x7",
    "0Fx7,07x21,77,07,0Fx2,08x7",
    "0Fx8,7Fx2,0Fx17,7Fx2,0Fx3,08x7",
    "0Fx39",
    "0Fx2,07x2,0Fx10,07x21,08,04,08,0F",
    "0Fx13,07x25,0F",
    "0Fx14,07x21,08,04,08,0F",
    "0Fx39",
};

// Expands runs into one byte per cell. The base applies to the value only and the count is
// decimal: in base 16 "0Fx32" gives 32 bytes of 15, while "8A", with no x, gives a single 0x8A.
std::vector<uint8_t> decode_runs(const std::string& runs, int base) {
    std::vector<uint8_t> out;
    std::stringstream in(runs);
    std::string run;
    while (std::getline(in, run, ',')) {
        std::size_t x = run.find('x');
        int value = std::stoi(run.substr(0, x), nullptr, base);
        int count = x == std::string::npos ? 1 : std::stoi(run.substr(x + 1));
        out.insert(out.end(), count, static_cast<uint8_t>(value));
    }
    return out;
}

// Writes one cell per byte from column x on, without wrapping or clipping, so the text has to fit
// in the row.
void put_text(Screen& s, int x, int y, uint8_t attr, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        s.at(x + static_cast<int>(i), y) = Cell{static_cast<uint8_t>(text[i]), attr};
}

// An odd blank goes to the right.
std::string centred(const std::string& s, std::size_t width) {
    // The text must not be longer than width, as the unsigned subtraction would wrap. Four
    // characters in 17 leave 13 blanks: 6 before and 7 after.
    std::size_t before = (width - s.size()) / 2;
    return std::string(before, ' ') + s + std::string(width - s.size() - before, ' ');
}

// A reader whose console has its start-up colour set between the building of con and that of u.
// attr_set exists for its place in the declaration order: its initialiser makes the call, and
// below u it would come too late.
struct Opening {
    // The start-up colour must be in place before the Ui reads it.
    explicit Opening(bool mouse, uint8_t startup_attr = 0x07)
        : con(clock, mouse), attr_set((con.set_startup_attr(startup_attr), true)) {}
    VirtualClock clock;
    HeadlessConsole con;
    bool attr_set;
    Heap heap;
    Ui u{con, clock, heap};
    reader::Reader r{u};
};

}  // namespace

TEST(OpeningScreen, EveryCellAsDrawn) {
    Opening o(false, 0x86);  // the blink bit of the start-up colour is dropped
    Ui& u = o.u;
    u.FILLSCREEN(1, 1, 80, 25, 0, 3, 176);  // anything left over must be cleared
    o.con.key(key::Enter);
    o.r.OPENINGSCREEN();

    Screen want;
    // 0x06 is the start-up colour 0x86 without its top bit.
    for (Cell& c : want.cells) c = Cell{32, 0x06};
    // The band goes in first and the title then overwrites part of its middle row: 24 characters
    // from column 28, which is (80 - 24) / 2.
    for (int y = 1; y <= 3; ++y) put_text(want, 1, y, 0x11, std::string(80, ' '));
    put_text(want, 28, 2, 0x1E, " L i r r o w e n   # 23 ");
    for (int row = 0; row < 14; ++row) {
        std::vector<uint8_t> ch = decode_runs(kCharRuns[row], 10);
        std::vector<uint8_t> at = decode_runs(kAttrRuns[row], 16);
        ASSERT_EQ(ch.size(), 39u) << "row " << row + 7;
        ASSERT_EQ(at.size(), 39u) << "row " << row + 7;
        // The picture takes columns 21 to 59 and rows 7 to 20. The panels beside it use columns 3
        // to 19 and 60 to 77, so they do not overlap it.
        for (int col = 0; col < 39; ++col) want.at(21 + col, 7 + row) = Cell{ch[col], at[col]};
    }
    put_text(want, 3, 10, 0x2F, "   Programming   ");
    put_text(want, 3, 11, 0x2F, "       by        ");
    put_text(want, 3, 12, 0x2F, centred(reader::settings::kProgrammer, 17));
    put_text(want, 60, 10, 0x4F, "      Edited      ");
    put_text(want, 60, 11, 0x4F, "        by        ");
    put_text(want, 60, 12, 0x4F, centred(reader::settings::kEditor, 18));
    put_text(want, 27, 25, 0xE0, " Press any key when ready ");

    int wrong = 0;
    for (int y = 1; y <= kRows; ++y)
        for (int x = 1; x <= kCols; ++x) {
            const Cell& got = u.screen().at(x, y);
            const Cell& exp = want.at(x, y);
            if (got == exp) continue;
            // Every wrong cell is counted but only the first ten are printed, so a shifted picture
            // does not flood the output.
            if (++wrong <= 10)
                ADD_FAILURE() << "cell (" << x << ", " << y << "): got " << int(got.ch) << "/"
                              << std::hex << int(got.attr) << ", want " << std::dec << int(exp.ch)
                              << "/" << std::hex << int(exp.attr);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(u.screen().cursor_x, 1);
    EXPECT_EQ(u.screen().cursor_y, 1);
}

// One blank goes between neighbouring characters of the name, so a blank in the name gets one on
// each side. The digits of the issue number stay together.
TEST(OpeningScreen, TitleIsLetterSpacedByRule) {
    struct Case {
        const char* name;
        int issue;
        const char* want;
    } cases[] = {
        {"Lirrowen", 23, " L i r r o w e n   # 23 "},
        {"Ab c", 7, " A b   c   # 7 "},  // a blank inside the name becomes three
        {"X", 100, " X   # 100 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader::letter_spaced_title(c.name, c.issue), c.want) << c.name;
}

// The key must still be there for the caller to read after the wait, with or without a mouse.
TEST(OpeningScreen, KeyEndsTheWaitUnread) {
    for (bool mouse : {false, true}) {
        Opening o(mouse);
        o.u.ENABLEEVENTHANDLING();
        o.con.key(key::Esc, 30);
        o.r.OPENINGSCREEN();
        ASSERT_TRUE(o.u.KEYPRESSED()) << "mouse " << mouse;
        EXPECT_EQ(o.u.READKEYWORD(), key::Esc);
        EXPECT_EQ(o.clock.slept_total(), 0u);
    }
}

// No release is queued, so the press alone has to end the wait, before the key due 500 ms later.
TEST(OpeningScreen, HeldButtonEndsTheWaitWithoutPause) {
    Opening o(true);
    o.u.ENABLEEVENTHANDLING();
    o.con.press(30, 12).key(key::Enter, 500);
    o.r.OPENINGSCREEN();
    EXPECT_LT(o.clock.now_ms(), 500u);
    EXPECT_EQ(o.clock.slept_total(), 0u);
    EXPECT_EQ(o.con.pending(), 1u);  // the key has not even arrived
}

// The press and release are ignored here, so the clock must reach the key, 20 + 500 ms after the
// press.
TEST(OpeningScreen, WithoutMouseOnlyAKeyEndsTheWait) {
    Opening o(false);
    o.u.ENABLEEVENTHANDLING();
    o.con.press(30, 12).release(30, 12, 20).key(key::Enter, 500);
    o.r.OPENINGSCREEN();
    EXPECT_GE(o.clock.now_ms(), 520u);
    EXPECT_TRUE(o.u.KEYPRESSED());
}

// The delays add up to 20 + 20 + 500 = 540, the moment of the key; a notch that ended the wait
// would stop the clock at 20 or 40.
TEST(OpeningScreen, AWheelNotchEndsNothing) {
    Opening o(true);
    o.u.ENABLEEVENTHANDLING();
    o.con.wheel(1, 30, 12, 20).wheel(-1, 30, 12, 20).key(key::Esc, 500);
    o.r.OPENINGSCREEN();
    EXPECT_EQ(o.clock.now_ms(), 540u);
    EXPECT_EQ(o.u.READKEYWORD(), key::Esc);
}
