/*
 * Keeps the highlighted entry and the visible window of a scrolling list, and turns keys and mouse
 * codes into the commands that move them. Entries count from 1, screen rows from 0.
 * PickKeyDecoder::feed and pick_mouse_command produce command codes, which the list's loop hands
 * to PickState::apply; clicks go through probe or bar_click, and typed text through pick_search to
 * move_to. Each move leaves the highlight inside the window.
 */
#include "ui/pick_state.h"

#include <algorithm>

#include "ui/keys.h"
#include "ui/strings.h"

namespace ui {

PickState PickState::start(uint16_t count, uint16_t rows, uint16_t choice) {
    PickState s;
    s.count = count;
    // Never more rows than entries, so a full window has no blank rows; an empty list still gets
    // one row.
    s.rows = std::clamp<uint16_t>(rows, 1, std::max<uint16_t>(count, 1));
    s.cur = (choice == 0 || choice > count) ? 1 : choice;
    // A choice below the first window opens on the bottom row: choice 9 with 5 rows gives first 5.
    s.first = s.cur <= s.rows ? 1 : static_cast<uint16_t>(s.cur - s.rows + 1);
    return s;
}

// Scrolls only as far as needed to show the entry: with 5 rows from entry 1, moving to 7 makes
// first 3. Needs count to be at least 1, or the clamp's bounds cross.
void PickState::move_to(uint16_t entry) {
    cur = std::clamp<uint16_t>(entry, 1, count);
    if (cur < first) first = cur;
    if (cur > last_shown()) first = static_cast<uint16_t>(cur - rows + 1);
}

// Wraps to the last entry only when the whole list is visible; a scrolling list stops at its end.
void PickState::up() {
    if (cur > 1)
        move_to(static_cast<uint16_t>(cur - 1));
    else if (all_fit())
        move_to(count);
}

void PickState::down() {
    if (cur < count)
        move_to(static_cast<uint16_t>(cur + 1));
    else if (all_fit())
        move_to(1);
}

void PickState::page_up() {
    if (first == 1) {
        move_to(cur == 1 && all_fit() ? count : 1);
        return;
    }
    // The new entry becomes the top row: with 5 rows, 12 goes to 7 and the window shows 7..11.
    cur = cur > rows ? static_cast<uint16_t>(cur - rows) : 1;
    first = cur;
}

void PickState::page_down() {
    if (last_shown() >= count) {
        move_to(cur == count && all_fit() ? 1 : count);
        return;
    }
    // The new entry becomes the bottom row: with 5 rows, 3 goes to 8 and first is 4. Entries
    // remain below the window here, so cur ends above rows and first cannot drop below 1.
    cur = static_cast<uint16_t>(std::min<int>(cur + rows, count));
    first = static_cast<uint16_t>(cur - rows + 1);
}

void PickState::home() {
    move_to(1);
}

void PickState::end() {
    move_to(count);
}

// Commands that are not moves leave the state untouched; PICKWINDOW compares states to notice a
// held button that changed nothing.
void PickState::apply(uint8_t cmd) {
    switch (cmd) {
        case PKSUP:
        case PKSLEFT:
            up();
            break;
        case PKSDOWN:
        case PKSRIGHT:
            down();
            break;
        case PKSPGUP:
            page_up();
            break;
        case PKSPGDN:
            page_down();
            break;
        case PKSHOME:
            home();
            break;
        case PKSEND:
            end();
            break;
        default:
            break;
    }
}

// Clicking the highlighted entry selects it; clicking another only moves the highlight there.
PickState::Probe PickState::probe(int row) {
    uint16_t entry = static_cast<uint16_t>(first + std::clamp(row, 0, rows - 1));
    if (entry == cur) return Probe::Select;
    move_to(entry);
    return Probe::Moved;
}

int PickState::slider_row() const {
    if (count <= 1) return 0;
    // Maps entries 1..count onto rows 0..rows-1, rounding down: entry 10 of 20 on 5 rows gives 9 *
    // 4 / 19 = 1. The check above avoids dividing by zero.
    return (cur - 1) * (rows - 1) / (count - 1);
}

void PickState::bar_click(int k) {
    if (all_fit()) return;
    k = std::clamp(k, 0, rows - 1);
    // Inverse of slider_row. With 20 entries and 5 rows, k = 4 gives 20, which the next line caps
    // at 16 so the window stays full. A highlight on row 2 then lands on 18, whose slider row is
    // 3, and walks down to 20, where it is 4.
    int top = rows > 1 ? k * (count - 1) / (rows - 1) + 1 : 1;
    top = std::min(top, count - rows + 1);
    // The highlight keeps its row while the window jumps, then walks to the slider row.
    int row = cur - first;
    first = static_cast<uint16_t>(top);
    cur = static_cast<uint16_t>(first + row);
    while (slider_row() < k && cur < count) down();
    while (slider_row() > k && cur > 1) up();
}

// Returns no value only after Ctrl+Q, when a second key is needed to complete the command.
std::optional<uint8_t> PickKeyDecoder::feed(uint16_t k) {
    using key::ctrl_char;
    uint8_t ch = static_cast<uint8_t>(k & 0xFF);
    bool extended = ch == 0 || ch == 0xE0;
    if (m_after_ctrl_q) {
        // Cleared before the key is examined, so a second key that does not fit is used up: Esc
        // after Ctrl+Q gives PKSNONE, not PKSEXIT.
        m_after_ctrl_q = false;
        if (ch == ctrl_char('R') || upcase(static_cast<char>(ch)) == 'R') return PKSHOME;
        if (ch == ctrl_char('C') || upcase(static_cast<char>(ch)) == 'C') return PKSEND;
        return PKSNONE;
    }
    if (extended) {
        // The grey keys' 0xE0 in the low byte does not change which key it is.
        switch (static_cast<uint16_t>(k & 0xFF00)) {
            case key::Up:
                return PKSUP;
            case key::Down:
                return PKSDOWN;
            case key::Left:
                return PKSLEFT;
            case key::Right:
                return PKSRIGHT;
            case key::PgUp:
                return PKSPGUP;
            case key::PgDn:
                return PKSPGDN;
            case key::Home:
                return PKSHOME;
            case key::End:
                return PKSEND;
            case key::F1:
                return PKSHELP;
            default:
                return PKSNONE;
        }
    }
    // Control characters are matched by code alone, so a terminal that
    // reports Ctrl+letter with another scan code still works.
    switch (ch) {
        case key::Enter & 0xFF:
            return PKSSELECT;
        case key::Esc & 0xFF:
            return PKSEXIT;
        case ctrl_char('E'):
        case ctrl_char('W'):
            return PKSUP;
        case ctrl_char('S'):
            return PKSLEFT;
        case ctrl_char('X'):
        case ctrl_char('Z'):
            return PKSDOWN;
        case ctrl_char('D'):
            return PKSRIGHT;
        case ctrl_char('R'):
            return PKSPGUP;
        case ctrl_char('C'):
            return PKSPGDN;
        case ctrl_char('Q'):
            m_after_ctrl_q = true;
            return std::nullopt;
        default:
            break;
    }
    // The caller takes the character itself from the key's low byte.
    if (ch >= 32 && ch <= 126) return PKSALPHA;
    return PKSNONE;
}

// Button sets that include the middle one, and MOUSENONE, give PKSNONE.
uint8_t pick_mouse_command(uint16_t code) {
    switch (code) {
        case MOUSERT:
            return PKSEXIT;
        case MOUSEBOTH:
            return PKSHELP;
        case MOUSELFT:
            return PKSPROBE;
        default:
            return PKSNONE;
    }
}

namespace {

// Ignores case and skips leading blanks in the entry but not in the search text, so a search
// starting with a space finds nothing.
bool begins_with(const std::string& text, const std::string& search) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<uint8_t>(text[i]) <= 32) ++i;
    // Also keeps the comparison below from reading past the end of the entry.
    if (text.size() - i < search.size()) return false;
    for (std::size_t j = 0; j < search.size(); ++j)
        if (upcase(text[i + j]) != upcase(search[j])) return false;
    return true;
}

}  // namespace

std::optional<uint16_t> pick_search(const PickItemFn& item, uint16_t count, uint16_t from,
                                    const std::string& search) {
    if (count == 0) return std::nullopt;
    from = std::clamp<uint16_t>(from, 1, count);
    for (uint16_t i = 0; i < count; ++i) {
        // Starts at the current entry, so the highlight stays put while a growing search text
        // still matches it, then wraps: from 4 of 5 the order is 4, 5, 1, 2, 3.
        uint16_t entry = static_cast<uint16_t>((from - 1 + i) % count + 1);
        if (begins_with(item(entry), search)) return entry;
    }
    return std::nullopt;
}

}  // namespace ui
