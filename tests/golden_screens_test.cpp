// The screens that matter, compared cell by cell with golden files in
// tests/golden. LIRROWEN_UPDATE_GOLDEN=1 writes them anew; read a rewritten
// file before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reader/reader.h"
#include "tests/scratch_dir.h"
#include "ui/backend/headless.h"
#include "ui/screen_dump.h"

using namespace ui;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kGap = 5000;

// Reads the golden file by absolute path, since the test runs inside a scratch directory. The
// ASSERT leaves only this function, so the caller's remaining screens are still compared after one
// golden file is missing.
void expect_golden(const Screen& s, const std::string& name) {
    fs::path file = fs::path(LIRROWEN_SOURCE_DIR) / "tests" / "golden" / (name + ".txt");
    std::string actual = dump_screen(s);
    const char* update = std::getenv("LIRROWEN_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites. Nothing is compared then, so such a run passes whatever the
    // screen shows.
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(file, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // A file that failed to open is neither good nor at its end. Reading through rdbuf leaves the
    // stream's own flags alone, so an opened file stays good.
    ASSERT_TRUE(in.good() || in.eof())
        << "no golden file " << file << "; LIRROWEN_UPDATE_GOLDEN=1 writes it";
    std::string diff = diff_dumps(expected.str(), actual);
    EXPECT_TRUE(diff.empty()) << name << " differs from " << file << ":\n" << diff;
}

// A scripted reader on a headless console. The members are built in declaration order, and u and r
// take references to those before them, so clock, con and heap must stay ahead.
struct Session {
    explicit Session(bool mouse, std::size_t heap_size = Heap::kDefaultSize)
        : con(clock, mouse), heap(heap_size), u(con, clock, heap), r(u) {}
    // The screen as it is when the program waits at this point of the script.
    Screen& snap() {
        // A deque keeps references to its elements valid as it grows at the end; a vector would
        // leave earlier snapshots dangling.
        shots.emplace_back();
        Screen* s = &shots.back();
        // The copy is made while the script plays, so the returned screen holds nothing useful
        // until run() has returned.
        con.then([this, s] { *s = u.screen(); }, kGap);
        return *s;
    }
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui u;
    reader::Reader r;
    std::deque<Screen> shots;
};

// Builds 41 lines: a heading, then ten titles with three text lines each. The counter runs on
// across titles, so the first article holds texts 1 to 3 and the last 28 to 30.
std::string indexed_issue() {
    std::string t = "<> Lirrowen, the golden issue\r\n";
    const char* titles[] = {"Editorial",         "Letters to the desk", "Modems compared",
                            "Review: Disk Lore", "The sysop's corner",  "Review: Baud Times",
                            "Short stories",     "Upload of the month", "Puzzles",
                            "Next issue"};
    int n = 0;
    for (const char* title : titles) {
        // True only for titles that begin with the word, which get the ^ mark; the others get ~.
        bool review = std::string(title).rfind("Review", 0) == 0;
        t += std::string(review ? "^ " : "~ ") + title + "\r\n";
        for (int i = 0; i < 3; ++i) t += "Text of article " + std::to_string(++n) + ".\r\n";
    }
    return t;
}

}  // namespace

TEST(GoldenScreens, OpeningScreenMenusViewerAndMessages) {
    testing_support::ScratchDir dir;
    dir.write("LRW-1.TXT", indexed_issue());
    dir.write("LRW-2.TXT", "A plain issue\r\nwithout an index.\r\n");
    Session run(true);
    Screen& opening = run.snap();
    run.con.key(key::function(2), kGap);
    Screen& issues = run.snap();
    run.con.text("LI", kGap);
    Screen& search = run.snap();
    // Two steps down from issue 1 reach issue 3, which has no file here.
    run.con.key(key::Down, kGap).key(key::Down, kGap).key(key::Enter, kGap);
    Screen& not_found = run.snap();
    run.con.key(key::function(2), kGap);
    // Up to issue 2, the one without an index, which brings up the notice.
    run.con.key(key::Up, kGap).key(key::Enter, kGap);
    Screen& notice = run.snap();
    run.con.key(key::Esc, kGap);  // closes the notice, then the viewer
    run.con.key(key::Up, kGap).key(key::Enter, kGap);
    run.con.key(key::Down, kGap).key(key::Down, kGap).key(key::Down, kGap);
    Screen& articles = run.snap();
    run.con.key(key::Enter, kGap);
    Screen& viewer = run.snap();
    run.con.key(key::Esc, kGap).key(key::Esc, kGap).key(key::Esc, kGap);
    // The whole script is queued by now and plays here. If the run fails, the snapshots may be
    // unfilled, so the test stops before comparing them.
    ASSERT_EQ(run.r.run(), 0);

    expect_golden(opening, "opening_screen");
    expect_golden(issues, "issue_menu");
    expect_golden(search, "issue_menu_search");
    expect_golden(not_found, "not_found_window");
    expect_golden(notice, "notice_window");
    expect_golden(articles, "article_menu");
    expect_golden(viewer, "viewer");
}

TEST(GoldenScreens, FindWindowMarksHitsAndNotFound) {
    testing_support::ScratchDir dir;
    dir.write("LRW-1.TXT", indexed_issue());
    Session run(true);
    run.con.key(key::function(2), kGap).key(key::Enter, kGap).key(key::Enter, kGap);
    // Typed in capitals although the issue has "Text of", so the marks also show that case is
    // ignored.
    run.con.key(key::from_char('/'), kGap).text("TEXT OF", kGap);
    Screen& window = run.snap();
    run.con.key(key::Enter, kGap);
    Screen& marks = run.snap();
    run.con.key(key::Esc, kGap).key(key::Esc, kGap);
    // Back in the issue menu, F7 searches every issue; the two Review titles are the lines that
    // hold this word.
    run.con.key(key::function(7), kGap).text("review", kGap).key(key::Enter, kGap);
    Screen& hits = run.snap();
    run.con.key(key::Esc, kGap);
    run.con.key(key::function(7), kGap).text("wombat", kGap).key(key::Enter, kGap);
    Screen& not_found = run.snap();
    run.con.key(key::function(2), kGap).key(key::Esc, kGap);
    ASSERT_EQ(run.r.run(), 0);

    expect_golden(window, "find_window");
    expect_golden(marks, "find_marks");
    expect_golden(hits, "find_hits");
    expect_golden(not_found, "find_not_found");
}

TEST(GoldenScreens, ShortageMessage) {
    testing_support::ScratchDir dir;
    std::string big;
    // Each line takes 101 heap bytes with its length byte, so 400 lines need 40400, more than the
    // 30000 given to the session below.
    for (int i = 0; i < 400; ++i) big += std::string(100, 'x') + "\r\n";
    dir.write("LRW-1.TXT", big);
    Session run(true, 30000);
    run.con.key(key::Enter, kGap);  // issue 1: the notice
    // A click closes it, so that no key is waiting when the message opens.
    run.con.press(2, 2, kButtonLeft, kGap).release(2, 2, 50);
    Screen& shortage = run.snap();
    // F2 closes the message without acting on the menu behind it, and Esc then ends the run.
    run.con.key(key::function(2), kGap).key(key::Esc, kGap);
    ASSERT_EQ(run.r.run(), 0);
    expect_golden(shortage, "shortage_message");
}
