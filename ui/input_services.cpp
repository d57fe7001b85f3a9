#include "ui/input_services.h"

#include <algorithm>

namespace ui {

InputServices::InputServices(Console& console, Clock& clock, ScreenServices& display)
    : m_console(console), m_clock(clock), m_display(display) {
    MOUSEINSTALLED = console.mouse_available();
}

void InputServices::take_input(int timeout_ms) {
    std::vector<InputEvent> events;
    m_console.wait_input(timeout_ms, events);
    for (const InputEvent& ev : events) {
        switch (ev.kind) {
            case InputEvent::Kind::Key:
                if (m_keys.size() < kKeyBufferSize) {
                    m_keys.push_back(ev.key);
                    m_unseen_keys = true;
                }
                break;
            case InputEvent::Kind::Mouse:
                if (m_tracking && MOUSEINSTALLED) m_mouse_events.push_back(ev);
                break;
            case InputEvent::Kind::Wheel:
                if (m_wheel && m_tracking && MOUSEINSTALLED) {
                    m_notches.push_back(ev.notch);
                    m_unseen_notches = true;
                }
                break;
        }
    }
    apply_pending();
}

bool InputServices::apply_pending() {
    bool any = false;
    while (!m_mouse_events.empty() && m_press_seen) {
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
    if (any) m_report_pending = false;
    return any;
}

void InputServices::wait_input(int timeout_ms) {
    // Whatever ends the wait, the caller looks again and sees it all.
    struct Seen {
        InputServices& in;
        ~Seen() { in.m_unseen_keys = in.m_unseen_notches = false; }
    } seen{*this};
    // Keys or notches another look took in, and mouse events held back
    // behind an unseen press, are news already.
    if (m_unseen_keys || m_unseen_notches || apply_pending()) return;
    const uint64_t start = m_clock.now_ms();
    m_display.present();
    for (;;) {
        // Nothing visible changes while the loop goes round: no need to show it again.
        const Pointer& p = m_display.pointer();
        const std::size_t keys = m_keys.size(), notches = m_notches.size();
        const uint8_t buttons = m_buttons;
        const int x = p.x, y = p.y;
        int left = timeout_ms;
        if (timeout_ms > 0) {
            uint64_t spent = m_clock.now_ms() - start;
            if (spent >= static_cast<uint64_t>(timeout_ms)) return;
            left = static_cast<int>(timeout_ms - spent);
        }
        take_input(left);
        bool moved = p.visible && (p.x != x || p.y != y);
        if (timeout_ms == 0 || m_keys.size() != keys || m_notches.size() != notches ||
            m_buttons != buttons || moved || !m_mouse_events.empty())
            return;
    }
}

bool InputServices::accept_wheel(bool on) {
    bool was = m_wheel;
    m_wheel = on;
    if (!on) m_notches.clear();
    return was;
}

int InputServices::take_notch() {
    if (m_notches.empty()) take_input(0);
    m_unseen_notches = false;
    if (m_notches.empty()) return 0;
    int n = m_notches.front();
    m_notches.pop_front();
    return n;
}

void InputServices::move_pointer(int x, int y) {
    Pointer& p = m_display.pointer();
    p.x = std::clamp(x, m_confine.x1, m_confine.x2);
    p.y = std::clamp(y, m_confine.y1, m_confine.y2);
}

bool InputServices::pointer_outside_confinement() const {
    return !m_confine.contains(m_real_x, m_real_y);
}

void InputServices::place_mouse(int x, int y) {
    move_pointer(x, y);
}

void InputServices::confine_mouse(const Rect& r) {
    m_confine =
        Rect{std::max(1, r.x1), std::max(1, r.y1), std::min(kCols, r.x2), std::min(kRows, r.y2)};
    Pointer& p = m_display.pointer();
    if (!m_confine.contains(p.x, p.y)) {
        p.x = m_confine.x1;
        p.y = m_confine.y1;
    }
}

bool InputServices::KEYPRESSED() {
    // Always a look at the terminal, so that keys typed while the buffer is
    // full are dropped as they come, not kept back in the terminal.
    take_input(0);
    m_unseen_keys = false;
    return !m_keys.empty();
}

uint16_t InputServices::READKEYWORD() {
    while (m_keys.empty()) wait_input();
    uint16_t k = m_keys.front();
    m_keys.pop_front();
    return k;
}

void InputServices::DELAY(unsigned ms) {
    m_display.present();
    m_clock.sleep_ms(ms);
}

void InputServices::ENABLEEVENTHANDLING() {
    if (MOUSEINSTALLED) m_tracking = true;
}

void InputServices::SOFTMOUSECURSOR(uint16_t screen_mask, uint16_t pointer_mask) {
    if (!MOUSEINSTALLED) return;
    m_display.pointer().screen_mask = screen_mask;
    m_display.pointer().pointer_mask = pointer_mask;
}

void InputServices::SHOWMOUSE() {
    if (MOUSEINSTALLED) m_display.pointer().visible = true;
}

void InputServices::HIDEMOUSE() {
    m_display.pointer().visible = false;
}

bool InputServices::MOUSEPRESSED() {
    if (!MOUSEINSTALLED) return false;
    take_input(0);
    if (m_buttons == 0) return false;
    m_press_seen = true;
    m_report_pending = true;
    return true;
}

uint16_t InputServices::MOUSEKEYWORD() {
    if (!MOUSEINSTALLED || !m_tracking) return MOUSENONE;
    // Right after MOUSEPRESSED said yes, report the buttons it saw even if
    // their release has come in since: otherwise a quick click would be
    // taken for no press at all and the wait would go on to the next one.
    if (!m_report_pending) take_input(0);
    m_report_pending = false;
    while (m_buttons == 0) wait_input();
    m_press_seen = true;
    if (!WAITFORBUTTONRELEASE) return mouse_code(m_buttons);
    // Wait for the release; the combination with the most buttons wins, the
    // earlier one on a tie.
    uint8_t best = m_buttons;
    auto count = [](uint8_t b) { return (b & 1) + ((b >> 1) & 1) + ((b >> 2) & 1); };
    while (m_buttons != 0) {
        m_press_seen = true;
        wait_input();
        if (count(m_buttons) > count(best)) best = m_buttons;
    }
    m_report_pending = false;
    return mouse_code(best);
}

uint8_t InputServices::MOUSEWHEREX() {
    if (!MOUSEINSTALLED) return 0;
    return static_cast<uint8_t>(m_display.pointer().x);
}

uint8_t InputServices::MOUSEWHEREY() {
    if (!MOUSEINSTALLED) return 0;
    return static_cast<uint8_t>(m_display.pointer().y);
}

}  // namespace ui
