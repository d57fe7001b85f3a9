#include "ui/pick_list.h"

#include <algorithm>
#include <optional>

#include "ui/pick_state.h"
#include "ui/strings.h"

namespace ui {

namespace {

constexpr BoxChars kPickBox{213, 184, 212, 190, 205, 179};
constexpr uint8_t kArrowUp = 24, kArrowDown = 25, kSlider = 178;

// Where a pick list stands on the screen and how it is drawn; the moves
// live in PickState.
struct PickView {
    ScreenServices& d;
    const PickItemFn& item;
    const PICKCOLORARRAY& colors;
    bool frame;
    bool more;
    Rect win;  // frame included, bottom pulled up
    Rect in{win.x1 + frame, win.y1 + frame, win.x2 - frame, win.y2 - frame};  // interior
    bool scroll_bar = false;

    int width() const { return in.x2 - in.x1 + 1; }

    void draw_frame(const std::string& header) {
        d.draw_frame(win, colors.FRAMEATTR, kPickBox);
        if (scroll_bar) {
            d.put(win.x2, win.y1, kArrowUp, colors.FRAMEATTR);
            d.put(win.x2, win.y2, kArrowDown, colors.FRAMEATTR);
        }
        if (header.empty()) return;
        std::string h = cut(header, static_cast<std::size_t>(win.x2 - win.x1 - 1));
        int start = win.x1 + 1 + (win.x2 - win.x1 - 1 - static_cast<int>(h.size())) / 2;
        d.FASTWRITE(start, win.y1, colors.HEADERATTR, h);
    }

    void draw_entry(const PickState& s, uint16_t entry) {
        if (entry < s.first || entry > s.last_shown()) return;
        std::string text = PADCH(cut(item(entry), width()), ' ', width());
        d.FASTWRITE(in.x1, in.y1 + (entry - s.first),
                    entry == s.cur ? colors.SELECTATTR : colors.WINDOWATTR, text);
    }

    bool shows_more(const PickState& s) const {
        return frame && !scroll_bar && more && s.count > s.rows && width() > 5;
    }

    // The bottom frame line between the corners, with the more indicator.
    void draw_bottom_line(const PickState& s) {
        for (int x = win.x1 + 1; x < win.x2; ++x) d.put(x, win.y2, kPickBox.h, colors.FRAMEATTR);
        if (!shows_more(s)) return;
        std::string m = " ";
        m += byte(s.first > 1 ? kArrowUp : ' ');
        m += byte(s.last_shown() < s.count ? kArrowDown : ' ');
        m += " for more ";
        if (width() <= 14) m.resize(4);
        d.FASTWRITE(in.x2 - static_cast<int>(m.size()), win.y2, colors.FRAMEATTR, m);
    }

    void draw_list(const PickState& s) {
        for (uint16_t e = s.first; e <= s.last_shown(); ++e) draw_entry(s, e);
    }

    void draw_slider(const PickState& s) {
        for (int y = in.y1; y <= in.y2; ++y) d.put(win.x2, y, kPickBox.v, colors.FRAMEATTR);
        d.put(win.x2, in.y1 + s.slider_row(), kSlider, colors.FRAMEATTR);
    }

    void draw_search(const std::string& search) {
        std::string shown = cut(" " + search + " ", std::min<std::size_t>(kPickSearchMax, width()));
        d.FASTWRITE(in.x1, win.y2, colors.HEADERATTR, shown);
    }
};

// A typed character: add it to the search text and look for a match; a
// miss moves nothing and drops the text.
void search_step(PickState& s, std::string& search, uint16_t key, const PickItemFn& item) {
    char c = upcase(static_cast<char>(key & 0xFF));
    if (search.size() < kPickSearchMax) search += c;
    if (auto hit = pick_search(item, s.count, s.cur, search))
        s.move_to(*hit);
    else
        search.clear();
}

// A left click where the pointer stands; true when it selects an entry.
bool probe_step(const PickView& v, PickState& s, int x, int y) {
    if (v.scroll_bar && x == v.win.x2) {
        if (y == v.win.y1)
            s.up();
        else if (y == v.win.y2)
            s.down();
        else
            s.bar_click(y - v.in.y1);
        return false;
    }
    if (!v.in.contains(x, y)) return false;
    if (v.width() >= 3 && x == v.in.x2) return false;
    return s.probe(y - v.in.y1) == PickState::Probe::Select;
}

}  // namespace

void PickList::ENABLEPICKMOUSE() {
    if (!m_input.MOUSEINSTALLED) return;
    m_input.ENABLEEVENTHANDLING();
    m_pick_mouse = true;
}

bool PickList::PICKWINDOW(const PickItemFn& item, uint16_t count, int x1, int y1, int x2, int y2,
                          bool frame, const PICKCOLORARRAY& colors, const std::string& header,
                          uint16_t& choice) {
    int inset = frame ? 1 : 0;
    bool layout = m_vertical_pick && x1 >= 1 && y1 >= 1 && x2 <= kCols && y2 <= kRows &&
                  x2 - x1 >= 2 * inset && y2 - y1 >= 2 * inset;
    if (!layout || count == 0 || !item) return false;

    int rows = std::min<int>(y2 - y1 + 1 - 2 * inset, count);
    y2 = y1 + rows - 1 + 2 * inset;
    const Rect win{x1, y1, x2, y2};
    HeapRef saved = m_display.save_rect(win);
    if (saved == kNullRef) return false;

    Screen& scr = m_display.screen();
    bool mouse = m_pick_mouse && m_input.MOUSEINSTALLED;
    PickState s = PickState::start(count, static_cast<uint16_t>(rows), choice);
    PickView v{m_display, item, colors, frame, PICKMORE, win};
    v.scroll_bar = mouse && frame && !s.all_fit();

    // What the list changes and puts back on the way out.
    int cursor_x = scr.cursor_x, cursor_y = scr.cursor_y;
    uint8_t cursor_start = scr.cursor_start, cursor_end = scr.cursor_end;
    Rect confine = m_input.mouse_confinement();
    bool pointer_shown = m_input.mouse_visible();

    if (frame) v.draw_frame(header);
    m_display.CLEARTEXT(v.in.x1, v.in.y1, v.in.x2, v.in.y2, colors.WINDOWATTR & 15,
                        colors.WINDOWATTR >> 4);
    scr.cursor_start = 0x20;
    if (mouse) {
        // The scroll bar's column and the arrows on the corners must be reachable.
        Rect allowed = v.scroll_bar ? Rect{v.in.x1, y1, x2, y2} : v.in;
        bool outside = !allowed.contains(m_input.MOUSEWHEREX(), m_input.MOUSEWHEREY());
        m_input.confine_mouse(allowed);
        if (outside) m_input.place_mouse(v.in.x1, v.in.y1);
    }

    // A notch of the wheel moves the highlight as Up and Down do.
    const bool wheel_before = m_input.accept_wheel(mouse);
    PickKeyDecoder keys;
    // A key of the caller's own ends the list as its command; any other
    // goes to the list's decoder (the second key of Ctrl+Q included).
    auto key_command = [&](uint16_t key) -> std::optional<uint8_t> {
        auto user = std::find(m_user_keys.begin(), m_user_keys.end(), key);
        if (user != m_user_keys.end() && user - m_user_keys.begin() < 4 && !keys.pending())
            return static_cast<uint8_t>(PKSUSER0 + (user - m_user_keys.begin()));
        return keys.feed(key);
    };
    std::string search;
    bool search_shown = false;
    // A held button that changed nothing is reported again on every look:
    // the next read waits for new input first, so holding it costs no CPU.
    bool idle_button = false;
    std::optional<PickState> drawn;
    for (;;) {
        item(s.cur);
        if (!drawn || drawn->first != s.first) {
            v.draw_list(s);
            if (frame) v.draw_bottom_line(s);
        } else if (drawn->cur != s.cur) {
            v.draw_entry(s, drawn->cur);
            v.draw_entry(s, s.cur);
        }
        if (v.scroll_bar) v.draw_slider(s);
        if (frame && !search.empty()) {
            v.draw_search(search);
            search_shown = true;
        } else if (frame && search_shown) {
            v.draw_bottom_line(s);
            search_shown = false;
        }
        drawn = s;
        if (PICKUSERPTR) PICKUSERPTR(s.cur);
        if (mouse) m_input.SHOWMOUSE();
        // After the redraw, so that the effect of a key shows at once.
        if (v.scroll_bar) m_input.DELAY(kScrollBarPassMs);

        // One command: a waiting key first, then the wheel and the buttons;
        // Ctrl+Q waits for its second key.
        std::optional<uint8_t> cmd;
        uint16_t key = 0;
        bool from_mouse = false;
        while (!cmd) {
            if (!mouse) {
                key = m_input.READKEYWORD();
                cmd = key_command(key);
                continue;
            }
            InputServices::Command c = m_input.next_command(idle_button);
            idle_button = false;
            if (c.kind == InputServices::Command::Kind::Key) {
                key = c.key;
                cmd = key_command(key);
            } else if (c.kind == InputServices::Command::Kind::Notch) {
                // Every notch of a flick moves in this one pass.
                keys.reset();
                auto step = [](int notch) { return notch < 0 ? PKSUP : PKSDOWN; };
                for (std::size_t i = 0; i + 1 < c.notches.size(); ++i) s.apply(step(c.notches[i]));
                cmd = step(c.notches.back());
            } else {
                keys.reset();
                cmd = pick_mouse_command(m_input.MOUSEKEYWORD());
                from_mouse = true;
            }
        }
        PICKCMDNUM = *cmd;
        const PickState before = s;

        if (*cmd == PKSALPHA) {
            if (PICKSRCH == STRINGPICKSRCH) search_step(s, search, key, item);
        } else {
            search.clear();
        }
        // The click acts where the pointer is drawn, kept inside the list as
        // a PC's mouse driver kept it.
        if (*cmd == PKSPROBE && probe_step(v, s, m_input.MOUSEWHEREX(), m_input.MOUSEWHEREY()))
            PICKCMDNUM = PKSSELECT;
        if (PICKCMDNUM == PKSSELECT || PICKCMDNUM == PKSEXIT || PICKCMDNUM >= PKSUSER0) break;
        s.apply(PICKCMDNUM);
        idle_button = from_mouse && s == before;
    }

    choice = s.cur;
    m_input.accept_wheel(wheel_before);
    m_display.restore_rect(saved, win);
    scr.cursor_x = cursor_x;
    scr.cursor_y = cursor_y;
    scr.cursor_start = cursor_start;
    scr.cursor_end = cursor_end;
    if (mouse) {
        int px = m_input.MOUSEWHEREX(), py = m_input.MOUSEWHEREY();
        m_input.confine_mouse(confine);
        m_input.place_mouse(px, py);
        if (!pointer_shown) m_input.HIDEMOUSE();
    }
    return true;
}

}  // namespace ui
