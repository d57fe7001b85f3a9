#include "ui/input_services.h"

namespace ui {

InputServices::InputServices(Console& console, Clock& clock, ScreenServices& display)
    : m_clock(clock),
      m_display(display),
      m_pointer(display.mouse_pointer()),
      m_queue(console, clock, display.mouse_pointer()) {
    MOUSEINSTALLED = console.mouse_available();
}

void InputServices::wait_input(int timeout_ms) {
    m_display.present();
    // Input that came in since the last wait is news, whichever look took
    // it in: the caller looks again after this and sees it.
    m_queue.next_event(kAnyInput, timeout_ms, m_waited_seq);
    m_waited_seq = m_queue.last_seq();
}

void InputServices::wait_for(unsigned interest) {
    m_display.present();
    m_queue.next_event(interest);
}

InputServices::Command InputServices::next_command(bool after_idle_button) {
    if (after_idle_button) wait_input();
    // One look a pass serves the keys, the notches and the buttons alike,
    // and none is needed right after a wait: it has just read the device.
    bool look = !after_idle_button;
    for (;;) {
        if (look) m_queue.read(0);
        look = true;
        if (m_queue.keys() > 0) return {Command::Kind::Key, READKEYWORD(), {}};
        if (std::vector<int> n = waiting_notches(); !n.empty())
            return {Command::Kind::Notch, 0, std::move(n)};
        if (held_after_look()) return {Command::Kind::Buttons, 0, {}};
        wait_input();
        look = false;
    }
}

void InputServices::wait_key_or_button() {
    while (!KEYPRESSED() && !MOUSEPRESSED()) wait_input();
}

uint64_t InputServices::input_mark() {
    // What the device holds came before this point too.
    m_queue.read(0);
    return m_queue.last_seq();
}

void InputServices::wait_key_or_button_after(uint64_t mark) {
    constexpr unsigned kNew = kKeys | kButtons | kOnlyNew;
    while (!m_queue.arrived_since(kNew, mark)) {
        m_display.present();
        m_queue.next_event(kNew, kForever, mark);
    }
}

int InputServices::take_notch() {
    if (!m_queue.first(kNotches)) m_queue.read(0);
    std::optional<Event> e = m_queue.take(Event::Kind::Notch);
    return e ? e->input.notch : 0;
}

std::vector<int> InputServices::take_notches() {
    if (!m_queue.first(kNotches)) m_queue.read(0);
    return waiting_notches();
}

std::vector<int> InputServices::waiting_notches() {
    std::vector<int> out;
    if (!m_queue.first(kNotches)) return out;
    while (std::optional<Event> e = m_queue.take(Event::Kind::Notch)) out.push_back(e->input.notch);
    return out;
}

bool InputServices::KEYPRESSED() {
    // Always a look at the device, so that keys typed while the buffer is
    // full are dropped as they come, not kept back in the device.
    m_queue.read(0);
    return m_queue.keys() > 0;
}

uint16_t InputServices::READKEYWORD() {
    while (m_queue.keys() == 0) wait_for(kKeys);
    return m_queue.take(Event::Kind::Key)->input.key;
}

void InputServices::DELAY(unsigned ms) {
    m_display.present();
    m_clock.sleep_ms(ms);
    // What came meanwhile came while this screen paused: a notch then was
    // nobody's unless the pausing screen takes the wheel, and is dropped
    // here rather than reach the next screen.
    m_queue.read(0);
}

void InputServices::ENABLEEVENTHANDLING() {
    if (MOUSEINSTALLED) m_queue.set_tracking(true);
}

void InputServices::SOFTMOUSECURSOR(uint16_t screen_mask, uint16_t pointer_mask) {
    if (MOUSEINSTALLED) m_pointer.set_masks(screen_mask, pointer_mask);
}

void InputServices::SHOWMOUSE() {
    if (MOUSEINSTALLED) m_pointer.show(true);
}

void InputServices::HIDEMOUSE() {
    m_pointer.show(false);
}

bool InputServices::MOUSEPRESSED() {
    if (!MOUSEINSTALLED) return false;
    const uint8_t before = m_queue.buttons();
    m_queue.read(0);
    // A release this look saw ends the press; a press behind it is the
    // next look's, so that two clicks stay two.
    if (m_queue.buttons() != before) return m_queue.buttons() != 0;
    return held_after_look();
}

bool InputServices::held_after_look() {
    if (!MOUSEINSTALLED) return false;
    m_queue.take_button();
    return m_queue.buttons() != 0;
}

uint16_t InputServices::MOUSEKEYWORD() {
    if (!MOUSEINSTALLED || !m_queue.tracking()) return MOUSENONE;
    // The buttons the last look saw held come first, even if their release
    // has come in since: otherwise a quick click would be taken for no
    // press at all and the wait would go on to the next one.
    while (m_queue.buttons() == 0)
        if (!m_queue.take_button()) wait_for(kButtons);
    if (!WAITFORBUTTONRELEASE) return mouse_code(m_queue.buttons());
    // Wait for the release; the combination with the most buttons wins, the
    // earlier one on a tie.
    uint8_t best = m_queue.buttons();
    auto count = [](uint8_t b) { return (b & 1) + ((b >> 1) & 1) + ((b >> 2) & 1); };
    while (m_queue.buttons() != 0) {
        if (!m_queue.take_button()) {
            wait_for(kButtons);
            continue;
        }
        if (count(m_queue.buttons()) > count(best)) best = m_queue.buttons();
    }
    return mouse_code(best);
}

uint8_t InputServices::MOUSEWHEREX() {
    if (!MOUSEINSTALLED) return 0;
    return static_cast<uint8_t>(m_pointer.x());
}

uint8_t InputServices::MOUSEWHEREY() {
    if (!MOUSEINSTALLED) return 0;
    return static_cast<uint8_t>(m_pointer.y());
}

}  // namespace ui
