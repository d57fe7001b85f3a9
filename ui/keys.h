// PC key words: scan code * 256 + character code. Backends decode terminal
// input into these; the reader and the pick list only ever see key words.
#pragma once

#include <cstdint>

namespace ui::key {

constexpr uint16_t Esc = 0x011B;
constexpr uint16_t Enter = 0x1C0D;
constexpr uint16_t CtrlEnter = 0x1C0A;  // Ctrl+J
constexpr uint16_t Tab = 0x0F09;
constexpr uint16_t ShiftTab = 0x0F00;
constexpr uint16_t Backspace = 0x0E08;
constexpr uint16_t Space = 0x3920;
constexpr uint16_t Up = 0x4800;
constexpr uint16_t Down = 0x5000;
constexpr uint16_t Left = 0x4B00;
constexpr uint16_t Right = 0x4D00;
constexpr uint16_t Home = 0x4700;
constexpr uint16_t End = 0x4F00;
constexpr uint16_t PgUp = 0x4900;
constexpr uint16_t PgDn = 0x5100;
constexpr uint16_t Ins = 0x5200;
constexpr uint16_t Del = 0x5300;
constexpr uint16_t CtrlPgUp = 0x8400;
constexpr uint16_t CtrlPgDn = 0x7600;
constexpr uint16_t CtrlHome = 0x7700;
constexpr uint16_t CtrlEnd = 0x7500;
constexpr uint16_t CtrlUp = 0x8D00;
constexpr uint16_t CtrlDown = 0x9100;
constexpr uint16_t CtrlLeft = 0x7300;
constexpr uint16_t CtrlRight = 0x7400;
constexpr uint16_t F1 = 0x3B00;
// A key that a terminal sent but no table knows: still a key, so that
// "press any key" means any key.
constexpr uint16_t Unknown = 0xFF00;

// F1..F10 are 0x3B..0x44, F11 and F12 0x85 and 0x86.
constexpr uint16_t function(int n) {
    return static_cast<uint16_t>((n <= 10 ? 0x3A + n : 0x85 + (n - 11)) << 8);
}

// Scan code of a letter key, by letter 'A'..'Z'.
uint8_t letter_scan(char upper);
// Ctrl+letter: the letter's scan code and character 1..26.
uint16_t ctrl(char letter);
// A printable character (32..126) with the scan code of its key on a US
// keyboard; other bytes come with scan code 0.
uint16_t from_char(uint8_t ch);

}  // namespace ui::key

namespace ui {

// Mouse button combinations reported in the key word space.
constexpr uint16_t MOUSELFT = 0xEF00;
constexpr uint16_t MOUSERT = 0xEE00;
constexpr uint16_t MOUSEBOTH = 0xED00;
constexpr uint16_t MOUSECTR = 0xEC00;
constexpr uint16_t MOUSELFTCTR = 0xEB00;
constexpr uint16_t MOUSERTCTR = 0xEA00;
constexpr uint16_t MOUSETHREE = 0xE900;

// Button bits of the mouse state.
constexpr uint8_t kButtonLeft = 1;
constexpr uint8_t kButtonRight = 2;
constexpr uint8_t kButtonMiddle = 4;

// The mouse code of a set of held buttons (0 when none is held).
uint16_t mouse_code(uint8_t buttons);

}  // namespace ui
