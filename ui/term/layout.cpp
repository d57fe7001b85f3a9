/*
 * Works out where the screen stands in the terminal. If it fits, it is centred; otherwise a
 * message is wrapped to the width, cut to the height and centred line by line. Mouse-like terminal
 * positions can then be mapped back with the same offsets.
 */
#include "ui/term/layout.h"

#include <algorithm>
#include <cctype>

#include "ui/screen.h"

namespace ui::term {

std::string small_terminal_text(int cols, int rows) {
    return "Lirrowen needs an " + std::to_string(kCols) + "x" + std::to_string(kRows) +
           " terminal; this one is " + std::to_string(cols) + "x" + std::to_string(rows) + ".";
}

std::vector<std::string> wrap_words(const std::string& text, int width) {
    std::vector<std::string> lines;
    // A width of 0 would cut nothing off a long word below, and the loop would never end.
    if (width < 1) return lines;
    std::string word, line;
    // Words between blanks, without a stream: the program has no other use
    // for the C++ locale machinery, which would come along with one.
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        word = text.substr(at, end - at);
        at = end;
        if (word.empty()) break;
        // An overlong word starts on its own line, and its remainder may share a line with later
        // words: at width 4, "abcdefghij" gives "abcd" and "efgh", and "ij" carries on.
        while (static_cast<int>(word.size()) > width) {
            if (!line.empty()) lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (line.empty())
            line = word;
        else if (static_cast<int>(line.size() + 1 + word.size()) <= width)
            line += " " + word;
        else
            lines.push_back(line), line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

Layout make_layout(int cols, int rows) {
    Layout l;
    l.cols = std::max(cols, 0);
    l.rows = std::max(rows, 0);
    l.fits = l.cols >= kCols && l.rows >= kRows;
    if (l.fits) {
        // An odd spare cell falls to the right: 83 columns give left 1 and leave 2 beyond.
        l.left = (l.cols - kCols) / 2;
        l.top = (l.rows - kRows) / 2;
        return l;
    }
    std::vector<std::string> lines = wrap_words(small_terminal_text(l.cols, l.rows), l.cols);
    if (static_cast<int>(lines.size()) > l.rows) lines.resize(l.rows);
    int y = (l.rows - static_cast<int>(lines.size())) / 2;
    for (const std::string& s : lines)
        l.notice.push_back({(l.cols - static_cast<int>(s.size())) / 2, y++, s});
    return l;
}

std::optional<std::pair<int, int>> Layout::to_screen(int tx, int ty) const {
    if (!fits) return std::nullopt;
    // With left at 10, column 11 becomes 1, while column 5 gives -5 and is clamped to 1.
    return std::pair{std::clamp(tx - left, 1, kCols), std::clamp(ty - top, 1, kRows)};
}

}  // namespace ui::term
