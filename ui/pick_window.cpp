/*
 * Runs a vertical pick list as one call that returns when an entry is selected or the list is
 * left. It saves the cells under the window, draws the list, loops, then puts back the cells, the
 * cursor and the mouse bounds. Each pass compares the PickState with the one last drawn, redraws
 * what differs, and waits for one command. That command is applied to the state, so the drawing
 * follows the state and never moves the highlight itself. Typed characters pass through
 * search_step and clicks through probe_step, which can turn a click into a selection.
 */
#include <algorithm>

#include "ui/pick_state.h"
#include "ui/strings.h"
#include "ui/ui.h"

namespace ui {

namespace {

constexpr uint8_t kTopLeft = 213, kTopRight = 184, kBottomLeft = 212, kBottomRight = 190;
constexpr uint8_t kHoriz = 205, kVert = 179;
constexpr uint8_t kArrowUp = 24, kArrowDown = 25, kSlider = 178;
constexpr unsigned kScrollBarPassMs = 100;

// Where a pick list stands on the screen and how it is drawn; the moves
// live in PickState.
struct PickView {
    Ui& ui;
    const PickItemFn& item;
    const PICKCOLORARRAY& colors;
    bool frame;
    int x1, y1, x2, y2;  // window, frame included, bottom pulled up
    // These initializers read x1 to y2 and frame, so those members must stay declared above them.
    // The bool counts as 1 or 0: with a frame, x1 = 10 gives ix1 = 11.
    int ix1 = x1 + frame, iy1 = y1 + frame, ix2 = x2 - frame, iy2 = y2 - frame;  // interior
    bool scroll_bar = false;

    int width() const { return ix2 - ix1 + 1; }
    Screen& scr() { return ui.screen(); }
    void put(int x, int y, uint8_t ch, uint8_t attr) {
        if (in_screen(x, y)) scr().at(x, y) = Cell{ch, attr};
    }

    void draw_frame(const std::string& header) {
        uint8_t a = colors.FRAMEATTR;
        for (int x = x1 + 1; x < x2; ++x) put(x, y1, kHoriz, a);
        for (int y = y1 + 1; y < y2; ++y) {
            put(x1, y, kVert, a);
            put(x2, y, kVert, a);
        }
        put(x1, y1, kTopLeft, a);
        put(x2, y1, scroll_bar ? kArrowUp : kTopRight, a);
        put(x1, y2, kBottomLeft, a);
        put(x2, y2, scroll_bar ? kArrowDown : kBottomRight, a);
        draw_bottom_line();
        if (header.empty()) return;
        // The header may fill the cells between the corners and is centred there. With x1 = 10 and
        // x2 = 30 there are 19 cells, so 6 characters start at 11 + 13 / 2 = 17.
        std::string h = cut(header, static_cast<std::size_t>(x2 - x1 - 1));
        int start = x1 + 1 + (x2 - x1 - 1 - static_cast<int>(h.size())) / 2;
        ui.FASTWRITE(start, y1, colors.HEADERATTR, h);
    }

    void draw_entry(const PickState& s, uint16_t entry) {
        if (entry < s.first || entry > s.last_shown()) return;
        // Padding to the full width wipes a longer text left on the row by another entry and
        // carries the highlight across the whole row.
        std::string text = PADCH(cut(item(entry), width()), ' ', width());
        ui.FASTWRITE(ix1, iy1 + (entry - s.first),
                     entry == s.cur ? colors.SELECTATTR : colors.WINDOWATTR, text);
    }

    bool shows_more(const PickState& s) const {
        return frame && !scroll_bar && ui.PICKMORE && s.count > s.rows && width() > 5;
    }

    // The bottom frame line between the corners, with the more indicator.
    void draw_bottom_line(const PickState* s = nullptr) {
        for (int x = x1 + 1; x < x2; ++x) put(x, y2, kHoriz, colors.FRAMEATTR);
        if (s == nullptr || !shows_more(*s)) return;
        std::string more = " ";
        more += byte(s->first > 1 ? kArrowUp : ' ');
        more += byte(s->last_shown() < s->count ? kArrowDown : ' ');
        more += " for more ";
        // The full text has 13 characters and ends one cell before ix2. At a width of 14 or less
        // only the two arrow places and the spaces around them stay, 4 characters in all.
        if (width() <= 14) more.resize(4);
        ui.FASTWRITE(ix2 - static_cast<int>(more.size()), y2, colors.FRAMEATTR, more);
    }

    void draw_list(const PickState& s) {
        for (uint16_t e = s.first; e <= s.last_shown(); ++e) draw_entry(s, e);
    }

    void draw_slider(const PickState& s) {
        // Redrawing the whole column first removes the slider from its former row.
        for (int y = iy1; y <= iy2; ++y) put(x2, y, kVert, colors.FRAMEATTR);
        put(x2, iy1 + s.slider_row(), kSlider, colors.FRAMEATTR);
    }

    void draw_search(const std::string& search) {
        std::string shown = cut(" " + search + " ", std::min<std::size_t>(kPickSearchMax, width()));
        ui.FASTWRITE(ix1, y2, colors.HEADERATTR, shown);
    }
};

// A typed character: add it to the search text and look for a match; a
// miss moves nothing and drops the text.
void search_step(PickState& s, std::string& search, uint16_t key, const PickItemFn& item) {
    char c = static_cast<char>(key & 0xFF);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (search.size() < kPickSearchMax) search += c;
    // The search begins at the highlighted entry itself, so an entry that still matches the longer
    // text keeps the highlight.
    if (auto hit = pick_search(item, s.count, s.cur, search))
        s.move_to(*hit);
    else
        search.clear();
}

// A left click where the pointer stands; true when it selects an entry.
bool probe_step(PickView& v, PickState& s) {
    int x = v.ui.MOUSEWHEREX(), y = v.ui.MOUSEWHEREY();
    // The scroll bar lies on the right frame column, which the interior test below turns away, so
    // it has to be handled first. Its clicks move the highlight but never select.
    if (v.scroll_bar && x == v.x2) {
        if (y == v.y1)
            s.up();
        else if (y == v.y2)
            s.down();
        else
            s.bar_click(y - v.iy1);
        return false;
    }
    if (x < v.ix1 || x > v.ix2 || y < v.iy1 || y > v.iy2) return false;
    if (v.width() >= 3 && x == v.ix2) return false;
    return s.probe(y - v.iy1) == PickState::Probe::Select;
}

}  // namespace

bool Ui::PICKWINDOW(const PickItemFn& item, uint16_t count, int x1, int y1, int x2, int y2,
                    bool frame, const PICKCOLORARRAY& colors, const std::string& header,
                    uint16_t& choice) {
    int inset = frame ? 1 : 0;
    // With a frame the corners must be at least 2 apart each way, which leaves one interior cell
    // or more.
    bool layout = m_vertical_pick && x1 >= 1 && y1 >= 1 && x2 <= kCols && y2 <= kRows &&
                  x2 - x1 >= 2 * inset && y2 - y1 >= 2 * inset;
    if (!layout || count == 0 || !item) return false;

    // A short list pulls the bottom up. With a frame, y1 = 5, y2 = 20 and 4 entries, 14 rows would
    // fit, rows becomes 4 and y2 becomes 10.
    int rows = std::min<int>(y2 - y1 + 1 - 2 * inset, count);
    y2 = y1 + rows - 1 + 2 * inset;
    // Nothing has been changed yet, so a failure here leaves the screen, the cursor and choice as
    // they were.
    HeapRef saved = save_rect(x1, y1, x2, y2);
    if (saved == kNullRef) return false;

    bool mouse = m_pick_mouse && MOUSEINSTALLED;
    PickState s = PickState::start(count, static_cast<uint16_t>(rows), choice);
    PickView v{*this, item, colors, frame, x1, y1, x2, y2};
    v.scroll_bar = mouse && frame && !s.all_fit();

    // What the list changes and puts back on the way out.
    int cursor_x = m_screen.cursor_x, cursor_y = m_screen.cursor_y;
    uint8_t cursor_start = m_screen.cursor_start, cursor_end = m_screen.cursor_end;
    Rect confine = m_confine;
    bool pointer_shown = m_pointer.visible;

    if (frame) v.draw_frame(header);
    CLEARTEXT(v.ix1, v.iy1, v.ix2, v.iy2, colors.WINDOWATTR & 15, colors.WINDOWATTR >> 4);
    m_screen.cursor_start = 0x20;
    if (mouse) {
        Rect allowed{v.ix1, v.iy1, v.ix2, v.iy2};
        // The scroll bar's column and the arrows on the corners must be reachable.
        if (v.scroll_bar) allowed = Rect{v.ix1, y1, x2, y2};
        // Tested before the new bounds are set, so that it judges where the pointer stood when the
        // list opened.
        bool outside = !allowed.contains(m_pointer.x, m_pointer.y);
        confine_mouse(allowed.x1, allowed.y1, allowed.x2, allowed.y2);
        if (outside) place_mouse(v.ix1, v.iy1);
    }

    PickKeyDecoder keys;
    std::string search;
    bool search_shown = false;
    // The state now on the screen; it is empty before the first pass, which forces a full draw.
    std::optional<PickState> drawn;
    for (;;) {
        // The text is dropped here. This call asks for the highlighted entry on every pass, even
        // when no row is redrawn.
        item(s.cur);
        // A changed top row shifts every visible entry and may change the arrows below. With the
        // same top row, going from entry 3 to 4 redraws just those two rows.
        if (!drawn || drawn->first != s.first) {
            v.draw_list(s);
            if (frame) v.draw_bottom_line(&s);
        } else if (drawn->cur != s.cur) {
            v.draw_entry(s, drawn->cur);
            v.draw_entry(s, s.cur);
        }
        if (v.scroll_bar) v.draw_slider(s);
        if (frame && !search.empty()) {
            v.draw_search(search);
            search_shown = true;
        } else if (frame && search_shown) {
            v.draw_bottom_line(&s);
            search_shown = false;
        }
        drawn = s;
        if (PICKUSERPTR) PICKUSERPTR(s.cur);
        if (mouse) SHOWMOUSE();
        // After the redraw, so that the effect of a key shows at once.
        if (v.scroll_bar) DELAY(kScrollBarPassMs);

        // One command: a waiting key first, then the buttons; Ctrl+Q waits
        // for its second key.
        std::optional<uint8_t> cmd;
        uint16_t key = 0;
        while (!cmd) {
            // Without a mouse there is nothing to poll, so the read is made straight away.
            if (!mouse || KEYPRESSED()) {
                key = READKEYWORD();
                cmd = keys.feed(key);
            } else if (MOUSEPRESSED()) {
                // A click abandons a Ctrl+Q still waiting for its second key; otherwise the next
                // key would be taken as that second key.
                keys.reset();
                cmd = pick_mouse_command(MOUSEKEYWORD());
            }
        }
        PICKCMDNUM = *cmd;

        if (*cmd == PKSALPHA) {
            if (PICKSRCH == STRINGPICKSRCH) search_step(s, search, key, item);
        } else {
            search.clear();
        }
        // A click beside the list, where a PC's pointer could not go, means nothing.
        if (*cmd == PKSPROBE && pointer_outside_confinement()) {
            PICKCMDNUM = PKSNONE;
        } else if (*cmd == PKSPROBE && probe_step(v, s)) {
            PICKCMDNUM = PKSSELECT;
        }
        if (PICKCMDNUM == PKSSELECT || PICKCMDNUM == PKSEXIT) break;
        // A click that only moved the highlight arrives here still as PKSPROBE, which apply
        // ignores, so it does not move twice.
        s.apply(PICKCMDNUM);
    }

    // Leaving with PKSEXIT also stores the highlighted entry and returns true; PICKCMDNUM tells
    // the two endings apart.
    choice = s.cur;
    restore_rect(saved, x1, y1, x2, y2);
    m_screen.cursor_x = cursor_x;
    m_screen.cursor_y = cursor_y;
    m_screen.cursor_start = cursor_start;
    m_screen.cursor_end = cursor_end;
    if (mouse) {
        int px = m_pointer.x, py = m_pointer.y;
        // The former bounds go back before the pointer is placed, so the list's own bounds no
        // longer apply to it.
        m_confine = confine;
        place_mouse(px, py);
        if (!pointer_shown) HIDEMOUSE();
    }
    return true;
}

}  // namespace ui
