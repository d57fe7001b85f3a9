// Where the 80x25 screen stands in a terminal of any size: centred in a
// larger one, replaced by a short notice in a smaller one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui::term {

struct Layout {
    int cols = 80, rows = 25;  // terminal size
    bool fits = true;          // at least 80x25: the screen is shown
    int left = 0, top = 0;     // 0-based terminal cell of screen cell (1, 1)

    struct Line {
        int x, y;  // 0-based terminal cell where the line starts
        std::string text;
    };
    std::vector<Line> notice;  // shown instead of the screen when it does not fit

    // The screen cell of a 1-based terminal cell, kept inside the screen;
    // none while the screen is not shown.
    std::optional<std::pair<int, int>> to_screen(int tx, int ty) const;
};

Layout make_layout(int cols, int rows);

// "Lirrowen needs an 80x25 terminal; this one is 60x20."
std::string small_terminal_text(int cols, int rows);

// Splits text at blanks into lines of at most width characters (a word
// longer than that is cut).
std::vector<std::string> wrap_words(const std::string& text, int width);

}  // namespace ui::term
