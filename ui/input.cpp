#include <algorithm>

#include "ui/ui.h"

namespace ui {

// Input arrives from the console as events. Keys go to our own queue, so a
// key can be looked at without being taken. Mouse events are applied one
// press at a time: a release waits until the press has been seen, so a quick
// click that arrives in one read is not lost.

bool Ui::take_input(int timeout_ms) {
    std::vector<InputEvent> events;
    m_console.wait_input(timeout_ms, events);
    for (const InputEvent& ev : events) {
        if (ev.kind == InputEvent::Kind::Key)
            m_keys.push_back(ev.key);
        else if (m_tracking && MOUSEINSTALLED)
            m_mouse_events.push_back(ev);
    }
    bool applied = apply_pending();
    if (!events.empty()) ++m_epoch;
    return !events.empty() || applied;
}

bool Ui::apply_pending() {
    bool any = false;
    while (!m_mouse_events.empty()) {
        if (!m_press_seen) break;
        InputEvent ev = m_mouse_events.front();
        m_mouse_events.pop_front();
        uint8_t before = m_buttons;
        m_buttons = ev.buttons & 7;
        // A terminal cannot hold the real pointer inside the confinement, so
        // keep where it really is and show it on the nearest allowed cell.
        m_real_x = ev.x;
        m_real_y = ev.y;
        move_pointer(ev.x, ev.y);
        any = true;
        if ((m_buttons & ~before) != 0) m_press_seen = false;
        // A release ends this round too, so that the next press is not merged
        // into the click before it.
        if (m_buttons == 0 && before != 0) break;
    }
    if (any) {
        ++m_epoch;
        m_report_pending = false;
    }
    return any;
}

void Ui::move_pointer(int x, int y) {
    m_pointer.x = std::clamp(x, m_confine.x1, m_confine.x2);
    m_pointer.y = std::clamp(y, m_confine.y1, m_confine.y2);
}

bool Ui::pointer_outside_confinement() const {
    return !m_confine.contains(m_real_x, m_real_y);
}

void Ui::place_mouse(int x, int y) {
    move_pointer(x, y);
}

void Ui::confine_mouse(int x1, int y1, int x2, int y2) {
    m_confine = Rect{std::max(1, x1), std::max(1, y1), std::min(kCols, x2), std::min(kRows, y2)};
    if (!m_confine.contains(m_pointer.x, m_pointer.y)) {
        m_pointer.x = m_confine.x1;
        m_pointer.y = m_confine.y1;
    }
}

// One look by a caller that polls in a loop. It blocks (up to a second) only
// when nothing has happened since this same service last looked: no input,
// no key taken, no pause, no change of the screen. So a loop polling
// KEYPRESSED and MOUSEPRESSED waits in the console, while a loop that paces
// itself with DELAY, or draws on every pass, runs at its own rate.
void Ui::idle_poll(uint64_t& last_look, bool may_block) {
    take_input(0);
    if (m_screen.cells != m_poll_snapshot) {
        m_poll_snapshot = m_screen.cells;
        ++m_epoch;
    }
    if (may_block && m_epoch == last_look)
        wait_blocking();
    else
        present();
    last_look = m_epoch;
}

void Ui::wait_blocking() {
    present();
    take_input(kIdleWaitMs);
}

bool Ui::KEYPRESSED() {
    if (!m_keys.empty()) return true;
    idle_poll(m_key_look, true);
    return !m_keys.empty();
}

uint16_t Ui::READKEYWORD() {
    while (m_keys.empty()) wait_blocking();
    uint16_t k = m_keys.front();
    m_keys.pop_front();
    ++m_epoch;
    return k;
}

void Ui::DELAY(unsigned ms) {
    present();
    m_clock.sleep_ms(ms);
    ++m_epoch;
}

void Ui::ENABLEEVENTHANDLING() {
    if (MOUSEINSTALLED) m_tracking = true;
}

void Ui::SOFTMOUSECURSOR(uint16_t screen_mask, uint16_t pointer_mask) {
    if (!MOUSEINSTALLED) return;
    m_pointer.screen_mask = screen_mask;
    m_pointer.pointer_mask = pointer_mask;
}

void Ui::SHOWMOUSE() {
    if (MOUSEINSTALLED) m_pointer.visible = true;
}

void Ui::HIDEMOUSE() {
    m_pointer.visible = false;
}

bool Ui::MOUSEPRESSED() {
    if (!MOUSEINSTALLED) return false;
    take_input(0);
    // A press nobody has seen yet is news, and so is a key still waiting for
    // the caller to take it: neither is worth waiting a second for.
    bool news = (m_buttons != 0 && !m_press_seen) || !m_keys.empty();
    // Asking again at once whether a button is still down is a caller's
    // check ("pause while it is held") and is answered at once; asking a
    // third time with nothing happening is a loop waiting for the release.
    if (m_buttons != 0 && m_epoch == m_mouse_look)
        ++m_held_looks;
    else
        m_held_looks = 0;
    bool may_block = !news && (m_buttons == 0 || m_held_looks >= 2);
    idle_poll(m_mouse_look, may_block);
    if (m_buttons == 0) return false;
    m_press_seen = true;
    m_report_pending = true;
    return true;
}

uint16_t Ui::MOUSEKEYWORD() {
    if (!MOUSEINSTALLED || !m_tracking) return 0xFFFF;
    // Right after MOUSEPRESSED said yes, report the buttons it saw even if
    // their release has come in since: otherwise a quick click would be
    // taken for no press at all and the wait would go on to the next one.
    if (!m_report_pending) take_input(0);
    m_report_pending = false;
    while (m_buttons == 0) wait_blocking();
    m_press_seen = true;
    if (!WAITFORBUTTONRELEASE) return mouse_code(m_buttons);
    // Wait for the release; the combination with the most buttons wins, the
    // earlier one on a tie.
    uint8_t best = m_buttons;
    auto count = [](uint8_t b) { return (b & 1) + ((b >> 1) & 1) + ((b >> 2) & 1); };
    while (m_buttons != 0) {
        m_press_seen = true;
        if (!apply_pending()) wait_blocking();
        if (count(m_buttons) > count(best)) best = m_buttons;
    }
    m_report_pending = false;
    return mouse_code(best);
}

uint8_t Ui::MOUSEWHEREX() {
    if (!MOUSEINSTALLED) return 0;
    return static_cast<uint8_t>(m_pointer.x);
}

uint8_t Ui::MOUSEWHEREY() {
    if (!MOUSEINSTALLED) return 0;
    return static_cast<uint8_t>(m_pointer.y);
}

void Ui::ENABLEPICKMOUSE() {
    if (!MOUSEINSTALLED) return;
    ENABLEEVENTHANDLING();
    m_pick_mouse = true;
}

}  // namespace ui
