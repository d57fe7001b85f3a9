// What the opening screen shows: the picture of a personal computer as two
// cell tables, and the rule that letter-spaces the magazine's name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace reader {

constexpr int kPictureRows = 14;
constexpr int kPictureCols = 39;
constexpr int kPictureCells = kPictureRows * kPictureCols;  // 546
constexpr int kPictureTop = 7;                              // screen row of the picture's first row
constexpr int kPictureLeft = 21;                            // screen column of its first column

// Cell k (0-based here) lies at row kPictureTop + k / 39, column
// kPictureLeft + k % 39: a CP437 character and its attribute byte.
extern const std::array<uint8_t, kPictureCells> PICTURECHARS;
extern const std::array<uint8_t, kPictureCells> PICTUREATTRS;

// The title band's text: a blank, the name with a blank between every two
// of its characters, three blanks, "#", a blank, the issue number, a blank.
std::string letter_spaced_title(const std::string& name, int issue);

}  // namespace reader
