// The sixteen PC text colours by name, and the attribute byte they make.
#pragma once

#include <cstdint>

namespace ui {

namespace colours {

enum Colour : uint8_t {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHTGRAY = 7,
    DARKGRAY = 8,
    LIGHTBLUE = 9,
    LIGHTGREEN = 10,
    LIGHTCYAN = 11,
    LIGHTRED = 12,
    LIGHTMAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};

}  // namespace colours

using namespace colours;

// Attribute bit 7: blinking text, or a bright background while blinking is off.
constexpr uint8_t BLINK = 128;

// Attribute byte: background * 16 + foreground.
constexpr uint8_t attr(int fg, int bg) {
    return static_cast<uint8_t>((bg & 15) << 4 | (fg & 15));
}

}  // namespace ui
