// The PC text screen as plain data: 80x25 cells, the text cursor and the
// display switches. Everything the reader shows is written here; a backend
// turns it into terminal output in one late step.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ui {

constexpr int kCols = 80;
constexpr int kRows = 25;

struct Cell {
    uint8_t ch = 32;
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<Cell, kCols * kRows> cells{};
    int cursor_x = 1;  // 1-based column
    int cursor_y = 1;  // 1-based row
    // Cursor shape as scan lines; start > end (or start >= 0x20) means hidden.
    uint8_t cursor_start = 0x20;
    uint8_t cursor_end = 0x00;
    bool blink = true;   // true: attribute bit 7 blinks; false: bright background
    uint8_t border = 0;  // overscan colour, 0..15

    Cell& at(int x, int y) { return cells[(y - 1) * kCols + (x - 1)]; }
    const Cell& at(int x, int y) const { return cells[(y - 1) * kCols + (x - 1)]; }
    bool cursor_visible() const { return cursor_start < 0x20 && cursor_start <= cursor_end; }

    // One row's characters as CP437 bytes, for tests and dumps.
    std::string row_text(int y, int x1 = 1, int x2 = kCols) const;
    // Attribute of every cell in [x1, x2] on row y is attr.
    bool row_attr_is(int y, int x1, int x2, uint8_t attr) const;
};

inline bool in_screen(int x, int y) {
    return x >= 1 && x <= kCols && y >= 1 && y <= kRows;
}

// A rectangle of cells: left column, top row, right column, bottom row, inclusive.
struct Rect {
    int x1, y1, x2, y2;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool operator==(const Rect&) const = default;
};

}  // namespace ui
