// Terminal input as PC key words and mouse events. The terminal library
// decodes what its terminal description knows; everything else (sequences
// the description lacks, mouse reports, UTF-8 text) arrives here byte by
// byte and is put together by this table-driven decoder. Time is passed in,
// so a lone Esc against the start of a sequence is tested without a clock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"

namespace ui::term {

// An escape sequence a terminal may send and the key word it stands for.
struct KeySequence {
    std::string seq;
    uint16_t word;
};

// Every sequence the backend teaches the terminal library and the decoder
// recognises when they reach it loose: cursor and editing keys in their
// plain, application, xterm-modifier and rxvt forms, function keys, keypad.
std::span<const KeySequence> key_sequences();

// The key word of a complete sequence, or key::Unknown.
uint16_t sequence_word(std::string_view seq);

// The key word of Alt with a printable character (ESC then the character).
uint16_t alt_word(uint8_t ch);

// The key word of a single byte outside any sequence (controls, ASCII).
uint16_t byte_word(uint8_t b);

// The mouse report forms: SGR ("\E[<b;x;yM", release 'm') and the older
// X10 one ("\E[M" and three bytes, each value + 32).
enum class MouseForm : uint8_t { Sgr, X10 };

class InputDecoder {
  public:
    explicit InputDecoder(bool utf8 = true) : m_utf8(utf8) {}

    // One byte the library returned undecoded.
    void feed(uint8_t b, uint64_t now_ms);
    // A key the library decoded itself.
    void feed_key(uint16_t word);
    // The library matched the start of a mouse report; its rest follows as bytes.
    void feed_mouse_prefix(MouseForm form, uint64_t now_ms);
    // All input there was has been read. The library has already waited its
    // escape delay after an ESC, so an ESC still pending stands alone.
    void end_of_input();
    // When an incomplete sequence is given up, if one is pending.
    std::optional<uint64_t> deadline() const;
    // Gives up an incomplete sequence whose deadline has passed.
    void expire(uint64_t now_ms);

    // Moves the decoded events to out, in order.
    void take(std::vector<InputEvent>& out);

    // Buttons held according to the reports seen so far.
    uint8_t buttons() const { return m_buttons; }

    // A sequence not finished this long after it began is given up.
    static constexpr unsigned kSequenceTimeoutMs = 100;

  private:
    enum class State : uint8_t { Ground, Esc, Csi, Ss3, LinuxFn, Utf8, X10 };

    void ground(uint8_t b, uint64_t now_ms);
    void escape(uint8_t b, uint64_t now_ms);
    void csi(uint8_t b, uint64_t now_ms);
    void finish_csi();
    void utf8(uint8_t b, uint64_t now_ms);
    void abandon();
    void begin(State s, uint64_t now_ms, std::string seq);
    void key(uint16_t word) { m_out.push_back(InputEvent::make_key(word)); }
    void mouse_report(int code, int x, int y, bool sgr, bool release);

    bool m_utf8;
    State m_state = State::Ground;
    std::string m_seq;
    uint64_t m_started = 0;
    char32_t m_codepoint = 0;
    int m_utf8_left = 0;
    uint8_t m_buttons = 0;
    std::vector<InputEvent> m_out;
};

}  // namespace ui::term
