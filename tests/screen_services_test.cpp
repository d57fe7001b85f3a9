// Writes, frames, fills and the display switches on the cell model.
#include <gtest/gtest.h>

#include "ui/backend/headless.h"
#include "ui/ui.h"

using namespace ui;

namespace {

// Member order matters: con is built on clock, u on all three before it, and s refers to the
// screen inside u, so each must be declared after what it uses. Through s a test sees every later
// change to the screen.
struct Fixture {
    VirtualClock clock;
    HeadlessConsole con{clock};
    Heap heap{64 * 1024};
    Ui u{con, clock, heap};
    Screen& s = u.screen();

    // Paints the whole screen with one recognisable cell so that untouched
    // cells can be told apart from written ones.
    void paint(uint8_t ch = '.', uint8_t attr = 0x03) {
        for (Cell& c : s.cells) c = Cell{ch, attr};
    }
    // Meaningful only after paint() with its default arguments, and only if the test itself does
    // not write a '.' in 0x03.
    bool untouched(int x, int y) const { return s.at(x, y) == Cell{'.', 0x03}; }
};

TEST(ScreenServices, WriteAtPutsTextAndAttributeAndLeavesTheRest) {
    Fixture f;
    f.paint();
    int cx = f.s.cursor_x, cy = f.s.cursor_y;
    // Colours come as foreground, then background, and are packed as background * 16 + foreground:
    // 14 on 1 gives 0x1E. Column comes before row here and in at(), but row_text() and
    // row_attr_is() take the row first.
    f.u.WRITEAT(5, 3, 14, 1, "Hello");
    EXPECT_EQ(f.s.row_text(3, 5, 9), "Hello");
    EXPECT_TRUE(f.s.row_attr_is(3, 5, 9, 0x1E));
    EXPECT_TRUE(f.untouched(4, 3));
    EXPECT_TRUE(f.untouched(10, 3));
    // Writes never move the cursor.
    EXPECT_EQ(f.s.cursor_x, cx);
    EXPECT_EQ(f.s.cursor_y, cy);

    // FASTWRITE takes the attribute already packed.
    f.u.FASTWRITE(1, 25, 0x4F, "x");
    EXPECT_EQ(f.s.at(1, 25), (Cell{'x', 0x4F}));
}

TEST(ScreenServices, WriteAtTakesAtMostEightyCharactersAndNeverWrapsOrScrolls) {
    Fixture f;
    f.paint();
    std::string text(79, 'a');
    text += "bcdef";  // 84 characters
    f.u.WRITEAT(1, 24, 15, 0, text);
    // Of the 84 characters only 80 fit: the 79 a's and the "b". The dropped "cdef" must not turn
    // up at the start of row 25.
    EXPECT_EQ(f.s.row_text(24), std::string(79, 'a') + "b");
    EXPECT_TRUE(f.untouched(1, 25));
    // From column 75 the text runs off the row and is not wrapped onto the next.
    f.u.WRITEAT(75, 25, 15, 0, "0123456789");
    EXPECT_EQ(f.s.row_text(25, 75, 80), "012345");
    EXPECT_EQ(f.s.row_text(24), std::string(79, 'a') + "b");
}

TEST(ScreenServices, WriteCenterStartsAtFortyLessHalfTheLength) {
    struct Case {
        std::size_t len;
        int first, last;
    };
    // The start column is 40 - len / 2 in integer division: length 5 starts at 38 and ends at 38 +
    // 5 - 1 = 42, while length 1 stays at 40.
    for (Case c :
         {Case{36, 22, 57}, Case{68, 6, 73}, Case{5, 38, 42}, Case{4, 38, 41}, Case{1, 40, 40}}) {
        Fixture f;
        f.paint();
        f.u.WRITECENTER(25, 15, 4, std::string(c.len, 'M'));
        EXPECT_EQ(f.s.row_text(25, c.first, c.last), std::string(c.len, 'M')) << c.len;
        EXPECT_TRUE(f.s.row_attr_is(25, c.first, c.last, 0x4F)) << c.len;
        EXPECT_TRUE(f.untouched(c.first - 1, 25)) << c.len;
        EXPECT_TRUE(f.untouched(c.last + 1, 25)) << c.len;
    }
}

TEST(ScreenServices, ClearTextBlanksTheRectangleInItsColours) {
    Fixture f;
    f.paint();
    // The right edge is cut to column 80, leaving 80 - 70 + 1 = 11 cells per row. The check of
    // cell (1, 7) below would catch blanks running on from row 6 into the next row.
    f.u.CLEARTEXT(70, 4, 95, 6, 0, 14);  // right beyond 80
    for (int y = 4; y <= 6; ++y) {
        EXPECT_EQ(f.s.row_text(y, 70, 80), std::string(11, ' '));
        EXPECT_TRUE(f.s.row_attr_is(y, 70, 80, 0xE0));
        EXPECT_TRUE(f.untouched(69, y));
    }
    EXPECT_TRUE(f.untouched(70, 3));
    EXPECT_TRUE(f.untouched(70, 7));
    EXPECT_TRUE(f.untouched(1, 7));

    // A copy, not a reference, so the comparison can show that an inverted rectangle changes
    // nothing.
    Screen before = f.s;
    f.u.CLEARTEXT(1, 10, 80, 9, 0, 0);  // bottom above top
    EXPECT_EQ(f.s.cells, before.cells);
}

TEST(ScreenServices, FillScreenPutsCharacterAndColoursInEveryCell) {
    Fixture f;
    f.paint();
    f.u.FILLSCREEN(1, 1, 80, 25, 0, 3, 176);
    for (const Cell& c : f.s.cells) ASSERT_EQ(c, (Cell{176, 0x30}));
    f.u.FILLSCREEN(3, 23, 5, 23, 15, 1, 'z');
    // 176 is 0xB0. The hex escape ends at 'z' because that is no hex digit; a fill letter from a
    // to f would be swallowed into the escape.
    EXPECT_EQ(f.s.row_text(23, 2, 6), "\xB0zzz\xB0");
}

TEST(ScreenServices, FboxDrawsBothBoxTypesAndClearsTheInterior) {
    struct Case {
        int type;
        uint8_t tl, tr, bl, br, h, v;
    };
    for (Case c : {Case{1, 218, 191, 192, 217, 196, 179}, Case{2, 201, 187, 200, 188, 205, 186}}) {
        Fixture f;
        f.paint();
        // The box leaves a margin of one cell on every side, so drawing outside its edges shows up
        // as a changed '.' in rows 1 and 25 or columns 1 and 80.
        f.u.FBOX(2, 2, 79, 24, 15, 4, c.type);
        const uint8_t a = 0x4F;
        EXPECT_EQ(f.s.at(2, 2), (Cell{c.tl, a}));
        EXPECT_EQ(f.s.at(79, 2), (Cell{c.tr, a}));
        EXPECT_EQ(f.s.at(2, 24), (Cell{c.bl, a}));
        EXPECT_EQ(f.s.at(79, 24), (Cell{c.br, a}));
        for (int x = 3; x <= 78; ++x) {
            ASSERT_EQ(f.s.at(x, 2), (Cell{c.h, a})) << x;
            ASSERT_EQ(f.s.at(x, 24), (Cell{c.h, a})) << x;
        }
        for (int y = 3; y <= 23; ++y) {
            ASSERT_EQ(f.s.at(2, y), (Cell{c.v, a})) << y;
            ASSERT_EQ(f.s.at(79, y), (Cell{c.v, a})) << y;
            EXPECT_EQ(f.s.row_text(y, 3, 78), std::string(76, ' ')) << y;
            EXPECT_TRUE(f.s.row_attr_is(y, 3, 78, a)) << y;
            EXPECT_TRUE(f.untouched(1, y));
            EXPECT_TRUE(f.untouched(80, y));
        }
        EXPECT_EQ(f.s.row_text(1), std::string(80, '.'));
        EXPECT_EQ(f.s.row_text(25), std::string(80, '.'));
    }
}

TEST(ScreenServices, CursorShapeFollowsTheDisplayKind) {
    struct MonoConsole : HeadlessConsole {
        using HeadlessConsole::HeadlessConsole;
        bool monochrome() const override { return true; }
    };
    VirtualClock clock;
    HeadlessConsole colour(clock);
    MonoConsole mono(clock);
    Heap heap(1024);
    Ui cu(colour, clock, heap), mu(mono, clock, heap);
    for (Ui* u : {&cu, &mu}) {
        u->screen().cursor_start = 0x20;  // hidden
        ASSERT_FALSE(u->screen().cursor_visible());
        u->ONCURSOR();
        EXPECT_TRUE(u->screen().cursor_visible());
    }
    EXPECT_EQ(cu.screen().cursor_start, 6);
    EXPECT_EQ(cu.screen().cursor_end, 7);
    EXPECT_EQ(mu.screen().cursor_start, 12);
    EXPECT_EQ(mu.screen().cursor_end, 13);
}

TEST(ScreenServices, ClrscrUsesTheStartupAttributeWithoutItsBlinkBit) {
    VirtualClock clock;
    HeadlessConsole con(clock);
    // Bit 7 is the blink bit, so 0x9E without it is 0x1E, the attribute CLRSCR must fill with.
    con.set_startup_attr(0x9E);  // blinking yellow on blue under the cursor
    Heap heap(1024);
    Ui u(con, clock, heap);
    EXPECT_EQ(u.text_attr(), 0x1E);
    u.FILLSCREEN(1, 1, 80, 25, 0, 3, 176);
    u.screen().cursor_x = 40;
    u.screen().cursor_y = 12;
    u.CLRSCR();
    for (const Cell& c : u.screen().cells) ASSERT_EQ(c, (Cell{32, 0x1E}));
    EXPECT_EQ(u.screen().cursor_x, 1);
    EXPECT_EQ(u.screen().cursor_y, 1);
}

TEST(ScreenServices, BlinkAndBorderSwitches) {
    Fixture f;
    // Switching off before on means the second check cannot pass merely on the starting value.
    f.u.SETBLINK(false);
    EXPECT_FALSE(f.s.blink);
    f.u.SETBLINK(true);
    EXPECT_TRUE(f.s.blink);
    // 0x4F / 16 = 4; the foreground part 15 is dropped.
    f.u.SETCRTBORDER(0x4F);
    EXPECT_EQ(f.s.border, 4);  // the background part
    f.u.SETCRTBORDER(0);
    EXPECT_EQ(f.s.border, 0);
}

TEST(ScreenServices, TeletypeLineWritesAtTheCursorInTheTextAttribute) {
    Fixture f;
    f.paint();
    f.s.cursor_x = 5;
    f.s.cursor_y = 3;
    // The 28 characters fill columns 5 to 32. Ending the line moves the cursor to column 1 of the
    // next row without clearing the rest of this one, so column 33 keeps its paint.
    f.u.write_line("Unable to execute PickWindow");
    EXPECT_EQ(f.s.row_text(3, 5, 32), "Unable to execute PickWindow");
    EXPECT_TRUE(f.s.row_attr_is(3, 5, 32, f.u.text_attr()));
    EXPECT_TRUE(f.untouched(4, 3));
    EXPECT_TRUE(f.untouched(33, 3));
    EXPECT_EQ(f.s.cursor_x, 1);
    EXPECT_EQ(f.s.cursor_y, 4);
}

TEST(ScreenServices, TeletypeWrapsAtColumnEightyAndScrollsAtTheBottom) {
    Fixture f;
    f.paint();
    // A marker for counting scrolls: two of them lift it from row 3 to row 1. Rows that scroll in
    // are blank in the text attribute rather than painted, which is why row 24 has spaces after
    // "fgh".
    f.u.WRITEAT(1, 3, 7, 0, "third");
    f.s.cursor_x = 76;
    f.s.cursor_y = 25;
    f.u.write_line("abcdefgh");
    // "abcde" filled row 25, which then rose by one row; "fgh" wrapped to the
    // new bottom row, and the end of the line scrolled once more.
    EXPECT_EQ(f.s.row_text(1, 1, 5), "third");
    EXPECT_EQ(f.s.row_text(23, 75, 80), ".abcde");
    EXPECT_EQ(f.s.row_text(24, 1, 3), "fgh");
    EXPECT_TRUE(f.s.row_attr_is(24, 1, 80, f.u.text_attr()));
    EXPECT_EQ(f.s.row_text(24, 4, 80), std::string(77, ' '));
    EXPECT_EQ(f.s.row_text(25), std::string(80, ' '));
    EXPECT_EQ(f.s.cursor_x, 1);
    EXPECT_EQ(f.s.cursor_y, 25);
}

}  // namespace
