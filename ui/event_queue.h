// The one queue of input, for every device. What the device reports goes
// in here in arrival order, numbered, after the rules that hold whatever
// the device: nothing while the screen does not fit, no key past a full
// keyboard buffer, no mouse before event tracking, no notch while no
// screen gives the wheel a meaning. The input services look at it and
// take from it; nothing else reads the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "ui/console.h"
#include "ui/mouse_pointer.h"

namespace ui {

// Keys that can wait to be read, as in the PC's keyboard buffer; a key
// that arrives while this many wait is dropped.
constexpr std::size_t kKeyBufferSize = 15;
// The bound above keeps held keys from coasting on; a pasted text is no
// held key, and a screen that takes pastes gets one whole, up to this many
// characters (more than a line holds).
constexpr std::size_t kPasteBufferSize = 256;

struct Event {
    // Button: the buttons held changed, and a button went down with it:
    // a press waits here until a look takes it, and what the mouse did
    // after it (Motion, or Button for a release) waits behind it. Any other
    // motion and release acts as it comes.
    enum class Kind : uint8_t { Key, Button, Notch, Motion };
    Kind kind = Kind::Key;
    InputEvent input;
    uint64_t seq = 0;  // arrival order, from 1; the newest is last_seq()
};

// Sets of kinds to wait for.
enum Interest : unsigned {
    kKeys = 1,
    kButtons = 2,
    kNotches = 4,
    kAnyInput = kKeys | kButtons | kNotches,
    // With the kinds: only what arrives after the given point counts, a
    // press waiting from before included, and so does a key the full
    // buffer dropped (it was pressed, though it cannot wait).
    kOnlyNew = 8,
};

class EventQueue {
  public:
    static constexpr int kForever = -1;

    EventQueue(Console& console, Clock& clock, MousePointer& pointer)
        : m_console(console), m_clock(clock), m_pointer(pointer) {}

    // Mouse reports are taken once event tracking is on; notches only
    // while some screen takes them (turning the wheel off drops those
    // waiting). set_wheel returns whether it was on.
    void set_tracking(bool on) { m_tracking = on; }
    bool tracking() const { return m_tracking; }
    bool set_wheel(bool on);
    // While some screen takes pasted texts (a field), the pasted keys are
    // not held to the keyboard buffer's bound; turning it off drops the
    // pasted keys still waiting, which were the field's. Returns whether it
    // was on.
    bool set_paste(bool on);

    // Reads what the device has, waiting for it at most timeout_ms (0:
    // only a look; kForever: no limit).
    void read(int timeout_ms);
    // What the last read took from the device, before the rules of the
    // services (for a program that shows raw input).
    const std::vector<InputEvent>& last_read() const { return m_got; }

    // The first waiting event of the kinds asked for that arrived after
    // after_seq (a press waiting counts however old, unless kOnlyNew: it
    // is taken one at a time), reading the device until one is there or
    // timeout_ms has passed (0: one look). Ends early, with none, when the
    // buttons held changed or the drawn pointer moved to another cell or
    // appeared, or (kOnlyNew) a key the full buffer dropped came: that is
    // news to whoever shows the screen.
    const Event* next_event(unsigned interest, int timeout_ms = kForever, uint64_t after_seq = 0);

    const Event* first(unsigned interest, uint64_t after_seq = 0) const;
    // True when input of those kinds came after after_seq (see kOnlyNew).
    bool arrived_since(unsigned interest, uint64_t after_seq) const {
        return first(interest | kOnlyNew, after_seq) != nullptr ||
               ((interest & kKeys) && m_dropped_key_seq > after_seq);
    }
    // Takes the first waiting key or notch.
    std::optional<Event> take(Event::Kind kind);
    // Takes the next change of the buttons (the motion before it moves the
    // pointer first); false when none waits. One change a call, so that a
    // press and its release read at once are still a press, then a release.
    bool take_button();
    // Buttons held after the changes taken so far.
    uint8_t buttons() const { return m_buttons; }

    // Drops everything that waits.
    void clear() {
        m_events.clear();
        m_keys = m_presses_waiting = 0;
        m_queued_buttons = m_buttons;
    }

    std::size_t keys() const { return m_keys; }
    bool empty() const { return m_events.empty(); }
    uint64_t last_seq() const { return m_seq; }

  private:
    void admit(const InputEvent& ev);
    void apply(const InputEvent& ev);
    // Acts on what waits behind presses already taken, up to the next press.
    void settle();
    static unsigned bit(Event::Kind k);

    Console& m_console;
    Clock& m_clock;
    MousePointer& m_pointer;
    std::deque<Event> m_events;
    std::vector<InputEvent> m_got;
    uint64_t m_seq = 0;
    uint64_t m_dropped_key_seq = 0;  // when the last key found the buffer full
    std::size_t m_keys = 0;
    std::size_t m_presses_waiting = 0;  // Button events waiting
    bool m_tracking = false, m_wheel = false, m_paste = false;
    uint8_t m_buttons = 0;         // after the changes taken
    uint8_t m_queued_buttons = 0;  // after the changes waiting too
};

}  // namespace ui
