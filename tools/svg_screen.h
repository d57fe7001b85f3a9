// A PC text screen as an SVG picture: one 9x16 cell per character in a
// monospace font, CP437 glyphs as their Unicode characters, the sixteen PC
// colours as the VGA palette.
#pragma once

#include <string>

#include "ui/screen.h"

namespace tools {

std::string svg_of(const ui::Screen& screen, const std::string& title);

}  // namespace tools
