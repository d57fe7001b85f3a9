// The terminal backend through a real pseudo-terminal: glyphs, colours,
// keys and mouse reports as tmux sees and sends them.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_harness.h"
#include "ui/cp437.h"
#include "ui/term/colours.h"

using namespace e2e;
using ui::term::ColourClass;
using ui::term::terminal_colour;

namespace {

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The driver shows its last event on row 12 as "last: ...".
bool wait_last(const Tmux& t, const std::string& what) {
    return t.wait_until([&] {
        std::vector<std::string> l = t.lines();
        return l.size() >= 12 && trimmed(l[11]) == "last: " + what;
    });
}

}  // namespace

TEST(TermBackend, EveryCp437GlyphReachesTheTerminal) {
    DriverSession d;
    ASSERT_TRUE(d.ready);
    Capture cap = d.tmux.capture();
    for (int code = 0; code < 256; ++code) {
        const TermCell& c = cap.at(3 + code % 32, 3 + code / 32);
        std::string want = code == 0 ? " " : ui::cp437_utf8(static_cast<uint8_t>(code));
        EXPECT_EQ(c.ch, want) << "code " << code;
    }
    // The double frame around them.
    EXPECT_EQ(cap.at(1, 2).ch, "╔");
    EXPECT_EQ(cap.at(40, 2).ch, "═");
    EXPECT_EQ(cap.at(80, 11).ch, "╝");
    EXPECT_EQ(cap.at(1, 5).ch, "║");
    // The bottom-right cell too, which a terminal cannot write without care.
    EXPECT_EQ(cap.at(80, 25).bg, terminal_colour(7, ColourClass::Indexed256));
    EXPECT_EQ(cap.at(79, 25).bg, terminal_colour(7, ColourClass::Indexed256));
}

TEST(TermBackend, PcColoursWithBrightBackgrounds) {
    DriverSession d;
    ASSERT_TRUE(d.ready);
    Capture cap = d.tmux.capture();
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(cap.at(44 + c, 3).fg, terminal_colour(c, ColourClass::Indexed256)) << c;
        EXPECT_EQ(cap.at(44 + c, 4).bg, terminal_colour(c, ColourClass::Indexed256)) << c;
        EXPECT_FALSE(cap.at(44 + c, 4).blink);
    }
    // Blue and red are where the PC has them, not where ANSI does.
    EXPECT_EQ(cap.at(45, 3).fg, 19);
    EXPECT_EQ(cap.at(48, 3).fg, 124);

    // With blinking on, bit 7 blinks and the background loses its bright half.
    d.tmux.send_literal("b");
    ASSERT_TRUE(d.tmux.wait_for_text("blink:on"));
    cap = d.tmux.capture();
    for (int c = 8; c < 16; ++c) {
        EXPECT_EQ(cap.at(44 + c, 4).bg, terminal_colour(c & 7, ColourClass::Indexed256)) << c;
        EXPECT_TRUE(cap.at(44 + c, 4).blink) << c;
    }
}

struct KeyCase {
    std::string tmux_key;
    std::string word;
};

class TermKeys : public ::testing::TestWithParam<std::string> {};

// Every key of the table arrives as its PC word under every terminal type,
// whether the description knows the key or the decoder puts it together.
TEST_P(TermKeys, DecodedIntoPcKeyWords) {
    Session s;
    s.term = GetParam();
    DriverSession d(s);
    ASSERT_TRUE(d.ready);
    const KeyCase cases[] = {
        {"Up", "4800"},     {"Down", "5000"},  {"Left", "4B00"},    {"Right", "4D00"},
        {"PPage", "4900"},  {"NPage", "5100"}, {"Home", "4700"},    {"End", "4F00"},
        {"IC", "5200"},     {"DC", "5300"},    {"C-PPage", "8400"}, {"C-NPage", "7600"},
        {"C-Home", "7700"}, {"C-End", "7500"}, {"Enter", "1C0D"},   {"C-j", "1C0A"},
        {"Tab", "0F09"},    {"BTab", "0F00"},  {"BSpace", "0E08"},  {"F1", "3B00"},
        {"F5", "3F00"},     {"F10", "4400"},   {"F12", "8600"},     {"C-a", "1E01"},
        {"C-s", "1F13"},    {"C-q", "1011"},   {"C-z", "2C1A"},     {"C-c", "2E03"},
        {"Escape", "011B"}, {"C-Up", "8D00"},  {"M-x", "2D00"},     {"KPEnter", "1C0D"},
    };
    std::string last_word;
    for (const KeyCase& k : cases) {
        // Without keypad application mode (the linux description has none)
        // tmux itself sends keypad Enter as a line feed, which is Ctrl+J.
        if (s.term == "linux" && k.tmux_key == "KPEnter") continue;
        // A different key first, so that a repeated word shows as new.
        d.tmux.send_literal("z");
        ASSERT_TRUE(wait_last(d.tmux, "KEY 2C7A"));
        d.tmux.send_keys({k.tmux_key});
        last_word = k.word;
        EXPECT_TRUE(wait_last(d.tmux, "KEY " + k.word))
            << s.term << " " << k.tmux_key << ": " << trimmed(d.tmux.lines()[11]);
    }
    // Nothing else arrived: no stray characters after any sequence.
    d.tmux.send_literal("z");
    ASSERT_TRUE(wait_last(d.tmux, "KEY 2C7A"));
    std::vector<std::string> l = d.tmux.lines();
    EXPECT_EQ(trimmed(l[23]), "  KEY 2C7A");
    EXPECT_EQ(trimmed(l[22]), "  KEY " + last_word);
}

INSTANTIATE_TEST_SUITE_P(AllTerms, TermKeys,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "xterm", "linux", "vt100"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(TermBackend, LoneEscapeIsOneKey) {
    DriverSession d;
    ASSERT_TRUE(d.ready);
    d.tmux.send_keys({"Escape"});
    ASSERT_TRUE(wait_last(d.tmux, "KEY 011B"));
    // An unknown sequence is one key, never an Esc and loose characters.
    d.tmux.send_literal("\x1b[99;9~");
    ASSERT_TRUE(wait_last(d.tmux, "KEY FF00"));
    std::vector<std::string> l = d.tmux.lines();
    EXPECT_EQ(trimmed(l[12]), "  KEY 011B");
    EXPECT_EQ(trimmed(l[13]), "  KEY FF00");
    EXPECT_EQ(trimmed(l[14]), "");
}

TEST(TermBackend, MouseClickArrivesAsLeftButtonAtItsCell) {
    DriverSession d;
    ASSERT_TRUE(d.ready);
    // The program asked for any-motion tracking with SGR reports.
    EXPECT_EQ(d.tmux.display("#{mouse_any_flag}#{mouse_sgr_flag}"), "11");
    d.tmux.send_literal("\x1b[<0;11;6M");
    ASSERT_TRUE(wait_last(d.tmux, "MOUSE b=1 x=11 y=6 EF00"));
    // The pointer is drawn over the cell: its colours inverted (0x07 ^ 0x77).
    Capture cap = d.tmux.capture();
    EXPECT_EQ(cap.at(11, 6).fg, terminal_colour(0, ColourClass::Indexed256));
    EXPECT_EQ(cap.at(11, 6).bg, terminal_colour(7, ColourClass::Indexed256));
    d.tmux.send_literal("\x1b[<0;11;6m");
    ASSERT_TRUE(wait_last(d.tmux, "MOUSE b=0 x=11 y=6 0000"));
    d.tmux.send_literal("\x1b[<2;30;9M");
    ASSERT_TRUE(wait_last(d.tmux, "MOUSE b=2 x=30 y=9 EE00"));
    d.tmux.send_literal("\x1b[<2;30;9m");
    ASSERT_TRUE(wait_last(d.tmux, "MOUSE b=0 x=30 y=9 0000"));
    // A terminal that answers in the X10 form is understood too.
    d.tmux.send_hex(std::string("\x1b[M") + char(32 + 0) + char(32 + 5) + char(32 + 7));
    EXPECT_TRUE(wait_last(d.tmux, "MOUSE b=1 x=5 y=7 EF00"));
}

TEST(TermBackend, CursorFollowsTheCellModel) {
    DriverSession d;
    ASSERT_TRUE(d.ready);
    EXPECT_EQ(d.tmux.display("#{cursor_flag}"), "0");
    d.tmux.send_literal("c");
    ASSERT_TRUE(d.tmux.wait_until([&] { return d.tmux.display("#{cursor_flag}") == "1"; }));
    // The driver puts it at column 7, row 12 (tmux counts from 0).
    EXPECT_EQ(d.tmux.display("#{cursor_x},#{cursor_y}"), "6,11");
}
