// PC key words: scan code * 256 + character code. The terminal backend
// decodes input into these; the reader and the pick list only ever see key
// words. Every key word the program knows is named here.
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
constexpr uint16_t Keypad5 = 0x4C00;  // the keypad's middle key without Num Lock
constexpr uint16_t CtrlPgUp = 0x8400;
constexpr uint16_t CtrlPgDn = 0x7600;
constexpr uint16_t CtrlHome = 0x7700;
constexpr uint16_t CtrlEnd = 0x7500;
constexpr uint16_t CtrlUp = 0x8D00;
constexpr uint16_t CtrlDown = 0x9100;
constexpr uint16_t CtrlLeft = 0x7300;
constexpr uint16_t CtrlRight = 0x7400;
constexpr uint16_t CtrlIns = 0x9200;
constexpr uint16_t CtrlDel = 0x9300;
constexpr uint16_t AltHome = 0x9700;
constexpr uint16_t AltUp = 0x9800;
constexpr uint16_t AltPgUp = 0x9900;
constexpr uint16_t AltLeft = 0x9B00;
constexpr uint16_t AltRight = 0x9D00;
constexpr uint16_t AltEnd = 0x9F00;
constexpr uint16_t AltDown = 0xA000;
constexpr uint16_t AltPgDn = 0xA100;
constexpr uint16_t AltIns = 0xA200;
constexpr uint16_t AltDel = 0xA300;
constexpr uint16_t F1 = 0x3B00;

// The control bytes that are not Ctrl with a letter.
constexpr uint16_t CtrlAt = 0x0300;            // 0
constexpr uint16_t CtrlBackslash = 0x2B1C;     // 28
constexpr uint16_t CtrlRightBracket = 0x1B1D;  // 29
constexpr uint16_t CtrlCaret = 0x071E;         // 30
constexpr uint16_t CtrlUnderscore = 0x0C1F;    // 31

// Alt with the digit row: Alt+1..Alt+9 are 0x78..0x80, then Alt+0, Alt+-, Alt+=.
constexpr uint16_t AltDigit1 = 0x7800;
constexpr uint16_t Alt0 = 0x8100;
constexpr uint16_t AltMinus = 0x8200;
constexpr uint16_t AltEquals = 0x8300;

// A key that a terminal sent but no table knows: still a key, so that
// "press any key" means any key.
constexpr uint16_t Unknown = 0xFF00;

// F1..F10 are 0x3B..0x44, F11 and F12 0x85 and 0x86.
constexpr uint16_t function(int n) {
    return static_cast<uint16_t>((n <= 10 ? 0x3A + n : 0x85 + (n - 11)) << 8);
}
// Shift+F1..F10 are 0x54..0x5D, Shift+F11 and F12 0x87 and 0x88.
constexpr uint16_t shift_function(int n) {
    return static_cast<uint16_t>((n <= 10 ? 0x53 + n : 0x87 + (n - 11)) << 8);
}
// Ctrl+F1..F10 are 0x5E..0x67, Ctrl+F11 and F12 0x89 and 0x8A.
constexpr uint16_t ctrl_function(int n) {
    return static_cast<uint16_t>((n <= 10 ? 0x5D + n : 0x89 + (n - 11)) << 8);
}

// The character code of Ctrl with a letter, 1..26.
constexpr uint8_t ctrl_char(char upper_letter) {
    return static_cast<uint8_t>(upper_letter - 'A' + 1);
}

// Scan code of a letter key, by letter 'A'..'Z' (either case).
uint8_t letter_scan(char letter);
// Ctrl+letter: the letter's scan code and character 1..26.
uint16_t ctrl(char letter);
// Alt+letter or digit-row key as the PC reports it; Unknown for others.
uint16_t alt(uint8_t ch);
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
// What MOUSEKEYWORD gives without a mouse or without event tracking.
constexpr uint16_t MOUSENONE = 0xFFFF;

// Button bits of the mouse state.
constexpr uint8_t kButtonLeft = 1;
constexpr uint8_t kButtonRight = 2;
constexpr uint8_t kButtonMiddle = 4;

// The mouse code of a set of held buttons (0 when none is held).
uint16_t mouse_code(uint8_t buttons);

}  // namespace ui
