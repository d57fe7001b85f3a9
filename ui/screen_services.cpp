#include <algorithm>
#include <cstring>

#include "ui/ui.h"

namespace ui {

namespace {

struct BoxChars {
    uint8_t tl, tr, bl, br, h, v;
};

BoxChars box_chars(int boxtype) {
    if (boxtype == 2) return {201, 187, 200, 188, 205, 186};
    return {218, 191, 192, 217, 196, 179};
}

uint8_t attr_of(int fg, int bg) {
    return static_cast<uint8_t>((bg & 15) << 4 | (fg & 15));
}

}  // namespace

Ui::Ui(Console& console, Clock& clock, Heap& heap)
    : m_console(console), m_clock(clock), m_heap(heap) {
    // The normal text attribute is what lay under the cursor at start-up.
    m_text_attr = static_cast<uint8_t>(console.startup_attr() & 0x7F);
    for (Cell& c : m_screen.cells) c = Cell{32, m_text_attr};
    m_monochrome = console.monochrome();
    // A PC starts with the normal underline cursor showing.
    ONCURSOR();
    MOUSEINSTALLED = console.mouse_available();
    m_pointer.x = kCols / 2;
    m_pointer.y = kRows / 2;
}

void Ui::present() {
    m_console.present(m_screen, m_pointer);
}

void Ui::put(int x, int y, uint8_t ch, uint8_t attr) {
    if (in_screen(x, y)) m_screen.at(x, y) = Cell{ch, attr};
}

void Ui::FASTWRITE(int x, int y, uint8_t attr, const std::string& text) {
    std::size_t n = std::min<std::size_t>(text.size(), kCols);
    for (std::size_t i = 0; i < n; ++i)
        put(x + static_cast<int>(i), y, static_cast<uint8_t>(text[i]), attr);
}

void Ui::WRITEAT(int x, int y, int fg, int bg, const std::string& text) {
    FASTWRITE(x, y, attr_of(fg, bg), text);
}

void Ui::WRITECENTER(int y, int fg, int bg, const std::string& text) {
    WRITEAT(40 - static_cast<int>(text.size() / 2), y, fg, bg, text);
}

void Ui::CLEARTEXT(int x1, int y1, int x2, int y2, int fg, int bg) {
    FILLSCREEN(x1, y1, x2, y2, fg, bg, 32);
}

void Ui::FILLSCREEN(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch) {
    uint8_t a = attr_of(fg, bg);
    x2 = std::min(x2, kCols);
    y2 = std::min(y2, kRows);
    for (int y = std::max(y1, 1); y <= y2; ++y)
        for (int x = std::max(x1, 1); x <= x2; ++x) m_screen.at(x, y) = Cell{ch, a};
}

void Ui::draw_frame(int x1, int y1, int x2, int y2, uint8_t attr, int boxtype) {
    BoxChars b = box_chars(boxtype);
    for (int x = x1 + 1; x < x2; ++x) {
        put(x, y1, b.h, attr);
        put(x, y2, b.h, attr);
    }
    for (int y = y1 + 1; y < y2; ++y) {
        put(x1, y, b.v, attr);
        put(x2, y, b.v, attr);
    }
    put(x1, y1, b.tl, attr);
    put(x2, y1, b.tr, attr);
    put(x1, y2, b.bl, attr);
    put(x2, y2, b.br, attr);
}

void Ui::FBOX(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype) {
    draw_frame(x1, y1, x2, y2, attr_of(fg, bg), boxtype);
    CLEARTEXT(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fg, bg);
}

std::size_t Ui::rect_bytes(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) return 0;
    return static_cast<std::size_t>(x2 - x1 + 1) * static_cast<std::size_t>(y2 - y1 + 1) * 2;
}

HeapRef Ui::save_rect(int x1, int y1, int x2, int y2) {
    std::size_t n = rect_bytes(x1, y1, x2, y2);
    if (n == 0) return kNullRef;
    HeapRef ref = m_heap.allocate(n);
    if (ref == kNullRef) return kNullRef;
    uint8_t* p = m_heap.data(ref);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            Cell c = in_screen(x, y) ? m_screen.at(x, y) : Cell{};
            *p++ = c.ch;
            *p++ = c.attr;
        }
    return ref;
}

void Ui::restore_rect(HeapRef ref, int x1, int y1, int x2, int y2) {
    if (ref == kNullRef) return;
    const uint8_t* p = m_heap.data(ref);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            put(x, y, p[0], p[1]);
            p += 2;
        }
    m_heap.release(ref, rect_bytes(x1, y1, x2, y2));
}

bool Ui::push_window(int x1, int y1, int x2, int y2) {
    // A full stack or a lack of memory: the window is drawn but not saved.
    if (static_cast<int>(m_windows.size()) >= MAX_WINDOWS) return false;
    HeapRef saved = save_rect(x1, y1, x2, y2);
    if (saved == kNullRef) return false;
    m_windows.push_back({x1, y1, x2, y2, saved, m_screen.cursor_x, m_screen.cursor_y,
                         m_screen.cursor_start, m_screen.cursor_end});
    return true;
}

void Ui::MKWIN(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype) {
    push_window(x1, y1, x2, y2);
    FBOX(x1, y1, x2, y2, fg, bg, boxtype);
}

void Ui::GROWMKWIN(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype) {
    push_window(x1, y1, x2, y2);
    int m = x1 + (x2 - x1) / 2;
    int n = y1 + (y2 - y1) / 2;
    int l = m - 1, r = m + 2, t = n - 1, b = n + 2;
    if (x2 - x1 < 3) l = x1, r = x2;
    if (y2 - y1 < 3) t = y1, b = y2;
    // A tall window widens two columns per row so that it opens evenly.
    int step = 2 * (y2 - y1 + 1) > (x2 - x1 + 1) ? 2 : 1;
    do {
        FBOX(l, t, r, b, fg, bg, boxtype);
        l = std::max(l - step, x1);
        if (t > y1) --t;
        r = std::min(r + step, x2);
        if (b < y2) ++b;
        DELAY(kGrowFrameMs);
    } while (l != x1 || t != y1 || r != x2 || b != y2);
    FBOX(x1, y1, x2, y2, fg, bg, boxtype);
}

void Ui::RMWIN() {
    if (m_windows.empty()) return;
    Window w = m_windows.back();
    m_windows.pop_back();
    restore_rect(w.saved, w.x1, w.y1, w.x2, w.y2);
    m_screen.cursor_x = w.cursor_x;
    m_screen.cursor_y = w.cursor_y;
    m_screen.cursor_start = w.cursor_start;
    m_screen.cursor_end = w.cursor_end;
}

void Ui::ONCURSOR() {
    // The monochrome adapter's character cell is 14 scan lines high, the
    // colour one's 8; the underline is the bottom two of them.
    m_screen.cursor_start = m_monochrome ? 12 : 6;
    m_screen.cursor_end = m_monochrome ? 13 : 7;
}

void Ui::CLRSCR() {
    for (Cell& c : m_screen.cells) c = Cell{32, m_text_attr};
    m_screen.cursor_x = 1;
    m_screen.cursor_y = 1;
}

void Ui::SETBLINK(bool on) {
    m_screen.blink = on;
}

void Ui::SETCRTBORDER(uint8_t attr) {
    m_screen.border = static_cast<uint8_t>(attr >> 4);
}

void Ui::write_line(const std::string& text) {
    auto newline = [this] {
        m_screen.cursor_x = 1;
        if (m_screen.cursor_y < kRows) {
            ++m_screen.cursor_y;
            return;
        }
        std::memmove(&m_screen.cells[0], &m_screen.cells[kCols],
                     sizeof(Cell) * kCols * (kRows - 1));
        for (int x = 1; x <= kCols; ++x) m_screen.at(x, kRows) = Cell{32, m_text_attr};
    };
    for (char c : text) {
        put(m_screen.cursor_x, m_screen.cursor_y, static_cast<uint8_t>(c), m_text_attr);
        if (++m_screen.cursor_x > kCols) newline();
    }
    newline();
}

}  // namespace ui
