#include "ui/cp437.h"

#include <array>

namespace ui {

namespace {

// 0x00-0x1F and 0x7F are the PC's pictures for the control codes, not what
// the codecs say; 0xFF (a no-break space there) is a plain blank here.
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

constexpr std::array<char16_t, 128> kHigh = {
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
            char acs = kStandinRows[r][2 * i], ascii = kStandinRows[r][2 * i + 1];
            t[kFirst[r] + i] = Standin{acs == ' ' ? '\0' : acs, ascii};
        }
    for (int c = 0x20; c < 0x7F; ++c) t[c] = Standin{0, static_cast<char>(c)};
    t[0x7F] = Standin{0, '^'};
    return t;
}();

}  // namespace

char32_t cp437_to_unicode(uint8_t ch) {
    if (ch < 0x20) return kLow[ch];
    if (ch < 0x7F) return ch;
    if (ch == 0x7F) return 0x2302;
    return kHigh[ch - 0x80];
}

std::optional<uint8_t> cp437_from_unicode(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    for (int b = 1; b < 0xFF; ++b)
        if (b != 0x20 && cp437_to_unicode(static_cast<uint8_t>(b)) == c)
            return static_cast<uint8_t>(b);
    return std::nullopt;
}

std::string cp437_utf8(uint8_t ch) {
    char32_t c = cp437_to_unicode(ch);
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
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
