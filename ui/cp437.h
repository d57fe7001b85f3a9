// Code page 437 as the terminal shows it: one 256-entry table from the byte
// in a cell to its Unicode glyph, and the stand-ins used where the terminal
// takes no Unicode. The cell keeps the byte; only output looks it up here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// The glyph of a CP437 byte. The control codes 1-31 and 127 give their PC
// pictures, 0 and 255 a blank, so no cell ever yields a control character.
char32_t cp437_to_unicode(uint8_t ch);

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
