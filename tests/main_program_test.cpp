// Whole runs of the reader on the headless backend with scripted keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "reader/reader.h"
#include "tests/scratch_dir.h"
#include "ui/backend/headless.h"

using namespace ui;
using reader::Reader;
namespace fs = std::filesystem;

namespace {

// Each step of a script falls due this long after the one before, so it
// arrives while the program waits rather than during a pause.
constexpr unsigned kGap = 5000;

using TempDir = testing_support::ScratchDir;

struct Session {
    explicit Session(bool mouse = false, std::size_t heap_size = Heap::kDefaultSize,
                     uint8_t startup_attr = 0x07)
        : con(clock, mouse),
          heap(heap_size),
          u((con.set_startup_attr(startup_attr), con), clock, heap),
          r(u) {}
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui u;
    Reader r;
    // Captures the screen when the program waits at this point of the script.
    Screen& snap() {
        shots.emplace_back();
        Screen* s = &shots.back();
        con.then([this, s] { *s = u.screen(); }, kGap);
        return *s;
    }
    std::deque<Screen> shots;
};

std::string row(const Screen& s, int y) {
    return s.row_text(y);
}
bool row_has(const Screen& s, int y, const std::string& text) {
    return row(s, y).find(text) != std::string::npos;
}

std::string crlf_lines(int n, const std::string& first) {
    std::string out = first + "\r\n";
    for (int i = 2; i <= n; ++i) out += "line " + std::to_string(i) + "\r\n";
    return out;
}

}  // namespace

TEST(MainProgram, EscAtTheIssueMenuEndsCleanly) {
    TempDir dir;
    Session run(false, Heap::kDefaultSize, 0x9E);  // its blink bit is dropped
    // A display that starts with another border and no cursor.
    run.u.screen().border = 5;
    run.u.screen().cursor_start = 0x20;
    Screen& menu = run.snap();
    run.con.key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);
    // While the program runs, bit 7 means a bright background.
    EXPECT_FALSE(menu.blink);
    EXPECT_EQ(menu.border, 0);
    const Screen& s = run.u.screen();
    for (const Cell& c : s.cells) EXPECT_EQ(c, (Cell{32, 0x1E}));
    EXPECT_EQ(s.cursor_x, 1);
    EXPECT_EQ(s.cursor_y, 1);
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_TRUE(s.blink);
    EXPECT_EQ(s.border, 0);
    // The index arrays went back to the heap.
    EXPECT_EQ(run.heap.free_memory(), run.heap.capacity());
    EXPECT_TRUE(run.con.script_done());
}

TEST(MainProgram, KeyOnOpeningScreenIsTheIssueMenusFirstKey) {
    TempDir dir;
    Session run;
    run.con.key(key::Esc);  // typed ahead: the opening screen must leave it
    EXPECT_EQ(run.r.run(), 0);
    EXPECT_EQ(run.r.CHOICE, 0);
}

TEST(MainProgram, NotFoundWindowAndItsKeyReachTheMenu) {
    TempDir dir;
    Session run;
    run.con.key(key::Enter, kGap);  // ends the opening screen, then chooses issue 1
    Screen& first = run.snap();
    run.con.key(key::Enter, kGap);  // closes the window and chooses issue 1 again
    Screen& second = run.snap();
    run.con.key(key::Esc, kGap);  // closes the window, then leaves the menu
    EXPECT_EQ(run.r.run(), 0);
    for (const Screen* s : {&first, &second}) {
        EXPECT_TRUE(row_has(*s, 10, "Lirrowen #1, file name LRW-1.TXT")) << row(*s, 10);
        EXPECT_TRUE(row_has(*s, 11, "was not found in the default directory."));
        EXPECT_TRUE(row_has(*s, 12, "A copy of Lirrowen #1 can be downloaded"));
        EXPECT_TRUE(row_has(*s, 13, "from the home BBS, "));
        EXPECT_EQ(s->at(10, 8).ch, 201);
        EXPECT_EQ(s->at(70, 17).ch, 188);
        EXPECT_EQ(s->row_text(15, 20, 59), " Press any key/mouse button to continue ");
        EXPECT_TRUE(s->row_attr_is(15, 20, 59, 0x0E));
    }
}

TEST(MainProgram, NoticeKeyIsTheViewersFirstKey) {
    TempDir dir;
    dir.write("LRW-3.TXT", crlf_lines(40, "plain first line"));
    Session run;
    run.con.key(key::Down, kGap).key(key::Down, kGap).key(key::Enter, kGap);
    Screen& notice = run.snap();
    run.con.key(key::Down, kGap);  // closes the notice and scrolls the viewer
    Screen& viewer = run.snap();
    run.con.key(key::Esc, kGap);
    Screen& issues = run.snap();
    run.con.key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);
    EXPECT_TRUE(row_has(notice, 10, "Your copy of Lirrowen #3 does not contain the"));
    EXPECT_TRUE(row_has(notice, 17, " Press any key/mouse button to continue loading magazine "));
    EXPECT_EQ(viewer.row_text(3, 3, 78).substr(0, 8), "  line 2");
    // After a plain issue the menu opens on that issue again.
    EXPECT_EQ(issues.row_text(8, 26, 38), " Lirrowen #3 ");
    EXPECT_TRUE(issues.row_attr_is(8, 26, 55, 0x4F));
    EXPECT_EQ(run.heap.free_memory(), run.heap.capacity());
}

TEST(MainProgram, IndexedIssueArticleMenuAndViewer) {
    TempDir dir;
    dir.write("LRW-2.TXT",
              "<> issue two\r\nintro\r\n~ First article\r\ntext one\r\n"
              "^ A review\r\ntext two\r\n~ Third\r\ntext three\r\n");
    Session run;
    run.con.key(key::Down, kGap).key(key::Enter, kGap);  // issue 2
    Screen& menu = run.snap();
    run.con.key(key::Down, kGap).key(key::Enter, kGap);  // the review
    Screen& view = run.snap();
    run.con.key(key::Esc, kGap);
    Screen& again = run.snap();
    run.con.key(key::Down, kGap).key(key::Esc, kGap);  // leave the article menu on entry 3
    Screen& issues = run.snap();
    run.con.key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);

    EXPECT_TRUE(row_has(menu, 1, "Lirrowen #2"));
    EXPECT_TRUE(row_has(menu, 23, " Article, list, or other points of interest "));
    EXPECT_TRUE(row_has(view, 3, "  ^ A review"));
    EXPECT_TRUE(row_has(again, 23, " Book or magazine review or description "));
    // The issue menu opens on the article position last highlighted.
    EXPECT_TRUE(row_has(issues, 1, "Lirrowen Selection Menu"));
    EXPECT_EQ(issues.row_text(8, 26, 38), " Lirrowen #3 ");
    EXPECT_TRUE(issues.row_attr_is(8, 26, 55, 0x4F));
    // The issue menu's own hook leaves row 23 to the background.
    EXPECT_EQ(issues.row_text(23), std::string(80, '\xB0'));
    EXPECT_EQ(run.heap.free_memory(), run.heap.capacity());
}

TEST(MainProgram, DirectoryNamedLikeTheIssueIsAFatalStop) {
    TempDir dir;
    fs::create_directory(dir.path() / "LRW-1.TXT");
    Session run;
    run.con.key(key::Enter, kGap);
    try {
        run.r.run();
        FAIL() << "expected a fatal stop";
    } catch (const reader::RuntimeError& e) {
        EXPECT_EQ(e.code, 5);
        EXPECT_EQ(std::string(e.what()).rfind("Runtime error 005 at ", 0), 0u) << e.what();
    }
}

TEST(MainProgram, HeapTooSmallForTheIndexIsError203) {
    TempDir dir;
    Session run(false, 15000);
    run.con.key(key::Esc, kGap);
    try {
        run.r.run();
        FAIL() << "expected a fatal stop";
    } catch (const reader::RuntimeError& e) {
        EXPECT_EQ(e.code, 203);
    }
}

TEST(MainProgram, ArticlePositionBeyondTheIssuesOpensTheMenuOnIssueOne) {
    TempDir dir;
    std::string text = "<> many\r\n";
    for (int i = 1; i <= 30; ++i) text += "~ Article " + std::to_string(i) + "\r\n";
    dir.write("LRW-1.TXT", text);
    Session run;
    run.con.key(key::Enter, kGap);                    // issue 1
    run.con.key(key::End, kGap).key(key::Esc, kGap);  // leave on article 30
    Screen& issues = run.snap();
    run.con.key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);
    EXPECT_EQ(issues.row_text(6, 26, 38), " Lirrowen #1 ");
    EXPECT_TRUE(issues.row_attr_is(6, 26, 55, 0x4F));
}

TEST(MainProgram, AfterAShortageTheNextIssueLoads) {
    TempDir dir;
    std::string big;
    for (int i = 0; i < 400; ++i) big += std::string(100, 'x') + "\r\n";
    dir.write("LRW-1.TXT", big);
    dir.write("LRW-2.TXT", "small issue\r\nsecond line\r\n");
    Session run(false, 30000);
    bool big_shown = false;
    run.con.on_present = [&](const Screen& s) { big_shown |= row_has(s, 3, "  xxxx"); };
    run.con.key(key::Enter, kGap);  // issue 1: the notice
    // F1 closes the notice, ends the shortage message at once and is then
    // dropped by the issue menu.
    run.con.key(key::F1, kGap);
    run.con.key(key::Down, kGap).key(key::Enter, kGap);  // issue 2: the notice
    run.con.key(key::F1, kGap);                          // closes it; the viewer drops F1
    Screen& viewer = run.snap();
    run.con.key(key::Esc, kGap).key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);
    EXPECT_FALSE(big_shown);
    EXPECT_TRUE(row_has(viewer, 3, "  small issue")) << viewer.row_text(3);
    EXPECT_TRUE(row_has(viewer, 4, "  second line"));
    EXPECT_EQ(run.heap.free_memory(), run.heap.capacity());
}

// A message window closed by a mouse button goes 200 ms later than one
// closed by a key: the pause while the button is still down.
TEST(MainProgram, ButtonClosingAMessagePausesWhileHeld) {
    struct Case {
        std::string issue;  // issue 1, or none for the not-found window
        int prompt_row;
        const char* prompt;
    };
    std::string overfull = "<> too many entries\r\n";
    for (int i = 1; i <= 251; ++i) overfull += "~ Entry " + std::to_string(i) + "\r\n";
    for (const Case& c : {Case{"", 15, " Press any key/mouse button to continue "},
                          Case{"plain\r\n", 17, " Press any key/mouse button to continue loading"},
                          Case{overfull, 15, " Press any key/mouse button to continue "}}) {
        uint64_t gone_after[2] = {0, 0};
        for (int by_button = 0; by_button < 2; ++by_button) {
            TempDir dir;
            if (!c.issue.empty()) dir.write("LRW-1.TXT", c.issue);
            Session run(true);
            uint64_t shown = 0;
            run.con.on_present = [&](const Screen& s) {
                bool up = row_has(s, c.prompt_row, c.prompt);
                if (up && shown == 0) shown = run.clock.now_ms();
                if (!up && shown != 0 && gone_after[by_button] == 0)
                    gone_after[by_button] = run.clock.now_ms() - shown;
            };
            run.con.key(key::Enter, kGap);
            if (by_button)
                run.con.press(2, 2, kButtonLeft, kGap).release(2, 2, 50);
            else
                run.con.key(key::F1, kGap);
            run.con.key(key::Esc, kGap).key(key::Esc, kGap).key(key::Esc, kGap);
            EXPECT_EQ(run.r.run(), 0);
            EXPECT_NE(gone_after[by_button], 0u);
        }
        EXPECT_EQ(gone_after[1], gone_after[0] + 200) << c.prompt_row;
    }
}

// Every screen that waits for the user blocks in the console: with a busy
// limit of a few looks, a screen that polled without waiting would throw.
// Held buttons that mean nothing where they are held must wait too.
TEST(MainProgram, EveryWaitingScreenBlocksInTheConsole) {
    TempDir dir;
    std::string indexed = "<> ten articles\r\n";
    for (int i = 1; i <= 10; ++i) indexed += "~ Article " + std::to_string(i) + "\r\ntext\r\n";
    dir.write("LRW-1.TXT", indexed);
    dir.write("LRW-2.TXT", crlf_lines(60, "plain issue"));
    Session run(true);
    run.con.busy_limit = 20;
    run.con.key(key::function(2), kGap);                             // opening screen
    run.con.key(key::Down, kGap).key(key::Down, kGap);               // issue menu
    run.con.key(key::Enter, kGap).key(key::function(2), kGap);       // not-found window for issue 3
    run.con.key(key::Up, kGap).key(key::Enter, kGap);                // issue 2: the notice
    run.con.key(key::function(2), kGap);                             // viewer drops it
    run.con.press(40, 10, kButtonLeft, kGap).release(40, 10, kGap);  // held on the text
    run.con.press(40, 10, kButtonMiddle, kGap).release(40, 10, kGap);
    run.con.key(key::Esc, kGap);
    run.con.key(key::Up, kGap).key(key::Enter, kGap);  // issue 1: its article menu
    run.con.press(40, 5, kButtonMiddle, kGap).release(40, 5, kGap);
    run.con.press(1, 1, kButtonLeft, kGap).release(1, 1, kGap);    // beside the list
    run.con.key(key::Enter, kGap);                                 // viewer
    run.con.press(79, 2, kButtonLeft, kGap).release(79, 2, kGap);  // up arrow at the top
    run.con.key(key::Esc, kGap).key(key::Esc, kGap).key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);
    EXPECT_TRUE(run.con.script_done());
}

// A wheel notch closes no message and reaches no menu afterwards.
TEST(MainProgram, WheelNotchesCloseNoMessageAndLingerNowhere) {
    TempDir dir;
    Session run(true);
    run.con.wheel(1, 40, 12, kGap);                         // opening screen
    run.con.key(key::Down, kGap).key(key::Enter, kGap);     // issue 2: not found
    run.con.wheel(1, 40, 12, kGap).wheel(1, 40, 12, kGap);  // nothing happens
    Screen& window = run.snap();
    run.con.key(key::function(2), kGap);  // closes the window; the menu drops it
    Screen& menu = run.snap();
    run.con.key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);
    EXPECT_TRUE(row_has(window, 10, "Lirrowen #2, file name LRW-2.TXT"));
    // Still on issue 2: neither the notch on the opening screen nor those on
    // the window moved the menu.
    EXPECT_TRUE(menu.row_attr_is(7, 26, 55, 0x4F)) << menu.row_text(7);
}

// Both loaders show their finished window, frame and text, before the
// first line is read.
TEST(MainProgram, TheLoadingWindowIsShownBeforeTheLoad) {
    for (bool indexed : {true, false}) {
        TempDir dir;
        dir.write("LRW-1.TXT", crlf_lines(30, indexed ? "<> indexed\r\n~ One" : "plain"));
        Session run(false);
        bool shown = false;
        run.con.on_present = [&](const Screen& s) {
            shown |= row_has(s, 14, "Scanning Lirrowen #1") && s.at(20, 12).ch == 201 &&
                     s.at(60, 12).ch == 187 && s.at(20, 16).ch == 200 && s.at(60, 16).ch == 188;
        };
        run.con.key(key::Enter, kGap);
        if (!indexed) run.con.key(key::function(2), kGap);  // past the notice
        run.con.key(key::Esc, kGap).key(key::Esc, kGap);
        EXPECT_EQ(run.r.run(), 0);
        EXPECT_TRUE(shown) << (indexed ? "indexed" : "plain");
    }
}

// An issue past both limits: the cut message once the load is done, then
// its article menu with the first 250 entries.
TEST(MainProgram, CutIssueIsAnnouncedBeforeItsArticleMenu) {
    TempDir dir;
    std::string text = "<> Lirrowen #5, the long one\r\n";
    int entries = 0;
    for (int i = 2; i <= 10400; ++i)
        text += i % 30 == 0 && entries < 300 ? "~ Article " + std::to_string(++entries) + "\r\n"
                                             : "line " + std::to_string(i) + "\r\n";
    ASSERT_EQ(entries, 300);
    dir.write("LRW-5.TXT", text);
    Session run;
    int scanning_at_message = -1;
    bool menu_before_message = false;
    bool message_seen = false;
    run.con.on_present = [&](const Screen& s) {
        bool message = row_has(s, 12, "Lirrowen #5 is longer than this reader can hold:");
        if (message && !message_seen) scanning_at_message = row_has(s, 14, "Scanning Lirrowen #5");
        message_seen |= message;
        menu_before_message |= !message_seen && row_has(s, 25, "Select article/review");
    };
    run.con.key(key::function(2), kGap);  // past the opening screen
    for (int i = 0; i < 4; ++i) run.con.key(key::Down, kGap);
    run.con.key(key::Enter, kGap);
    Screen& message = run.snap();
    run.con.key(key::function(2), kGap);  // closes it; the article menu drops the key
    Screen& menu = run.snap();
    run.con.key(key::End, kGap);
    Screen& last = run.snap();
    run.con.key(key::Esc, kGap).key(key::Esc, kGap);
    EXPECT_EQ(run.r.run(), 0);

    EXPECT_EQ(scanning_at_message, 0);
    EXPECT_FALSE(menu_before_message);
    EXPECT_TRUE(row_has(message, 13, "only its first 10000 lines and 250 articles are shown."));
    EXPECT_TRUE(row_has(message, 15, " Press any key/mouse button to continue "));
    EXPECT_TRUE(row_has(menu, 25, "Select article/review you want to view"));
    EXPECT_FALSE(row_has(menu, 12, "is longer than"));
    EXPECT_TRUE(row_has(menu, 4, " Article 1 "));
    EXPECT_EQ(run.r.TOTALPICKS, 250);
    EXPECT_TRUE(row_has(last, 20, " Article 250 "));
    EXPECT_EQ(run.heap.free_memory(), run.heap.capacity());
}
