// Finding in the viewer: '/' or F7 asks for a text and finds it from the
// line after the top row on; n and N go to the next and the previous
// occurrence. The line found becomes the top row, and every occurrence on
// the screen is marked until the next key.
#include "reader/reader.h"
#include "reader/viewer.h"
#include "ui/keys.h"

namespace reader {

namespace {

constexpr std::size_t kMessageWidth = 57;

char character(uint16_t code) {
    return static_cast<char>(code & 0xFF);
}

bool opens_window(uint16_t code) {
    return code == ui::key::function(7) || character(code) == '/';
}

}  // namespace

bool finds_in_viewer(uint16_t code) {
    return opens_window(code) || character(code) == 'n' || character(code) == 'N';
}

std::string_view Reader::held_line(uint16_t i) const {
    if (i < 1 || i > TOTALLINES || i > kMaxLines || S[i] == ui::kNullRef) return {};
    const uint8_t* p = m_ui.heap().data(S[i]);
    std::string_view stored(reinterpret_cast<const char*>(p + 1), p[0]);
    // Without the two blanks the store puts in front.
    return stored.size() >= 2 ? stored.substr(2) : std::string_view{};
}

void Reader::viewer_find_start() {
    m_find.last = m_find.opening;
    m_find.marks_due = m_find.opening.has_value();
    m_find.opening.reset();
}

uint16_t Reader::viewer_find(uint16_t code, uint16_t top) {
    const bool window = opens_window(code);
    if (window) {
        std::optional<std::string> text = find_window("Find in Lirrowen #" + FILETOREAD);
        if (!text) return top;
        m_find.text = *text;
        m_find.last.reset();
    }
    if (m_find.text.empty()) return top;
    const Matcher m(m_find.text);
    const HeldLines lines = [this](uint16_t i) { return held_line(i); };
    const bool back = character(code) == 'N';
    // Without an occurrence found in this text yet, the top row is where it starts.
    std::optional<Occurrence> found;
    if (back)
        found = find_before(m, lines, TOTALLINES, m_find.last.value_or(Occurrence{top, 0}));
    else
        found = find_after(m, lines, TOTALLINES, m_find.last.value_or(past_line(top)));
    if (!found) {
        find_message(not_found_rows(m_find.text, "Lirrowen #" + FILETOREAD, kMessageWidth));
        return top;
    }
    m_find.last = found;
    m_find.marks_due = true;
    return top_for_line(found->line, TOTALLINES);
}

bool Reader::viewer_find_marks(uint16_t top) {
    if (!m_find.marks_due || m_find.text.empty()) return false;
    m_find.marks_due = false;
    const Matcher m(m_find.text);
    bool any = false;
    for (int r = 0; r < kViewRows && top + r <= TOTALLINES; ++r) {
        std::string_view line = held_line(static_cast<uint16_t>(top + r));
        for (std::size_t at = m.find(line); at != Matcher::npos; at = m.find(line, at + 1)) {
            // The text area begins at column 3 with the two blanks in front.
            for (std::size_t k = at; k < at + m.size() && 5 + k <= 2 + kViewWidth; ++k) {
                m_ui.screen().at(5 + static_cast<int>(k), 3 + r).attr = PICKCOLORS1.SELECTATTR;
                any = true;
            }
        }
    }
    return any;
}

}  // namespace reader
