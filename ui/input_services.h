// Keyboard, mouse and pause services. The looks (KEYPRESSED,
// MOUSEPRESSED) never wait; a loop that waits for the user says so by
// calling wait_input(), which shows the screen and blocks in the console
// until input arrives or its time is up. The reading services
// (READKEYWORD, MOUSEKEYWORD) and DELAY wait by their nature.
#pragma once

#include <cstdint>
#include <deque>

#include "ui/console.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/screen_services.h"

namespace ui {

// The pause after a message that a mouse button may have closed, so that
// the button is up before the next screen reads the mouse.
constexpr unsigned kButtonPauseMs = 200;

// Keys that can wait to be read, as in the PC's keyboard buffer; a key
// that arrives while this many wait is dropped.
constexpr std::size_t kKeyBufferSize = 15;

class InputServices {
  public:
    InputServices(Console& console, Clock& clock, ScreenServices& display);

    Clock& clock() { return m_clock; }

    // The one wait of a loop that waits for the user: shows the screen, then
    // blocks until input arrives or timeout_ms passes (kForever: no limit).
    // A pointer that moves within its cell, or unseen, is not input.
    static constexpr int kForever = -1;
    void wait_input(int timeout_ms = kForever);

    // ---- Keyboard ----
    bool KEYPRESSED();       // a look: a key waits (it stays waiting)
    uint16_t READKEYWORD();  // waits for a key and takes it
    void DELAY(unsigned ms);

    // ---- Mouse ----
    void ENABLEEVENTHANDLING();
    void SOFTMOUSECURSOR(uint16_t screen_mask, uint16_t pointer_mask);
    void SHOWMOUSE();
    void HIDEMOUSE();
    bool MOUSEPRESSED();      // a look: a button is held down
    uint16_t MOUSEKEYWORD();  // waits for a button, see WAITFORBUTTONRELEASE
    uint8_t MOUSEWHEREX();
    uint8_t MOUSEWHEREY();
    bool MOUSEINSTALLED = false;
    bool WAITFORBUTTONRELEASE = true;
    bool mouse_visible() const { return m_display.pointer().visible; }

    // The mouse wheel, which the PC's mouse lacked: only screens that give
    // it a meaning take its notches; while none does, notches are dropped.
    // Returns whether it was on before.
    bool accept_wheel(bool on);
    // The next waiting notch: -1 up, +1 down, 0 none.
    int take_notch();

    // Confines the pointer to a rectangle; outside it, it goes to the first cell.
    void confine_mouse(const Rect& r);
    Rect mouse_confinement() const { return m_confine; }
    // Moves the pointer without an event (used when restoring confinement).
    void place_mouse(int x, int y);
    // True when the terminal's own pointer, as last reported, lies outside the
    // confinement (the pointer is then shown on the nearest allowed cell).
    bool pointer_outside_confinement() const;

  private:
    void take_input(int timeout_ms);
    bool apply_pending();
    void move_pointer(int x, int y);

    Console& m_console;
    Clock& m_clock;
    ScreenServices& m_display;

    std::deque<uint16_t> m_keys;
    std::deque<int> m_notches;
    bool m_wheel = false;
    // Keys or notches that came in through some other look than the one
    // for them (a look at the buttons after the look at the keys): the
    // caller has not seen them, so its next wait must not sleep on them.
    bool m_unseen_keys = false, m_unseen_notches = false;
    // Mouse events are applied one press at a time: a release waits until
    // the press before it has been seen, so a quick click that arrives in
    // one read is not lost.
    std::deque<InputEvent> m_mouse_events;
    uint8_t m_buttons = 0;
    bool m_press_seen = true;
    // MOUSEPRESSED said yes and nothing was applied since: MOUSEKEYWORD
    // reports those buttons.
    bool m_report_pending = false;
    bool m_tracking = false;
    Rect m_confine{1, 1, kCols, kRows};
    int m_real_x = kCols / 2, m_real_y = kRows / 2;
};

}  // namespace ui
