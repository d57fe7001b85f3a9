// The text-mode services the reader is built on: screen writes, frames,
// fills and the window stack; keys, mouse and pauses; the pick list. They
// work on the 80x25 cell model and reach the world only through a Console
// and a Clock, so a test can run them headlessly.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/console.h"
#include "ui/heap.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace ui {

constexpr int MAX_WINDOWS = 10;

// Pick list commands (PKTYPE).
enum PKTYPE : uint8_t {
    PKSNONE = 0,
    PKSALPHA = 1,
    PKSUP = 2,
    PKSDOWN = 3,
    PKSPGUP = 4,
    PKSPGDN = 5,
    PKSLEFT = 6,
    PKSRIGHT = 7,
    PKSEXIT = 8,
    PKSSELECT = 9,
    PKSHELP = 10,
    PKSHOME = 11,
    PKSEND = 12,
    PKSPROBE = 13,
    PKSUSER0 = 14,
    PKSUSER1 = 15,
    PKSUSER2 = 16,
    PKSUSER3 = 17,
};

constexpr uint8_t NOPICKSRCH = 0;
constexpr uint8_t STRINGPICKSRCH = 1;

// Attribute bytes of a pick list by role.
struct PICKCOLORARRAY {
    uint8_t WINDOWATTR, FRAMEATTR, HEADERATTR, SELECTATTR, ALTNORMAL, ALTHIGH, UNPICKABLEATTR;
};

using PickItemFn = std::function<std::string(uint16_t)>;
using PickHookFn = std::function<void(uint16_t)>;

class Ui {
  public:
    Ui(Console& console, Clock& clock, Heap& heap);

    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    Heap& heap() { return m_heap; }
    Clock& clock() { return m_clock; }
    Console& console() { return m_console; }

    // Shows the cell model now (waits and pauses do this themselves).
    void present();

    // ---- Screen, window and colour services ----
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

    // Teletype write of a line at the text cursor in the current text
    // attribute: wraps at column 80 and scrolls the screen at the bottom.
    void write_line(const std::string& text);

    uint8_t text_attr() const { return m_text_attr; }
    bool monochrome() const { return m_monochrome; }
    std::size_t window_depth() const { return m_windows.size(); }
    // Pause between the frames of a growing window.
    static constexpr unsigned kGrowFrameMs = 8;

    // Saves a rectangle of cells into a heap block (null when memory is short).
    HeapRef save_rect(int x1, int y1, int x2, int y2);
    void restore_rect(HeapRef ref, int x1, int y1, int x2, int y2);
    static std::size_t rect_bytes(int x1, int y1, int x2, int y2);

    // ---- Keyboard, mouse and pauses ----
    bool KEYPRESSED();
    uint16_t READKEYWORD();
    void DELAY(unsigned ms);

    void ENABLEEVENTHANDLING();
    void SOFTMOUSECURSOR(uint16_t screen_mask, uint16_t pointer_mask);
    void SHOWMOUSE();
    void HIDEMOUSE();
    bool MOUSEPRESSED();
    uint16_t MOUSEKEYWORD();
    uint8_t MOUSEWHEREX();
    uint8_t MOUSEWHEREY();
    bool MOUSEINSTALLED = false;
    bool WAITFORBUTTONRELEASE = true;
    bool mouse_visible() const { return m_pointer.visible; }
    const Pointer& pointer() const { return m_pointer; }

    // Confines the pointer to a rectangle; outside it, it goes to the first cell.
    void confine_mouse(int x1, int y1, int x2, int y2);
    struct Rect {
        int x1, y1, x2, y2;
        bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    };
    Rect mouse_confinement() const { return m_confine; }
    // Moves the pointer without an event (used when restoring confinement).
    void place_mouse(int x, int y);
    // True when the terminal's own pointer, as last reported, lies outside the
    // confinement (the pointer is then shown on the nearest allowed cell).
    bool pointer_outside_confinement() const;

    // ---- Pick list ----
    void SETVERTICALPICK() { m_vertical_pick = true; }
    void ENABLEPICKMOUSE();
    bool PICKWINDOW(const PickItemFn& item, uint16_t count, int x1, int y1, int x2, int y2,
                    bool frame, const PICKCOLORARRAY& colors, const std::string& header,
                    uint16_t& choice);
    uint8_t PICKSRCH = NOPICKSRCH;
    PickHookFn PICKUSERPTR;
    bool PICKMORE = true;
    uint8_t PICKCMDNUM = PKSNONE;

    // Idle waits block this long at most, so a waiting screen wakes about once a second.
    static constexpr int kIdleWaitMs = 1000;

  private:
    struct Window {
        int x1, y1, x2, y2;
        HeapRef saved;
        int cursor_x, cursor_y;
        uint8_t cursor_start, cursor_end;
    };

    void put(int x, int y, uint8_t ch, uint8_t attr);
    void draw_frame(int x1, int y1, int x2, int y2, uint8_t attr, int boxtype);
    bool push_window(int x1, int y1, int x2, int y2);

    // Input plumbing.
    bool take_input(int timeout_ms);
    bool apply_pending();
    void idle_poll(uint64_t& last_look, bool may_block);
    void wait_blocking();
    void move_pointer(int x, int y);

    Console& m_console;
    Clock& m_clock;
    Heap& m_heap;
    Screen m_screen{};
    uint8_t m_text_attr = 0x07;
    std::vector<Window> m_windows;

    std::deque<uint16_t> m_keys;
    std::deque<InputEvent> m_mouse_events;
    uint8_t m_buttons = 0;
    bool m_press_seen = true;
    bool m_tracking = false;
    Pointer m_pointer{};
    Rect m_confine{1, 1, kCols, kRows};
    int m_real_x = kCols / 2, m_real_y = kRows / 2;
    // Moves on whenever something happens that a poll could report or that
    // shows the caller is not just spinning; each poll service remembers
    // the value it last saw.
    uint64_t m_epoch = 1;
    uint64_t m_key_look = 0;
    uint64_t m_mouse_look = 0;
    // MOUSEPRESSED said yes and nothing was applied since: MOUSEKEYWORD
    // reports those buttons.
    bool m_report_pending = false;
    // MOUSEPRESSED looks in a row that found the same buttons held with
    // nothing happening in between.
    unsigned m_held_looks = 0;
    bool m_monochrome = false;
    std::array<Cell, kCols * kRows> m_poll_snapshot{};

    bool m_vertical_pick = false;
    bool m_pick_mouse = false;
};

}  // namespace ui
