#include "ui/cp437.h"

#include <array>

namespace ui {

namespace {

// Stand-ins, sixteen bytes a row, two characters per byte: the
// line-drawing letter (blank for none) and the ASCII character.
constexpr std::array<const char*, 10> kStandinRows = {
    "   o O *`* * *~o # o # * * * * *",  // 00
    " > < | ! P S - |-^.v+>,<mL - ^ v",  // 10
    " C u e a a a a c e e e i i i A A",  // 80
    " E a A o o o u u y O U c}L Y P f",  // 90
    " a i o u n N a o ? - - % % ! < >",  // A0
    "a:a%a#x|u+u+u+k+k+u+x|k+j+j+j+k+",  // B0
    "m+v+w+t+q-n+t+t+m+l+v+w+t+q=n+v+",  // C0
    "v+w+w+m+m+l+l+n+n+j+l+0#0#0#0#0#",  // D0
    " a B G{p S s u t F O O d 8 f e n",  // E0
    " =g+z>y< ( ) / ~fo~.~. v n 20#  ",  // F0
};

constexpr bool rows_complete() {
    // Checked while compiling, since a short row would make the table builder below read past the
    // end of its string.
    for (const char* row : kStandinRows) {
        int n = 0;
        while (row[n]) ++n;
        if (n != 32) return false;
    }
    return true;
}
static_assert(rows_complete(), "every stand-in row covers sixteen bytes");

constexpr std::array<Standin, 256> kStandins = [] {
    std::array<Standin, 256> t{};
    constexpr int kFirst[] = {0x00, 0x10, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0};
    for (int r = 0; r < 10; ++r)
        for (int i = 0; i < 16; ++i) {
            // Byte 0xC4 is row 6, i = 4: characters 8 and 9 are 'q' and '-', a line-drawing letter
            // with its ASCII fallback.
            char acs = kStandinRows[r][2 * i], ascii = kStandinRows[r][2 * i + 1];
            t[kFirst[r] + i] = Standin{acs == ' ' ? '\0' : acs, ascii};
        }
    for (int c = 0x20; c < 0x7F; ++c) t[c] = Standin{0, static_cast<char>(c)};
    t[0x7F] = Standin{0, '^'};
    return t;
}();

}  // namespace

std::optional<uint8_t> cp437_from_unicode(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    // Leaves out 0 and 255, whose glyph is a blank, so a space gives 0x20 by the test above.
    // Control characters match no glyph and give nullopt.
    for (int b = 1; b < 0xFF; ++b)
        if (b != 0x20 && cp437_to_unicode(static_cast<uint8_t>(b)) == c)
            return static_cast<uint8_t>(b);
    return std::nullopt;
}

std::string cp437_utf8(uint8_t ch) {
    Utf8Glyph g = cp437_utf8_glyph(ch);
    return std::string(g.bytes, g.len);
}

std::string cp437_to_utf8(const std::string& text) {
    std::string out;
    for (char ch : text) out += cp437_utf8(static_cast<uint8_t>(ch));
    return out;
}

Standin cp437_standin(uint8_t ch) {
    return kStandins[ch];
}

}  // namespace ui
