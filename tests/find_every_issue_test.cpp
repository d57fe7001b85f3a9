// F7 in the issue menu: a text found in every issue, the hits listed,
// one opened in its viewer, and the way back to the issue menu.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "reader/command_line.h"
#include "reader/reader.h"
#include "tests/scratch_dir.h"
#include "tests/support/archive_maker.h"
#include "ui/backend/headless.h"
#include "ui/strings.h"

using namespace ui;

namespace {

constexpr unsigned kGap = 1000;

struct Session {
    explicit Session(reader::IssueSource& source = reader::current_directory(), bool mouse = false)
        : con(clock, mouse), u(con, clock, heap), r(u, source) {
        con.key(key::function(2), kGap);  // past the opening screen; the menu drops F2
    }
    Screen& snap() {
        shots.emplace_back();
        Screen* s = &shots.back();
        con.then([this, s] { *s = u.screen(); }, kGap);
        return *s;
    }
    void find(const std::string& text) {
        con.key(key::function(7), kGap).text(text, kGap).key(key::Enter, kGap);
    }
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui u;
    reader::Reader r;
    std::deque<Screen> shots;
};

// The text of an interior row of the hit list, padding cut off.
std::string entry(const Screen& s, int row) {
    std::string t = s.row_text(row, 3, 78);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

const std::string kIndexed =
    "<> Lirrowen #1\r\n~ Editorial\r\nHello.\r\n^ Review: Modems compared\r\nText.\r\n"
    "The modem at 2400 baud.\r\n";

TEST(FindEveryIssue, ListsTheHitsOpensOneAndGoesBackToTheSameIssue) {
    testing_support::ScratchDir dir;
    dir.write("LRW-1.TXT", kIndexed);
    dir.write("lrw-2.txt", "A plain issue\r\nwith a MODEM in it.\r\n");
    std::filesystem::create_directory("LRW-3.TXT");  // no file: passed over without a word
    Session run;
    run.con.key(key::Down, kGap).key(key::Down, kGap).key(key::Down, kGap).key(key::Down, kGap);
    run.find("modem");
    Screen& hits = run.snap();
    run.con.key(key::Down, kGap).key(key::Enter, kGap);
    Screen& viewer = run.snap();
    run.con.key(key::Esc, kGap);
    Screen& back = run.snap();
    run.con.key(key::Esc, kGap);
    Screen& menu = run.snap();
    run.con.key(key::Esc, kGap);
    ASSERT_EQ(run.r.run(), 0);

    EXPECT_EQ(hits.row_text(1), CENTER("Lirrowen Search Results", 80));
    EXPECT_EQ(hits.row_text(3, 37, 43), " modem ");  // the list is titled with the text
    EXPECT_EQ(entry(hits, 4), " #1   Review: Modems compared  ^ Review: Modems compared");
    EXPECT_EQ(entry(hits, 5), " #1   Review: Modems compared  The modem at 2400 baud.");
    EXPECT_EQ(entry(hits, 6), " #2   (no index)               with a MODEM in it.");
    EXPECT_EQ(hits.at(2, 7).ch, 212);  // three hits, so the frame ends below them
    EXPECT_TRUE(hits.row_attr_is(4, 3, 78, reader::PICKCOLORS1.SELECTATTR));
    EXPECT_NE(hits.row_text(23).find(" Lirrowen #1, line 4 "), std::string::npos);

    // The hit's line is the top row, the text marked on it.
    EXPECT_EQ(viewer.row_text(1), CENTER("Lirrowen #1", 80));
    EXPECT_EQ(viewer.row_text(3, 3, 30), "  The modem at 2400 baud.   ");
    EXPECT_EQ(viewer.row_text(4, 3, 30), std::string(28, ' '));
    EXPECT_TRUE(viewer.row_attr_is(3, 9, 13, reader::PICKCOLORS1.SELECTATTR));
    EXPECT_EQ(viewer.at(8, 3).attr, attr(WHITE, BLUE));
    EXPECT_EQ(viewer.at(14, 3).attr, attr(WHITE, BLUE));

    EXPECT_TRUE(back.row_attr_is(5, 3, 78, reader::PICKCOLORS1.SELECTATTR));
    // The issue menu keeps the issue it was on.
    EXPECT_EQ(menu.row_text(1), CENTER("Lirrowen Selection Menu", 80));
    EXPECT_EQ(menu.row_text(10, 26, 38), " Lirrowen #5 ");
    EXPECT_TRUE(menu.row_attr_is(10, 26, 55, reader::PICKCOLORS1.SELECTATTR));
    EXPECT_EQ(menu.row_text(23), std::string(80, char(176)));
    EXPECT_EQ(run.r.CHOICE, 0);
}

TEST(FindEveryIssue, AtMost250HitsWithALastLineForTheRest) {
    testing_support::ScratchDir dir;
    std::string many;
    for (int i = 1; i <= 300; ++i) many += "hit " + std::to_string(i) + "\r\n";
    dir.write("LRW-9.TXT", many);
    Session run;
    run.find("HIT");
    run.con.key(key::End, kGap);
    Screen& end = run.snap();
    run.con.key(key::Enter, kGap);  // the last line opens nothing
    Screen& still = run.snap();
    run.con.key(key::Up, kGap).key(key::Enter, kGap);
    Screen& viewer = run.snap();
    run.con.key(key::Esc, kGap).key(key::Esc, kGap).key(key::Esc, kGap);
    ASSERT_EQ(run.r.run(), 0);
    EXPECT_EQ(entry(end, 18), " #9   (no index)  hit 249");
    EXPECT_EQ(entry(end, 19), " #9   (no index)  hit 250");
    EXPECT_EQ(entry(end, 20), " ... and 50 more hits, not listed");
    EXPECT_EQ(still.cells, end.cells);
    EXPECT_EQ(still.row_text(1), CENTER("Lirrowen Search Results", 80));
    EXPECT_EQ(viewer.row_text(3, 3, 12), "  hit 250 ");
}

// Esc, waiting already when the search begins, stops it at its first look:
// only the first issue's first lines were searched.
TEST(FindEveryIssue, EscStopsTheSearch) {
    testing_support::ScratchDir dir;
    std::string issue = "modem on the first line\r\n";
    for (int i = 0; i < 2000; ++i) issue += "filler\r\n";
    issue += "modem again, far on\r\n";
    for (int n = 1; n <= 3; ++n) dir.write("LRW-" + std::to_string(n) + ".TXT", issue);
    Session run;
    run.con.key(key::function(7), kGap).text("modem", kGap).key(key::Enter, kGap);
    run.con.key(key::Esc, 0);
    Screen& hits = run.snap();
    run.con.key(key::Esc, kGap).key(key::Esc, kGap);
    ASSERT_EQ(run.r.run(), 0);
    EXPECT_EQ(entry(hits, 4), " #1   (no index)  modem on the first line");
    EXPECT_EQ(entry(hits, 5), " ... the search was stopped at Lirrowen #1");
    EXPECT_EQ(hits.at(2, 6).ch, 212);  // and nothing more
}

TEST(FindEveryIssue, NothingFoundAndIssuesThatCannotBeReadAreSaid) {
    testing_support::ScratchDir dir;
    testing_support::write_archive("issues.zip", testing_support::ArchiveFormat::Zip,
                                   {{"LRW-1.TXT", kIndexed}});
    testing_support::write_archive("locked.zip", testing_support::ArchiveFormat::Zip,
                                   {{"LRW-1.TXT", kIndexed}, {"LRW-4.TXT", "modem\r\n"}}, "secret");
    struct Case {
        const char* place;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"issues.zip", {"\"wombat\"", "was not found in any Lirrowen issue."}},
        {"locked.zip",
         {"Lirrowen #1 could not be read: read error.",
          "Lirrowen #4 could not be read: read error."}},
    };
    for (const Case& c : cases) {
        auto source = reader::open_place(c.place).source;
        Session run(*source);
        run.find("wombat");
        Screen& message = run.snap();
        // The key that closes the message reaches the issue menu, which drops F2.
        run.con.key(key::function(2), kGap);
        Screen& menu = run.snap();
        run.con.key(key::Esc, kGap);
        ASSERT_EQ(run.r.run(), 0) << c.place;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            std::string row = message.row_text(11 + static_cast<int>(i), 11, 69);
            EXPECT_EQ(row.substr(row.find_first_not_of(' '), c.rows[i].size()), c.rows[i])
                << c.place;
        }
        EXPECT_NE(message.row_text(11 + static_cast<int>(c.rows.size()) + 1)
                      .find(" Press any key/mouse button to continue "),
                  std::string::npos);
        EXPECT_EQ(menu.row_text(1), CENTER("Lirrowen Selection Menu", 80)) << c.place;
        EXPECT_EQ(menu.row_text(6, 26, 38), " Lirrowen #1 ");
    }
}

}  // namespace
