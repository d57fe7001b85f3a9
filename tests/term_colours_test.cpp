/*
 * Checks the path from a PC text attribute to what a terminal is told: colour numbers, the class a
 * terminal falls into, colour pairs and finished styles. The early tests take the mapping
 * functions one at a time. expect_pairs_cover then ties pairs_for to style_for, since a style is
 * usable only if its pair was set up with the same colours. The last tests cover what a limited
 * terminal loses or shows by other means.
 */
#include <gtest/gtest.h>

#include <map>

#include "ui/term/colours.h"

using namespace ui::term;

TEST(TermColours, PcOrderToAnsiOrder) {
    // The two orders swap the red and blue bits and keep green and brightness: 1 becomes 4, 6
    // (110) becomes 3 (011), and 12 becomes 9.
    const int want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(pc_to_ansi(pc), want[pc]) << pc;
}

// Entry 19 is 16 + 3, the fourth blue level of the colour cube. Light grey goes to the grey ramp
// instead: 248 has level 168, closer to 170 than the cube's 175.
TEST(TermColours, VgaColoursOnTheFixedPartOfThe256Table) {
    // The nearest entries, as tmux rounds the same colours.
    const std::map<int, int> want = {{0, 16},  {1, 19},  {2, 34},  {3, 37},  {4, 124},
                                     {5, 127}, {6, 130}, {7, 248}, {8, 240}, {15, 231}};
    for (auto [pc, entry] : want)
        EXPECT_EQ(terminal_colour(pc, ColourClass::Indexed256), entry) << pc;
    // The first 16 entries are commonly recoloured by the user's theme, so no PC colour may land
    // there.
    for (int pc = 0; pc < 16; ++pc) EXPECT_GE(terminal_colour(pc, ColourClass::Indexed256), 16);
}

// "xterm" and "linux" have the same counts, so the name alone decides the bright background.
// Sixteen colours on sixteen would take 256 pairs; 64 pairs hold eight on eight, hence the fall
// back to Eight.
TEST(TermColours, ClassFromTheDescription) {
    struct Case {
        int colors, pairs;
        bool sets;
        const char* name;
        ColourClass cls;
        bool bright_background;
    } cases[] = {
        {256, 65536, true, "xterm-256color", ColourClass::Indexed256, false},
        {8, 64, true, "xterm", ColourClass::Eight, false},
        {8, 64, true, "linux", ColourClass::Eight, true},
        {16, 64, true, "xterm-16color", ColourClass::Eight, false},  // too few pairs
        {256, 65536, false, "odd", ColourClass::Mono, false},        // no setaf/setab
        {-1, -1, true, "vt100", ColourClass::Mono, false},
    };
    for (const Case& c : cases) {
        ColourSetup s = colour_setup(c.colors, c.pairs, c.sets, c.name);
        EXPECT_EQ(s.cls, c.cls) << c.name;
        EXPECT_EQ(s.blink_is_bright_background, c.bright_background && c.cls != ColourClass::Mono)
            << c.name;
    }
}

TEST(TermColours, ClassByColourCount) {
    EXPECT_EQ(colour_class(0), ColourClass::Mono);
    EXPECT_EQ(colour_class(8), ColourClass::Eight);
    EXPECT_EQ(colour_class(16), ColourClass::Sixteen);
    EXPECT_EQ(colour_class(256), ColourClass::Indexed256);
    // A direct-colour terminal is still driven through the 256-entry table.
    EXPECT_EQ(colour_class(1 << 24), ColourClass::Indexed256);
}

namespace {

// Every attribute in both blink modes draws with a pair that is set up with
// exactly its colours (pair 0 being the default or light grey on black).
void expect_pairs_cover(const ColourSetup& setup) {
    std::map<int, PairColours> pairs;
    for (const PairColours& p : pairs_for(setup)) {
        // emplace refuses a number already present, which is how a pair listed twice is caught.
        EXPECT_TRUE(pairs.emplace(p.pair, p).second) << "pair " << p.pair << " twice";
        // Pair 0 is the terminal's default and cannot be set up like the others, so it must not be
        // listed.
        EXPECT_GT(p.pair, 0);
    }
    int n = setup.cls == ColourClass::Eight ? 8 : 16;
    for (int blink = 0; blink < 2; ++blink)
        for (int a = 0; a < 256; ++a) {
            TermStyle s = style_for(static_cast<uint8_t>(a), blink, setup);
            // Blinking takes bit 7 away from the background, and eight colours drop the bright bit
            // of both. For 0x9F with sixteen colours, the background is 9 without blinking and 1
            // with it; with eight, it is 7 on 1 either way.
            int fg = (a & 15) % n, bg = (blink ? (a >> 4) & 7 : a >> 4) % n;
            // The colours a writer sends, beside the pair a curses program would use.
            EXPECT_EQ(s.fg, terminal_colour(fg, setup.cls)) << a;
            EXPECT_EQ(s.bg, terminal_colour(bg, setup.cls)) << a;
            if (s.pair == 0) {
                // Pair 0 may stand in for light grey on black alone, and only where the pairs run
                // short.
                ASSERT_TRUE(setup.short_of_pairs) << a;
                EXPECT_EQ(fg, 7);
                EXPECT_EQ(bg, 0);
                continue;
            }
            // Must stop here on a missing pair: the lookups below would insert an empty entry
            // under that number.
            ASSERT_TRUE(pairs.count(s.pair)) << "attribute " << a;
            EXPECT_EQ(pairs[s.pair].fg, terminal_colour(fg, setup.cls)) << a;
            EXPECT_EQ(pairs[s.pair].bg, terminal_colour(bg, setup.cls)) << a;
        }
}

}  // namespace

TEST(TermColours, PairsCoverEveryAttribute) {
    expect_pairs_cover({ColourClass::Indexed256, false, false});
    expect_pairs_cover({ColourClass::Sixteen, false, true});
    expect_pairs_cover({ColourClass::Eight, true, true});
    // Eight on eight makes 64 combinations, less the one that pair 0 serves. With 256 pairs or
    // more, all sixteen on sixteen get their own.
    EXPECT_EQ(pairs_for({ColourClass::Eight, false, true}).size(), 63u);
    EXPECT_EQ(pairs_for({ColourClass::Indexed256, false, false}).size(), 256u);
}

TEST(TermColours, BrightBackgroundsAndBlinking) {
    ColourSetup full{ColourClass::Indexed256, false, false};
    // Blinking off: bit 7 brightens the background.
    EXPECT_FALSE(style_for(0x9F, false, full).blink);
    // Background 9 against 1: different colours need different pairs.
    EXPECT_NE(style_for(0x9F, false, full).pair, style_for(0x1F, false, full).pair);
    // Blinking on: bit 7 blinks over the dark background.
    EXPECT_TRUE(style_for(0x9F, true, full).blink);
    // Both have background 1 here, so they share a pair and differ in blink alone.
    EXPECT_EQ(style_for(0x9F, true, full).pair, style_for(0x1F, true, full).pair);

    ColourSetup xterm8{ColourClass::Eight, false, true};
    ColourSetup console{ColourClass::Eight, true, true};
    EXPECT_TRUE(style_for(0x1F, false, xterm8).bold);  // bright foreground
    EXPECT_FALSE(style_for(0x17, false, xterm8).bold);
    EXPECT_FALSE(style_for(0xE0, false, xterm8).blink);  // bright background lost
    EXPECT_TRUE(style_for(0xE0, false, console).blink);  // shown by the console
    EXPECT_EQ(style_for(0x07, false, xterm8).pair, 0);
}

// Without colours, bold stands for a bright foreground and reverse for a standout background. A
// background alone is not enough: 0x1F stays unreversed, while 0x4F, 0xE0 and 0x70 are reversed.
// No pair may be used, so each style keeps pair 0.
TEST(TermColours, MonochromeKeepsHighlightsVisible) {
    ColourSetup mono{ColourClass::Mono, false, false};
    struct Case {
        uint8_t attr;
        bool reverse, bold;
    } cases[] = {
        {0x07, false, false},  // normal text
        {0x1F, false, true},   // list entry, reading text
        {0x4F, true, true},    // highlighted entry, title row
        {0xE0, true, false},   // prompt row
        {0x03, false, false},  // coloured text on black
        {0x70, true, false},
    };
    for (const Case& c : cases) {
        TermStyle s = style_for(c.attr, false, mono);
        EXPECT_EQ(s.reverse, c.reverse) << int(c.attr);
        EXPECT_EQ(s.bold, c.bold) << int(c.attr);
        EXPECT_EQ(s.pair, 0);
    }
}
