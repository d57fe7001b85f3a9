// Code page 437 as the terminal shows it: one 256-entry table from the byte
// in a cell to its Unicode glyph, and the stand-ins used where the terminal
// takes no Unicode. The cell keeps the byte; only output looks it up here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

namespace detail {

// 0x00-0x1F and 0x7F are the PC's pictures for the control codes, not what
// the codecs say; 0xFF (a no-break space there) is a plain blank here.
inline constexpr std::array<char16_t, 32> kCp437Low = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

inline constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,  // F8
};

}  // namespace detail

// The glyph of a CP437 byte. The control codes 1-31 and 127 give their PC
// pictures, 0 and 255 a blank, so no cell ever yields a control character.
constexpr char32_t cp437_to_unicode(uint8_t ch) {
    if (ch < 0x20) return detail::kCp437Low[ch];
    if (ch < 0x7F) return ch;
    if (ch == 0x7F) return 0x2302;
    return detail::kCp437High[ch - 0x80];
}

// The glyph of a CP437 byte in UTF-8: one to three bytes (every glyph lies
// below U+10000). Known to the compiler, so tables of it cost no start-up.
struct Utf8Glyph {
    char bytes[3] = {};
    uint8_t len = 0;
};
constexpr Utf8Glyph cp437_utf8_glyph(uint8_t ch) {
    char32_t c = cp437_to_unicode(ch);
    Utf8Glyph g;
    if (c < 0x80) {
        g.bytes[g.len++] = static_cast<char>(c);
    } else if (c < 0x800) {
        g.bytes[g.len++] = static_cast<char>(0xC0 | (c >> 6));
        g.bytes[g.len++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        g.bytes[g.len++] = static_cast<char>(0xE0 | (c >> 12));
        g.bytes[g.len++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        g.bytes[g.len++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return g;
}

// The CP437 byte whose glyph is c, if there is one (0 and 255 excepted).
std::optional<uint8_t> cp437_from_unicode(char32_t c);

// The glyph of a CP437 byte as UTF-8, for dumps and tests.
std::string cp437_utf8(uint8_t ch);

// A whole CP437 string as UTF-8.
std::string cp437_to_utf8(const std::string& text);

// How a byte is drawn without Unicode: a letter of the terminal's
// line-drawing set (VT100 alternate characters: 'q' is a horizontal line,
// 'a' a stipple, '0' a block), else a plain ASCII character. Double lines
// have no VT100 form and share the single-line letters.
struct Standin {
    char acs;    // line-drawing letter, 0 when the byte has none
    char ascii;  // printable ASCII used when acs is 0 or the terminal lacks it
};
Standin cp437_standin(uint8_t ch);

}  // namespace ui
