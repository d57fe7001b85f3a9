// The text viewer's rules apart from its drawing: which input codes it acts
// on and where each one moves the top line, so they can be checked as a table.
#pragma once

#include <cstdint>

namespace reader {

constexpr int kViewRows = 21;   // text rows 3..23
constexpr int kViewWidth = 76;  // text columns 3..78
constexpr unsigned kArrowRepeatMs = 75;
constexpr int kWheelLines = 3;  // lines a notch of the wheel scrolls

// True for the codes the viewer acts on; every other key or button is
// taken and dropped.
bool viewer_accepts(uint16_t code);

// The top line after one accepted code, for a text of total lines.
uint16_t viewer_step(uint16_t top, uint16_t total, uint16_t code);
// The top line after a notch of the wheel (-1 up, +1 down): three lines,
// each kept within the text as the arrow keys keep it.
uint16_t viewer_wheel(uint16_t top, uint16_t total, int notch);

}  // namespace reader
