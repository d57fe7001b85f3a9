#include "ui/term/terminal_session.h"

#include <algorithm>
#include <array>

#include "ui/term/key_table.h"

namespace ui::term {

namespace {

// Any-motion tracking (every move of the mouse, so that the drawn pointer
// follows it, and buttons with their motion) in the SGR encoding, which a
// terminal without it replaces by the X10 one; undone in the reverse order.
constexpr const char* kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// Bracketed paste, as xterm, VTE, tmux and rxvt-unicode have it; a terminal
// without it ignores the private mode.
constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";

constexpr char kCancel = '\x18';  // CAN: ends the sequence a cut frame left open

// The description's own strings where it has them; else the common ones
// where it describes an xterm-like mouse, the same family of terminals.
std::string paste_on(const TermDescription& d) {
    return !d.be.empty() ? d.be : d.kmous.empty() ? "" : kPasteOn;
}
std::string paste_off(const TermDescription& d) {
    return !d.bd.empty() ? d.bd : d.kmous.empty() ? "" : kPasteOff;
}

KeyTable key_table(const TermDescription& d) {
    KeyTable table;
    table.merge(d.keys);
    return table;
}

}  // namespace

bool is_gnu_screen(const char* sty, const char* tmux, const std::string& term) {
    if (sty != nullptr && *sty) return true;
    const bool in_tmux = tmux != nullptr && *tmux;
    return !in_tmux &&
           (term == "screen" || term.rfind("screen-", 0) == 0 || term.rfind("screen.", 0) == 0);
}

TerminalSession::TerminalSession(const TermDescription& desc, bool utf8, unsigned escape_delay_ms,
                                 int cols, int rows, bool ask_mouse)
    : m_desc(desc),
      m_utf8(utf8),
      m_mouse(ask_mouse && !desc.kmous.empty()),
      m_colours(colour_setup(desc.colors, desc.pairs, desc.setaf.present() && desc.setab.present(),
                             desc.name)),
      m_writer(desc, utf8, m_colours),
      m_decoder(utf8, key_table(desc), escape_delay_ms),
      m_pace(desc.u9) {
    // The keypad's application mode, so that its keys send what the
    // description says they do; the line-drawing set made ready; a pasted
    // text marked as such, so that it is taken as text, never as keys.
    m_enter = desc.smcup + desc.enacs + desc.smkx + (m_mouse ? kMouseOn : "") + paste_on(desc);
    resize(cols, rows);
}

// The way out as this terminal needs it now: the scroll region, the last
// row and the size it had may have changed.
void TerminalSession::arm() {
    m_leave = paste_off(m_desc) + (m_mouse ? kMouseOff : "") + m_desc.rmkx + m_desc.sgr0;
    const int rows = std::max(m_layout.rows, 1);
    if (m_desc.csr.present()) m_leave += m_desc.csr(0, rows - 1);
    if (!m_desc.rmcup.empty())
        // Emptied before it is left: after a resize tmux keeps what stood
        // beyond the alternate screen's first width and shows it on the
        // normal screen.
        m_leave += m_desc.clear + m_desc.cnorm + m_desc.rmcup;
    else
        m_leave += m_desc.cup(rows - 1, 0) + m_desc.cnorm;
}

std::string TerminalSession::leave_after(bool pending_written) const {
    return (pending_written && !m_cancel ? "" : std::string(1, kCancel)) + m_leave;
}

void TerminalSession::feed(std::string_view bytes, uint64_t now_ms) {
    m_empty_reads = 0;
    m_decoder.feed(bytes, now_ms);
    for (unsigned n = m_decoder.take_answers(); n > 0; --n) m_pace.answered(now_ms);
}

void TerminalSession::take(std::vector<InputEvent>& out) {
    m_decoded.clear();
    m_decoder.take(m_decoded);
    for (InputEvent ev : m_decoded) {
        if (ev.kind == InputEvent::Kind::Mouse) {
            auto cell = m_layout.to_screen(ev.x, ev.y);
            if (!cell) continue;
            ev.x = cell->first;
            ev.y = cell->second;
        }
        out.push_back(ev);
    }
}

void TerminalSession::input_ended() {
    // Readable but nothing to read is the end of the input: a terminal
    // that went away without a hang-up. Once may be a passing state.
    if (++m_empty_reads >= 2) m_gone = true;
}

// Any size goes: only the 80x25 screen is kept, however large the terminal.
void TerminalSession::resize(int cols, int rows) {
    if (cols != m_layout.cols || rows != m_layout.rows || m_writer.layout().cols == 0) {
        m_layout = make_layout(cols, rows);
        m_writer.set_layout(m_layout);
    }
    arm();
}

void TerminalSession::resumed() {
    if (drop()) m_cancel = true;
    m_writer.invalidate();
}

void TerminalSession::draw(const Screen& screen, const Pointer& pointer, uint64_t now_ms) {
    m_screen = screen;
    m_pointer = pointer;
    m_have_screen = true;
    redraw(now_ms);
}

void TerminalSession::redraw(uint64_t now_ms) {
    if (!m_have_screen) return;
    m_held = true;
    catch_up(now_ms);
}

void TerminalSession::catch_up(uint64_t now_ms) {
    if (!m_held) return;
    if (m_at == m_out.size()) {
        m_out.clear();
        m_at = 0;
    }
    if (m_pace.may_draw(now_ms, m_at < m_out.size(), m_device_queue, m_out)) write_frame(now_ms);
}

std::optional<uint64_t> TerminalSession::next_check(uint64_t now_ms) const {
    if (!m_held) return std::nullopt;
    return m_pace.next_check(now_ms, m_device_queue);
}

void TerminalSession::write_frame(uint64_t now_ms) {
    m_held = false;
    const std::size_t start = m_out.size();
    std::array<Cell, kCols* kRows> cells = m_screen.cells;
    if (m_pointer.visible && in_screen(m_pointer.x, m_pointer.y)) {
        Cell& c = cells[(m_pointer.y - 1) * kCols + (m_pointer.x - 1)];
        c = m_pointer.apply(c);
    }
    if (m_cancel) m_out.push_back(kCancel);
    m_cancel = false;
    if (!m_entered) {
        m_out += m_enter;
        m_entered = true;
    }
    FrameWriter::Frame f{cells, m_screen.blink, m_screen.cursor_visible(), m_screen.cursor_x,
                         m_screen.cursor_y};
    m_writer.write(f, m_out);
    m_pace.drew(now_ms, m_out.size() - start, m_out);
}

void TerminalSession::written(std::size_t n) {
    m_at = std::min(m_out.size(), m_at + n);
    if (m_at == m_out.size()) {
        m_out.clear();
        m_at = 0;
    }
}

bool TerminalSession::drop() {
    bool was_cut = cut();
    // A UTF-8 character cut in two goes out whole: some terminals (libvterm)
    // keep its first bytes across the cancel and draw it, as a replacement
    // character, on the screen drawn next, where it shifts the row.
    std::size_t end = m_at;
    while (was_cut && end < m_out.size() && (static_cast<unsigned char>(m_out[end]) & 0xC0) == 0x80)
        ++end;
    m_out = m_out.substr(m_at, end - m_at);
    m_at = 0;
    m_pace.reset();
    return was_cut;
}

std::string TerminalSession::describe() const {
    static const char* kClass[] = {"mono", "8", "16", "256"};
    return m_desc.name + " colours=" + kClass[static_cast<int>(m_colours.cls)] +
           (m_utf8 ? " utf8" : " ascii") + (m_mouse ? " mouse" : " nomouse");
}

}  // namespace ui::term
