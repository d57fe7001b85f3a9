// The one narrow boundary to the outside world: a console (a device: the
// terminal, the headless test console, a browser page) shows the cell
// model and delivers decoded input; a clock tells and spends time. What
// input means and when the pointer shows is decided above it, once for
// every device (ui/event_queue.h).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "ui/input_event.h"
#include "ui/screen.h"

namespace ui {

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

    // False while the device cannot show the whole screen (a terminal
    // smaller than 80x25): input is then dropped, as nobody can see what
    // it would do.
    virtual bool fits() const { return true; }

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
