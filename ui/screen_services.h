// Screen, window and colour services: coloured writes into the cells,
// frames, fills, the window stack whose saved areas live on the heap, the
// cursor and the display switches. They work on the 80x25 cell model; the
// console shows it, with the mouse pointer laid over it, when asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/console.h"
#include "ui/heap.h"
#include "ui/mouse_pointer.h"
#include "ui/screen.h"

namespace ui {

constexpr int MAX_WINDOWS = 10;

// The characters of a frame: corners, then the horizontal and vertical lines.
struct BoxChars {
    uint8_t tl, tr, bl, br, h, v;
};
// Box type 1 single lines, 2 double lines.
BoxChars box_chars(int boxtype);

class ScreenServices {
  public:
    ScreenServices(Console& console, Clock& clock, Heap& heap);

    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    Heap& heap() { return m_heap; }
    Console& console() { return m_console; }

    // The mouse pointer shown over the cells; the input services move it.
    MousePointer& mouse_pointer() { return m_pointer; }
    // The pointer as it is laid over the cells now.
    Pointer pointer() const { return m_pointer.overlay(); }

    // Shows the cell model now (waits and pauses do this themselves).
    void present();

    void WRITEAT(int x, int y, int fg, int bg, const std::string& text);
    void WRITECENTER(int y, int fg, int bg, const std::string& text);
    void FASTWRITE(int x, int y, uint8_t attr, const std::string& text);
    void CLEARTEXT(int x1, int y1, int x2, int y2, int fg, int bg);
    void FBOX(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype);
    void FILLSCREEN(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch);
    void MKWIN(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype);
    void GROWMKWIN(int x1, int y1, int x2, int y2, int fg, int bg, int boxtype);
    void RMWIN();
    void ONCURSOR();
    void CLRSCR();
    void SETBLINK(bool on);
    void SETCRTBORDER(uint8_t attr);

    // The frame alone on a rectangle's border cells.
    void draw_frame(const Rect& r, uint8_t attr, const BoxChars& box);
    // One cell, when it lies on the screen.
    void put(int x, int y, uint8_t ch, uint8_t attr);

    // Teletype write of a line at the text cursor in the current text
    // attribute: wraps at column 80 and scrolls the screen at the bottom.
    void write_line(const std::string& text);

    uint8_t text_attr() const { return m_text_attr; }
    bool monochrome() const { return m_monochrome; }
    std::size_t window_depth() const { return m_windows.size(); }
    // Pause between the frames of a growing window.
    static constexpr unsigned kGrowFrameMs = 8;

    // Saves a rectangle of cells into a heap block (null when memory is short).
    HeapRef save_rect(const Rect& r);
    void restore_rect(HeapRef ref, const Rect& r);
    static std::size_t rect_bytes(const Rect& r);

  private:
    struct Window {
        Rect rect;
        HeapRef saved;
        int cursor_x, cursor_y;
        uint8_t cursor_start, cursor_end;
    };

    bool push_window(const Rect& r);

    Console& m_console;
    Clock& m_clock;
    Heap& m_heap;
    Screen m_screen{};
    MousePointer m_pointer;
    uint8_t m_text_attr = 0x07;
    bool m_monochrome = false;
    std::vector<Window> m_windows;
};

}  // namespace ui
