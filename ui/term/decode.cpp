#include "ui/term/decode.h"

#include <algorithm>
#include <cstdlib>

#include "ui/cp437.h"
#include "ui/keys.h"

namespace ui::term {

namespace {

constexpr uint8_t kEsc = 0x1b;
// Bracketed paste: the terminal sends a pasted text between these.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// Report parameters are kept below this; larger values mean nothing more.
constexpr unsigned kParamCap = 65535;

// "12;3;45": exactly three decimal fields, each saturating at kParamCap.
bool parse_params(std::string_view s, unsigned (&out)[3]) {
    int field = 0;
    bool digits = false;
    out[0] = out[1] = out[2] = 0;
    for (char c : s) {
        if (c == ';') {
            if (!digits || ++field > 2) return false;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            out[field] = std::min(kParamCap, out[field] * 10 + static_cast<unsigned>(c - '0'));
            digits = true;
        } else {
            return false;
        }
    }
    return digits && field == 2;
}

}  // namespace

uint16_t byte_word(uint8_t b) {
    // The control bytes that are not Ctrl with a letter, and DEL.
    static constexpr struct {
        uint8_t byte;
        uint16_t word;
    } kSpecial[] = {
        {0, key::CtrlAt},
        {8, key::Backspace},
        {9, key::Tab},
        {10, key::CtrlEnter},
        {13, key::Enter},
        {27, key::Esc},
        {28, key::CtrlBackslash},
        {29, key::CtrlRightBracket},
        {30, key::CtrlCaret},
        {31, key::CtrlUnderscore},
        {127, key::Backspace},
    };
    for (const auto& s : kSpecial)
        if (s.byte == b) return s.word;
    if (b < 27) return key::ctrl(static_cast<char>('A' + b - 1));
    if (b < 127) return key::from_char(b);
    return key::Unknown;
}

unsigned escape_delay_ms(const char* value) {
    if (value == nullptr || *value == '\0') return InputDecoder::kDefaultEscapeDelayMs;
    char* end = nullptr;
    long v = std::strtol(value, &end, 10);
    if (*end != '\0' || v < 0) return InputDecoder::kDefaultEscapeDelayMs;
    return static_cast<unsigned>(std::min<long>(v, InputDecoder::kMaxEscapeDelayMs));
}

InputDecoder::InputDecoder(bool utf8, KeyTable table, unsigned escape_delay)
    : m_utf8(utf8), m_table(std::move(table)), m_delay(std::min(escape_delay, kMaxEscapeDelayMs)) {}

void InputDecoder::feed(std::string_view bytes, uint64_t now_ms) {
    if (bytes.empty()) return;
    // A sequence (or a paste) that stood still past its deadline is over
    // before these bytes, which come later than it; bytes read together
    // always continue one another, whatever the delay (with 0 an arrow
    // would otherwise never be more than Esc).
    if (now_ms > 0) expire(now_ms - 1);
    m_last = now_ms;
    for (char c : bytes) dispatch(static_cast<uint8_t>(c));
}

void InputDecoder::feed(uint8_t b, uint64_t now_ms) {
    char c = static_cast<char>(b);
    feed(std::string_view(&c, 1), now_ms);
}

void InputDecoder::key(uint16_t word) {
    if (!m_paste) {
        m_out.push_back(InputEvent::make_key(word));
        return;
    }
    // A pasted text is text, never a command: its line ends and tabs are
    // blanks, its other controls and what has no CP437 glyph are dropped.
    const uint8_t c = word & 0xFF;
    if (word == key::Enter || word == key::CtrlEnter || word == key::Tab)
        word = key::Space;
    else if (c < 0x20 || c == 0x7F)
        return;
    m_out.push_back(InputEvent::make_key(word, true));
}

// A byte of a pasted text: the end marker is looked for before anything
// else, so no escape sequence inside a paste acts.
void InputDecoder::paste_byte(uint8_t b) {
    if (m_paste_end.empty() && b != kEsc) {
        m_state == State::Utf8 ? utf8(b) : ground(b);
        return;
    }
    m_paste_end.push_back(static_cast<char>(b));
    if (kPasteEnd.substr(0, m_paste_end.size()) == m_paste_end) {
        if (m_paste_end.size() < kPasteEnd.size()) return;
        m_paste_end.clear();
        m_paste = false;
        m_state = State::Ground;
        return;
    }
    // Not the end after all: its Esc is dropped, what followed is text.
    std::string rest = m_paste_end.substr(1);
    m_paste_end.clear();
    for (char c : rest) paste_byte(static_cast<uint8_t>(c));
}

void InputDecoder::end_paste_early() {
    std::string rest;
    rest.swap(m_paste_end);
    m_paste = false;
    m_state = State::Ground;
    // An Esc that stood there may be a key the user pressed since.
    for (char c : rest) dispatch(static_cast<uint8_t>(c));
}

void InputDecoder::dispatch(uint8_t b) {
    if (m_paste) {
        paste_byte(b);
        return;
    }
    switch (m_state) {
        case State::Ground:
            ground(b);
            break;
        case State::Escape:
            escape(b);
            break;
        case State::Csi:
            csi(b);
            break;
        case State::X10:
            // The three bytes of an X10 report are raw values, never text.
            m_seq.push_back(static_cast<char>(b));
            if (m_seq.size() == 3) {
                m_state = State::Ground;
                auto v = [this](int i) { return static_cast<uint8_t>(m_seq[i]); };
                if (v(0) >= 32 && v(1) >= 32 && v(2) >= 32)
                    mouse_report(v(0) - 32u, v(1) - 32u, v(2) - 32u, false, false);
            }
            break;
        case State::Utf8:
            utf8(b);
            break;
    }
}

void InputDecoder::ground(uint8_t b) {
    if (b == kEsc) {
        m_state = State::Escape;
        m_seq.assign(1, static_cast<char>(kEsc));
        m_overlong = false;
        m_exact_len = 0;
    } else if (b >= 0x80 && m_utf8) {
        utf8(b);
    } else {
        key(byte_word(b));
    }
}

void InputDecoder::escape(uint8_t b) {
    if (b == kEsc) {
        // A new sequence begins: the one so far stands on its own.
        give_up();
        ground(b);
        return;
    }
    m_seq.push_back(static_cast<char>(b));
    switch (m_table.match(m_seq)) {
        case KeyTable::Match::Exact:
            m_state = State::Ground;
            key(m_table.word(m_seq));
            return;
        case KeyTable::Match::ExactAndPrefix:
            m_exact_len = m_seq.size();
            return;
        case KeyTable::Match::Prefix:
            return;
        case KeyTable::Match::None:
            break;
    }
    if (m_exact_len > 0) {
        // The longest entry matched stands; the bytes after it decode anew.
        std::string rest = m_seq.substr(m_exact_len);
        m_state = State::Ground;
        key(m_table.word(std::string_view(m_seq).substr(0, m_exact_len)));
        for (char c : rest) dispatch(static_cast<uint8_t>(c));
        return;
    }
    escape_unmatched();
}

// No table entry begins with the bytes so far: decode them by their form.
void InputDecoder::escape_unmatched() {
    const uint8_t second = static_cast<uint8_t>(m_seq[1]);
    if (second == '[') {
        if (m_seq.size() == 3 && m_seq[2] == 'M') {
            m_state = State::X10;
            m_seq.clear();
            return;
        }
        if (m_seq.size() >= 3 && m_seq[2] == '[') {
            // The Linux console's function keys: one letter follows.
            if (m_seq.size() == 4) {
                m_state = State::Ground;
                key(key::Unknown);
            }
            return;
        }
        // Any other control sequence runs on to its final byte.
        std::string rest = m_seq.substr(2);
        m_seq.resize(2);
        m_state = State::Csi;
        for (char c : rest) csi(static_cast<uint8_t>(c));
        return;
    }
    if (second == 'O' && m_seq.size() < 3) return;
    m_state = State::Ground;
    if (second == 'O') {
        const uint8_t third = static_cast<uint8_t>(m_seq[2]);
        if (third >= 0x20 && third < 0x7F) {
            key(key::Unknown);
        } else {
            key(key::alt('O'));
            dispatch(third);
        }
        return;
    }
    if (second >= 0x20 && second < 0x7F) {
        key(key::alt(second));
        return;
    }
    // Esc, then a control or the first byte of a character: two keys.
    key(key::Esc);
    dispatch(second);
}

void InputDecoder::keep(uint8_t b) {
    if (m_seq.size() < kKeptBytes)
        m_seq.push_back(static_cast<char>(b));
    else
        m_overlong = true;
}

bool InputDecoder::looks_like_sgr_mouse() const {
    return m_seq.size() >= 3 && m_seq.compare(0, 3, "\x1b[<") == 0;
}

void InputDecoder::csi(uint8_t b) {
    if (b >= 0x40 && b <= 0x7E) {
        keep(b);
        m_state = State::Ground;
        finish_csi();
    } else if (b >= 0x20) {
        // Parameters and intermediates, and bytes 0x80-0xFF, which no report
        // or key holds: all swallowed with the sequence.
        if (b == 0x7F) {
            m_state = State::Ground;
            if (!looks_like_sgr_mouse()) key(key::Unknown);
            dispatch(b);
            return;
        }
        keep(b);
    } else {
        // A control cuts the sequence short and counts on its own; an Esc
        // begins the next sequence.
        m_state = State::Ground;
        if (!looks_like_sgr_mouse()) key(key::Unknown);
        dispatch(b);
    }
}

void InputDecoder::finish_csi() {
    if (m_overlong) {
        key(key::Unknown);
        return;
    }
    if (m_seq == kPasteStart) {
        m_paste = true;
        return;
    }
    if (m_seq == kPasteEnd) return;  // an end with no start: nothing was pasted
    const char final = m_seq.back();
    std::string_view body(m_seq);
    body.remove_prefix(2);
    body.remove_suffix(1);
    unsigned p[3];
    if (looks_like_sgr_mouse() && (final == 'M' || final == 'm')) {
        // A malformed report is dropped: it was never a key.
        if (parse_params(body.substr(1), p)) mouse_report(p[0], p[1], p[2], true, final == 'm');
        return;
    }
    if (final == 'M' && parse_params(body, p)) {
        // The rxvt form: X10 values in decimal.
        if (p[0] >= 32) mouse_report(p[0] - 32, p[1], p[2], false, false);
        return;
    }
    if (final == 'c' && !body.empty() && body[0] == '?') {
        // The terminal's attributes, the answer to a request of the
        // program's: no key.
        ++m_answers;
        return;
    }
    key(m_table.word(m_seq));
}

void InputDecoder::utf8(uint8_t b) {
    if (m_state != State::Utf8) {
        int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
        if (extra == 0) {
            key(key::Unknown);
            return;
        }
        m_codepoint = b & (0x3F >> extra);
        m_utf8_left = extra;
        m_state = State::Utf8;
        return;
    }
    if ((b & 0xC0) != 0x80) {
        m_state = State::Ground;
        key(key::Unknown);
        dispatch(b);
        return;
    }
    m_codepoint = m_codepoint << 6 | (b & 0x3F);
    if (--m_utf8_left > 0) return;
    m_state = State::Ground;
    // A typed character that CP437 has arrives as its CP437 byte.
    std::optional<uint8_t> c = cp437_from_unicode(m_codepoint);
    key(c && *c >= 0x80 ? *c : key::Unknown);
}

std::optional<uint64_t> InputDecoder::deadline() const {
    if (m_paste) return m_last + kPasteIdleMs;
    if (m_state == State::Ground) return std::nullopt;
    return m_last + m_delay;
}

void InputDecoder::expire(uint64_t now_ms) {
    // A paste given up hands its last bytes back, which may start a
    // sequence whose time is over as well.
    for (std::optional<uint64_t> d = deadline(); d && now_ms >= *d; d = deadline()) {
        if (m_paste)
            end_paste_early();
        else
            give_up();
    }
}

// An unfinished sequence still counts as a key, so that "press any key"
// answers to whatever was pressed; an unfinished mouse report is dropped.
void InputDecoder::give_up() {
    State s = m_state;
    m_state = State::Ground;
    switch (s) {
        case State::Ground:
        case State::X10:
            break;
        case State::Escape:
            if (m_exact_len > 0) {
                std::string rest = m_seq.substr(m_exact_len);
                key(m_table.word(std::string_view(m_seq).substr(0, m_exact_len)));
                for (char c : rest) dispatch(static_cast<uint8_t>(c));
                give_up();
            } else if (m_seq.size() == 1) {
                key(key::Esc);
            } else if (m_seq == "\x1bO") {
                key(key::alt('O'));
            } else {
                key(key::Unknown);
            }
            break;
        case State::Csi:
            if (!looks_like_sgr_mouse()) key(key::Unknown);
            break;
        case State::Utf8:
            key(key::Unknown);
            break;
    }
}

void InputDecoder::mouse_report(unsigned code, unsigned x, unsigned y, bool sgr, bool release) {
    if (code & 128) return;  // buttons 8 to 11
    if (code & 64) {
        // The wheel: notches up and down; sideways ones mean nothing here.
        if (release || (code & 3) > 1 || x < 1 || y < 1) return;
        InputEvent ev = InputEvent::make_wheel((code & 3) == 0 ? -1 : 1, static_cast<int>(x),
                                               static_cast<int>(y));
        m_out.push_back(ev);
        return;
    }
    // Which buttons are held is known from presses and releases alone: the
    // button bits of a motion report differ between terminals (rxvt-unicode
    // reports the button last released as if it were still held).
    const bool motion = code & 32;
    unsigned button = code & 3;
    uint8_t bit = button == 0   ? kButtonLeft
                  : button == 1 ? kButtonMiddle
                  : button == 2 ? kButtonRight
                                : 0;
    if (!motion) {
        if (bit == 0)
            m_buttons = 0;  // the X10 release, which does not say which button
        else if (sgr && release)
            m_buttons &= static_cast<uint8_t>(~bit);
        else
            m_buttons |= bit;
    }
    if (x < 1 || y < 1) return;
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    m_out.push_back(motion ? InputEvent::make_motion(m_buttons, cx, cy)
                           : InputEvent::make_mouse(m_buttons, cx, cy));
}

void InputDecoder::take(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_out.begin(), m_out.end());
    m_out.clear();
}

}  // namespace ui::term
