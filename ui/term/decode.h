// Terminal input as PC key words and mouse events. Every byte the terminal
// sends comes here: single bytes, escape sequences (matched against the key
// table), mouse reports and UTF-8 text. Time is passed in, so a lone Esc
// against the start of a sequence is tested without a clock: a sequence that
// stops short waits for the escape delay after its last byte, then counts as
// what it was so far.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/input_event.h"
#include "ui/term/key_table.h"

namespace ui::term {

// The key word of a single byte outside any sequence (controls, ASCII).
uint16_t byte_word(uint8_t b);

// The escape delay from the value of ESCDELAY: a number of milliseconds,
// kept within bounds; the default when unset or not a number.
unsigned escape_delay_ms(const char* value);

class InputDecoder {
  public:
    static constexpr unsigned kDefaultEscapeDelayMs = 25;
    static constexpr unsigned kMaxEscapeDelayMs = 2000;

    explicit InputDecoder(bool utf8 = true, KeyTable table = {},
                          unsigned escape_delay = kDefaultEscapeDelayMs);

    void feed(uint8_t b, uint64_t now_ms);
    void feed(std::string_view bytes, uint64_t now_ms);
    // When an unfinished sequence is given up, if one is pending.
    std::optional<uint64_t> deadline() const;
    // Gives up an unfinished sequence whose deadline has passed.
    void expire(uint64_t now_ms);

    // Moves the decoded events to out, in order.
    void take(std::vector<InputEvent>& out);

    // Buttons held according to the reports seen so far.
    uint8_t buttons() const { return m_buttons; }
    unsigned escape_delay() const { return m_delay; }

    // Bytes of a sequence kept for matching; the rest of a longer one is
    // counted, not kept, and the whole of it is one unknown key.
    static constexpr std::size_t kKeptBytes = 64;

  private:
    enum class State : uint8_t { Ground, Escape, Csi, X10, Utf8 };

    void dispatch(uint8_t b);
    void ground(uint8_t b);
    void escape(uint8_t b);
    void escape_unmatched();
    void csi(uint8_t b);
    void finish_csi();
    void utf8(uint8_t b);
    void give_up();
    void keep(uint8_t b);
    void key(uint16_t word) { m_out.push_back(InputEvent::make_key(word)); }
    bool looks_like_sgr_mouse() const;
    void mouse_report(unsigned code, unsigned x, unsigned y, bool sgr, bool release);

    bool m_utf8;
    KeyTable m_table;
    unsigned m_delay;
    State m_state = State::Ground;
    std::string m_seq;  // the sequence so far, at most kKeptBytes of it
    bool m_overlong = false;
    // The longest table entry this sequence has matched so far, in bytes.
    std::size_t m_exact_len = 0;
    uint64_t m_last = 0;  // arrival of the sequence's last byte
    char32_t m_codepoint = 0;
    int m_utf8_left = 0;
    uint8_t m_buttons = 0;
    std::vector<InputEvent> m_out;
};

}  // namespace ui::term
