#include "ui/backend/terminal_console.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "ui/backend/posix_port.h"
#include "ui/backend/terminfo_loader.h"
#include "ui/term/decode.h"

namespace ui {

namespace {

// How long the way out waits for a terminal that takes nothing.
constexpr int kLeaveBudgetMs = 500;
// How long a frame that waits for the terminal's answer is waited with
// before the program goes on.
constexpr uint64_t kAnswerWaitMs = 30;
// The longest the way out waits for an answer still to come.
constexpr uint64_t kAnswerAtExitMs = 5000;

bool names_utf8(const char* v) {
    if (v == nullptr) return false;
    std::string s(v);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

// True when the terminal takes UTF-8, as the environment's character type
// says. A locale named UTF-8 is taken at its word, installed or not: the
// program reads nothing else of the locale (no wide characters, numbers,
// dates or messages of the C library), and loading it took a sixth of a
// millisecond of every start. Any other name is looked up, and the
// character type set from it; the other categories stay "C".
bool choose_locale() {
    const char* named = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v) {
            named = v;
            break;
        }
    }
    if (names_utf8(named)) return true;
    if (std::setlocale(LC_CTYPE, "") != nullptr)
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
    return false;
}

int env_number(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atoi(v) : 0;
}

// A terminal that cannot place the cursor (TERM=dumb) would show nothing.
void check_usable(const term::TermDescription& desc) {
    if (!desc.cup.present())
        throw TerminalError("the terminal type \"" + desc.name + "\" cannot place the cursor");
}

}  // namespace

TerminalConsole::TerminalConsole() : TerminalConsole(TerminalOptions{}) {}

TerminalConsole::TerminalConsole(const TerminalOptions& opt) {
    bool utf8 = opt.utf8 < 0 ? choose_locale() : opt.utf8 != 0;
    term::TermDescription desc;
    std::string error;
    if (!terminfo::load(opt.term, opt.out_fd, desc, error)) throw TerminalError(error);
    check_usable(desc);
    m_own_port = std::make_unique<PosixPort>(opt.in_fd, opt.out_fd);
    m_port = m_own_port.get();
    // Under GNU screen a working Esc is worth more than the mouse.
    const bool screen = term::is_gnu_screen(std::getenv("STY"), std::getenv("TMUX"), desc.name);
    start(desc, utf8, term::escape_delay_ms(std::getenv("ESCDELAY")), !screen);
}

TerminalConsole::TerminalConsole(TerminalPort& port, const term::TermDescription& desc, bool utf8,
                                 unsigned escape_delay_ms)
    : m_port(&port) {
    start(desc, utf8, escape_delay_ms);
}

void TerminalConsole::start(const term::TermDescription& desc, bool utf8, unsigned escape_delay_ms,
                            bool ask_mouse) {
    check_usable(desc);
    // Sizes the terminal cannot tell come from the environment or the description.
    int cols = env_number("COLUMNS") > 0 ? env_number("COLUMNS") : desc.init_cols;
    int rows = env_number("LINES") > 0 ? env_number("LINES") : desc.init_rows;
    if (cols <= 0) cols = 80;
    if (rows <= 0) rows = 24;
    m_port->size(cols, rows);
    m_session.emplace(desc, utf8, escape_delay_ms, cols, rows, ask_mouse);
    m_active = true;
}

TerminalConsole::~TerminalConsole() {
    shutdown();
}

void TerminalConsole::shutdown() {
    if (!m_active) return;
    m_active = false;
    term::TerminalSession& s = *m_session;
    if (s.entered()) {
        // The frame that still waits first, so that the way out is read as such.
        std::string_view rest = s.pending();
        bool whole =
            s.gone() ? rest.empty() : m_port->finish(rest.data(), rest.size(), kLeaveBudgetMs);
        std::string leave = s.leave_after(whole);
        const bool left = m_port->finish(leave.data(), leave.size(), kLeaveBudgetMs);
        // An answer still to come would reach the shell as typed text; on a
        // slow line the terminal is still drawing meanwhile. A terminal that
        // took not even the way out is not waited for.
        const uint64_t until = std::min(m_port->now_ms() + kAnswerAtExitMs, s.pace().answer_due());
        while (whole && left && s.pace().asked() && !s.gone()) {
            const uint64_t now = m_port->now_ms();
            if (now >= until) break;
            TerminalPort::Ready r = m_port->wait(static_cast<int>(until - now), false);
            if (r.lost) break;
            if (r.input) read_input(true);
        }
    }
    s.drop();
    m_port->restore();
}

void TerminalConsole::update_size() {
    int cols = m_session->layout().cols, rows = m_session->layout().rows;
    m_port->size(cols, rows);
    m_session->resize(cols, rows);
    if (m_armed) m_port->arm(m_session->leave(), m_session->enter());
}

void TerminalConsole::handle_signals(bool woken) {
    TerminalPort::Signals e = m_port->take_signals(woken);
    if (e.resumed) m_session->resumed();
    if (e.resized || e.resumed) {
        update_size();
        m_session->redraw(m_port->now_ms());
        flush();
    }
}

// Writes what the terminal takes now; the rest goes when it has room.
void TerminalConsole::flush() {
    term::TerminalSession& s = *m_session;
    if (!m_armed && s.entered()) {
        m_port->arm(s.leave(), s.enter());
        m_armed = true;
    }
    for (;;) {
        std::string_view out = s.pending();
        if (s.gone()) return;
        if (!out.empty()) {
            m_port->set_in_flight(true);
            long n = m_port->write(out.data(), out.size());
            if (n < 0)
                s.lost();
            else
                s.written(static_cast<std::size_t>(n));
            m_port->set_in_flight(s.in_flight());
            if (!s.pending().empty()) return;  // the rest when the terminal has room
        }
        if (!s.holding()) return;
        s.set_device_queue(m_port->queued());
        s.catch_up(m_port->now_ms());
        if (s.pending().empty()) return;
    }
}

// Reads what the terminal has sent, without blocking, and hands every
// byte to the session; readable: a wait has just found input.
void TerminalConsole::read_input(bool readable) {
    char buf[4096];
    for (;;) {
        long n = m_port->read(buf, sizeof buf, readable);
        readable = false;
        if (n < 0) return;
        if (n == 0) {
            m_session->input_ended();
            return;
        }
        m_session->feed(std::string_view(buf, static_cast<std::size_t>(n)), m_port->now_ms());
        if (static_cast<std::size_t>(n) < sizeof buf) return;
    }
}

bool TerminalConsole::mouse_available() const {
    return m_session->mouse();
}

bool TerminalConsole::fits() const {
    return m_session->fits();
}

void TerminalConsole::present(const Screen& screen, const Pointer& pointer) {
    if (!m_active) return;
    handle_signals();
    term::TerminalSession& s = *m_session;
    // An answer that came in since the last read may free the line.
    if (s.pace().asked()) read_input(false);
    s.set_device_queue(m_port->queued());
    s.draw(screen, pointer, m_port->now_ms());
    flush();
    // A frame held for an answer: on a fast line it comes at once, and the
    // frame must not wait for whatever the program does next (a pause).
    const uint64_t until = m_port->now_ms() + kAnswerWaitMs;
    while (s.waits_for_answer() && !s.gone()) {
        const uint64_t now = m_port->now_ms();
        if (now >= until) break;
        TerminalPort::Ready r = m_port->wait(static_cast<int>(until - now), false);
        if (r.lost) s.lost();
        handle_signals(r.signal);
        if (r.input) read_input(true);
        flush();
    }
}

void TerminalConsole::wait_input(int timeout_ms, std::vector<InputEvent>& out) {
    term::TerminalSession& s = *m_session;
    if (!m_active || s.gone()) throw TerminalGone();
    handle_signals();
    constexpr uint64_t kNever = UINT64_MAX;
    // Events decoded before come first; a look costs one read, and a wait
    // returns straight away when input is there.
    s.take(out);
    if (!out.empty()) return;
    if (timeout_ms == 0) {
        flush();
        read_input(false);
        flush();  // an answer may have freed the line
        s.expire(m_port->now_ms());
        s.take(out);
        if (s.gone() && out.empty()) throw TerminalGone();
        return;
    }
    const uint64_t deadline =
        timeout_ms < 0 ? kNever : m_port->now_ms() + static_cast<uint64_t>(timeout_ms);
    while (out.empty()) {
        uint64_t now = m_port->now_ms();
        uint64_t until = deadline;
        if (auto d = s.deadline()) until = std::min(until, *d);
        // A held frame is looked at again when an answer is overdue or the
        // device's queue may have emptied.
        const std::optional<uint64_t> check = s.next_check(now);
        if (check) until = std::min(until, *check);
        int wait = until == kNever ? -1 : until > now ? static_cast<int>(until - now) : 0;
        TerminalPort::Ready r = m_port->wait(wait, !s.pending().empty());
        if (r.lost) s.lost();
        if (r.output || (check && m_port->now_ms() >= *check)) flush();
        if (s.gone()) throw TerminalGone();
        handle_signals(r.signal);
        if (r.input) {
            read_input(true);
            if (s.gone()) throw TerminalGone();
            flush();  // an answer may have freed the line
        }
        s.expire(m_port->now_ms());
        s.take(out);
        if (m_port->now_ms() >= deadline) break;
    }
}

std::string TerminalConsole::describe() const {
    return m_session->describe();
}

}  // namespace ui
