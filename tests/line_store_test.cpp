// The line store and both loaders on small issue files in a scratch directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "reader/reader.h"
#include "tests/scratch_dir.h"
#include "tests/support/made_up_issue.h"
#include "ui/backend/headless.h"

using namespace ui;
using reader::Reader;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kArrays =
    reader::kTitleArrayBytes + reader::kTitleIndexBytes + reader::kTitlePromptBytes;
const std::size_t kScanSave = Ui::rect_bytes(Rect{20, 12, 60, 16});
const std::size_t kMessageSave = Ui::rect_bytes(Rect{10, 10, 70, 16});
// A heap with exactly `free` bytes left when the first line is tested: the
// load holds nothing back beyond its scanning window.
std::size_t heap_leaving(std::size_t free) {
    return kArrays + kScanSave + free;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

class LineStoreTest : public testing::Test {
  protected:
    // A reader set up as the main program leaves it before the first issue.
    void make(std::size_t heap_size = Heap::kDefaultSize, bool mouse = false,
              reader::IssueSource& source = reader::current_directory()) {
        r.reset();
        u.reset();
        // The script's times count from the start of the clock.
        clock = VirtualClock();
        con = std::make_unique<HeadlessConsole>(clock, mouse);
        heap = std::make_unique<Heap>(heap_size);
        u = std::make_unique<Ui>(*con, clock, *heap);
        r = std::make_unique<Reader>(*u, source);
        r->TITLEARRAY = heap->allocate(reader::kTitleArrayBytes);
        r->TITLEARRAYINDEX = heap->allocate(reader::kTitleIndexBytes);
        r->TITLEARRAYPROMPT = heap->allocate(reader::kTitlePromptBytes);
        ASSERT_NE(r->TITLEARRAYPROMPT, kNullRef);
        r->FILETOREAD = "3";
        u->FILLSCREEN(1, 1, 80, 25, 0, 3, 176);
    }
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Bytes the store takes for these lines.
    static std::size_t store_bytes(const std::vector<std::string>& lines) {
        std::size_t n = 0;
        for (const auto& l : lines) n += std::min<std::size_t>(l.size() + 2, 255) + 1;
        return n;
    }
    // Runs fn when the program first waits for input.
    template <class Fn>
    void at_wait(Fn fn) {
        con->then(fn);
    }

    VirtualClock clock;
    std::unique_ptr<HeadlessConsole> con;
    std::unique_ptr<Heap> heap;
    std::unique_ptr<Ui> u;
    std::unique_ptr<Reader> r;
    testing_support::ScratchDir m_scratch;
    fs::path m_dir = m_scratch.path();
};

TEST_F(LineStoreTest, IndexedLoadFillsTheStoreAndTheIndex) {
    const std::string t70 = std::string(57, 'T') + "0123456789abc";
    const std::vector<std::string> file = {
        "<>Lirrowen #3", "Intro text", "~ TenLetters", "", "^\tA Review  ", "~",
        "plain ~ text",  "~ " + t70,   "last",
    };
    make();
    write("LRW-3.TXT", join_lines(file).substr(0, join_lines(file).size() - 2));
    Screen before = u->screen();
    std::size_t free_before = heap->free_memory();

    r->LOADTITLEARRAY();

    ASSERT_EQ(std::size_t{r->TOTALLINES}, file.size());
    for (uint16_t i = 1; i <= r->TOTALLINES; ++i) EXPECT_EQ(r->line(i), "  " + file[i - 1]);
    const std::vector<std::tuple<uint16_t, char, std::string>> picks = {
        {3, '~', " TenLetters "},
        {5, '^', " A Review "},
        {6, '~', "  "},
        {8, '~', " " + t70.substr(0, 57)}};
    ASSERT_EQ(std::size_t{r->TOTALPICKS}, picks.size());
    std::size_t widest = 0;
    for (uint16_t i = 1; i <= r->TOTALPICKS; ++i) {
        EXPECT_EQ(r->title_index(i), std::get<0>(picks[i - 1]));
        EXPECT_EQ(r->title_prompt(i), std::get<1>(picks[i - 1]));
        EXPECT_EQ(r->title(i), std::get<2>(picks[i - 1]));
        // The stored line is the index line itself, marker included.
        EXPECT_EQ(r->line(r->title_index(i)).substr(0, 3), std::string("  ") + r->title_prompt(i));
        if (i > 1) {
            EXPECT_GT(r->title_index(i), r->title_index(i - 1));
        }
        widest = std::max(widest, r->title(i).size());
    }
    EXPECT_EQ(std::size_t{r->LISTWIDTH}, widest);
    EXPECT_EQ(r->LISTWIDTH, 58);
    EXPECT_EQ(r->UPPERLEFT, 11);
    EXPECT_FALSE(r->NOTENOUGHMEMORY);
    EXPECT_FALSE(r->FILEVAR.is_open());
    EXPECT_EQ(u->window_depth(), 0u);
    EXPECT_EQ(u->screen().cells, before.cells);
    EXPECT_EQ(heap->free_memory(), free_before - store_bytes(file));

    r->DISPOSELINES();
    EXPECT_EQ(heap->free_memory(), free_before);
    for (uint16_t i = 1; i <= file.size(); ++i) EXPECT_EQ(r->S[i], kNullRef);
}

TEST_F(LineStoreTest, PlainLoadStoresEveryLineWithTwoBlanks) {
    const std::string c253(253, 'a'), c254(254, 'b'), c255(255, 'c');
    struct Case {
        std::string bytes;
        std::vector<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"", {"  "}},
        {c253, {"  " + c253}},
        {c254 + "\r\n" + c255, {"  " + c254.substr(0, 253), "  " + c255.substr(0, 253)}},
        {"~tilde\r\n^caret\r\n\x1a", {"  ~tilde", "  ^caret"}},
    };
    for (const Case& c : cases) {
        make();
        write("LRW-3.TXT", c.bytes);
        r->TOTALPICKS = 7, r->LISTWIDTH = 30, r->UPPERLEFT = 25;
        Screen before = u->screen();
        r->LOADLINES();
        ASSERT_EQ(std::size_t{r->TOTALLINES}, c.stored.size()) << c.bytes;
        for (uint16_t i = 1; i <= r->TOTALLINES; ++i) EXPECT_EQ(r->line(i), c.stored[i - 1]);
        // A plain load leaves the index and the menu geometry alone.
        EXPECT_EQ(r->TOTALPICKS, 7);
        EXPECT_EQ(r->LISTWIDTH, 30);
        EXPECT_EQ(r->UPPERLEFT, 25);
        EXPECT_EQ(u->screen().cells, before.cells);
        EXPECT_EQ(u->window_depth(), 0u);
    }
}

TEST_F(LineStoreTest, MarkerLineAloneGivesNoEntries) {
    make();
    write("LRW-3.TXT", "<>\r\n");
    r->TOTALPICKS = 5, r->LISTWIDTH = 30;
    r->LOADTITLEARRAY();
    EXPECT_EQ(r->TOTALLINES, 1);
    EXPECT_EQ(r->line(1), "  <>");
    EXPECT_EQ(r->TOTALPICKS, 0);
    EXPECT_EQ(r->LISTWIDTH, 0);
    EXPECT_EQ(r->UPPERLEFT, 40);
}

TEST_F(LineStoreTest, ScanningWindowStaysUpWhenTheOpenFails) {
    // The file vanished after the existence check: the stop leaves the screen as it was.
    struct Case {
        bool indexed;
        int code;
        std::string place;
    };
    fs::create_directory("LRW-23.TXT");
    const std::vector<std::pair<std::string, Case>> cases = {
        {"3", {true, 2, "LOADTITLEARRAY/open"}},
        {"23", {false, 5, "LOADLINES/open"}},
    };
    for (const auto& [issue, c] : cases) {
        make();
        r->FILETOREAD = issue;
        try {
            c.indexed ? r->LOADTITLEARRAY() : r->LOADLINES();
            ADD_FAILURE() << "no stop for issue " << issue;
        } catch (const reader::RuntimeError& e) {
            EXPECT_EQ(e.code, c.code);
            EXPECT_EQ(e.place, c.place);
        }
        const Screen& s = u->screen();
        EXPECT_EQ(s.at(20, 12), (Cell{201, 0x4F}));
        EXPECT_EQ(s.at(60, 16), (Cell{188, 0x4F}));
        EXPECT_EQ(s.at(19, 12), (Cell{176, 0x30}));
        std::string text = "Scanning Lirrowen #" + issue;
        int x = 40 - static_cast<int>(text.size() / 2);
        EXPECT_EQ(s.row_text(14, x, x + static_cast<int>(text.size()) - 1), text);
        EXPECT_TRUE(s.row_attr_is(14, 21, 59, 0x4F));
    }
}

// Short from the start, the heap has no room for the message's saved screen
// either (the scanning window gives 410 B back, the message needs 854 B):
// the message still shows and goes.
TEST_F(LineStoreTest, ShortageBeforeTheFirstLine) {
    {
        make(heap_leaving(150));
        write("LRW-3.TXT", "<>\r\n~Entry\r\n");
        Screen before = u->screen(), message;
        uint64_t slept_at_wait = 0;
        at_wait([&] {
            message = u->screen();
            slept_at_wait = clock.slept_total();
        });
        con->key(key::Esc);

        r->LOADTITLEARRAY();

        EXPECT_TRUE(r->NOTENOUGHMEMORY);
        EXPECT_EQ(r->TOTALLINES, 0);
        EXPECT_EQ(message.at(10, 10), (Cell{201, 0x4F}));
        EXPECT_EQ(message.at(70, 16), (Cell{188, 0x4F}));
        EXPECT_EQ(message.row_text(12, 20, 59), "Not enough main memory to load magazine!");
        EXPECT_TRUE(message.row_attr_is(12, 20, 59, 0x4F));
        EXPECT_EQ(message.row_text(14, 20, 59), " Press any key/mouse button to continue ");
        EXPECT_TRUE(message.row_attr_is(14, 20, 59, 0x0E));
        EXPECT_TRUE(message.row_attr_is(14, 11, 19, 0x4F));
        EXPECT_EQ(message.row_text(13, 20, 59), std::string(40, ' ')) << "no scanning window left";
        // Afterwards: screen as before, nothing open, all memory back.
        EXPECT_EQ(u->screen().cells, before.cells);
        EXPECT_EQ(u->screen().cursor_x, before.cursor_x);
        EXPECT_EQ(u->window_depth(), 0u);
        EXPECT_FALSE(r->FILEVAR.is_open());
        EXPECT_EQ(heap->free_memory(), heap->capacity() - kArrays);
        // The waiting key ended the wait at once and is still there; no pause without a mouse.
        EXPECT_EQ(clock.now_ms(), clock.slept_total()) << "the wait blocked";
        EXPECT_EQ(clock.slept_total(), slept_at_wait);
        ASSERT_TRUE(u->KEYPRESSED());
        EXPECT_EQ(u->READKEYWORD(), key::Esc);
    }
}

TEST_F(LineStoreTest, ShortageOnTheThirdLineUndoesTheLoad) {
    for (bool indexed : {true, false}) {
        // Lines 1 and 2 take 256 bytes each: 700 and 444 free before them,
        // 188 before line 3.
        make(heap_leaving(700));
        write("LRW-3.TXT", "<>" + std::string(251, 'a') + "\r\n~A" + std::string(251, 'b') +
                               "\r\nthird line\r\nfourth\r\n");
        write("LRW-4.TXT", "<>\r\n~B");
        Screen before = u->screen();
        uint16_t lines_at_wait = 0;
        bool released_at_wait = false;
        std::size_t free_at_wait = 0, depth_at_wait = 0;
        at_wait([&] {
            lines_at_wait = r->TOTALLINES;
            released_at_wait = r->S[1] == kNullRef && r->S[2] == kNullRef;
            free_at_wait = heap->free_memory();
            depth_at_wait = u->window_depth();
        });
        con->key(key::Enter);

        indexed ? r->LOADTITLEARRAY() : r->LOADLINES();

        EXPECT_TRUE(r->NOTENOUGHMEMORY);
        EXPECT_EQ(lines_at_wait, 2);
        // The two lines gave their room back before the message opened, and
        // the message saved the screen beneath it in that room.
        EXPECT_TRUE(released_at_wait);
        EXPECT_EQ(depth_at_wait, 1u);
        EXPECT_EQ(free_at_wait, heap->capacity() - kArrays - kMessageSave);
        EXPECT_EQ(r->S[1], kNullRef);
        EXPECT_EQ(r->S[2], kNullRef);
        EXPECT_EQ(r->line(1), "");
        EXPECT_EQ(heap->free_memory(), heap->capacity() - kArrays);
        EXPECT_EQ(u->screen().cells, before.cells);
        EXPECT_EQ(u->window_depth(), 0u);
        EXPECT_FALSE(r->FILEVAR.is_open());
        EXPECT_EQ(u->READKEYWORD(), key::Enter);

        // A smaller issue fits in the memory the failed load gave back.
        r->NOTENOUGHMEMORY = false;
        r->FILETOREAD = "4";
        indexed ? r->LOADTITLEARRAY() : r->LOADLINES();
        EXPECT_FALSE(r->NOTENOUGHMEMORY);
        EXPECT_EQ(r->TOTALLINES, 2);
        EXPECT_EQ(r->line(2), "  ~B");
        EXPECT_EQ(r->TOTALPICKS, indexed ? 1 : 0);
    }
}

TEST_F(LineStoreTest, MessageIsRemovedEvenWhenLongLinesFilledTheHeap) {
    // Long lines leave the heap full to the last 200 bytes when the load stops.
    make(19990);
    std::vector<std::string> file(200, std::string(240, '#'));
    write("LRW-3.TXT", join_lines(file));
    Screen before = u->screen();
    uint16_t lines_at_wait = 0;
    at_wait([&] { lines_at_wait = r->TOTALLINES; });
    con->key(key::Esc);
    r->LOADLINES();
    EXPECT_TRUE(r->NOTENOUGHMEMORY);
    EXPECT_GT(lines_at_wait, 10);
    EXPECT_LT(lines_at_wait, 200);
    EXPECT_EQ(u->screen().cells, before.cells);
    EXPECT_EQ(u->window_depth(), 0u);
    EXPECT_EQ(heap->free_memory(), heap->capacity() - kArrays);
}

TEST_F(LineStoreTest, ButtonEndsTheShortageWaitAndPausesWhileHeld) {
    make(heap_leaving(100), /*mouse=*/true);
    u->ENABLEEVENTHANDLING();
    write("LRW-3.TXT", "text");
    uint64_t slept_at_wait = 0;
    at_wait([&] { slept_at_wait = clock.slept_total(); });
    con->press(40, 13);
    r->LOADLINES();
    EXPECT_TRUE(r->NOTENOUGHMEMORY);
    EXPECT_EQ(clock.slept_total() - slept_at_wait, 200u);
    EXPECT_FALSE(u->KEYPRESSED());
}

TEST_F(LineStoreTest, LineWithoutARoomyBlockStaysNull) {
    // Three 100-byte holes and a 50-byte tail: 350 free, no piece takes 153.
    make(kArrays + 600 + kScanSave + 50);
    std::vector<HeapRef> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(heap->allocate(100));
    for (int i = 0; i < 6; i += 2) heap->release(blocks[i], 100);
    std::size_t free_before = heap->free_memory();
    write("LRW-3.TXT", "first\r\n" + std::string(150, 'z') + "\r\nok");

    r->LOADLINES();

    EXPECT_FALSE(r->NOTENOUGHMEMORY);
    ASSERT_EQ(r->TOTALLINES, 3);
    EXPECT_EQ(r->line(1), "  first");
    EXPECT_EQ(r->S[2], kNullRef);
    EXPECT_EQ(r->line(2), "");
    EXPECT_EQ(r->line(3), "  ok");
    r->DISPOSELINES();
    EXPECT_EQ(heap->free_memory(), free_before);
}

TEST_F(LineStoreTest, LinesPastTheTenThousandthAreNotLoaded) {
    std::vector<std::string> file = {"<>", "~early"};
    for (int i = 3; i <= 10000; ++i) file.push_back("L" + std::to_string(i));
    file.push_back("~late");
    file.push_back("L10002");
    make();
    write("LRW-3.TXT", join_lines(file));
    con->key(key::Esc, 1);  // closes the cut-issue message, once it shows
    r->LOADTITLEARRAY();
    EXPECT_FALSE(r->NOTENOUGHMEMORY);
    EXPECT_EQ(r->TOTALLINES, 10000);
    EXPECT_EQ(r->line(10000), "  L10000");
    EXPECT_EQ(r->TOTALPICKS, 1);
    EXPECT_FALSE(r->FILEVAR.is_open());
    EXPECT_EQ(u->window_depth(), 0u);
    EXPECT_EQ(heap->free_memory(),
              heap->capacity() - kArrays -
                  store_bytes(std::vector<std::string>(file.begin(), file.begin() + 10000)));
}

TEST_F(LineStoreTest, IndexLinesPastTheTwoHundredFiftiethStayText) {
    make();
    // Anything written past the prompt array would land in this block.
    HeapRef guard = heap->allocate(16);
    std::memset(heap->data(guard), 0xA5, 16);
    std::vector<std::string> file = {"<>"};
    for (int i = 1; i <= 251; ++i) file.push_back("~Title " + std::to_string(i));
    write("LRW-3.TXT", join_lines(file));
    con->key(key::Esc, 1);  // closes the cut-issue message, once it shows

    r->LOADTITLEARRAY();

    EXPECT_EQ(r->TOTALLINES, 252);
    EXPECT_EQ(r->TOTALPICKS, 250);
    EXPECT_EQ(r->title(1), " Title 1 ");
    EXPECT_EQ(r->title(250), " Title 250 ");
    EXPECT_EQ(r->title_index(250), 251);
    EXPECT_EQ(r->title_prompt(250), '~');
    EXPECT_EQ(r->line(252), "  ~Title 251");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(heap->data(guard)[i], 0xA5);
}

// An issue cut at either limit says so once the scanning window is gone;
// one within both limits loads without a word (a message would wait for a
// key the script does not have).
TEST_F(LineStoreTest, CutIssueIsAnnouncedAfterTheLoad) {
    struct Case {
        const char* what;
        bool indexed;
        int lines;        // in the file, the marker line included
        int index_lines;  // of them, from line 2 on
        bool cut;
    };
    const Case cases[] = {
        {"both limits exactly", true, 10000, 250, false},
        {"one line too many", true, 10001, 10, true},
        {"one entry too many", true, 300, 251, true},
        {"plain issue, one line too many", false, 10001, 0, true},
        {"plain issue of index lines", false, 400, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        std::string bytes = c.indexed ? "<> big\r\n" : "plain\r\n";
        for (int i = 2; i <= c.lines; ++i)
            bytes += (i - 1 <= c.index_lines ? "~ Entry " : "text ") + std::to_string(i) + "\r\n";
        write("LRW-3.TXT", bytes);
        Screen before = u->screen(), message;
        std::size_t depth_at_wait = 0;
        uint16_t lines_at_wait = 0;
        if (c.cut) {
            // Long after the message has grown open, when only a new key can end its wait.
            con->then(
                [&] {
                    message = u->screen();
                    depth_at_wait = u->window_depth();
                    lines_at_wait = r->TOTALLINES;
                },
                1000);
            con->key(key::Enter);
        }

        c.indexed ? r->LOADTITLEARRAY() : r->LOADLINES();

        EXPECT_FALSE(r->NOTENOUGHMEMORY);
        EXPECT_EQ(r->TOTALLINES, std::min(c.lines, 10000));
        EXPECT_EQ(u->screen().cells, before.cells);
        EXPECT_EQ(u->window_depth(), 0u);
        EXPECT_TRUE(con->script_done());
        if (!c.cut) continue;
        // The scanning window is gone and the load is whole when the message waits.
        EXPECT_EQ(depth_at_wait, 1u);
        EXPECT_EQ(lines_at_wait, r->TOTALLINES);
        EXPECT_EQ(message.at(10, 10), (Cell{201, 0x4F}));
        EXPECT_EQ(message.at(70, 16), (Cell{188, 0x4F}));
        // Centred in white on red, the rest of the window's rows blank.
        for (auto [y, text] :
             {std::pair{12, "Lirrowen #3 is longer than this reader can hold:"},
              std::pair{13, "only its first 10000 lines and 250 articles are shown."}}) {
            const int len = static_cast<int>(std::strlen(text)), x = 40 - len / 2;
            EXPECT_EQ(message.row_text(y, 11, 69),
                      std::string(x - 11, ' ') + text + std::string(69 - (x + len - 1), ' '));
            EXPECT_TRUE(message.row_attr_is(y, 11, 69, 0x4F));
        }
        EXPECT_EQ(message.row_text(15, 20, 59), " Press any key/mouse button to continue ");
        EXPECT_TRUE(message.row_attr_is(15, 20, 59, 0x0E));
        // The key that closed it is still waiting for the next screen.
        ASSERT_TRUE(u->KEYPRESSED());
        EXPECT_EQ(u->READKEYWORD(), key::Enter);
        r->DISPOSELINES();
        EXPECT_EQ(heap->free_memory(), heap->capacity() - kArrays);
    }
}

// A file that runs on past what is read (a sparse 2^62 bytes of NULs) loads
// what was read and says it was cut.
TEST_F(LineStoreTest, AFileLongerThanIsReadIsAnnouncedAsCut) {
    testing_support::MadeUpIssue issue(uint64_t{1} << 62, '\0');
    make(Heap::kDefaultSize, false, issue);
    Screen message;
    // Long after the message has grown open, when only a new key can end its wait.
    con->then([&] { message = u->screen(); }, 1000);
    con->key(key::Enter);
    r->LOADLINES();
    EXPECT_FALSE(r->NOTENOUGHMEMORY);
    ASSERT_EQ(r->TOTALLINES, 1);
    EXPECT_EQ(r->line(1), "  " + std::string(253, '\0'));
    EXPECT_EQ(message.row_text(12, 16, 63), "Lirrowen #3 is longer than this reader can hold:");
    EXPECT_EQ(message.row_text(13, 25, 54), "only its first 64 MB are read.");
    EXPECT_EQ(u->window_depth(), 0u);
    EXPECT_EQ(u->READKEYWORD(), key::Enter);
}

// What waited before the cut window opened (the key that closed the
// notice, a full keyboard buffer, a button still held) does not close it:
// only a new key does, and what waited still waits afterwards.
TEST_F(LineStoreTest, OnlyNewInputClosesTheCutWindow) {
    struct Case {
        const char* what;
        int keys_waiting;
        bool button_held;
    };
    const Case cases[] = {
        {"the key that closed the notice", 1, false},
        {"a full keyboard buffer", 15, false},
        {"a button held down", 0, true},
    };
    std::string bytes = "plain\r\n";
    for (int i = 2; i <= 10001; ++i) bytes += "text\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(Heap::kDefaultSize, c.button_held);
        write("LRW-3.TXT", bytes);
        u->ENABLEEVENTHANDLING();
        for (int i = 0; i < c.keys_waiting; ++i) con->key(key::Enter);
        if (c.button_held) con->press(40, 13);
        ASSERT_EQ(u->KEYPRESSED(), c.keys_waiting > 0);
        ASSERT_EQ(u->MOUSEPRESSED(), c.button_held);
        bool shown = false;
        // When the program blocks, long after the window has grown open.
        con->then(
            [&] { shown = u->screen().row_text(12).find("is longer than") != std::string::npos; },
            1000);
        con->key(key::Esc);
        r->LOADLINES();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(con->script_done());
        EXPECT_EQ(u->window_depth(), 0u);
        // Whatever waited before still waits; the new key too, where there was room.
        for (int i = 0; i < c.keys_waiting; ++i) ASSERT_EQ(u->READKEYWORD(), key::Enter);
        EXPECT_EQ(u->KEYPRESSED(), c.keys_waiting < 15);
        if (c.keys_waiting < 15) {
            EXPECT_EQ(u->READKEYWORD(), key::Esc);
        }
        EXPECT_EQ(u->MOUSEPRESSED(), c.button_held);
        r->DISPOSELINES();
    }
}

TEST_F(LineStoreTest, SmallIssueAfterALargeOneShowsNoOldLines) {
    std::vector<std::string> large, small = {"one", "two", "three", "four", "five"};
    for (int i = 1; i <= 1000; ++i) large.push_back("old " + std::to_string(i));
    make();
    write("LRW-3.TXT", join_lines(large));
    write("LRW-4.TXT", join_lines(small));
    r->LOADLINES();
    ASSERT_EQ(r->TOTALLINES, 1000);
    r->DISPOSELINES();
    r->FILETOREAD = "4";
    r->LOADLINES();
    EXPECT_EQ(r->TOTALLINES, 5);
    for (uint16_t i = 6; i <= 21; ++i) EXPECT_EQ(r->line(i), "") << i;
    for (uint16_t i = 6; i <= 1000; ++i) ASSERT_EQ(r->S[i], kNullRef) << i;
}

}  // namespace

// The indexed load's scanning window opens at once; the plain load's grows.
TEST_F(LineStoreTest, OnlyThePlainLoadGrowsItsWindow) {
    make();
    write("LRW-4.TXT", "<> four\r\n~ one\r\n");
    r->FILETOREAD = "4";
    r->LOADTITLEARRAY();
    EXPECT_EQ(clock.slept_total(), 0u);
    r->DISPOSELINES();
    r->LOADLINES();
    EXPECT_GT(clock.sleeps(), 1u);
    r->DISPOSELINES();
}
