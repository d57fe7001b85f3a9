// The text viewer's rules apart from its drawing: which input codes it acts
// on and where each one moves the top line, so they can be checked as a table.
#pragma once

#include <cstdint>

namespace reader {

constexpr int kViewRows = 21;   // text rows 3..23
constexpr int kViewWidth = 76;  // text columns 3..78
constexpr unsigned kArrowRepeatMs = 75;

// True for the codes the viewer acts on; every other key or button is
// taken and dropped.
bool viewer_accepts(uint16_t code);

// The top line after one accepted code, for a text of total lines.
uint16_t viewer_step(uint16_t top, uint16_t total, uint16_t code);

}  // namespace reader
