#include "ui/backend/curses_console.h"

// Only the functions: the macro forms of curses clash with ordinary names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ui/backend/curses_keys.h"
#include "ui/backend/curses_signals.h"
#include "ui/backend/real_clock.h"
#include "ui/cp437.h"
#include "ui/keys.h"
#include "ui/term/colours.h"
#include "ui/term/decode.h"
#include "ui/term/key_table.h"
#include "ui/term/layout.h"

namespace ui {

namespace {

// Any-motion tracking (every move of the mouse, so that the drawn pointer
// follows it, and buttons with their motion) in the SGR encoding, which a
// terminal without it replaces by the X10 one; undone in the reverse order.
constexpr const char* kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

void write_out(const std::string& s) {
    terminal_signals::write_all(s.data(), s.size());
}

// A terminal capability without its padding ("$<2>"), which only tputs
// understands; empty when the description lacks it.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

bool names_utf8(const char* v) {
    if (v == nullptr) return false;
    std::string s(v);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

// Sets the locale from the environment; true when it is UTF-8. A UTF-8
// locale that is named but not installed still means a UTF-8 terminal, so
// the C library's own UTF-8 locale stands in for it.
bool choose_locale() {
    if (std::setlocale(LC_ALL, "") != nullptr)
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const char* named = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v) {
            named = v;
            break;
        }
    }
    if (names_utf8(named) && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) return true;
    std::setlocale(LC_ALL, "C");
    return false;
}

// Emptied before it is left: after a resize tmux keeps what stood beyond
// the alternate screen's first width and shows it on the normal screen.
std::string leave_alternate_screen_prefix() {
    if (capability("rmcup").empty()) return {};
    return (capability("sgr0").empty() ? "\x1b[0m" : capability("sgr0")) + capability("clear");
}

std::string leave_alternate_screen() {
    return leave_alternate_screen_prefix() + capability("rmcup");
}

struct Glyph {
    wchar_t wch = L' ';
    attr_t extra = A_NORMAL;
};

}  // namespace

bool stdio_are_terminals() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

struct CursesConsole::Impl {
    SCREEN* scr = nullptr;
    bool active = false;
    bool utf8 = true;
    bool mouse = false;
    std::string term_name;
    term::ColourSetup colours;
    std::array<std::array<term::TermStyle, 256>, 2> styles{};
    std::array<Glyph, 256> glyphs{};
    term::InputDecoder decoder;
    term::Layout layout;

    // The frame last handed to present, kept to draw again after a resize.
    Screen screen{};
    Pointer pointer{};
    bool have_screen = false;
    bool pointer_seen = false;

    // What the terminal shows.
    std::array<Cell, kCols * kRows> shown{};
    bool shown_blink = true;
    bool full_repaint = true;
    int cursor_visible = -1;  // -1: unknown to the terminal
    int cursor_x = -1, cursor_y = -1;
    int empty_reads = 0;

    void set_up();
    void set_up_colours();
    void set_up_glyphs();
    void update_size();
    void handle_signals();
    void render();
    void render_notice();
    bool drain();
    void collect(std::vector<InputEvent>& out);
};

void CursesConsole::Impl::set_up() {
    utf8 = choose_locale();
    terminal_signals::install();
    terminal_signals::save_original_modes(STDIN_FILENO);
    use_tioctl(TRUE);
    scr = newterm(nullptr, stdout, stdin);
    if (scr == nullptr) {
        const char* t = std::getenv("TERM");
        throw TerminalError(std::string("cannot use the terminal type \"") + (t ? t : "") + "\"");
    }
    active = true;
    term_name = termname();
    if (capability("cup").empty()) {
        // A terminal that cannot place the cursor (TERM=dumb) would show nothing.
        endwin();
        delscreen(scr);
        active = false;
        throw TerminalError("the terminal type \"" + term_name + "\" cannot place the cursor");
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    meta(stdscr, TRUE);
    // Input is ours alone: the library must never look at the terminal's
    // input, not even to cut a refresh short when keys are waiting.
    typeahead(-1);
    set_up_colours();
    set_up_glyphs();
    term::KeyTable table;
    table.merge(curses_keys::terminfo_keys());
    decoder =
        term::InputDecoder(utf8, std::move(table), term::escape_delay_ms(std::getenv("ESCDELAY")));
    mouse = !capability("kmous").empty();

    layout = term::make_layout(COLS, LINES);
    werase(stdscr);
    curs_set(0);
    cursor_visible = 0;
    wnoutrefresh(stdscr);
    doupdate();
    // The keypad's application mode, so that its keys send what the
    // description says they do.
    write_out(capability("smkx"));
    if (mouse) write_out(kMouseOn);

    std::string leave = (mouse ? kMouseOff : "") + capability("cnorm") + capability("rmkx");
    leave += capability("rmcup").empty() ? "\x1b[0m" : leave_alternate_screen();
    std::string enter = capability("smcup") + capability("smkx") + (mouse ? kMouseOn : "");
    terminal_signals::save_program_modes(STDIN_FILENO);
    terminal_signals::arm(leave, enter);
}

void CursesConsole::Impl::set_up_colours() {
    colours = {};
    colours.cls = term::ColourClass::Mono;
    if (has_colors() && start_color() == OK) {
        colours.cls = term::colour_class(COLORS);
        // Fewer pairs than combinations: fall back to a class that fits.
        while (colours.cls != term::ColourClass::Mono &&
               term::combinations(colours.cls) > COLOR_PAIRS)
            colours.cls = static_cast<term::ColourClass>(static_cast<int>(colours.cls) - 1);
        colours.short_of_pairs = term::combinations(colours.cls) >= COLOR_PAIRS;
        colours.blink_is_bright_background = term_name.rfind("linux", 0) == 0;
        if (colours.short_of_pairs)
            assume_default_colors(term::terminal_colour(7, colours.cls),
                                  term::terminal_colour(0, colours.cls));
        else
            use_default_colors();
        for (const term::PairColours& p : term::pairs_for(colours))
            init_pair(static_cast<short>(p.pair), static_cast<short>(p.fg),
                      static_cast<short>(p.bg));
    }
    for (int blink = 0; blink < 2; ++blink)
        for (int a = 0; a < 256; ++a)
            styles[blink][a] = term::style_for(static_cast<uint8_t>(a), blink != 0, colours);
}

void CursesConsole::Impl::set_up_glyphs() {
    for (int c = 0; c < 256; ++c) {
        Glyph& g = glyphs[c];
        if (utf8) {
            g.wch = static_cast<wchar_t>(cp437_to_unicode(static_cast<uint8_t>(c)));
            continue;
        }
        // Without Unicode: the terminal's line-drawing set where the byte has
        // a letter there (the library substitutes ASCII where the terminal
        // lacks the set), else an ASCII stand-in.
        Standin s = cp437_standin(static_cast<uint8_t>(c));
        g.wch = static_cast<wchar_t>(static_cast<unsigned char>(s.ascii));
        if (s.acs != 0) {
            const cchar_t* w = NCURSES_WACS(s.acs);
            wchar_t wch[CCHARW_MAX + 1] = {};
            attr_t attrs = 0;
            short pair = 0;
            if (getcchar(w, wch, &attrs, &pair, nullptr) != ERR && wch[0] != 0) {
                g.wch = wch[0];
                g.extra = attrs & A_ALTCHARSET;
            }
        }
    }
}

void CursesConsole::Impl::update_size() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
        resizeterm(ws.ws_row, ws.ws_col);
    term::Layout l = term::make_layout(COLS, LINES);
    if (l.cols != layout.cols || l.rows != layout.rows) {
        layout = l;
        full_repaint = true;
    }
}

void CursesConsole::Impl::handle_signals() {
    terminal_signals::Events e = terminal_signals::take_events();
    if (e.resized) update_size();
    if (e.resumed) {
        // The terminal was given back while stopped: nothing on it is ours.
        full_repaint = true;
        cursor_visible = -1;
        update_size();
    }
    if ((e.resized || e.resumed) && full_repaint && have_screen) render();
}

void CursesConsole::Impl::render_notice() {
    werase(stdscr);
    for (const term::Layout::Line& line : layout.notice)
        mvwaddnstr(stdscr, line.y, line.x, line.text.c_str(), static_cast<int>(line.text.size()));
    if (cursor_visible != 0) curs_set(0);
    cursor_visible = 0;
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    full_repaint = false;
}

void CursesConsole::Impl::render() {
    if (!layout.fits) {
        if (full_repaint) render_notice();
        return;
    }
    std::array<Cell, kCols* kRows> cells = screen.cells;
    if (pointer.visible && pointer_seen && in_screen(pointer.x, pointer.y)) {
        Cell& c = cells[(pointer.y - 1) * kCols + (pointer.x - 1)];
        c = pointer.apply(c);
    }
    bool all = full_repaint || shown_blink != screen.blink;
    bool changed = false;
    if (full_repaint) werase(stdscr);
    const auto& style = styles[screen.blink ? 1 : 0];
    for (int y = 0; y < kRows; ++y) {
        const Cell* row = &cells[y * kCols];
        if (!all && std::equal(row, row + kCols, &shown[y * kCols])) continue;
        std::array<cchar_t, kCols> line{};
        for (int x = 0; x < kCols; ++x) {
            const term::TermStyle& st = style[row[x].attr];
            const Glyph& g = glyphs[row[x].ch];
            attr_t a = g.extra | (st.bold ? A_BOLD : 0) | (st.blink ? A_BLINK : 0) |
                       (st.reverse ? A_REVERSE : 0);
            wchar_t w[2] = {g.wch, 0};
            setcchar(&line[x], w, a, static_cast<short>(st.pair), nullptr);
        }
        // Whole rows go to the library, which works out the changes itself
        // (scrolled lines included).
        mvwadd_wchnstr(stdscr, layout.top + y, layout.left, line.data(), kCols);
        changed = true;
    }
    shown = cells;
    shown_blink = screen.blink;

    int want = screen.cursor_visible() ? 1 : 0;
    int cx = layout.left + screen.cursor_x - 1, cy = layout.top + screen.cursor_y - 1;
    if (want != cursor_visible) {
        // Unknown to the terminal: go through the other state so the library sends it.
        if (cursor_visible < 0) curs_set(want ? 0 : 1);
        curs_set(want);
        cursor_visible = want;
        changed = true;
    }
    if (cx != cursor_x || cy != cursor_y) changed = true;
    if (full_repaint) clearok(curscr, TRUE);
    full_repaint = false;
    if (!changed) return;  // nothing at all goes out for an unchanged frame
    cursor_x = cx;
    cursor_y = cy;
    wmove(stdscr, cy, cx);
    wnoutrefresh(stdscr);
    doupdate();
}

// Reads what the terminal has sent, without blocking, and hands every
// byte to the decoder. False when a read found the input ended.
bool CursesConsole::Impl::drain() {
    unsigned char buf[4096];
    for (;;) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) return true;
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        decoder.feed(
            std::string_view(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n)),
            monotonic_ms());
        if (static_cast<std::size_t>(n) < sizeof buf) return true;
    }
}

// Decoded events to the caller, mouse positions in screen cells. While the
// screen is not shown nobody can aim at it, so mouse events are dropped.
void CursesConsole::Impl::collect(std::vector<InputEvent>& out) {
    std::vector<InputEvent> events;
    decoder.take(events);
    for (InputEvent ev : events) {
        if (ev.kind == InputEvent::Kind::Mouse) {
            auto cell = layout.to_screen(ev.x, ev.y);
            if (!cell) continue;
            ev.x = cell->first;
            ev.y = cell->second;
            pointer_seen = true;
        }
        out.push_back(ev);
    }
}

CursesConsole::CursesConsole() : m(std::make_unique<Impl>()) {
    m->set_up();
}

CursesConsole::~CursesConsole() {
    shutdown();
}

void CursesConsole::shutdown() {
    if (!m->active) return;
    m->active = false;
    if (m->mouse) write_out(kMouseOff);
    write_out(capability("rmkx"));
    write_out(leave_alternate_screen_prefix());
    curs_set(1);
    endwin();
    delscreen(m->scr);
    m->scr = nullptr;
    terminal_signals::disarm();
}

bool CursesConsole::mouse_available() const {
    return m->mouse;
}

void CursesConsole::present(const Screen& screen, const Pointer& pointer) {
    if (!m->active) return;
    m->screen = screen;
    m->pointer = pointer;
    m->have_screen = true;
    m->handle_signals();
    m->render();
}

void CursesConsole::wait_input(int timeout_ms, std::vector<InputEvent>& out) {
    if (!m->active) throw TerminalGone();
    m->handle_signals();
    constexpr uint64_t kNever = UINT64_MAX;
    uint64_t deadline =
        timeout_ms < 0 ? kNever : monotonic_ms() + static_cast<uint64_t>(timeout_ms);
    m->drain();
    m->collect(out);
    while (out.empty()) {
        uint64_t now = monotonic_ms();
        uint64_t until = deadline;
        if (auto d = m->decoder.deadline()) until = std::min(until, *d);
        int wait = until == kNever ? -1 : until > now ? static_cast<int>(until - now) : 0;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals::wake_fd(), POLLIN, 0}};
        int r = poll(fds, fds[1].fd >= 0 ? 2 : 1, wait);
        if (r < 0 && errno != EINTR) throw TerminalGone();
        if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) throw TerminalGone();
        m->handle_signals();
        if (r > 0 && (fds[0].revents & POLLIN)) {
            // Readable but nothing to read is the end of the input: a
            // terminal that went away without a hang-up.
            if (m->drain())
                m->empty_reads = 0;
            else if (++m->empty_reads >= 2)
                throw TerminalGone();
        }
        m->decoder.expire(monotonic_ms());
        m->collect(out);
        if (monotonic_ms() >= deadline) break;
    }
}

std::string CursesConsole::describe() const {
    static const char* kClass[] = {"mono", "8", "16", "256"};
    return m->term_name + " colours=" + kClass[static_cast<int>(m->colours.cls)] +
           (m->utf8 ? " utf8" : " ascii") + (m->mouse ? " mouse" : " nomouse");
}

}  // namespace ui
