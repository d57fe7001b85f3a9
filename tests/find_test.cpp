// Finding in the viewer: the order of occurrences for n and N, the top row
// a find leaves, the find window, the marks, and the message when nothing
// is found; and how a hit of a search over every issue is listed.
#include "reader/find.h"

#include <gtest/gtest.h>

#include <vector>

#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/keys.h"

using namespace ui;
using reader::Occurrence;

namespace {

std::optional<Occurrence> at(uint16_t line, uint16_t pos) {
    return Occurrence{line, pos};
}

TEST(FindOrder, NextAndPreviousWrapOnceRoundTheText) {
    const std::vector<std::string> text = {"a cat", "no", "cat and CAT", "none"};
    reader::HeldLines lines = [&](uint16_t i) { return std::string_view(text[i - 1]); };
    const reader::Matcher cat("cat");
    const auto total = static_cast<uint16_t>(text.size());
    struct Case {
        bool back;
        Occurrence from;
        std::optional<Occurrence> want;
    };
    const Case cases[] = {
        // From past the top row: the next line on is tried first, the top row last.
        {false, reader::past_line(1), at(3, 0)},
        {false, reader::past_line(3), at(1, 2)},
        {false, reader::past_line(4), at(1, 2)},
        // After an occurrence: the rest of its line, then on and round.
        {false, {3, 0}, at(3, 8)},
        {false, {3, 8}, at(1, 2)},
        {false, {1, 2}, at(3, 0)},
        // Before an occurrence: the start of its line, then back and round.
        {true, {3, 8}, at(3, 0)},
        {true, {3, 0}, at(1, 2)},
        {true, {1, 2}, at(3, 8)},
        {true, {2, 0}, at(1, 2)},
    };
    for (const Case& c : cases) {
        auto got = c.back ? reader::find_before(cat, lines, total, c.from)
                          : reader::find_after(cat, lines, total, c.from);
        EXPECT_EQ(got, c.want) << (c.back ? "before " : "after ") << c.from.line << ","
                               << c.from.pos;
    }
    // The only occurrence is found again from itself, either way.
    const reader::Matcher one("and");
    EXPECT_EQ(reader::find_after(one, lines, total, {3, 4}), at(3, 4));
    EXPECT_EQ(reader::find_before(one, lines, total, {3, 4}), at(3, 4));
    const reader::Matcher none("dog");
    EXPECT_EQ(reader::find_after(none, lines, total, reader::past_line(1)), std::nullopt);
    EXPECT_EQ(reader::find_before(none, lines, total, {1, 0}), std::nullopt);
}

TEST(FindOrder, TheTopRowIsKeptWithinTheTextAsPgDnKeepsIt) {
    EXPECT_EQ(reader::top_for_line(50, 100), 50);
    EXPECT_EQ(reader::top_for_line(80, 100), 80);
    EXPECT_EQ(reader::top_for_line(81, 100), 80);
    EXPECT_EQ(reader::top_for_line(100, 100), 80);
    EXPECT_EQ(reader::top_for_line(22, 22), 2);
    // A text of one page does not move, as PgDn does not move it.
    EXPECT_EQ(reader::top_for_line(15, 21), 15);
}

TEST(HitEntries, IssueTitleAndTheLineCutToFit) {
    using reader::Hit;
    const std::string far = std::string(60, '.') + " the modem at the end";
    const std::vector<Hit> hits = {
        {7, {12, 2}, "Modems compared", true, "  A modem line  "},
        {23, {3, 0}, "A title far longer than the column holds", true, "modem"},
        {2, {1, 0}, "", false, "modem in a plain issue"},
        {1, {1, 4}, "", true, "<>  modem"},
        {4, {9, 65}, "Far", true, far},
    };
    const reader::Matcher m("modem");
    std::vector<std::string> e = reader::hit_entries(hits, 1, m, 76);
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0], " #7   Modems compared           A modem line");
    EXPECT_EQ(e[1], " #23  A title far longer than   modem");
    EXPECT_EQ(e[2], " #2   (no index)                modem in a plain issue");
    EXPECT_EQ(e[3], " #1   (start of issue)          <>  modem");
    // Past the room, the text is brought in with a little of what leads to it.
    EXPECT_EQ(e[4], " #4   Far                       ........ the modem at the end");
    EXPECT_EQ(e[5], " ... and 1 more hit, not listed");
    EXPECT_EQ(reader::hit_entries({}, 12, m, 76).back(), " ... and 12 more hits, not listed");
    for (const std::string& s : e) EXPECT_LE(s.size(), 76u);
}

// A viewer over a store of "line i" lines, with the word "wombat" on a few.
struct Viewer {
    Viewer(uint16_t lines, uint16_t start, std::vector<uint16_t> wombats) : con(clock, false) {
        for (uint16_t i = 1; i <= lines; ++i) {
            std::string t = "  line " + std::to_string(i);
            for (uint16_t w : wombats)
                if (w == i) t += " a Wombat, and a WOMBAT";
            r.S[i] = STRINGTOHEAP(heap, t);
        }
        r.TOTALLINES = lines;
        r.STARTLINE = start;
        r.FILETOREAD = "5";
        u.FILLSCREEN(1, 1, 80, 25, 0, 3, 176);
    }
    HeadlessConsole& snap() {
        return con.then([this] { shots.push_back(u.screen()); }, 10);
    }
    int top(std::size_t shot) const {
        std::string t = shots.at(shot).row_text(3, 3, 78);
        return t.rfind("  line ", 0) == 0 ? std::stoi(t.substr(7)) : 0;
    }
    // Columns of row y that carry the marks' colours.
    std::vector<int> marked(std::size_t shot, int y) const {
        std::vector<int> xs;
        for (int x = 3; x <= 78; ++x)
            if (shots.at(shot).at(x, y).attr == reader::PICKCOLORS1.SELECTATTR) xs.push_back(x);
        return xs;
    }
    HeadlessConsole& find(const std::string& text) {
        return con.key(key::from_char('/'), 10).text(text, 10).key(key::Enter, 10);
    }

    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui u{con, clock, heap};
    reader::Reader r{u};
    std::vector<Screen> shots;
};

std::vector<int> span(int from, int n) {
    std::vector<int> xs;
    for (int i = 0; i < n; ++i) xs.push_back(from + i);
    return xs;
}

TEST(ViewerFind, FindsFromTheLineAfterTheTopRowAndMarksEveryOccurrence) {
    Viewer v(100, 30, {10, 30, 50, 95});
    v.find("wombat");
    for (int i = 0; i < 4; ++i) v.snap().key(key::from_char('n'), 10);
    v.snap().key(key::from_char('N'), 10);
    v.snap().key(key::Down, 10);
    v.snap().key(key::Esc, 10);
    v.r.DISPLAYPICK();
    ASSERT_EQ(v.shots.size(), 7u);
    // Line 50 is the first after the top row; both of its occurrences are
    // marked, from the column after the two blanks in front.
    EXPECT_EQ(v.top(0), 50);
    std::vector<int> both = span(5 + 10, 6);
    for (int x : span(5 + 24, 6)) both.push_back(x);
    EXPECT_EQ(v.marked(0, 3), both);
    EXPECT_TRUE(v.marked(0, 4).empty());
    // n: the second occurrence on the same line, then line 95 twice, kept
    // on the last page (top 80, the hit on row 3 + 15).
    EXPECT_EQ(v.top(1), 50);
    EXPECT_EQ(v.top(2), 80);
    EXPECT_EQ(v.marked(2, 3 + 15), both);
    EXPECT_EQ(v.top(3), 80);
    // Round the end to line 10; N goes back to line 95.
    EXPECT_EQ(v.top(4), 10);
    EXPECT_EQ(v.top(5), 80);
    // The next key takes the marks away.
    EXPECT_EQ(v.top(6), 80);
    EXPECT_TRUE(v.marked(6, 3 + 15).empty());
}

TEST(ViewerFind, EscInTheWindowChangesNothingAndNothingFoundSaysSo) {
    Viewer v(100, 30, {10});
    v.snap();
    // F7 opens the same window; Backspace edits, Esc leaves it.
    v.con.key(key::function(7), 10).text("wom", 10).key(key::Backspace, 10);
    v.snap().key(key::Esc, 10);
    v.snap();
    v.find("aardvark");
    v.snap().key(key::F1, 10);  // closes the message; the viewer drops F1
    v.snap().key(key::Esc, 10);
    v.r.DISPLAYPICK();
    ASSERT_EQ(v.shots.size(), 5u);
    EXPECT_EQ(v.shots[1].row_text(11, 11, 69).find("Find in Lirrowen #5"), 20u);
    EXPECT_EQ(v.shots[1].row_text(12, 14, 66), "wo" + std::string(51, ' '));
    EXPECT_EQ(v.shots[2].cells, v.shots[0].cells);
    EXPECT_NE(v.shots[3].row_text(11).find("\"aardvark\""), std::string::npos);
    EXPECT_NE(v.shots[3].row_text(12).find("was not found in Lirrowen #5."), std::string::npos);
    EXPECT_EQ(v.shots[4].cells, v.shots[0].cells);
}

TEST(ViewerFind, TheWindowOffersTheLastTextAgain) {
    Viewer v(100, 1, {10, 60});
    v.find("wombat");
    v.snap().key(key::function(7), 10);
    v.snap().key(key::Enter, 10);  // the same text, from the new top row
    v.snap().key(key::from_char('/'), 10).text("line 7", 10);  // typing replaces it
    v.con.key(key::Enter, 10);
    v.snap().key(key::Esc, 10);
    v.r.DISPLAYPICK();
    ASSERT_EQ(v.shots.size(), 4u);
    EXPECT_EQ(v.top(0), 10);
    EXPECT_EQ(v.shots[1].row_text(12, 14, 19), "wombat");
    EXPECT_EQ(v.shots[1].at(14, 12).attr, attr(BLACK, LIGHTGRAY));
    EXPECT_EQ(v.top(2), 60);
    EXPECT_EQ(v.top(3), 70);  // the first line after line 60 that holds "line 7"
}

}  // namespace

namespace {

// A pasted text reaches the field whole; the same keys typed in one burst
// are held to the keyboard buffer.
TEST(ViewerFind, ThePastedTextComesWhole) {
    const std::string text = "line 9 and some forty characters of it";
    for (bool pasted : {true, false}) {
        Viewer v(100, 1, {});
        v.con.key(key::from_char('/'), 10);
        if (pasted)
            v.con.paste(text, 10);
        else
            v.con.text(text, 10);
        v.snap().key(key::Esc, 10);
        v.snap().key(key::Esc, 10);
        v.r.DISPLAYPICK();
        ASSERT_EQ(v.shots.size(), 2u);
        std::string want = pasted ? text : text.substr(0, kKeyBufferSize);
        EXPECT_EQ(v.shots[0].row_text(12, 14, 13 + static_cast<int>(want.size()) + 1), want + " ")
            << pasted;
    }
}

}  // namespace
