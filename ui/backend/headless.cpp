/*
 * Plays a script of events and callbacks against a virtual clock. The builders append items to one
 * queue and return the console so calls chain; wait_input hands over what is due through
 * deliver_due, and moves the clock forward itself when nothing is. Frames given to present are
 * kept as copies for later inspection.
 */
#include "ui/backend/headless.h"

#include "ui/keys.h"

namespace ui {

HeadlessConsole& HeadlessConsole::key(uint16_t code, unsigned after_ms) {
    m_script.push_back({after_ms, false, InputEvent::make_key(code), {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::text(const std::string& chars, unsigned after_ms) {
    for (char c : chars) {
        key(key::from_char(static_cast<uint8_t>(c)), after_ms);
        // Only the first character carries the delay; the rest follow at 0 ms and fall due
        // together with it.
        after_ms = 0;
    }
    return *this;
}

HeadlessConsole& HeadlessConsole::paste(const std::string& chars, unsigned after_ms) {
    for (char c : chars) {
        m_script.push_back({after_ms,
                            false,
                            InputEvent::make_key(key::from_char(static_cast<uint8_t>(c)), true),
                            {}});
        after_ms = 0;
    }
    return *this;
}

HeadlessConsole& HeadlessConsole::mouse(uint8_t buttons, int x, int y, unsigned after_ms) {
    m_script.push_back({after_ms, false, InputEvent::make_mouse(buttons, x, y), {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::wheel(int notch, int x, int y, unsigned after_ms) {
    m_script.push_back({after_ms, false, InputEvent::make_wheel(notch, x, y), {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::then(std::function<void()> fn, unsigned after_ms) {
    m_script.push_back({after_ms, true, {}, std::move(fn)});
    return *this;
}

void HeadlessConsole::present(const Screen& screen, const Pointer& pointer) {
    ++m_presents;
    m_last = screen;
    m_last_pointer = pointer;
    if (on_present) on_present(screen);
}

Screen HeadlessConsole::shown() const {
    Screen s = m_last;
    if (m_last_pointer.visible && in_screen(m_last_pointer.x, m_last_pointer.y))
        s.at(m_last_pointer.x, m_last_pointer.y) =
            m_last_pointer.apply(s.at(m_last_pointer.x, m_last_pointer.y));
    return s;
}

bool HeadlessConsole::deliver_due(std::vector<InputEvent>& out) {
    bool any = false;
    while (!m_script.empty() && m_last_delivery + m_script.front().after_ms <= m_clock.now_ms()) {
        // Taken off the queue before it runs, so a callback may add items to the script.
        Item item = std::move(m_script.front());
        m_script.pop_front();
        // Later delays count from the actual delivery, not from when the item was due.
        m_last_delivery = m_clock.now_ms();
        if (item.is_fn) {
            item.fn();
        } else {
            out.push_back(item.ev);
            any = true;
        }
    }
    return any;
}

void HeadlessConsole::wait_input(int timeout_ms, std::vector<InputEvent>& out) {
    if (deliver_due(out)) {
        m_idle_polls = 0;
        return;
    }
    if (timeout_ms == 0) {
        // A loop that only ever looks, while the clock stands still, is a busy loop.
        if (m_clock.now_ms() != m_idle_since) {
            m_idle_since = m_clock.now_ms();
            m_idle_polls = 0;
        }
        // The count restarts when the clock has moved, an event is delivered or a wait blocks.
        if (++m_idle_polls > busy_limit) throw BusyLoop();
        return;
    }
    m_idle_polls = 0;
    ++m_waits;
    if (m_script.empty()) throw ScriptExhausted();
    uint64_t due = m_last_delivery + m_script.front().after_ms;
    uint64_t limit = m_clock.now_ms() + static_cast<uint64_t>(timeout_ms);
    // Last delivery at 100, delay 50, clock at 120, timeout 20: due is 150, limit 140, so the
    // clock moves to 140 and nothing is delivered.
    if (timeout_ms > 0 && due > limit) {
        m_clock.advance(limit - m_clock.now_ms());
        return;
    }
    // Cannot underflow: deliver_due stopped at this item because it was not yet due.
    m_clock.advance(due - m_clock.now_ms());
    // If only callbacks were due, the wait returns with no event.
    deliver_due(out);
}

}  // namespace ui
