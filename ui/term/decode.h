// Terminal input as PC key words and mouse events. Every byte the terminal
// sends comes here: single bytes, escape sequences (matched against the key
// table), mouse reports, UTF-8 text, and text pasted between the markers
// of bracketed paste, whose characters come out marked as pasted. Time is passed in, so a lone Esc
// against the start of a sequence is tested without a clock: a sequence that
// stops short waits for the escape delay after its last byte, then counts as
// what it was so far. The delay only bounds the wait for bytes not yet
// read: bytes already read always continue the sequence, as they do in
// curses with ESCDELAY=0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

    // Bytes read together, at now_ms. They continue a pending sequence
    // unless its deadline passed before they came.
    void feed(std::string_view bytes, uint64_t now_ms);
    void feed(uint8_t b, uint64_t now_ms);
    // When an unfinished sequence is given up, if one is pending.
    std::optional<uint64_t> deadline() const;
    // Gives up an unfinished sequence whose deadline has come: the caller
    // has read everything there was by now_ms.
    void expire(uint64_t now_ms);

    // Moves the decoded events to out, in order.
    void take(std::vector<InputEvent>& out);
    // Answers to a request for the terminal's attributes decoded since the
    // last call; they are no input.
    unsigned take_answers() { return std::exchange(m_answers, 0u); }

    // Buttons held according to the reports seen so far.
    uint8_t buttons() const { return m_buttons; }
    unsigned escape_delay() const { return m_delay; }

    // Bytes of a sequence kept for matching; the rest of a longer one is
    // counted, not kept, and the whole of it is one unknown key.
    static constexpr std::size_t kKeptBytes = 64;
    // A paste whose end marker does not come within this long of its last
    // byte is over, so that a terminal that loses the marker cannot leave
    // every later key taken for text.
    static constexpr unsigned kPasteIdleMs = 1000;
    bool in_paste() const { return m_paste; }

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
    void key(uint16_t word);
    void paste_byte(uint8_t b);
    void end_paste_early();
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
    bool m_paste = false;     // between the paste's start and end markers
    std::string m_paste_end;  // what of the end marker has come so far
    unsigned m_answers = 0;
    std::vector<InputEvent> m_out;
};

}  // namespace ui::term
