/*
 * Draws text, fills, frames and windows into the cell array m_screen; the console sees them when
 * present passes the array on with the pointer overlay. Opening a window first pushes its
 * rectangle, the saved cells and the cursor on a stack, and RMWIN undoes the newest entry, so
 * windows close in reverse order. Saved cells live in heap blocks that restore_rect both reads and
 * releases, which is why each block is restored once, with the rectangle it was saved with.
 */
#include "ui/screen_services.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "ui/colours.h"

namespace ui {

// Any type other than 2 gets single lines.
BoxChars box_chars(int boxtype) {
    if (boxtype == 2) return {201, 187, 200, 188, 205, 186};
    return {218, 191, 192, 217, 196, 179};
}

ScreenServices::ScreenServices(Console& console, Clock& clock, Heap& heap)
    : m_console(console), m_clock(clock), m_heap(heap) {
    // The normal text attribute is what lay under the cursor at start-up.
    m_text_attr = static_cast<uint8_t>(console.startup_attr() & ~BLINK);
    for (Cell& c : m_screen.cells) c = Cell{32, m_text_attr};
    // Has to be known before ONCURSOR below, which picks the scan lines by it.
    m_monochrome = console.monochrome();
    // A PC starts with the normal underline cursor showing.
    ONCURSOR();
}

void ScreenServices::present() {
    m_console.present(m_screen, m_pointer.overlay());
}

void ScreenServices::put(int x, int y, uint8_t ch, uint8_t a) {
    if (in_screen(x, y)) m_screen.at(x, y) = Cell{ch, a};
}

void ScreenServices::FASTWRITE(int x, int y, uint8_t a, const std::string& text) {
    if (y < 1 || y > kRows) return;
    // Only the part of the text that falls on the row's cells.
    const int first = std::max(x, 1);
    const int last =
        std::min<int>(x + static_cast<int>(std::min<std::size_t>(text.size(), kCols)), kCols + 1);
    if (first >= last) return;
    Cell* row = &m_screen.at(first, y);
    // Skips the characters left of column 1. With x = -2 and 10 characters, first is 1 and last is
    // 8, so 3 are skipped and 7 written.
    const char* from = text.data() + (first - x);
    const std::size_t n = static_cast<std::size_t>(last - first);
    if constexpr (std::endian::native == std::endian::little && sizeof(Cell) == 2) {
        // Cells built as words, which the compiler does many at a time.
        uint16_t words[kCols];
        for (std::size_t i = 0; i < n; ++i)
            words[i] = static_cast<uint16_t>(static_cast<uint8_t>(from[i]) | a << 8);
        // The words match Cell's layout, character in the low byte and attribute in the high one:
        // 'A' with 0x1F is 0x1F41, stored as 41 1F.
        std::memcpy(row, words, n * sizeof(Cell));
    } else {
        for (std::size_t i = 0; i < n; ++i) row[i] = Cell{static_cast<uint8_t>(from[i]), a};
    }
}

void ScreenServices::WRITEAT(int x, int y, int fg, int bg, const std::string& text) {
    FASTWRITE(x, y, attr(fg, bg), text);
}

void ScreenServices::WRITECENTER(int y, int fg, int bg, const std::string& text) {
    // Ten characters start at column 35 and end at 44.
    WRITEAT(40 - static_cast<int>(text.size() / 2), y, fg, bg, text);
}

void ScreenServices::CLEARTEXT(int x1, int y1, int x2, int y2, int fg, int bg) {
    FILLSCREEN(x1, y1, x2, y2, fg, bg, 32);
}

void ScreenServices::FILLSCREEN(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch) {
    uint8_t a = attr(fg, bg);
    // Clipping the bounds once lets the loops write without a test per cell; a rectangle with no
    // cells on the screen fills nothing.
    x2 = std::min(x2, kCols);
    y2 = std::min(y2, kRows);
    for (int y = std::max(y1, 1); y <= y2; ++y)
        for (int x = std::max(x1, 1); x <= x2; ++x) m_screen.at(x, y) = Cell{ch, a};
}

void ScreenServices::draw_frame(const Rect& r, uint8_t a, const BoxChars& b) {
    for (int x = r.x1 + 1; x < r.x2; ++x) {
        put(x, r.y1, b.h, a);
        put(x, r.y2, b.h, a);
    }
    for (int y = r.y1 + 1; y < r.y2; ++y) {
        put(r.x1, y, b.v, a);
        put(r.x2, y, b.v, a);
    }
    // The lines above stop short of the corners, which get their own characters here.
    put(r.x1, r.y1, b.tl, a);
    put(r.x2, r.y1, b.tr, a);
    put(r.x1, r.y2, b.bl, a);
    put(r.x2, r.y2, b.br, a);
}

void ScreenServices::FBOX(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype) {
    draw_frame(Rect{x1, y1, x2, y2}, attr(fg, bg), box_chars(boxtype));
    CLEARTEXT(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fg, bg);
}

std::size_t ScreenServices::rect_bytes(const Rect& r) {
    // An inverted rectangle has no bytes, which save_rect turns into a null reference.
    if (r.x2 < r.x1 || r.y2 < r.y1) return 0;
    return static_cast<std::size_t>(r.x2 - r.x1 + 1) * static_cast<std::size_t>(r.y2 - r.y1 + 1) *
           2;
}

HeapRef ScreenServices::save_rect(const Rect& r) {
    std::size_t n = rect_bytes(r);
    if (n == 0) return kNullRef;
    HeapRef ref = m_heap.allocate(n);
    if (ref == kNullRef) return kNullRef;
    uint8_t* p = m_heap.data(ref);
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            // Cells off the screen are stored as blanks so that the block keeps one slot per cell.
            // restore_rect walks in the same order, and put drops those cells again.
            Cell c = in_screen(x, y) ? m_screen.at(x, y) : Cell{};
            *p++ = c.ch;
            *p++ = c.attr;
        }
    return ref;
}

void ScreenServices::restore_rect(HeapRef ref, const Rect& r) {
    if (ref == kNullRef) return;
    const uint8_t* p = m_heap.data(ref);
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            put(x, y, p[0], p[1]);
            p += 2;
        }
    // The size is worked out again from r, so r must be the rectangle given to save_rect.
    m_heap.release(ref, rect_bytes(r));
}

// The cursor is recorded with the cells, so that RMWIN can bring back its place and shape as well.
bool ScreenServices::push_window(const Rect& r) {
    // A full stack or a lack of memory: the window is drawn but not saved.
    if (static_cast<int>(m_windows.size()) >= MAX_WINDOWS) return false;
    HeapRef saved = save_rect(r);
    if (saved == kNullRef) return false;
    m_windows.push_back({r, saved, m_screen.cursor_x, m_screen.cursor_y, m_screen.cursor_start,
                         m_screen.cursor_end});
    return true;
}

void ScreenServices::MKWIN(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype) {
    push_window(Rect{x1, y1, x2, y2});
    FBOX(x1, y1, x2, y2, fg, bg, boxtype);
}

void ScreenServices::GROWMKWIN(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype) {
    push_window(Rect{x1, y1, x2, y2});
    // The first box is 4 by 4 around the middle: x1 = 10 and x2 = 40 give m = 25, l = 24 and r =
    // 27. A side too short for that starts at its full span.
    int m = x1 + (x2 - x1) / 2;
    int n = y1 + (y2 - y1) / 2;
    int l = m - 1, r = m + 2, t = n - 1, b = n + 2;
    if (x2 - x1 < 3) l = x1, r = x2;
    if (y2 - y1 < 3) t = y1, b = y2;
    // A tall window widens two columns per row so that it opens evenly.
    int step = 2 * (y2 - y1 + 1) > (x2 - x1 + 1) ? 2 : 1;
    do {
        FBOX(l, t, r, b, fg, bg, boxtype);
        // Clamping each edge to its target makes the exact comparison that ends the loop come
        // true, even when a step of 2 would overshoot.
        l = std::max(l - step, x1);
        if (t > y1) --t;
        r = std::min(r + step, x2);
        if (b < y2) ++b;
        present();
        m_clock.sleep_ms(kGrowFrameMs);
    } while (l != x1 || t != y1 || r != x2 || b != y2);
    // Each pass draws before it grows, so the full size has not been drawn yet when the loop ends.
    FBOX(x1, y1, x2, y2, fg, bg, boxtype);
}

void ScreenServices::RMWIN() {
    if (m_windows.empty()) return;
    // Copied out because pop_back destroys the stack's entry.
    Window w = m_windows.back();
    m_windows.pop_back();
    restore_rect(w.saved, w.rect);
    m_screen.cursor_x = w.cursor_x;
    m_screen.cursor_y = w.cursor_y;
    m_screen.cursor_start = w.cursor_start;
    m_screen.cursor_end = w.cursor_end;
}

void ScreenServices::ONCURSOR() {
    // The monochrome adapter's character cell is 14 scan lines high, the
    // colour one's 8; the underline is the bottom two of them.
    m_screen.cursor_start = m_monochrome ? 12 : 6;
    m_screen.cursor_end = m_monochrome ? 13 : 7;
}

void ScreenServices::CLRSCR() {
    // Touches the cells and the cursor's place only; the window stack and the cursor's shape stay
    // as they are.
    for (Cell& c : m_screen.cells) c = Cell{32, m_text_attr};
    m_screen.cursor_x = 1;
    m_screen.cursor_y = 1;
}

void ScreenServices::SETBLINK(bool on) {
    m_screen.blink = on;
}

void ScreenServices::SETCRTBORDER(uint8_t a) {
    // The border takes the background half of the attribute: 0x1F gives 1.
    m_screen.border = static_cast<uint8_t>(a >> 4);
}

void ScreenServices::write_line(const std::string& text) {
    auto newline = [this] {
        m_screen.cursor_x = 1;
        if (m_screen.cursor_y < kRows) {
            ++m_screen.cursor_y;
            return;
        }
        // Rows 2 to 25 move onto rows 1 to 24. The two ranges overlap, so this has to be memmove,
        // not memcpy.
        std::memmove(&m_screen.cells[0], &m_screen.cells[kCols],
                     sizeof(Cell) * kCols * (kRows - 1));
        for (int x = 1; x <= kCols; ++x) m_screen.at(x, kRows) = Cell{32, m_text_attr};
    };
    for (char c : text) {
        put(m_screen.cursor_x, m_screen.cursor_y, static_cast<uint8_t>(c), m_text_attr);
        // The wrap comes as soon as column 80 is filled, so the cursor is back on a valid column
        // before the next character.
        if (++m_screen.cursor_x > kCols) newline();
    }
    newline();
}

}  // namespace ui
