// The fixed sizes of the reader: issues offered, the line store, the
// article index and the memory they take.
#pragma once

#include <cstddef>

namespace reader {

constexpr int kIssues = 23;
constexpr int kMaxLines = 10000;
constexpr int kMaxPicks = 250;
constexpr int kTitleLen = 58;
// A load stops for lack of memory when less than this is free before a line.
constexpr std::size_t kMemoryThreshold = 200;

// Byte sizes of the three index arrays and the issue menu's block.
constexpr std::size_t kTitleArrayBytes = kMaxPicks * (kTitleLen + 1);  // 14750
constexpr std::size_t kTitleIndexBytes = kMaxPicks * 2;                // 500
constexpr std::size_t kTitlePromptBytes = kMaxPicks;                   // 250
constexpr std::size_t kLrwEntryLen = 30;
constexpr std::size_t kLrwArrayBytes = 50 * (kLrwEntryLen + 1);  // 1550

}  // namespace reader
