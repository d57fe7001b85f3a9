/*
 * Steps from one occurrence of a text to the next or previous one, and words the results of a
 * search for display. find_after and find_before try the rest of the current line, then the other
 * lines in a circle, then the current line again, so a lone occurrence is found again from itself.
 * They see the text only through the HeldLines callback and keep no state between calls.
 * hit_entries and not_found_rows build rows for a given width, and top_for_line picks the row a
 * view opens on.
 */
#include "reader/find.h"

#include <algorithm>

#include "reader/viewer.h"
#include "ui/strings.h"

namespace reader {

namespace {

constexpr std::size_t kTitleColumn = 24;  // widest title shown in the hit list
constexpr std::size_t kContext = 10;      // characters shown before a text found far on
constexpr const char* kCutMark = "...";

// total must be at least 1, since std::clamp needs its low bound not above the high one; both
// callers return first when it is 0.
uint16_t clamp_line(uint16_t line, uint16_t total) {
    return std::clamp<uint16_t>(line, 1, total);
}

std::string_view trimmed(std::string_view s) {
    // The cast matters where char is signed: CP437 bytes from 0x80 up would be negative and be
    // trimmed as blanks.
    auto blank = [](char c) { return static_cast<uint8_t>(c) <= 32; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string title_label(const Hit& h) {
    if (!h.indexed) return "(no index)";
    return h.title.empty() ? "(start of issue)" : h.title;
}

}  // namespace

std::optional<Occurrence> find_after(const Matcher& m, const HeldLines& lines, uint16_t total,
                                     Occurrence after) {
    if (total == 0 || m.empty()) return std::nullopt;
    const uint16_t first = clamp_line(after.line, total);
    const bool whole = after.pos == UINT16_MAX;
    // own is used again after the loop, so the view must stay valid while lines is called for
    // other lines.
    std::string_view own = lines(first);
    if (!whole) {
        // One past the current start, not past its end, so overlapping occurrences are stepped
        // through too.
        std::size_t at = m.find(own, std::size_t{after.pos} + 1);
        if (at != Matcher::npos) return Occurrence{first, static_cast<uint16_t>(at)};
    }
    for (int k = 1; k < total; ++k) {
        uint16_t line = static_cast<uint16_t>((first - 1 + k) % total + 1);
        std::size_t at = m.find(lines(line));
        if (at != Matcher::npos) return Occurrence{line, static_cast<uint16_t>(at)};
    }
    // Round the end and back to the line it started on, up to where it started.
    std::size_t at = m.find(own);
    if (at != Matcher::npos && (whole || at <= after.pos))
        return Occurrence{first, static_cast<uint16_t>(at)};
    return std::nullopt;
}

std::optional<Occurrence> find_before(const Matcher& m, const HeldLines& lines, uint16_t total,
                                      Occurrence before) {
    if (total == 0 || m.empty()) return std::nullopt;
    const uint16_t first = clamp_line(before.line, total);
    std::string_view own = lines(first);
    // Nothing can start before position 0, so the search goes straight to the line above.
    if (before.pos > 0) {
        std::size_t at = m.find_last(own, before.pos);
        if (at != Matcher::npos) return Occurrence{first, static_cast<uint16_t>(at)};
    }
    for (int k = 1; k < total; ++k) {
        uint16_t line = static_cast<uint16_t>((first - 1 - k + 2 * total) % total + 1);
        std::size_t at = m.find_last(lines(line));
        if (at != Matcher::npos) return Occurrence{line, static_cast<uint16_t>(at)};
    }
    std::size_t at = m.find_last(own);
    if (at != Matcher::npos && at >= before.pos)
        return Occurrence{first, static_cast<uint16_t>(at)};
    return std::nullopt;
}

uint16_t top_for_line(uint16_t line, uint16_t total) {
    uint16_t top = std::max<uint16_t>(line, 1);
    if (total > kViewRows && top + (kViewRows - 1) > total)
        top = static_cast<uint16_t>(total - (kViewRows - 1));
    return top;
}

// Entry n has to stay hits[n - 1], because find_in_every_issue opens a hit by its row number;
// extra rows go only after them.
std::vector<std::string> hit_entries(const std::vector<Hit>& hits, std::size_t more,
                                     const Matcher& m, std::size_t width) {
    std::size_t title_width = 0;
    for (const Hit& h : hits) title_width = std::max(title_width, title_label(h).size());
    title_width = std::min(title_width, kTitleColumn);

    std::vector<std::string> out;
    out.reserve(hits.size() + 1);
    for (const Hit& h : hits) {
        std::string entry(1, ' ');
        entry += '#';
        entry += ui::PADCH(std::to_string(h.issue), ' ', 2);
        entry += "  ";
        entry += ui::PADCH(ui::cut(title_label(h), title_width), ' ', title_width);
        entry += "  ";
        const std::size_t room = width > entry.size() ? width - entry.size() : 0;
        std::string_view line = trimmed(h.text);
        // Searched afresh because h.at.pos counts the blanks just trimmed. It can fail when the
        // text itself begins or ends with such blanks; the line is then shown from its start.
        std::size_t at = m.find(line);
        std::string shown(line);
        // A text that lies past the room is brought into it, with a little
        // of what comes before it.
        if (at != Matcher::npos && at + m.size() > room) {
            std::size_t mark = std::string(kCutMark).size();
            std::size_t start = at > kContext ? at - kContext : 0;
            // Moves the start on until the text's end fits behind the mark. With room 12 and 5
            // characters at 60, start 50 would end the text at column 18; 56 ends it at 12.
            if (at + m.size() + mark > room + start) start = at + m.size() + mark - room;
            // A text too long for the room is shown from its first character.
            start = std::min(start, at);
            shown = kCutMark + std::string(line.substr(std::min(start, line.size())));
        }
        out.push_back(ui::cut(entry + shown, width));
    }
    if (more > 0)
        out.push_back(ui::cut(" ... and " + std::to_string(more) + " more " +
                                  (more == 1 ? "hit" : "hits") + ", not listed",
                              width));
    return out;
}

std::vector<std::string> not_found_rows(const std::string& text, const std::string& where,
                                        std::size_t width) {
    // The 2 is for the quotes. A longer text keeps width - 5 characters, leaving room for quotes
    // and mark, so width must be at least 5 or the subtraction wraps.
    const bool fits = text.size() + 2 <= width;
    std::string quoted(1, '"');
    quoted += fits ? text : text.substr(0, width - 5) + kCutMark;
    quoted += '"';
    return {quoted, "was not found in " + where + "."};
}

}  // namespace reader
