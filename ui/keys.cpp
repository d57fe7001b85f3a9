#include "ui/keys.h"

#include <array>

namespace ui::key {

namespace {

// Scan codes of the US PC keyboard for the printable characters 32..126.
constexpr std::array<uint8_t, 95> kPrintableScan = [] {
    std::array<uint8_t, 95> t{};
    auto set = [&t](const char* chars, uint8_t scan) {
        for (const char* p = chars; *p; ++p) t[static_cast<uint8_t>(*p) - 32] = scan;
    };
    set(" ", 0x39);
    set("1!", 0x02); set("2@", 0x03); set("3#", 0x04); set("4$", 0x05); set("5%", 0x06);
    set("6^", 0x07); set("7&", 0x08); set("8*", 0x09); set("9(", 0x0A); set("0)", 0x0B);
    set("-_", 0x0C); set("=+", 0x0D);
    set("qQ", 0x10); set("wW", 0x11); set("eE", 0x12); set("rR", 0x13); set("tT", 0x14);
    set("yY", 0x15); set("uU", 0x16); set("iI", 0x17); set("oO", 0x18); set("pP", 0x19);
    set("[{", 0x1A); set("]}", 0x1B);
    set("aA", 0x1E); set("sS", 0x1F); set("dD", 0x20); set("fF", 0x21); set("gG", 0x22);
    set("hH", 0x23); set("jJ", 0x24); set("kK", 0x25); set("lL", 0x26); set(";:", 0x27);
    set("'\"", 0x28); set("`~", 0x29); set("\\|", 0x2B);
    set("zZ", 0x2C); set("xX", 0x2D); set("cC", 0x2E); set("vV", 0x2F); set("bB", 0x30);
    set("nN", 0x31); set("mM", 0x32); set(",<", 0x33); set(".>", 0x34); set("/?", 0x35);
    return t;
}();

}  // namespace

uint8_t letter_scan(char upper) {
    if (upper >= 'a' && upper <= 'z') upper = static_cast<char>(upper - 32);
    if (upper < 'A' || upper > 'Z') return 0;
    return kPrintableScan[static_cast<uint8_t>(upper) - 32];
}

uint16_t ctrl(char letter) {
    uint8_t scan = letter_scan(letter);
    char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    return static_cast<uint16_t>(scan << 8 | (upper - 'A' + 1));
}

uint16_t from_char(uint8_t ch) {
    if (ch >= 32 && ch <= 126) return static_cast<uint16_t>(kPrintableScan[ch - 32] << 8 | ch);
    return ch;
}

}  // namespace ui::key

namespace ui {

uint16_t mouse_code(uint8_t buttons) {
    switch (buttons & 7) {
        case kButtonLeft: return MOUSELFT;
        case kButtonRight: return MOUSERT;
        case kButtonLeft | kButtonRight: return MOUSEBOTH;
        case kButtonMiddle: return MOUSECTR;
        case kButtonLeft | kButtonMiddle: return MOUSELFTCTR;
        case kButtonRight | kButtonMiddle: return MOUSERTCTR;
        case 7: return MOUSETHREE;
        default: return 0;
    }
}

}  // namespace ui
