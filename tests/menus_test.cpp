// The issue menu and the article menu on the headless backend.
#include <gtest/gtest.h>

#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/strings.h"

using namespace ui;
using reader::Reader;

namespace {

// A reader on the headless console, ready for either menu. A test queues its keys and snapshots in
// con's script first and calls the menu last, since the script plays while the menu waits for
// input.
struct Menus {
    explicit Menus(bool mouse = false, std::size_t heap_size = Heap::kDefaultSize)
        : con(clock, mouse), heap(heap_size), u(con, clock, heap), r(u) {
        u.ENABLEEVENTHANDLING();
        // These three blocks are taken first, so a test that passes a heap size adds their sizes
        // to the room it wants to leave for the menu.
        r.TITLEARRAY = heap.allocate(reader::kTitleArrayBytes);
        r.TITLEARRAYINDEX = heap.allocate(reader::kTitleIndexBytes);
        r.TITLEARRAYPROMPT = heap.allocate(reader::kTitlePromptBytes);
    }
    // An article index of n entries: "~ Title k" on line 2k, every third a review.
    void index(uint16_t n) {
        r.TOTALPICKS = n;
        r.LISTWIDTH = 0;
        for (uint16_t k = 1; k <= n; ++k) {
            std::string entry = " Title " + std::to_string(k) + " ";
            r.set_title(k, entry);
            r.set_title_index(k, static_cast<uint16_t>(2 * k));
            r.set_title_prompt(k, k % 3 == 0 ? '^' : '~');
            // The blanks at both ends count: " Title 5 " is 9 wide, " Title 40 " is 10.
            r.LISTWIDTH = std::max<uint16_t>(r.LISTWIDTH, static_cast<uint16_t>(entry.size()));
        }
        // The left frame column: width 9 gives (80 - 9) / 2 = 35, and the entries start one column
        // further right, at 36.
        r.UPPERLEFT = static_cast<uint8_t>((80 - r.LISTWIDTH) / 2);
        r.FILETOREAD = "9";
    }
    // The entry text shown on a row of the list's interior, trimmed of padding.
    std::string shown(const Screen& s, int y, int x1, int width) const {
        // Padding goes on the right only, so expected texts keep the entry's leading blank. On a
        // blank row npos + 1 wraps to 0 and the result is empty.
        std::string t = s.row_text(y, x1, x1 + width - 1);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
    // Queues a copy of the screen, taken after_ms after the script item before it. The returned
    // Screen holds nothing useful until the menu call has played the script that far, so read it
    // after that call.
    Screen& snap(unsigned after_ms = 1000) {
        shots.emplace_back();
        Screen* s = &shots.back();
        con.then([this, s] { *s = u.screen(); }, after_ms);
        return *s;
    }
    // The order matters: members are built as declared, con from clock, u from con, clock and
    // heap, and r from u.
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui u;
    Reader r;
    // A deque, because emplace_back leaves references to earlier elements valid; snap hands out
    // such references and its queued lambda holds a pointer.
    std::deque<Screen> shots;
};

}  // namespace

// The list shows 15 entries, on rows 6 to 20. Choice 7 fits on the first page, on row 5 + 7 = 12;
// choice 20 goes on the bottom row, so the top entry is 20 - 14 = 6; 0 and 24 lie outside 1 to 23
// and open on entry 1.
TEST(IssueMenu, OpensOnChoiceAndReportsTheChosenIssue) {
    struct Case {
        uint16_t choice;
        int first_shown;  // entry on interior row 6
        int highlighted_row;
    };
    for (Case c : {Case{0, 1, 6}, Case{20, 6, 20}, Case{24, 1, 6}, Case{7, 1, 12}}) {
        Menus m;
        m.r.CHOICE = c.choice;
        Screen& s = m.snap();
        m.con.key(key::Enter, 1000);
        std::size_t free_before = m.heap.free_memory();
        m.r.LRWPICK();
        EXPECT_EQ(m.shown(s, 6, 26, 30), " Lirrowen #" + std::to_string(c.first_shown)) << c.choice;
        EXPECT_TRUE(s.row_attr_is(c.highlighted_row, 26, 55, 0x4F)) << c.choice;
        EXPECT_EQ(s.row_text(1), ui::CENTER("Lirrowen Selection Menu", 80));
        EXPECT_TRUE(s.row_attr_is(1, 1, 80, 0x4F));
        EXPECT_EQ(s.row_text(25), ui::CENTER("Select the magazine you want to view", 80));
        EXPECT_TRUE(s.row_attr_is(25, 1, 80, 0xE0));
        uint16_t expected = c.choice >= 1 && c.choice <= 23 ? c.choice : 1;
        EXPECT_EQ(m.r.CHOICE, expected);
        EXPECT_EQ(m.r.FILETOREAD, std::to_string(expected));
        EXPECT_EQ(m.r.LISTWIDTH, 30);
        EXPECT_EQ(m.r.UPPERLEFT, 25);
        // The entries' block lives only while the menu runs.
        EXPECT_EQ(m.heap.free_memory(), free_before);
    }
}

// CHOICE goes to 0 but FILETOREAD keeps its old value, so a caller tells leaving from choosing by
// CHOICE.
TEST(IssueMenu, EscOrRightButtonLeavesWithChoiceZero) {
    for (bool by_mouse : {false, true}) {
        Menus m(true);
        m.r.CHOICE = 5;
        m.r.FILETOREAD = "5";
        if (by_mouse)
            m.con.press(30, 10, kButtonRight, 100).release(30, 10, 50);
        else
            m.con.key(key::Esc, 100);
        m.r.LRWPICK();
        EXPECT_EQ(m.r.CHOICE, 0);
        EXPECT_EQ(m.r.FILETOREAD, "5");
    }
}

TEST(IssueMenu, TypingMovesNothing) {
    Menus m;
    m.r.CHOICE = 4;
    m.con.text("Lirr", 100).text("q", 100).key(key::Enter, 100);
    m.r.LRWPICK();
    EXPECT_EQ(m.r.CHOICE, 4);
}

// The title blocks leave one byte less than the entries need. That failure comes out of LRWPICK as
// an exception, unlike a window that cannot open, which it reports on the screen.
TEST(IssueMenu, NoRoomForItsEntriesIsError203) {
    Menus m(false, reader::kTitleArrayBytes + reader::kTitleIndexBytes + reader::kTitlePromptBytes +
                       reader::kLrwArrayBytes - 1);
    try {
        m.r.LRWPICK();
        FAIL();
    } catch (const reader::RuntimeError& e) {
        EXPECT_EQ(e.code, 203);
    }
}

// The window covers 32 by 17 cells of two bytes, 1088 in all, and 100 bytes are left for it.
TEST(IssueMenu, FailedPickListWritesItsLineAndLeaves) {
    // Room for the entries but not for the window's saved screen.
    Menus m(false, reader::kTitleArrayBytes + reader::kTitleIndexBytes + reader::kTitlePromptBytes +
                       reader::kLrwArrayBytes + 100);
    m.r.CHOICE = 3;
    // The message starts at the cursor, so its 28 characters fill columns 1 to 28 of row 12, and
    // the line end moves the cursor to row 13.
    m.u.screen().cursor_x = 1;
    m.u.screen().cursor_y = 12;
    m.r.LRWPICK();
    EXPECT_EQ(m.r.CHOICE, 0);
    EXPECT_EQ(m.u.screen().row_text(12, 1, 28), "Unable to execute PickWindow");
    EXPECT_TRUE(m.u.screen().row_attr_is(12, 1, 28, m.u.text_attr()));
    EXPECT_EQ(m.u.screen().cursor_y, 13);
}

// Entry 1 sits on row 4, under the frame line on row 3; five entries end on row 8, which puts the
// bottom frame on row 9. The kind text is 44 characters long and starts at column (80 - 44) / 2 =
// 18.
TEST(ArticleMenu, FirstCallShowsEntryOneAndItsKindBeforeAnyKey) {
    Menus m;
    m.index(5);
    m.r.CHOICE = 0;
    Screen& s = m.snap();
    m.con.key(key::Esc, 1000);
    m.r.TITLEPICK();
    int x1 = m.r.UPPERLEFT + 1;
    EXPECT_EQ(m.shown(s, 4, x1, m.r.LISTWIDTH), " Title 1");
    EXPECT_TRUE(s.row_attr_is(4, x1, x1 + m.r.LISTWIDTH - 1, 0x4F));
    EXPECT_EQ(s.row_text(23, 18, 61), " Article, list, or other points of interest ");
    EXPECT_TRUE(s.row_attr_is(23, 18, 61, 0x0E));
    EXPECT_EQ(s.at(1, 23), (Cell{176, 0x30}));
    EXPECT_EQ(s.row_text(1), ui::CENTER("Lirrowen #9", 80));
    EXPECT_EQ(s.row_text(25), ui::CENTER("Select article/review you want to view", 80));
    // Five entries: the window is as high as the list plus its frame.
    EXPECT_EQ(s.at(m.r.UPPERLEFT, 3).ch, 213);
    EXPECT_EQ(s.at(m.r.UPPERLEFT, 9).ch, 212);
    // Esc: nothing chosen, the highlighted entry kept; row 23 back to the pattern.
    EXPECT_EQ(m.r.STARTLINE, 0);
    EXPECT_EQ(m.r.CHOICE, 1);
    EXPECT_TRUE(m.u.screen().row_attr_is(23, 1, 80, 0x30));
    EXPECT_EQ(m.u.screen().row_text(23), std::string(80, '\xB0'));
}

TEST(ArticleMenu, KindLineFollowsTheHighlightAndEnterGivesTheLine) {
    Menus m;
    m.index(5);
    m.con.key(key::Down, 1000).key(key::Down, 1000);
    Screen& review = m.snap();
    m.con.key(key::Enter, 1000);
    m.r.TITLEPICK();
    EXPECT_EQ(review.row_text(23, 20, 59), " Book or magazine review or description ");
    EXPECT_EQ(m.r.CHOICE, 3);
    EXPECT_EQ(m.r.STARTLINE, 6);
}

// This window shows 17 rows, 4 to 20. Entry 30 opens on the bottom one, so the top row holds 30 -
// 16 = 14.
TEST(ArticleMenu, ReopensOnTheEntryLastRead) {
    Menus m;
    m.index(40);
    m.r.CHOICE = 30;
    Screen& s = m.snap();
    m.con.key(key::Enter, 1000);
    m.r.TITLEPICK();
    int x1 = m.r.UPPERLEFT + 1;
    EXPECT_EQ(m.shown(s, 4, x1, m.r.LISTWIDTH), " Title 14");
    EXPECT_EQ(m.shown(s, 20, x1, m.r.LISTWIDTH), " Title 30");
    EXPECT_TRUE(s.row_attr_is(20, x1, x1 + m.r.LISTWIDTH - 1, 0x4F));
    EXPECT_EQ(m.r.STARTLINE, 60);
}

TEST(ArticleMenu, TypingJumpsToTheNextMatchingTitle) {
    Menus m;
    m.index(12);
    m.con.text("title 1", 1000).key(key::Enter, 1000);
    m.r.TITLEPICK();
    EXPECT_EQ(m.r.CHOICE, 1);  // the highlighted entry matches itself
    // The second call reopens on entry 1, left in CHOICE, and Down moves to entry 2. That entry
    // matches "TITLE " and keeps the highlight until the final 1 is typed.
    m.con.key(key::Down, 1000).text("TITLE 1", 1000).key(key::Enter, 1000);
    m.r.TITLEPICK();
    EXPECT_EQ(m.r.CHOICE, 10);  // from entry 2 on, "Title 10" is the next match
}

// Three entries fit without a scroll bar, so the list adds no pause of its own per pass and the
// 200 ms are TITLEPICK's.
TEST(ArticleMenu, WithAMousePausesBeforeReturning) {
    for (bool mouse : {false, true}) {
        Menus m(mouse);
        m.index(3);
        m.con.key(key::Enter, 1000);
        m.r.TITLEPICK();
        EXPECT_EQ(m.clock.slept_total(), mouse ? 200u : 0u);
    }
}

TEST(ArticleMenu, EmptyIndexFailsBackToTheIssueMenu) {
    Menus m;
    m.index(0);
    m.u.screen().cursor_x = 1;
    m.u.screen().cursor_y = 1;
    // A value other than 0, so that the 0 expected below must be written by the failing call.
    m.r.STARTLINE = 77;
    m.r.TITLEPICK();
    EXPECT_EQ(m.r.STARTLINE, 0);
    EXPECT_EQ(m.u.screen().row_text(1, 1, 28), "Unable to execute PickWindow");
    EXPECT_TRUE(m.con.script_done());
}

// Both menus repeat a held button: held on an entry, it highlights it and
// then selects it, without waiting for the release.
TEST(IssueMenu, HeldButtonSelectsWithoutWaitingForTheRelease) {
    // Row 8 is the third interior row, entry 3. The release comes 5000 ms after the press and Esc
    // later still, so a menu that waited for the release would end on Esc with CHOICE 0.
    Menus m(true);
    m.u.WAITFORBUTTONRELEASE = true;
    m.con.press(30, 8, kButtonLeft, 100).release(30, 8, 5000).key(key::Esc, 100);
    m.r.LRWPICK();
    EXPECT_EQ(m.r.CHOICE, 3);
    EXPECT_FALSE(m.u.WAITFORBUTTONRELEASE);
}

TEST(ArticleMenu, HeldButtonSelectsWithoutWaitingForTheRelease) {
    Menus m(true);
    m.index(5);
    m.u.WAITFORBUTTONRELEASE = true;
    // index has to run before this, since the click's column comes from UPPERLEFT. The list starts
    // on row 4 here, so row 6 is entry 3.
    m.con.press(m.r.UPPERLEFT + 2, 6, kButtonLeft, 100).release(m.r.UPPERLEFT + 2, 6, 5000);
    m.con.key(key::Esc, 100);
    m.r.TITLEPICK();
    EXPECT_EQ(m.r.CHOICE, 3);
    // This is what proves the selection: Esc would also leave the highlighted entry in CHOICE, but
    // with STARTLINE 0.
    EXPECT_EQ(m.r.STARTLINE, 6);
}
