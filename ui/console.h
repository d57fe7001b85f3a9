// The one narrow boundary to the outside world: a console shows the cell
// model and delivers decoded input; a clock tells and spends time. The
// terminal backend and the headless backend both implement these.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "ui/screen.h"

namespace ui {

struct InputEvent {
    // A key, a mouse report (buttons held and where the pointer is), or a
    // notch of the mouse wheel.
    enum class Kind : uint8_t { Key, Mouse, Wheel };
    Kind kind = Kind::Key;
    uint16_t key = 0;     // PC key word (Kind::Key)
    uint8_t buttons = 0;  // buttons held after this event (Kind::Mouse)
    int x = 1, y = 1;     // pointer cell, 1-based screen coordinates (Mouse, Wheel)
    int notch = 0;        // -1 a notch up (away from the user), +1 down (Kind::Wheel)

    static InputEvent make_key(uint16_t k) { return {Kind::Key, k, 0, 1, 1, 0}; }
    static InputEvent make_mouse(uint8_t b, int x, int y) { return {Kind::Mouse, 0, b, x, y, 0}; }
    static InputEvent make_wheel(int notch, int x, int y) {
        return {Kind::Wheel, 0, 0, x, y, notch};
    }
    bool operator==(const InputEvent&) const = default;
};

// How the mouse pointer is overlaid on the cell under it when shown.
struct Pointer {
    bool visible = false;
    int x = 1, y = 1;
    uint16_t screen_mask = 0xFFFF;
    uint16_t pointer_mask = 0x7700;

    // (cell AND screen mask) XOR pointer mask, attribute in the high byte.
    Cell apply(Cell c) const {
        uint16_t word = static_cast<uint16_t>(c.attr << 8 | c.ch);
        word = static_cast<uint16_t>((word & screen_mask) ^ pointer_mask);
        return Cell{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
    }
};

// Raised by a console whose terminal has gone away (hang-up, end of input).
struct TerminalGone : std::runtime_error {
    TerminalGone() : std::runtime_error("terminal gone") {}
};

class Console {
  public:
    virtual ~Console() = default;

    // Shows the screen with the pointer overlaid. Cheap when nothing changed.
    virtual void present(const Screen& screen, const Pointer& pointer) = 0;

    // Waits up to timeout_ms (0: just looks; negative: as long as it takes)
    // for input and appends what arrived, in order. Returns at once when
    // something is already there.
    virtual void wait_input(int timeout_ms, std::vector<InputEvent>& out) = 0;

    // True when the terminal can report mouse events.
    virtual bool mouse_available() const = 0;

    // Attribute of the cell under the cursor at start-up; a terminal cannot
    // report it, so the terminal backend gives light grey on black.
    virtual uint8_t startup_attr() const { return 0x07; }

    // True when the display can show no colours (the PC's monochrome text
    // mode); the cursor's scan lines differ there.
    virtual bool monochrome() const { return false; }
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint64_t now_ms() = 0;
    virtual void sleep_ms(unsigned ms) = 0;
};

}  // namespace ui
