// A screen as text that reads and diffs well: its characters as UTF-8
// glyphs, one line a row, then its attributes, two hex digits a cell
// (background, foreground). Golden files and the README's pictures are made
// from it.
#pragma once

#include <string>
#include <vector>

#include "ui/screen.h"

namespace ui {

// Row y's characters as UTF-8 glyphs.
std::string glyph_row(const Screen& s, int y);
// Row y's attributes, two hex digits a cell.
std::string attr_row(const Screen& s, int y);

// The whole dump: a heading line, 25 glyph rows, a heading line, 25
// attribute rows.
std::string dump_screen(const Screen& s);

// The rows of two dumps that differ, as "text row 5" / "attr row 5" lines
// with both versions and a marker under the first differing cell; empty
// when they are the same.
std::string diff_dumps(const std::string& expected, const std::string& actual);

}  // namespace ui
