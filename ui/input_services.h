// Keyboard, mouse and pause services, all over one event queue. The looks
// (KEYPRESSED, MOUSEPRESSED) never wait; a loop that waits for the user
// says so by calling wait_input() or next_command(), which show the screen
// and block in the console until input arrives or their time is up. The
// reading services (READKEYWORD, MOUSEKEYWORD) and DELAY wait by their
// nature.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/console.h"
#include "ui/event_queue.h"
#include "ui/keys.h"
#include "ui/mouse_pointer.h"
#include "ui/screen.h"
#include "ui/screen_services.h"

namespace ui {

// The pause after a message that a mouse button may have closed, so that
// the button is up before the next screen reads the mouse.
constexpr unsigned kButtonPauseMs = 200;

class InputServices {
  public:
    InputServices(Console& console, Clock& clock, ScreenServices& display);

    Clock& clock() { return m_clock; }
    EventQueue& events() { return m_queue; }

    // The one wait of a loop that waits for the user: shows the screen, then
    // blocks until input arrives or timeout_ms passes (kForever: no limit).
    // A pointer that moves within its cell, or unseen, is not input.
    static constexpr int kForever = EventQueue::kForever;
    void wait_input(int timeout_ms = kForever);

    // What a screen that takes keys, the wheel and the buttons acts on
    // next, first come first: a waiting key, then every notch waiting (a
    // flick of the wheel is one move), then the buttons held now (reported
    // again on every call while held). Waits until one is there. After a
    // held button that changed nothing, pass after_idle_button so that
    // holding it costs no CPU: news is waited for before the buttons are
    // reported again.
    struct Command {
        enum class Kind : uint8_t { Key, Notch, Buttons };
        Kind kind = Kind::Key;
        uint16_t key = 0;
        std::vector<int> notches;  // in order: -1 up, +1 down
    };
    Command next_command(bool after_idle_button = false);
    // Waits for a key or a button, which stays waiting for the next screen.
    void wait_key_or_button();
    // A point in the input, taken when a screen opens: what came before it
    // is not that screen's.
    uint64_t input_mark();
    // Waits for a key or a press that came after the mark: what waited
    // already stays waiting, unseen, for the next screen. A key that finds
    // the keyboard buffer full ends it too, though it cannot be kept.
    void wait_key_or_button_after(uint64_t mark);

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
    bool mouse_visible() const { return m_pointer.shown(); }

    // The mouse wheel, which the PC's mouse lacked: only screens that give
    // it a meaning take its notches; while none does, notches are dropped.
    // Returns whether it was on before.
    bool accept_wheel(bool on) { return m_queue.set_wheel(on); }
    // A screen with a field takes a pasted text whole; elsewhere its
    // characters are keys like any other. Returns whether it was on.
    bool accept_paste(bool on) { return m_queue.set_paste(on); }
    // The next waiting notch: -1 up, +1 down, 0 none.
    int take_notch();
    // Every notch waiting, in order.
    std::vector<int> take_notches();

    // Confines the pointer to a rectangle; outside it, it goes to the first cell.
    void confine_mouse(const Rect& r) { m_pointer.confine(r); }
    Rect mouse_confinement() const { return m_pointer.confinement(); }
    // Moves the pointer without an event (used when restoring confinement).
    void place_mouse(int x, int y) { m_pointer.place(x, y); }

  private:
    // One wait for input of those kinds (or a change the screen shows).
    void wait_for(unsigned interest);
    // What a look has just found: the notches waiting, taken; and the
    // buttons held after the next change of them is taken.
    std::vector<int> waiting_notches();
    bool held_after_look();

    Clock& m_clock;
    ScreenServices& m_display;
    MousePointer& m_pointer;
    EventQueue m_queue;
    uint64_t m_waited_seq = 0;  // the newest input when the last wait ended
};

}  // namespace ui
