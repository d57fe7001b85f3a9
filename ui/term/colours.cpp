/*
 * Turns a PC attribute byte into what a terminal can draw. colour_setup settles the colour class
 * and the pair numbering from the terminal's description; style_for and pairs_for both number
 * their combinations through pair_number, so they must be given the same setup for the pairs
 * defined to be the ones the styles name. Colour numbers come from terminal_colour, which reads a
 * table worked out at compile time for 256 colours and rearranges bits for sixteen or eight.
 */
#include "ui/term/colours.h"

#include <array>

namespace ui::term {

namespace {

constexpr std::array<uint32_t, 16> kVga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr uint32_t entry_rgb(int n) {
    if (n >= 232) {
        uint32_t v = 8 + 10 * static_cast<uint32_t>(n - 232);
        return v << 16 | v << 8 | v;
    }
    constexpr uint32_t kLevels[] = {0, 95, 135, 175, 215, 255};
    int i = n - 16;
    // Blue counts fastest, then green, then red: 214 gives i = 198, so levels 5, 3, 0 and
    // 0xFFAF00.
    return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
}

constexpr int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int x = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        d += x * x;
    }
    return d;
}

constexpr int nearest_fixed(uint32_t rgb) {
    int best = 16, best_d = distance(rgb, entry_rgb(16));
    for (int n = 17; n < 256; ++n) {
        int d = distance(rgb, entry_rgb(n));
        // Strictly less, so the lowest number wins a tie.
        if (d < best_d) best = n, best_d = d;
    }
    return best;
}

// The sixteen searches done by the compiler, not at every start.
constexpr std::array<int, 16> kVga256 = [] {
    std::array<int, 16> t{};
    for (int pc = 0; pc < 16; ++pc) t[pc] = nearest_fixed(kVga[pc]);
    return t;
}();

}  // namespace

ColourClass colour_class(int colours) {
    if (colours >= 256) return ColourClass::Indexed256;
    if (colours >= 16) return ColourClass::Sixteen;
    if (colours >= 8) return ColourClass::Eight;
    return ColourClass::Mono;
}

int pc_to_ansi(int pc) {
    return (pc & 0x0A) | (pc & 1) << 2 | (pc & 4) >> 2;
}

uint32_t vga_rgb(int pc) {
    return kVga[pc & 15];
}

int nearest_256(uint32_t rgb) {
    return nearest_fixed(rgb);
}

int terminal_colour(int pc, ColourClass cls) {
    switch (cls) {
        case ColourClass::Indexed256:
            return kVga256[pc & 15];
        case ColourClass::Sixteen:
            return pc_to_ansi(pc & 15);
        case ColourClass::Eight:
            // The bright bit is lost here; style_for carries it as bold for foregrounds.
            return pc_to_ansi(pc & 7);
        case ColourClass::Mono:
            break;
    }
    return -1;
}

ColourSetup colour_setup(int colors, int pairs, bool sets_colours, const std::string& name) {
    ColourSetup s;
    s.cls = ColourClass::Mono;
    if (colors <= 0 || !sets_colours) return s;
    s.cls = colour_class(colors);
    pairs = pairs > 0 ? pairs : 0;
    // Steps down the enum, which must stay ordered from Mono up: 256 colours with 64 pairs pass
    // Sixteen, which needs 256 too, and stop at Eight.
    while (s.cls != ColourClass::Mono && combinations(s.cls) > pairs)
        s.cls = static_cast<ColourClass>(static_cast<int>(s.cls) - 1);
    // Equal counts as short, since pair 0 must then serve a combination: 256 pairs are short for
    // 256 combinations, 257 are not.
    s.short_of_pairs = combinations(s.cls) >= pairs;
    s.blink_is_bright_background = name.rfind("linux", 0) == 0;
    return s;
}

int combinations(ColourClass cls) {
    switch (cls) {
        case ColourClass::Indexed256:
        case ColourClass::Sixteen:
            return 256;
        case ColourClass::Eight:
            return 64;
        case ColourClass::Mono:
            break;
    }
    return 0;
}

namespace {

// Combination index bg * n + fg in PC numbers to pair number. With pairs to
// spare, pair 0 stays the terminal's default colours (the margin around a
// large terminal); short of them, pair 0 is light grey on black (index 7).
int pair_number(int index, const ColourSetup& setup) {
    // The xor swaps 7 with 0 and reorders within each group of eight, so numbers stay distinct and
    // below the combination count.
    return setup.short_of_pairs ? (index ^ 7) : index + 1;
}

}  // namespace

TermStyle style_for(uint8_t attr, bool blink_mode, const ColourSetup& setup) {
    TermStyle s;
    int fg = attr & 15;
    int bg = blink_mode ? (attr >> 4) & 7 : attr >> 4;
    s.blink = blink_mode && (attr & 0x80);
    switch (setup.cls) {
        case ColourClass::Indexed256:
        case ColourClass::Sixteen:
            s.pair = pair_number(bg * 16 + fg, setup);
            s.fg = terminal_colour(fg, setup.cls);
            s.bg = terminal_colour(bg, setup.cls);
            break;
        case ColourClass::Eight:
            s.bold = fg & 8;
            // bg has its bright bit only when blink_mode is off, so this cannot clash with a blink
            // taken from bit 7.
            if ((bg & 8) && setup.blink_is_bright_background) s.blink = true;
            s.pair = pair_number((bg & 7) * 8 + (fg & 7), setup);
            s.fg = terminal_colour(fg, setup.cls);
            s.bg = terminal_colour(bg, setup.cls);
            break;
        case ColourClass::Mono:
            // Black and blue are the paper; any other background stands out.
            s.bold = fg & 8;
            s.reverse = (bg & 7) > 1;
            break;
    }
    return s;
}

std::vector<PairColours> pairs_for(const ColourSetup& setup) {
    std::vector<PairColours> out;
    // Must match the multiplier style_for uses for the class, or pairs and styles would disagree;
    // Mono gets 16 too but returns empty next.
    int n = setup.cls == ColourClass::Eight ? 8 : 16;
    if (combinations(setup.cls) == 0) return out;
    for (int bg = 0; bg < n; ++bg)
        for (int fg = 0; fg < n; ++fg) {
            int p = pair_number(bg * n + fg, setup);
            if (p != 0)
                out.push_back({p, terminal_colour(fg, setup.cls), terminal_colour(bg, setup.cls)});
        }
    return out;
}

}  // namespace ui::term
