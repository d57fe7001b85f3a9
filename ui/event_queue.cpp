/*
 * Queues console input so that a button press stays visible until the caller takes it. read()
 * passes each report to admit(), which applies it at once or queues it; settle() later applies
 * queued motion and releases up to the next press not yet taken. next_event() only looks, and
 * take() or take_button() removes. m_buttons and m_pointer hold the state applied so far, while
 * m_queued_buttons runs ahead with the newest report admitted.
 */
#include "ui/event_queue.h"

#include <algorithm>

namespace ui {

namespace {

// True when now holds a button that before did not.
bool presses(uint8_t now, uint8_t before) {
    return (now & ~before) != 0;
}

bool same_look(const Pointer& a, const Pointer& b) {
    // Two hidden pointers look alike wherever they are, so moving a hidden pointer does not end a
    // wait in next_event().
    return a.visible == b.visible && (!a.visible || (a.x == b.x && a.y == b.y));
}

}  // namespace

unsigned EventQueue::bit(Event::Kind k) {
    switch (k) {
        case Event::Kind::Key:
            return kKeys;
        case Event::Kind::Button:
            return kButtons;
        case Event::Kind::Notch:
            return kNotches;
        case Event::Kind::Motion:
            // No bit, so no interest mask can select motion; it shows only through the pointer.
            return 0;
    }
    return 0;
}

bool EventQueue::set_wheel(bool on) {
    bool was = m_wheel;
    m_wheel = on;
    if (!on) std::erase_if(m_events, [](const Event& e) { return e.kind == Event::Kind::Notch; });
    return was;
}

bool EventQueue::set_paste(bool on) {
    bool was = m_paste;
    m_paste = on;
    // Takes the number erased off m_keys, which must match the Key events queued or the limits in
    // admit() go wrong.
    if (!on)
        m_keys -= std::erase_if(
            m_events, [](const Event& e) { return e.kind == Event::Kind::Key && e.input.pasted; });
    return was;
}

void EventQueue::apply(const InputEvent& ev) {
    m_buttons = ev.buttons;
    m_pointer.report(ev.x, ev.y);
}

void EventQueue::admit(const InputEvent& ev) {
    Event e{Event::Kind::Key, ev, 0};
    switch (ev.kind) {
        case InputEvent::Kind::Key:
            // Typed and pasted keys share one count; only the limit differs. A pasted key gets the
            // larger one only while paste is on.
            if (m_keys >= (ev.pasted && m_paste ? kPasteBufferSize : kKeyBufferSize)) {
                // A dropped key still uses up a sequence number, so the loss has its place in the
                // order of events.
                m_dropped_key_seq = ++m_seq;
                return;
            }
            ++m_keys;
            break;
        case InputEvent::Kind::Wheel:
            if (!m_wheel || !m_tracking) return;
            e.kind = Event::Kind::Notch;
            break;
        case InputEvent::Kind::Mouse: {
            if (!m_tracking) return;
            // Motion moves the pointer only: the buttons it carries never
            // press or hold one.
            e.input.buttons = ev.motion ? m_queued_buttons : ev.buttons & 7;
            // Compared with the last report admitted, not with m_buttons, which lags while a press
            // waits. For a quick click, 0 to 1 and then 1 to 0 are both changes, though m_buttons
            // is still 0.
            const bool change = e.input.buttons != m_queued_buttons;
            m_queued_buttons = e.input.buttons;
            if (m_presses_waiting == 0 && !presses(e.input.buttons, m_buttons)) {
                // Motion and releases act as they come; only a press waits
                // for a look, so that a quick click is still seen held.
                apply(e.input);
                return;
            }
            if (change) {
                e.kind = Event::Kind::Button;
                // Despite the name this counts every queued Button event: a release behind a
                // waiting press is counted too, and settle() or take_button() must count it down.
                ++m_presses_waiting;
                break;
            }
            // Only where the pointer ends up matters between two changes.
            if (!m_events.empty() && m_events.back().kind == Event::Kind::Motion) {
                m_events.back().input = e.input;
                m_events.back().seq = ++m_seq;
                return;
            }
            e.kind = Event::Kind::Motion;
            break;
        }
    }
    e.seq = ++m_seq;
    m_events.push_back(e);
}

void EventQueue::settle() {
    for (auto it = m_events.begin(); it != m_events.end();) {
        // Nothing behind an untaken press may act, or its release would hide it. With m_buttons 0
        // and 1, 0 queued, this stops at the 1; once take_button() has applied that, the 0 is no
        // press and is applied here. Keys and notches are passed over and stay queued.
        if (it->kind == Event::Kind::Button && presses(it->input.buttons, m_buttons)) return;
        if (it->kind == Event::Kind::Motion || it->kind == Event::Kind::Button) {
            if (it->kind == Event::Kind::Button) --m_presses_waiting;
            apply(it->input);
            it = m_events.erase(it);
        } else {
            ++it;
        }
    }
}

void EventQueue::read(int timeout_ms) {
    // What waited behind a press taken since acts now.
    settle();
    // wait_input() appends, so the previous batch must go first.
    m_got.clear();
    m_console.wait_input(timeout_ms, m_got);
    // Nobody can see what a key or a click would do on a screen not shown.
    if (!m_console.fits()) m_got.clear();
    for (const InputEvent& ev : m_got) {
        // A report proves the device has a mouse, even before tracking.
        if (ev.kind == InputEvent::Kind::Mouse) m_pointer.mark_seen();
        admit(ev);
    }
    settle();
}

// Keys and notches must be newer than after_seq. A waiting button change counts even when older,
// unless kOnlyNew is set. The result points into m_events, so it must not be used after that event
// is removed.
const Event* EventQueue::first(unsigned interest, uint64_t after_seq) const {
    const bool old_presses = !(interest & kOnlyNew);
    for (const Event& e : m_events)
        if ((bit(e.kind) & interest) &&
            (e.seq > after_seq || (old_presses && e.kind == Event::Kind::Button)))
            return &e;
    return nullptr;
}

const Event* EventQueue::next_event(unsigned interest, int timeout_ms, uint64_t after_seq) {
    const uint64_t start = m_clock.now_ms();
    const Pointer before = m_pointer.overlay();
    const uint8_t buttons = m_buttons;
    bool looked = false;
    for (;;) {
        if (const Event* e = first(interest, after_seq)) return e;
        if ((interest & kOnlyNew) && arrived_since(interest, after_seq)) return nullptr;
        // read() can move the pointer or release a button without leaving an event to return. Null
        // then hands control back early, so the caller can notice the new state.
        if (m_buttons != buttons || !same_look(before, m_pointer.overlay())) return nullptr;
        int left = timeout_ms;
        // A timeout of 0 allows one read before giving up; a negative one is passed on unchanged
        // and sets no time limit.
        if (timeout_ms == 0 && looked) return nullptr;
        if (timeout_ms > 0) {
            uint64_t spent = m_clock.now_ms() - start;
            if (spent >= static_cast<uint64_t>(timeout_ms)) return nullptr;
            // Each pass waits only for what remains: of 100 ms with 30 spent, 70.
            left = static_cast<int>(static_cast<uint64_t>(timeout_ms) - spent);
        }
        read(left);
        looked = true;
    }
}

// Removes the oldest event of this kind, even from behind others. It applies nothing and adjusts
// only the key count; button changes go through take_button().
std::optional<Event> EventQueue::take(Event::Kind kind) {
    auto it = std::find_if(m_events.begin(), m_events.end(),
                           [kind](const Event& e) { return e.kind == kind; });
    if (it == m_events.end()) return std::nullopt;
    Event e = *it;
    m_events.erase(it);
    if (kind == Event::Kind::Key) --m_keys;
    return e;
}

// Applies queued motion up to and including the first button change, so the pointer stands where
// that change happened. Keys and notches in between keep their places. One call takes one change,
// leaving a following release for settle() or the next call.
bool EventQueue::take_button() {
    if (m_presses_waiting == 0) return false;
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (it->kind == Event::Kind::Key || it->kind == Event::Kind::Notch) {
            ++it;
            continue;
        }
        const bool change = it->kind == Event::Kind::Button;
        if (change) --m_presses_waiting;
        apply(it->input);
        it = m_events.erase(it);
        if (change) return true;
    }
    return false;
}

}  // namespace ui
