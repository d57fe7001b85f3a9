/*
 * Plays a terminal inside the test process on a virtual clock, and compares what it shows with the
 * screen model. Written bytes reach libvterm at once or, when a line speed is set, wait in m_line
 * until drain carries them over. Scripted keys and the emulator's answers both end up in m_input,
 * which read empties. wait and read first drain the line and then deliver due script steps, and
 * wait moves the clock to the next event. TerminalLook derives the expected glyph and style of
 * each cell, and difference reports the first mismatch.
 */
#include "tests/support/vterm_port.h"

#include <algorithm>
#include <cstring>

#include "ui/cp437.h"
#include "ui/term/layout.h"

namespace testing_support {

// libvterm takes rows before columns, the reverse of this constructor. m_screen belongs to m_vt,
// so the destructor frees m_vt alone.
VtermPort::VtermPort(ui::VirtualClock& clock, int cols, int rows)
    : m_clock(clock), m_vt(vterm_new(rows, cols)), m_cols(cols), m_rows(rows) {
    vterm_set_utf8(m_vt, 1);
    m_screen = vterm_obtain_screen(m_vt);
    vterm_screen_reset(m_screen, 1);
}

VtermPort::~VtermPort() {
    vterm_free(m_vt);
}

void VtermPort::set_answers(bool on) {
    vterm_output_set_callback(m_vt, on ? &VtermPort::answer : nullptr, this);
}

// The line is drained first, so an answer to a request that has already arrived is counted as
// unread input. A request still in m_line adds one.
void VtermPort::restore() {
    drain();
    m_restored = true;
    m_unread_at_restore = m_input.size() + (m_line.find("\x1b[c") != std::string::npos ? 1 : 0);
}

void VtermPort::answer(const char* s, std::size_t len, void* port) {
    static_cast<VtermPort*>(port)->m_input.append(s, len);
}

void VtermPort::set_line(unsigned bytes_per_s, std::size_t buffer, bool tells) {
    m_bytes_per_s = bytes_per_s;
    m_buffer = buffer;
    m_tells = tells;
    // Carrying time starts now; the time before this call must not count as capacity.
    m_drained_ms = static_cast<double>(m_clock.now_ms());
}

// The emulator may call answer while it takes these bytes, so m_input can grow during this call.
void VtermPort::show(const char* p, std::size_t n) {
    vterm_input_write(m_vt, p, n);
    m_log.append(p, n);
    m_last_byte_ms = m_clock.now_ms();
}

void VtermPort::drain() {
    if (m_bytes_per_s == 0) return;
    const uint64_t now = m_clock.now_ms();
    if (m_line.empty()) {
        m_drained_ms = static_cast<double>(now);  // an idle line saves no time for later
        return;
    }
    std::size_t n = static_cast<std::size_t>((static_cast<double>(now) - m_drained_ms) *
                                             m_bytes_per_s / 1000.0);
    // With less than a byte due, m_drained_ms stays put so that the fraction builds up. At 300
    // bytes a second, 1 ms gives 0.3 and carries nothing; at 4 ms, 1.2 carries one byte.
    if (n == 0) return;
    n = std::min(n, m_line.size());
    // Advances by the time those bytes took, not to now: after that one byte it moves 3.33 ms and
    // keeps 0.67 ms for the next.
    m_drained_ms += static_cast<double>(n) * 1000.0 / m_bytes_per_s;
    show(m_line.data(), n);
    m_line.erase(0, n);
}

VtermPort& VtermPort::send(const std::string& bytes, unsigned after_ms) {
    m_script.push_back({after_ms, Item::Kind::Bytes, bytes, 0, 0, {}});
    return *this;
}

VtermPort& VtermPort::resize(int cols, int rows, unsigned after_ms) {
    m_script.push_back({after_ms, Item::Kind::Resize, {}, cols, rows, {}});
    return *this;
}

VtermPort& VtermPort::then(std::function<void()> fn, unsigned after_ms) {
    m_script.push_back({after_ms, Item::Kind::Fn, {}, 0, 0, std::move(fn)});
    return *this;
}

bool VtermPort::deliver_due() {
    bool any = false;
    // Delays run from the actual delivery of the previous step, not from when it was due. With two
    // steps of 10 ms first looked at when the clock reads 25, one is delivered at 25 and the other
    // is due at 35. Steps with no delay follow in the same call.
    while (!m_script.empty() && m_last_delivery + m_script.front().after_ms <= m_clock.now_ms()) {
        Item item = std::move(m_script.front());
        // Taken off the queue before it runs, so a function may add steps to the script.
        m_script.pop_front();
        m_last_delivery = m_clock.now_ms();
        any = true;
        switch (item.kind) {
            case Item::Kind::Bytes:
                m_input += item.bytes;
                break;
            case Item::Kind::Resize:
                m_cols = item.cols;
                m_rows = item.rows;
                vterm_set_size(m_vt, m_rows, m_cols);
                // Stays set until take_signals clears it, so several resizes before that are
                // reported as one.
                m_resized = true;
                break;
            case Item::Kind::Fn:
                item.fn();
                break;
        }
    }
    return any;
}

ui::TerminalPort::Ready VtermPort::wait(int timeout_ms, bool want_output) {
    drain();
    deliver_due();
    Ready r;
    r.input = !m_input.empty();
    r.signal = m_resized;
    // Room for output is reported just when asked for, while the terminal reads, and with space
    // left in the buffer if there is a line speed.
    r.output = want_output && m_reading && (m_bytes_per_s == 0 || m_line.size() < m_buffer);
    // A zero timeout is only a look: it neither moves the clock nor counts as a wait.
    if (r.input || r.signal || r.output || timeout_ms == 0) return r;
    ++m_waits;
    m_idle_looks = 0;
    const uint64_t now = m_clock.now_ms();
    // The next thing that happens: the script's next step, or the line
    // carrying more to the terminal (which may answer, or make room).
    uint64_t next = UINT64_MAX;
    if (!m_script.empty()) next = m_last_delivery + m_script.front().after_ms;
    // A busy line is stepped one millisecond at a time, since any byte carried may bring an answer
    // or free space.
    if (!m_line.empty()) next = std::min(next, now + 1);
    // Only a wait without a limit can wait for ever.
    if (next == UINT64_MAX && timeout_ms < 0) throw ui::ScriptExhausted();
    // With nothing scheduled, next is still UINT64_MAX, so a limited wait runs its full time here.
    if (timeout_ms > 0 && next > now + static_cast<uint64_t>(timeout_ms)) {
        m_clock.advance(static_cast<uint64_t>(timeout_ms));
        drain();
        return r;
    }
    m_clock.advance(next - now);
    // Looks once more at the new time. The result may have nothing ready: a wait of 100 ms with a
    // busy line can come back after 1 ms, so callers must be ready to wait again.
    return wait(0, want_output);
}

long VtermPort::read(char* buf, std::size_t n, bool) {
    drain();
    deliver_due();
    if (m_input.empty()) {
        // Only looking, while the clock stands still, is a busy loop.
        if (m_clock.now_ms() != m_idle_since) {
            // Looks are counted per instant: once the clock has moved, the count starts afresh.
            m_idle_since = m_clock.now_ms();
            m_idle_looks = 0;
        }
        if (++m_idle_looks > 100000) throw ui::BusyLoop();
        return -1;
    }
    m_idle_looks = 0;
    // Takes what fits in buf; the rest stays for the next read.
    std::size_t k = std::min(n, m_input.size());
    std::memcpy(buf, m_input.data(), k);
    m_input.erase(0, k);
    return static_cast<long>(k);
}

long VtermPort::write(const char* p, std::size_t n) {
    // A terminal that stopped reading accepts nothing, and the attempt is not counted as a write.
    if (!m_reading) return 0;
    if (n > 0) ++m_writes;
    std::size_t k = n;
    if (m_bytes_per_s == 0) {
        show(p, n);
    } else {
        drain();
        // Takes what the buffer has room for: with 100 bytes of buffer and 90 waiting, 10 of 30 go
        // in. The inner min keeps the unsigned subtraction from wrapping if the line holds more
        // than a newly set, smaller buffer.
        k = std::min(n, m_buffer - std::min(m_buffer, m_line.size()));
        m_line.append(p, k);
    }
    m_largest_write = std::max(m_largest_write, k);
    return static_cast<long>(k);
}

// One attempt, with the time budget ignored. On false, the part that was taken remains written.
bool VtermPort::finish(const char* p, std::size_t n, int) {
    return write(p, n) == static_cast<long>(n);
}

bool VtermPort::size(int& cols, int& rows) {
    cols = m_cols;
    rows = m_rows;
    return true;
}

ui::TerminalPort::Signals VtermPort::take_signals(bool) {
    Signals s;
    s.resized = m_resized;
    m_resized = false;
    return s;
}

VTermScreenCell VtermPort::cell(int x, int y) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(m_screen, VTermPos{y, x}, &c);
    return c;
}

namespace {

// Gives -1 for the default colour, the palette index for an indexed one, and -2 for a direct RGB
// colour, which equals no index.
int colour_of(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// What the emulator shows for a letter of the line-drawing set.
char32_t line_drawing(const ui::term::TermDescription& d, char letter) {
    VTerm* vt = vterm_new(1, 4);
    vterm_set_utf8(vt, 1);
    VTermScreen* s = vterm_obtain_screen(vt);
    vterm_screen_reset(s, 1);
    std::string bytes = d.enacs + d.smacs + letter + d.rmacs;
    vterm_input_write(vt, bytes.data(), bytes.size());
    VTermScreenCell c{};
    vterm_screen_get_cell(s, VTermPos{0, 0}, &c);
    vterm_free(vt);
    return c.chars[0];
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes at most, which covers code points up to U+FFFF: U+2500 becomes E2 94 80.
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

TerminalLook::TerminalLook(const ui::term::TermDescription& d, bool utf8)
    : m_d(d),
      m_utf8(utf8),
      m_colours(ui::term::colour_setup(d.colors, d.pairs, d.setaf.present() && d.setab.present(),
                                       d.name)) {
    // Worked out once for all 256 codes, because a line-drawing glyph costs a whole emulator.
    for (int ch = 0; ch < 256; ++ch) m_glyphs[ch] = glyph(static_cast<uint8_t>(ch));
}

char32_t TerminalLook::glyph(uint8_t ch) const {
    if (m_utf8) return ui::cp437_to_unicode(ch) == 0 ? U' ' : ui::cp437_to_unicode(ch);
    ui::Standin s = ui::cp437_standin(ch);
    std::size_t at = s.acs != 0 ? m_d.acsc.find(s.acs) : std::string::npos;
    if (at != std::string::npos && at % 2 == 0) return line_drawing(m_d, s.acs);
    return static_cast<char32_t>(s.ascii);
}

std::string TerminalLook::difference(const ui::Screen& want, const VtermPort& port) const {
    ui::term::Layout layout = ui::term::make_layout(port.cols(), port.rows());
    for (int y = 0; y < layout.rows; ++y) {
        for (int x = 0; x < layout.cols; ++x) {
            VTermScreenCell got = port.cell(x, y);
            // A cell never written holds 0 and looks like a space, so the two compare as equal.
            char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
            int fg = colour_of(got.fg, true), bg = colour_of(got.bg, false);
            bool blink = got.attrs.blink, bold = got.attrs.bold, rev = got.attrs.reverse;
            char32_t want_ch = U' ';
            ui::term::TermStyle st{};
            // From 0-based terminal cells to the model's 1-based ones: with left at 10, column 10
            // is screen column 1. Margins fail in_screen and are expected blank.
            int sx = x - layout.left + 1, sy = y - layout.top + 1;
            if (layout.fits && ui::in_screen(sx, sy)) {
                const ui::Cell& c = want.at(sx, sy);
                want_ch = m_glyphs[c.ch];
                st = ui::term::style_for(c.attr, want.blink, m_colours);
            } else if (!layout.fits) {
                for (const ui::term::Layout::Line& l : layout.notice)
                    if (y == l.y && x >= l.x && x < l.x + static_cast<int>(l.text.size()))
                        want_ch = static_cast<unsigned char>(l.text[x - l.x]);
            }
            bool same = ch == want_ch;
            // The foreground and bold of a space cannot be seen, so a writer may leave them at
            // whatever was set before. With reverse the foreground fills the cell, and everything
            // is compared.
            if (want_ch == U' ' && !st.reverse) {
                // A blank shows its background only (and the console's bright one).
                same = same && bg == st.bg && !rev &&
                       (!m_colours.blink_is_bright_background || blink == st.blink);
            } else {
                same = same && fg == st.fg && bg == st.bg && bold == st.bold && blink == st.blink &&
                       rev == st.reverse;
            }
            if (!same)
                return "cell " + std::to_string(x) + "," + std::to_string(y) + " shows '" +
                       utf8(ch) + "' " + std::to_string(fg) + "/" + std::to_string(bg) +
                       (bold ? " bold" : "") + (blink ? " blink" : "") + (rev ? " reverse" : "") +
                       ", meant '" + utf8(want_ch) + "' " + std::to_string(st.fg) + "/" +
                       std::to_string(st.bg) + (st.bold ? " bold" : "") +
                       (st.blink ? " blink" : "") + (st.reverse ? " reverse" : "");
        }
    }
    return "";
}

}  // namespace testing_support
