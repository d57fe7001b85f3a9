// PC attributes as terminal colours. The PC numbers its colours blue first
// (1 blue, 4 red), ANSI red first, so every colour goes through one mapping;
// what a terminal can show decides the rest: the VGA colours on a 256-colour
// terminal, the sixteen ANSI ones, eight with bold for bright foregrounds,
// or no colour at all, where reverse video keeps highlights visible.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui::term {

enum class ColourClass : uint8_t { Mono, Eight, Sixteen, Indexed256 };

// The class of a terminal with this many colours.
ColourClass colour_class(int colours);

struct ColourSetup {
    ColourClass cls = ColourClass::Indexed256;
    // The Linux console draws the blink attribute as a bright background.
    bool blink_is_bright_background = false;
    // Too few colour pairs for one per combination plus the terminal's own
    // default: pair 0 is then light grey on black.
    bool short_of_pairs = false;
};

// The class a terminal gets from its description: its number of colours,
// lowered to what its pairs can hold, as a curses program would; none
// without the strings that set colours. The Linux console (its name begins
// with "linux") shows the blink attribute as a bright background.
ColourSetup colour_setup(int colors, int pairs, bool sets_colours, const std::string& name);

// How one attribute is drawn: its colour pair, and the terminal colours
// the pair stands for (-1: the terminal's default, as in the Mono class).
struct TermStyle {
    int pair = 0;
    int fg = -1, bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const TermStyle&) const = default;
};

// The style of an attribute; blink_mode is the screen's switch (true:
// bit 7 blinks, false: bit 7 brightens the background).
TermStyle style_for(uint8_t attr, bool blink_mode, const ColourSetup& setup);

// A colour pair to set up: its number and terminal colours.
struct PairColours {
    int pair, fg, bg;
};
// Every pair the styles above use (pair 0 excepted).
std::vector<PairColours> pairs_for(const ColourSetup& setup);
// How many colour combinations the class draws.
int combinations(ColourClass cls);

// PC colour number to ANSI: bits 0 and 2 swap, the bright bit stays.
int pc_to_ansi(int pc);
// The VGA colour of a PC colour, 0xRRGGBB.
uint32_t vga_rgb(int pc);
// The entry of the fixed part (16-255) of the 256-colour table nearest to rgb.
int nearest_256(uint32_t rgb);
// The terminal colour number that shows PC colour pc in a class.
int terminal_colour(int pc, ColourClass cls);

}  // namespace ui::term
