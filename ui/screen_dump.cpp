/*
 * Writes a Screen as 52 lines of text and compares two such texts line by line. diff_dumps works
 * out the kind and number of a row from its line index, so it depends on the order in which
 * dump_screen writes headings and rows.
 */
#include "ui/screen_dump.h"

#include <sstream>

#include "ui/cp437.h"

namespace ui {

namespace {

constexpr const char* kTextHeading = "# characters";
constexpr const char* kAttrHeading = "# attributes (background, foreground)";

// The newline that ends the last row adds no empty line to the result.
std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The cell index at byte offset i of a glyph row (UTF-8 lead bytes counted).
int cell_at(const std::string& row, std::size_t i) {
    int cells = 0;
    for (std::size_t k = 0; k < i && k < row.size(); ++k)
        if ((static_cast<unsigned char>(row[k]) & 0xC0) != 0x80) ++cells;
    return cells;
}

}  // namespace

std::string glyph_row(const Screen& s, int y) {
    std::string out;
    for (int x = 1; x <= kCols; ++x) out += cp437_utf8(s.at(x, y).ch);
    return out;
}

std::string attr_row(const Screen& s, int y) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (int x = 1; x <= kCols; ++x) {
        uint8_t a = s.at(x, y).attr;
        // High half first, so attribute 0x1F reads as 1F.
        out += hex[a >> 4];
        out += hex[a & 15];
    }
    return out;
}

std::string dump_screen(const Screen& s) {
    std::string out = std::string(kTextHeading) + "\n";
    for (int y = 1; y <= kRows; ++y) out += glyph_row(s, y) + "\n";
    out += std::string(kAttrHeading) + "\n";
    for (int y = 1; y <= kRows; ++y) out += attr_row(s, y) + "\n";
    return out;
}

std::string diff_dumps(const std::string& expected, const std::string& actual) {
    std::vector<std::string> e = lines_of(expected), a = lines_of(actual);
    std::string out;
    std::size_t n = std::max(e.size(), a.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A line that one dump lacks counts as empty, so a shorter dump still reports its missing
        // rows.
        std::string el = i < e.size() ? e[i] : "", al = i < a.size() ? a[i] : "";
        if (el == al) continue;
        // Index 0 is the first heading, 1 to 25 are glyph rows and 26 is the second heading. Index
        // 31 is therefore attribute row 31 - 25 - 1 = 5.
        bool attrs = i > static_cast<std::size_t>(kRows);
        int row = static_cast<int>(attrs ? i - kRows - 1 : i);
        std::size_t at = 0;
        while (at < el.size() && at < al.size() && el[at] == al[at]) ++at;
        // An attribute cell takes two digits, so a first difference at offset 6 or 7 is column 4.
        int column = attrs ? static_cast<int>(at / 2) + 1 : cell_at(al, at) + 1;
        out += std::string(attrs ? "attr" : "text") + " row " + std::to_string(row) +
               ", from column " + std::to_string(column) + ":\n";
        out += "  expected: " + el + "\n";
        out += "  actual:   " + al + "\n";
    }
    return out;
}

}  // namespace ui
