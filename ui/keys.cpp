/*
 * Turns characters into PC key words and button bits into mouse codes, keeping no state between
 * calls. A table built at compile time from the rows of the keyboard holds the scan code of every
 * printable character. from_char and letter_scan read it directly; ctrl and alt reach letters
 * through letter_scan, whose 0 tells them the character is no letter.
 */
#include "ui/keys.h"

#include <array>

#include "ui/strings.h"

namespace ui::key {

namespace {

// Scan codes of the US PC keyboard for the printable characters 32..126.
// Along a row of keys the scan codes run on by one.
struct KeyRow {
    // Both strings list the same keys in the same order and must be equally long, since one index
    // walks both.
    const char* plain;
    const char* shifted;
    uint8_t first_scan;
};
constexpr KeyRow kKeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},  {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E}, {"\\", "|", 0x2B},
    {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},      {" ", " ", 0x39},
};

constexpr std::array<uint8_t, 95> kPrintableScan = [] {
    std::array<uint8_t, 95> t{};
    for (const KeyRow& row : kKeyRows)
        for (int i = 0; row.plain[i]; ++i) {
            // The third key of the row starting at 0x2C is c, so 'c' and 'C' both get 0x2E.
            auto scan = static_cast<uint8_t>(row.first_scan + i);
            t[static_cast<uint8_t>(row.plain[i]) - 32] = scan;
            t[static_cast<uint8_t>(row.shifted[i]) - 32] = scan;
        }
    return t;
}();

}  // namespace

uint8_t letter_scan(char letter) {
    char upper = upcase(letter);
    // This check also keeps the table index below in range.
    if (upper < 'A' || upper > 'Z') return 0;
    return kPrintableScan[static_cast<uint8_t>(upper) - 32];
}

uint16_t ctrl(char letter) {
    uint8_t scan = letter_scan(letter);
    if (scan == 0) return 0;  // not a letter
    // ctrl('C') gives 0x2E03.
    return static_cast<uint16_t>(scan << 8 | (upcase(letter) - 'A' + 1));
}

uint16_t alt(uint8_t ch) {
    if (uint8_t scan = letter_scan(static_cast<char>(ch)); scan != 0)
        return static_cast<uint16_t>(scan << 8);
    // Alt+3 gives 0x7800 + 0x0200 = 0x7A00.
    if (ch >= '1' && ch <= '9') return static_cast<uint16_t>(AltDigit1 + ((ch - '1') << 8));
    if (ch == '0') return Alt0;
    if (ch == '-') return AltMinus;
    if (ch == '=') return AltEquals;
    return Unknown;
}

uint16_t from_char(uint8_t ch) {
    if (ch >= 32 && ch <= 126) return static_cast<uint16_t>(kPrintableScan[ch - 32] << 8 | ch);
    return ch;
}

}  // namespace ui::key

namespace ui {

uint16_t mouse_code(uint8_t buttons) {
    // Bits above the three buttons are dropped, so only an empty set reaches the default.
    switch (buttons & 7) {
        case kButtonLeft:
            return MOUSELFT;
        case kButtonRight:
            return MOUSERT;
        case kButtonLeft | kButtonRight:
            return MOUSEBOTH;
        case kButtonMiddle:
            return MOUSECTR;
        case kButtonLeft | kButtonMiddle:
            return MOUSELFTCTR;
        case kButtonRight | kButtonMiddle:
            return MOUSERTCTR;
        case 7:
            return MOUSETHREE;
        default:
            return 0;
    }
}

}  // namespace ui
