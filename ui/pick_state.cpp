#include "ui/pick_state.h"

#include <algorithm>

namespace ui {

PickState PickState::start(uint16_t count, uint16_t rows, uint16_t choice) {
    PickState s;
    s.count = count;
    s.rows = std::clamp<uint16_t>(rows, 1, std::max<uint16_t>(count, 1));
    s.cur = (choice == 0 || choice > count) ? 1 : choice;
    s.first = s.cur <= s.rows ? 1 : static_cast<uint16_t>(s.cur - s.rows + 1);
    return s;
}

void PickState::move_to(uint16_t entry) {
    cur = std::clamp<uint16_t>(entry, 1, count);
    if (cur < first) first = cur;
    if (cur > last_shown()) first = static_cast<uint16_t>(cur - rows + 1);
}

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
    cur = cur > rows ? static_cast<uint16_t>(cur - rows) : 1;
    first = cur;
}

void PickState::page_down() {
    if (last_shown() >= count) {
        move_to(cur == count && all_fit() ? 1 : count);
        return;
    }
    cur = static_cast<uint16_t>(std::min<int>(cur + rows, count));
    first = static_cast<uint16_t>(cur - rows + 1);
}

void PickState::home() {
    move_to(1);
}

void PickState::end() {
    move_to(count);
}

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

PickState::Probe PickState::probe(int row) {
    uint16_t entry = static_cast<uint16_t>(first + std::clamp(row, 0, rows - 1));
    if (entry == cur) return Probe::Select;
    move_to(entry);
    return Probe::Moved;
}

int PickState::slider_row() const {
    if (count <= 1) return 0;
    return (cur - 1) * (rows - 1) / (count - 1);
}

void PickState::bar_click(int k) {
    if (all_fit()) return;
    k = std::clamp(k, 0, rows - 1);
    int top = rows > 1 ? k * (count - 1) / (rows - 1) + 1 : 1;
    top = std::min(top, count - rows + 1);
    // The highlight keeps its row while the window jumps, then walks to the slider row.
    int row = cur - first;
    first = static_cast<uint16_t>(top);
    cur = static_cast<uint16_t>(first + row);
    while (slider_row() < k && cur < count) down();
    while (slider_row() > k && cur > 1) up();
}

std::optional<uint8_t> PickKeyDecoder::feed(uint16_t key) {
    uint8_t ch = static_cast<uint8_t>(key & 0xFF);
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    bool extended = ch == 0 || ch == 0xE0;
    if (m_after_ctrl_q) {
        m_after_ctrl_q = false;
        if (ch == 18 || ch == 'r' || ch == 'R') return PKSHOME;
        if (ch == 3 || ch == 'c' || ch == 'C') return PKSEND;
        return PKSNONE;
    }
    if (extended) {
        switch (scan) {
            case 0x48:
                return PKSUP;
            case 0x50:
                return PKSDOWN;
            case 0x4B:
                return PKSLEFT;
            case 0x4D:
                return PKSRIGHT;
            case 0x49:
                return PKSPGUP;
            case 0x51:
                return PKSPGDN;
            case 0x47:
                return PKSHOME;
            case 0x4F:
                return PKSEND;
            case 0x3B:
                return PKSHELP;
            default:
                return PKSNONE;
        }
    }
    // Control characters are matched by code alone, so a terminal that
    // reports Ctrl+letter with another scan code still works.
    switch (ch) {
        case 13:
            return PKSSELECT;
        case 27:
            return PKSEXIT;
        case 5:
        case 23:
            return PKSUP;
        case 19:
            return PKSLEFT;
        case 24:
        case 26:
            return PKSDOWN;
        case 4:
            return PKSRIGHT;
        case 18:
            return PKSPGUP;
        case 3:
            return PKSPGDN;
        case 17:
            m_after_ctrl_q = true;
            return std::nullopt;
        default:
            break;
    }
    if (ch >= 32 && ch <= 126) return PKSALPHA;
    return PKSNONE;
}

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

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool begins_with(const std::string& text, const std::string& search) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<uint8_t>(text[i]) <= 32) ++i;
    if (text.size() - i < search.size()) return false;
    for (std::size_t j = 0; j < search.size(); ++j)
        if (upper(text[i + j]) != upper(search[j])) return false;
    return true;
}

}  // namespace

std::optional<uint16_t> pick_search(const PickItemFn& item, uint16_t count, uint16_t from,
                                    const std::string& search) {
    if (count == 0) return std::nullopt;
    from = std::clamp<uint16_t>(from, 1, count);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t entry = static_cast<uint16_t>((from - 1 + i) % count + 1);
        if (begins_with(item(entry), search)) return entry;
    }
    return std::nullopt;
}

}  // namespace ui
