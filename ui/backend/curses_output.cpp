/*
 * Holds output the terminal has not yet taken in one buffer, with m_at marking how far it has been
 * written. Sending appends and flushes, and later flushes carry on from the mark. The in-flight
 * flag shared with the signal code goes up before each write in flush and comes down once the
 * buffer is written out.
 */
#include "ui/backend/curses_output.h"

#include <unistd.h>

#include <cerrno>

#include "ui/backend/curses_signals.h"

namespace ui {

void TerminalOutput::send(std::string_view bytes) {
    if (bytes.empty()) return;
    m_buf.append(bytes);
    flush();
}

bool TerminalOutput::finish(int budget_ms) {
    if (!pending()) return true;
    if (m_gone) return false;
    bool all =
        terminal_signals::write_out(m_fd, m_buf.data() + m_at, m_buf.size() - m_at, budget_ms);
    if (all) {
        m_buf.clear();
        m_at = 0;
        terminal_signals::set_in_flight(false);
    }
    return all;
}

void TerminalOutput::flush() {
    while (m_at < m_buf.size() && !m_gone) {
        terminal_signals::set_in_flight(true);
        ssize_t n = ::write(m_fd, m_buf.data() + m_at, m_buf.size() - m_at);
        if (n > 0) {
            m_at += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;  // the rest when the terminal is writable again
        } else {
            // Any other error, or a write of zero bytes, ends output for good: later flushes write
            // nothing.
            m_gone = true;
        }
    }
    if (m_at >= m_buf.size()) {
        m_buf.clear();
        m_at = 0;
        terminal_signals::set_in_flight(false);
    }
}

bool TerminalOutput::drop() {
    // With 40 of 100 bytes written this is a cut; with none written the terminal saw no part of
    // it.
    bool cut = m_at > 0 && m_at < m_buf.size();
    m_buf.clear();
    m_at = 0;
    // A cut frame stays in flight until a cancel has gone out.
    if (!cut) terminal_signals::set_in_flight(false);
    return cut;
}

}  // namespace ui
