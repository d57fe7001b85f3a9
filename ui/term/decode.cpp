#include "ui/term/decode.h"

#include <algorithm>
#include <charconv>

#include "ui/cp437.h"
#include "ui/keys.h"

namespace ui::term {

namespace {

constexpr uint16_t kCtrlIns = 0x9200, kCtrlDel = 0x9300;
constexpr uint16_t kAltUp = 0x9800, kAltDown = 0xA000, kAltLeft = 0x9B00, kAltRight = 0x9D00;
constexpr uint16_t kAltHome = 0x9700, kAltEnd = 0x9F00, kAltPgUp = 0x9900, kAltPgDn = 0xA100;
constexpr uint16_t kAltIns = 0xA200, kAltDel = 0xA300;
constexpr uint16_t kKeypad5 = 0x4C00;

struct Modified {
    uint16_t plain, alt, ctrl;
};

std::vector<KeySequence> build_sequences() {
    std::vector<KeySequence> t;
    auto add = [&t](std::string s, uint16_t w) { t.push_back({"\x1b" + std::move(s), w}); };
    // Xterm modifier parameters: 2 Shift (the PC gives the plain key), 3 Alt,
    // 5 Ctrl, 6 Ctrl+Shift.
    auto with_modifiers = [&add](const std::string& prefix, const std::string& final,
                                 const Modified& m) {
        add(prefix + "2" + final, m.plain);
        add(prefix + "3" + final, m.alt);
        add(prefix + "5" + final, m.ctrl);
        add(prefix + "6" + final, m.ctrl);
    };
    struct Letter {
        char final;
        Modified m;
    };
    const Letter letters[] = {
        {'A', {key::Up, kAltUp, key::CtrlUp}},          {'B', {key::Down, kAltDown, key::CtrlDown}},
        {'C', {key::Right, kAltRight, key::CtrlRight}}, {'D', {key::Left, kAltLeft, key::CtrlLeft}},
        {'H', {key::Home, kAltHome, key::CtrlHome}},    {'F', {key::End, kAltEnd, key::CtrlEnd}},
    };
    for (const Letter& l : letters) {
        std::string f(1, l.final);
        add("[" + f, l.m.plain);
        add("O" + f, l.m.plain);
        with_modifiers("[1;", f, l.m);
    }
    add("[E", kKeypad5);
    add("OE", kKeypad5);
    struct Tilde {
        int n;
        Modified m;
    };
    const Tilde tildes[] = {
        {1, {key::Home, kAltHome, key::CtrlHome}}, {2, {key::Ins, kAltIns, kCtrlIns}},
        {3, {key::Del, kAltDel, kCtrlDel}},        {4, {key::End, kAltEnd, key::CtrlEnd}},
        {5, {key::PgUp, kAltPgUp, key::CtrlPgUp}}, {6, {key::PgDn, kAltPgDn, key::CtrlPgDn}},
        {7, {key::Home, kAltHome, key::CtrlHome}}, {8, {key::End, kAltEnd, key::CtrlEnd}},
    };
    for (const Tilde& k : tildes) {
        std::string n = std::to_string(k.n);
        add("[" + n + "~", k.m.plain);
        with_modifiers("[" + n + ";", "~", k.m);
        add("[" + n + "^", k.m.ctrl);   // rxvt: Ctrl
        add("[" + n + "$", k.m.plain);  // rxvt: Shift
    }
    // rxvt Ctrl+arrows and Shift+arrows.
    add("Oa", key::CtrlUp);
    add("Ob", key::CtrlDown);
    add("Oc", key::CtrlRight);
    add("Od", key::CtrlLeft);
    add("[a", key::Up);
    add("[b", key::Down);
    add("[c", key::Right);
    add("[d", key::Left);
    // Function keys: VT100 PF1-PF4, the VT220 numbers, the Linux console.
    const char* pf = "PQRS";
    for (int i = 0; i < 4; ++i) add(std::string("O") + pf[i], key::function(i + 1));
    const int vt220[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (int i = 0; i < 12; ++i) add("[" + std::to_string(vt220[i]) + "~", key::function(i + 1));
    for (int i = 0; i < 5; ++i)
        add(std::string("[[") + static_cast<char>('A' + i), key::function(i + 1));
    add("[Z", key::ShiftTab);
    // The keypad in application mode.
    add("OM", key::Enter);
    const char* keypad = "jkmnoX";
    const char* keypad_chars = "*+-./=";
    for (int i = 0; i < 6; ++i)
        add(std::string("O") + keypad[i], key::from_char(static_cast<uint8_t>(keypad_chars[i])));
    for (int i = 0; i < 10; ++i)
        add(std::string("O") + static_cast<char>('p' + i),
            key::from_char(static_cast<uint8_t>('0' + i)));
    return t;
}

bool is_letter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "12;3;45" into numbers; false when a field is empty or not a number.
bool parse_params(std::string_view s, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        std::size_t end = i + 1 < count ? s.find(';') : s.size();
        if (end == std::string_view::npos || end == 0) return false;
        auto r = std::from_chars(s.data(), s.data() + end, out[i]);
        if (r.ec != std::errc() || r.ptr != s.data() + end) return false;
        s.remove_prefix(std::min(s.size(), end + 1));
    }
    return true;
}

}  // namespace

std::span<const KeySequence> key_sequences() {
    static const std::vector<KeySequence> table = build_sequences();
    return table;
}

uint16_t sequence_word(std::string_view seq) {
    for (const KeySequence& k : key_sequences())
        if (k.seq == seq) return k.word;
    return key::Unknown;
}

uint16_t alt_word(uint8_t ch) {
    if (is_letter(ch)) return static_cast<uint16_t>(key::letter_scan(static_cast<char>(ch)) << 8);
    if (ch >= '1' && ch <= '9') return static_cast<uint16_t>((0x78 + ch - '1') << 8);
    if (ch == '0') return 0x8100;
    if (ch == '-') return 0x8200;
    if (ch == '=') return 0x8300;
    return key::Unknown;
}

uint16_t byte_word(uint8_t b) {
    // The control bytes that are not Ctrl with a letter, and DEL.
    static constexpr struct {
        uint8_t byte;
        uint16_t word;
    } kSpecial[] = {
        {0, 0x0300},  // Ctrl+@
        {8, key::Backspace}, {9, key::Tab},         {10, key::CtrlEnter}, {13, key::Enter},
        {27, key::Esc},      {28, 0x2B1C},          {29, 0x1B1D},         {30, 0x071E},
        {31, 0x0C1F},        {127, key::Backspace},
    };
    for (const auto& s : kSpecial)
        if (s.byte == b) return s.word;
    if (b < 27) return key::ctrl(static_cast<char>('A' + b - 1));
    if (b < 127) return key::from_char(b);
    return key::Unknown;
}

void InputDecoder::begin(State s, uint64_t now_ms, std::string seq) {
    m_state = s;
    m_started = now_ms;
    m_seq = std::move(seq);
}

void InputDecoder::feed(uint8_t b, uint64_t now_ms) {
    switch (m_state) {
        case State::Ground:
            ground(b, now_ms);
            break;
        case State::Esc:
            escape(b, now_ms);
            break;
        case State::Csi:
            csi(b, now_ms);
            break;
        case State::Ss3:
            m_state = State::Ground;
            if (b >= 0x20 && b < 0x7F) {
                key(sequence_word("\x1bO" + std::string(1, static_cast<char>(b))));
            } else {
                key(alt_word('O'));
                ground(b, now_ms);
            }
            break;
        case State::LinuxFn:
            m_state = State::Ground;
            key(sequence_word("\x1b[[" + std::string(1, static_cast<char>(b))));
            break;
        case State::Utf8:
            utf8(b, now_ms);
            break;
        case State::X10:
            // The three bytes of an X10 report are raw values, never text.
            m_seq.push_back(static_cast<char>(b));
            if (m_seq.size() == 3) {
                m_state = State::Ground;
                auto v = [this](int i) { return static_cast<uint8_t>(m_seq[i]) - 32; };
                mouse_report(v(0), v(1), v(2), false, false);
            }
            break;
    }
}

void InputDecoder::ground(uint8_t b, uint64_t now_ms) {
    if (b == 27) {
        begin(State::Esc, now_ms, "\x1b");
    } else if (b >= 0x80 && m_utf8) {
        utf8(b, now_ms);
    } else {
        key(byte_word(b));
    }
}

void InputDecoder::escape(uint8_t b, uint64_t now_ms) {
    if (b == '[') {
        begin(State::Csi, m_started, "\x1b[");
    } else if (b == 'O') {
        m_state = State::Ss3;
    } else if (b == 27) {
        key(key::Esc);
        begin(State::Esc, now_ms, "\x1b");
    } else if (b >= 0x20 && b < 0x7F) {
        m_state = State::Ground;
        key(alt_word(b));
    } else {
        m_state = State::Ground;
        key(key::Esc);
        ground(b, now_ms);
    }
}

void InputDecoder::csi(uint8_t b, uint64_t now_ms) {
    if (m_seq == "\x1b[" && b == '[') {
        m_state = State::LinuxFn;
        return;
    }
    if (m_seq == "\x1b[" && b == 'M') {
        begin(State::X10, m_started, "");
        return;
    }
    if (b < 0x20 || b > 0x7E) {
        // A control inside a sequence cuts it short; the control counts on its own.
        m_state = State::Ground;
        key(key::Unknown);
        ground(b, now_ms);
        return;
    }
    m_seq.push_back(static_cast<char>(b));
    if (b >= 0x40) {
        m_state = State::Ground;
        finish_csi();
    } else if (m_seq.size() > 32) {
        m_state = State::Ground;
        key(key::Unknown);
    }
}

void InputDecoder::finish_csi() {
    char final = m_seq.back();
    std::string_view body(m_seq);
    body.remove_prefix(2);
    body.remove_suffix(1);
    int p[3];
    if ((final == 'M' || final == 'm') && !body.empty() && body[0] == '<') {
        if (parse_params(body.substr(1), p, 3)) mouse_report(p[0], p[1], p[2], true, final == 'm');
        return;
    }
    if (final == 'M' && parse_params(body, p, 3)) {
        // The rxvt form: X10 values in decimal.
        mouse_report(p[0] - 32, p[1], p[2], false, false);
        return;
    }
    key(sequence_word(m_seq));
}

void InputDecoder::utf8(uint8_t b, uint64_t now_ms) {
    if (m_state != State::Utf8) {
        int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
        if (extra == 0) {
            key(key::Unknown);
            return;
        }
        m_codepoint = b & (0x3F >> extra);
        m_utf8_left = extra;
        begin(State::Utf8, now_ms, "");
        return;
    }
    if ((b & 0xC0) != 0x80) {
        m_state = State::Ground;
        key(key::Unknown);
        ground(b, now_ms);
        return;
    }
    m_codepoint = m_codepoint << 6 | (b & 0x3F);
    if (--m_utf8_left > 0) return;
    m_state = State::Ground;
    // A typed character that CP437 has arrives as its CP437 byte.
    std::optional<uint8_t> c = cp437_from_unicode(m_codepoint);
    key(c && *c >= 0x80 ? *c : key::Unknown);
}

void InputDecoder::feed_key(uint16_t word) {
    abandon();
    key(word);
}

void InputDecoder::feed_mouse_prefix(MouseForm form, uint64_t now_ms) {
    abandon();
    if (form == MouseForm::Sgr)
        begin(State::Csi, now_ms, "\x1b[<");
    else
        begin(State::X10, now_ms, "");
}

void InputDecoder::end_of_input() {
    if (m_state == State::Esc) {
        m_state = State::Ground;
        key(key::Esc);
    }
}

std::optional<uint64_t> InputDecoder::deadline() const {
    if (m_state == State::Ground) return std::nullopt;
    return m_started + kSequenceTimeoutMs;
}

void InputDecoder::expire(uint64_t now_ms) {
    std::optional<uint64_t> d = deadline();
    if (d && now_ms >= *d) abandon();
}

// An unfinished sequence still counts as a key, so that "press any key"
// answers to whatever was pressed; an unfinished mouse report is dropped.
void InputDecoder::abandon() {
    State s = m_state;
    m_state = State::Ground;
    switch (s) {
        case State::Ground:
            break;
        case State::Esc:
            key(key::Esc);
            break;
        case State::Ss3:
            key(alt_word('O'));
            break;
        case State::X10:
            break;
        case State::Csi:
            if (m_seq.rfind("\x1b[<", 0) != 0) key(key::Unknown);
            break;
        default:
            key(key::Unknown);
            break;
    }
}

void InputDecoder::mouse_report(int code, int x, int y, bool sgr, bool release) {
    if (code < 0 || (code & 64) || (code & 128)) return;  // wheel and extra buttons
    int button = code & 3;
    uint8_t bit = button == 0   ? kButtonLeft
                  : button == 1 ? kButtonMiddle
                  : button == 2 ? kButtonRight
                                : 0;
    if (bit == 0) {
        m_buttons = 0;  // "no button": all released
    } else if (sgr && release && !(code & 32)) {
        m_buttons &= static_cast<uint8_t>(~bit);
    } else {
        // A press, or motion with that button held (which also mends a lost press).
        m_buttons |= bit;
    }
    if (x < 1 || y < 1) return;
    m_out.push_back(InputEvent::make_mouse(m_buttons, x, y));
}

void InputDecoder::take(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_out.begin(), m_out.end());
    m_out.clear();
}

}  // namespace ui::term
