// Finding a text in the issue being viewed and across every issue: where
// an occurrence stands, the order n and N go through them, and how a hit
// is listed. The windows and screens that use these are Reader's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/matcher.h"

namespace reader {

// An occurrence: its line (from 1) and where it starts in the line as the
// viewer holds it, without the two blanks in front.
struct Occurrence {
    uint16_t line = 0;
    uint16_t pos = 0;
    bool operator==(const Occurrence&) const = default;
};

// Line i (1..total) as the viewer holds it.
using HeldLines = std::function<std::string_view(uint16_t)>;

// The first occurrence after `after`, in reading order, wrapping once round
// the end of the text: `after` itself is the last one tried.
std::optional<Occurrence> find_after(const Matcher& m, const HeldLines& lines, uint16_t total,
                                     Occurrence after);
// The last occurrence before `before`, wrapping once round the start.
std::optional<Occurrence> find_before(const Matcher& m, const HeldLines& lines, uint16_t total,
                                      Occurrence before);
// Where a search from the top row begins: just past the end of that row,
// so that the line after it is the first tried.
inline Occurrence past_line(uint16_t line) {
    return Occurrence{line, UINT16_MAX};
}

// The top row that shows line, kept within the text as PgDn keeps it.
uint16_t top_for_line(uint16_t line, uint16_t total);

// What the reader keeps of finding: the last text (the find window offers
// it again), the hit a viewer is to open on, and in the viewer the
// occurrence last found and whether its marks are still to be drawn.
struct FindMemory {
    std::string text;
    std::optional<Occurrence> opening;
    std::optional<Occurrence> last;
    bool marks_due = false;
};

// The keys that find in the viewer: '/' and F7 open the find window, 'n'
// and 'N' find the next and the previous occurrence.
bool finds_in_viewer(uint16_t code);

// A line that holds the text, in a search across every issue.
struct Hit {
    int issue = 0;
    Occurrence at;
    std::string title;  // the article's trimmed title; empty before the first
    bool indexed = false;
    std::string text;  // the line as held
};

// At most this many hits are listed; the rest are only counted.
constexpr std::size_t kMaxHits = 250;

// The hit list's entries, width characters each at most: " #7   Title  the
// line", the line shown from a little before the text when it lies further
// on; and, when more hits were left out, a last line that says so.
std::vector<std::string> hit_entries(const std::vector<Hit>& hits, std::size_t more,
                                     const Matcher& m, std::size_t width);

// The rows of a message window that says text was not found in where.
std::vector<std::string> not_found_rows(const std::string& text, const std::string& where,
                                        std::size_t width);

}  // namespace reader
