// Terminal types and locales: glyphs, colours and a legible issue menu
// under every TERM value, and nothing garbled without a UTF-8 locale.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_harness.h"
#include "ui/term/colours.h"

using namespace e2e;
using ui::term::ColourClass;
using ui::term::pc_to_ansi;
using ui::term::terminal_colour;

namespace {

std::string param_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (c == '-' || c == '.') c = '_';
    return n;
}

struct Style {
    int fg, bg;
    bool bold, reverse, blink;
    bool operator==(const Style&) const = default;
};

Style style(const TermCell& c) {
    return {c.fg, c.bg, c.bold, c.reverse, c.blink};
}

// The issue menu as a user sees it: title and prompt rows, entries in a
// frame, the highlighted entry standing out from the others.
void expect_issue_menu_legible(const Tmux& t, bool unicode) {
    // The frame spans columns 25 to 56, its interior starts at column 26.
    Capture c = t.capture();
    EXPECT_NE(c.text(1).find("Lirrowen Selection Menu"), std::string::npos);
    EXPECT_NE(c.text(25).find("Select the magazine you want to view"), std::string::npos);
    for (int n = 1; n <= 15; ++n) {
        std::string entry;
        for (int x = 26; x <= 55; ++x) entry += c.at(x, 5 + n).ch;
        EXPECT_EQ(entry.rfind(" Lirrowen #" + std::to_string(n) + " ", 0), 0u) << entry;
    }
    EXPECT_NE(style(c.at(30, 6)), style(c.at(30, 7))) << "highlight invisible";
    EXPECT_NE(style(c.at(30, 1)), style(c.at(1, 2))) << "title row invisible";
    // Without colours the prompt row shares reverse video with the background
    // pattern; its text still reads, and only colour terminals can tell them apart.
    if (c.at(30, 1).fg != -1) {
        EXPECT_NE(style(c.at(30, 25)), style(c.at(1, 24))) << "prompt row invisible";
    }
    if (unicode) {
        EXPECT_EQ(c.at(25, 5).ch, "╒");
        EXPECT_EQ(c.at(1, 2).ch, "░");
    } else {
        EXPECT_TRUE(c.at(25, 5).acs && c.at(25, 5).ch == "l") << c.at(25, 5).ch;
        EXPECT_TRUE(c.at(1, 2).acs && c.at(1, 2).ch == "a") << c.at(1, 2).ch;
    }
}

void open_issue_menu(const Tmux& t) {
    ASSERT_TRUE(t.wait_for_text("Press any key when ready"));
    t.send_keys({"F1"});  // ends the opening screen; the issue menu ignores it
    ASSERT_TRUE(t.wait_for_text("Lirrowen Selection Menu"));
}

}  // namespace

class TermType : public ::testing::TestWithParam<std::string> {};

TEST_P(TermType, GlyphsAndColoursOfTheDriver) {
    Session s;
    s.term = GetParam();
    DriverSession d(s);
    ASSERT_TRUE(d.ready);
    Capture c = d.tmux.capture();
    EXPECT_EQ(c.at(1, 2).ch, "╔");
    EXPECT_EQ(c.text(8).substr(c.text(8).find("»") + 2, 5 * 3), "░▒▓│┤");

    bool linux_console = s.term == "linux";
    for (int pc = 0; pc < 16; ++pc) {
        const TermCell& fg = c.at(44 + pc, 3);
        const TermCell& bg = c.at(44 + pc, 4);
        if (s.term.find("256color") != std::string::npos) {
            EXPECT_EQ(fg.fg, terminal_colour(pc, ColourClass::Indexed256)) << pc;
            EXPECT_EQ(bg.bg, terminal_colour(pc, ColourClass::Indexed256)) << pc;
        } else if (s.term == "vt100") {
            EXPECT_EQ(fg.fg, -1);
            EXPECT_EQ(fg.bold, pc >= 8) << pc;
        } else {
            // Eight colours: bright foregrounds are bold; the Linux console
            // shows a bright background for the blink attribute.
            EXPECT_EQ(fg.fg, pc_to_ansi(pc & 7)) << pc;
            EXPECT_EQ(fg.bold, pc >= 8) << pc;
            EXPECT_EQ(bg.bg, pc_to_ansi(pc & 7)) << pc;
            EXPECT_EQ(bg.blink, linux_console && pc >= 8) << pc;
        }
    }
    if (s.term == "vt100") {
        // No colours: what stands out on a colour screen is in reverse video.
        EXPECT_FALSE(c.at(45, 6).reverse);  // white on blue, a normal entry
        EXPECT_TRUE(c.at(45, 7).reverse);   // white on red, the highlighted one
        EXPECT_TRUE(c.at(45, 8).reverse);   // black on yellow, a prompt
    }
}

TEST_P(TermType, IssueMenuIsLegible) {
    Session s;
    s.term = GetParam();
    Tmux t({reader_binary()}, s);
    open_issue_menu(t);
    expect_issue_menu_legible(t, true);
    // Keys reach the menu: Down moves the highlight.
    Capture before = t.capture();
    t.send_keys({"Down"});
    EXPECT_TRUE(t.wait_until([&] {
        Capture c = t.capture();
        return style(c.at(30, 7)) == style(before.at(30, 6)) &&
               style(c.at(30, 6)) == style(before.at(30, 7));
    }));
}

INSTANTIATE_TEST_SUITE_P(AllTerms, TermType,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "xterm", "linux", "vt100"),
                         param_name);

class TermLocale : public ::testing::TestWithParam<std::string> {};

// Without a UTF-8 locale only ASCII reaches the terminal: lines and
// corners from its line-drawing set, stand-ins for everything else.
TEST_P(TermLocale, NonUtf8LocaleDrawsWithTheLineDrawingSet) {
    Session s;
    s.lang = GetParam() == "unset" ? "" : GetParam();
    DriverSession d(s);
    ASSERT_TRUE(d.ready);
    std::string raw = d.tmux.tmux({"capture-pane", "-p", "-e", "-N"});
    for (unsigned char ch : raw) ASSERT_LT(ch, 0x80) << "non-ASCII output";
    Capture c = d.tmux.capture();
    auto acs = [&](int x, int y, const char* letter) {
        EXPECT_TRUE(c.at(x, y).acs && c.at(x, y).ch == letter)
            << x << "," << y << ": " << c.at(x, y).ch;
    };
    acs(1, 2, "l");                             // ╔
    acs(2, 2, "q");                             // ═
    acs(1, 3, "x");                             // ║
    acs(3 + 0xB0 % 32, 8, "a");                 // ░
    acs(3 + 0xDB % 32, 9, "0");                 // █
    EXPECT_EQ(c.at(3 + 0x82 % 32, 7).ch, "e");  // é
    EXPECT_FALSE(c.at(3 + 0x82 % 32, 7).acs);

    Tmux t({reader_binary()}, s);
    open_issue_menu(t);
    expect_issue_menu_legible(t, false);
}

INSTANTIATE_TEST_SUITE_P(Locales, TermLocale, ::testing::Values("C", "unset", "POSIX"), param_name);

// A UTF-8 locale that is named but not installed still means Unicode.
TEST(TermLocaleUtf8, NamedButMissingUtf8LocaleStillDrawsUnicode) {
    Session s;
    s.lang = "xx_YY.UTF-8";  // no such locale anywhere
    DriverSession d(s);
    ASSERT_TRUE(d.ready);
    Capture c = d.tmux.capture();
    EXPECT_EQ(c.at(1, 2).ch, "╔");
    EXPECT_EQ(c.at(3 + 0x82 % 32, 7).ch, "é");
}
