// What a device reports of the user: a key, a mouse report or a notch of
// the wheel. The decoder makes these from terminal bytes; the services
// queue them.
#pragma once

#include <cstdint>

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
    // A character of a text the terminal marked as pasted (Kind::Key).
    bool pasted = false;
    // The pointer moved and no button went down or up (Kind::Mouse): the
    // buttons it carries are only what the device last knew, never a press.
    bool motion = false;

    static InputEvent make_key(uint16_t k, bool pasted = false) {
        return {Kind::Key, k, 0, 1, 1, 0, pasted, false};
    }
    static InputEvent make_mouse(uint8_t b, int x, int y) {
        return {Kind::Mouse, 0, b, x, y, 0, false, false};
    }
    static InputEvent make_motion(uint8_t b, int x, int y) {
        return {Kind::Mouse, 0, b, x, y, 0, false, true};
    }
    static InputEvent make_wheel(int notch, int x, int y) {
        return {Kind::Wheel, 0, 0, x, y, notch, false, false};
    }
    bool operator==(const InputEvent&) const = default;
};

}  // namespace ui
