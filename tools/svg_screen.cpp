/*
 * Turns a text screen into one SVG string: a header, rectangles for the backgrounds, then the
 * characters. SVG paints in document order, so the backgrounds must come first or they would cover
 * the text. Both passes walk each row from column 1, join neighbouring cells of one colour into a
 * single element and go on behind it.
 */
#include "tools/svg_screen.h"

#include <array>

#include "ui/cp437.h"

namespace tools {

namespace {

constexpr int kCellW = 9, kCellH = 16;
constexpr int kBaseline = 12;  // from the top of a cell

constexpr std::array<const char*, 16> kVga = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

int foreground(const ui::Cell& c) {
    return c.attr & 15;
}

// With blinking on, bit 7 blinks the text and the background has 8 colours.
int background(const ui::Screen& s, const ui::Cell& c) {
    // Attribute 0xCF gives 4 with blinking on and 12 with it off.
    return s.blink ? (c.attr >> 4) & 7 : c.attr >> 4;
}

// Expects a single glyph, so comparing the whole string is enough.
std::string escaped(const std::string& utf8) {
    if (utf8 == "&") return "&amp;";
    if (utf8 == "<") return "&lt;";
    if (utf8 == ">") return "&gt;";
    return utf8;
}

}  // namespace

std::string svg_of(const ui::Screen& s, const std::string& title) {
    const int w = ui::kCols * kCellW, h = ui::kRows * kCellH;
    std::string out;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\">\n";
    out += "<title>" + title + "</title>\n";
    out +=
        "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;"
        "font-size:15px}</style>\n";

    // Backgrounds, as runs of one colour along each row.
    for (int y = 1; y <= ui::kRows; ++y) {
        for (int x = 1; x <= ui::kCols;) {
            int bg = background(s, s.at(x, y));
            // Last column of the run, inclusive: columns 3 to 5 give x 18 and width 27.
            int end = x;
            while (end < ui::kCols && background(s, s.at(end + 1, y)) == bg) ++end;
            out += "<rect x=\"" + std::to_string((x - 1) * kCellW) + "\" y=\"" +
                   std::to_string((y - 1) * kCellH) + "\" width=\"" +
                   std::to_string((end - x + 1) * kCellW) + "\" height=\"" +
                   std::to_string(kCellH) + "\" fill=\"" + kVga[bg] + "\"/>\n";
            x = end + 1;
        }
    }
    // Characters, as runs of one colour without blanks; every character is
    // placed in its own cell, whatever the font's advance.
    for (int y = 1; y <= ui::kRows; ++y) {
        for (int x = 1; x <= ui::kCols;) {
            std::string glyph = ui::cp437_utf8(s.at(x, y).ch);
            if (glyph == " ") {
                ++x;
                continue;
            }
            int fg = foreground(s.at(x, y));
            std::string xs, text;
            int end = x;
            // The cell at x is not blank and has colour fg, so at least one character is taken and
            // the outer loop advances. Here end stops one past the run.
            for (; end <= ui::kCols && foreground(s.at(end, y)) == fg; ++end) {
                std::string g = ui::cp437_utf8(s.at(end, y).ch);
                if (g == " ") break;
                if (!xs.empty()) xs += ' ';
                // SVG matches these positions to characters one by one, so xs and text must grow
                // together; an escaped glyph still counts as one character.
                xs += std::to_string((end - 1) * kCellW);
                text += escaped(g);
            }
            out += "<text x=\"" + xs + "\" y=\"" + std::to_string((y - 1) * kCellH + kBaseline) +
                   "\" fill=\"" + kVga[fg] + "\">" + text + "</text>\n";
            x = end;
        }
    }
    out += "</svg>\n";
    return out;
}

}  // namespace tools
