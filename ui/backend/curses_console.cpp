#include "ui/backend/curses_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ui/backend/curses_output.h"
#include "ui/backend/curses_signals.h"
#include "ui/backend/curses_terminfo.h"
#include "ui/backend/real_clock.h"
#include "ui/term/colours.h"
#include "ui/term/decode.h"
#include "ui/term/frame_writer.h"
#include "ui/term/key_table.h"
#include "ui/term/layout.h"

namespace ui {

namespace {

// Any-motion tracking (every move of the mouse, so that the drawn pointer
// follows it, and buttons with their motion) in the SGR encoding, which a
// terminal without it replaces by the X10 one; undone in the reverse order.
constexpr const char* kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// How long the way out waits for a terminal that takes nothing.
constexpr int kLeaveBudgetMs = 500;

bool names_utf8(const char* v) {
    if (v == nullptr) return false;
    std::string s(v);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

// Sets the locale from the environment; true when it is UTF-8. A UTF-8
// locale that is named but not installed still means a UTF-8 terminal.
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
    std::setlocale(LC_ALL, "C");
    return names_utf8(named);
}

int env_number(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atoi(v) : 0;
}

// Raw input, no echo, no signals from keys, no flow control, and output
// exactly as written (a line feed moves down only).
termios raw_modes(termios t) {
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

}  // namespace

bool stdio_are_terminals() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

struct CursesConsole::Impl {
    TerminalOptions opt;
    bool active = false;
    bool utf8 = true;
    bool mouse = false;
    term::TermDescription desc;
    term::ColourSetup colours;
    std::optional<term::FrameWriter> writer;
    term::InputDecoder decoder;
    term::Layout layout;

    // Output goes through a descriptor of our own where the terminal can be
    // opened again, so that making it non-blocking touches no other program.
    int own_fd = -1;
    int saved_flags = -1;  // flags of the shared descriptor made non-blocking
    TerminalOutput out;
    std::string frame;
    std::string enter, leave;
    bool entered = false;
    bool cancel = false;  // a frame was cut short: the next output cancels it first

    // The frame last handed to present, kept to draw again after a resize.
    Screen screen{};
    Pointer pointer{};
    bool have_screen = false;
    int empty_reads = 0;

    void set_up();
    void open_output();
    void update_size();
    void arm();
    void handle_signals(bool woken = false);
    void render();
    void flush_output();
    bool drain(bool readable = false);
    void collect(std::vector<InputEvent>& out);
    void restore_modes();
};

void CursesConsole::Impl::set_up() {
    utf8 = opt.utf8 < 0 ? choose_locale() : opt.utf8 != 0;
    std::string error;
    if (!terminfo::load(opt.term, opt.out_fd, desc, error)) throw TerminalError(error);
    if (!desc.cup.present())
        // A terminal that cannot place the cursor (TERM=dumb) would show nothing.
        throw TerminalError("the terminal type \"" + desc.name + "\" cannot place the cursor");
    if (!terminal_signals::install())
        throw TerminalError(std::string("cannot set up the terminal: ") + std::strerror(errno));
    open_output();
    terminal_signals::set_terminal(opt.in_fd, out.fd());
    terminal_signals::save_original_modes();
    termios t{};
    if (tcgetattr(opt.in_fd, &t) == 0) {
        termios raw = raw_modes(t);
        tcsetattr(opt.in_fd, TCSANOW, &raw);
    }
    terminal_signals::save_program_modes();
    active = true;

    colours = term::colour_setup(desc.colors, desc.pairs,
                                 desc.setaf.present() && desc.setab.present(), desc.name);
    writer.emplace(desc, utf8, colours);
    term::KeyTable table;
    table.merge(desc.keys);
    decoder =
        term::InputDecoder(utf8, std::move(table), term::escape_delay_ms(std::getenv("ESCDELAY")));
    mouse = !desc.kmous.empty();
    update_size();
    // The keypad's application mode, so that its keys send what the
    // description says they do; the line-drawing set made ready.
    enter = desc.smcup + desc.enacs + desc.smkx + (mouse ? kMouseOn : "");
}

void CursesConsole::Impl::open_output() {
    char name[256];
    int fd = -1;
    if (ttyname_r(opt.out_fd, name, sizeof name) == 0) {
        fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        struct stat a {
        }, b{};
        if (fd >= 0 &&
            (fstat(fd, &a) != 0 || fstat(opt.out_fd, &b) != 0 || a.st_rdev != b.st_rdev)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd >= 0) {
        own_fd = fd;
        out = TerminalOutput(fd);
        return;
    }
    // The shared descriptor then, non-blocking only while the program runs.
    saved_flags = fcntl(opt.out_fd, F_GETFL);
    if (saved_flags >= 0) {
        fcntl(opt.out_fd, F_SETFL, saved_flags | O_NONBLOCK);
        terminal_signals::restore_flags_on_exit(opt.out_fd, saved_flags);
    }
    out = TerminalOutput(opt.out_fd);
}

// The size from the terminal; sizes it cannot tell come from the
// environment or the description. Any size goes: only the 80x25 screen is
// kept, however large the terminal.
void CursesConsole::Impl::update_size() {
    int cols = layout.cols, rows = layout.rows;
    if (!writer || writer->layout().cols == 0) {
        cols = env_number("COLUMNS") > 0 ? env_number("COLUMNS") : desc.init_cols;
        rows = env_number("LINES") > 0 ? env_number("LINES") : desc.init_rows;
        if (cols <= 0) cols = 80;
        if (rows <= 0) rows = 24;
    }
    winsize ws{};
    if (ioctl(out.fd(), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    }
    if (cols != layout.cols || rows != layout.rows || writer->layout().cols == 0) {
        layout = term::make_layout(cols, rows);
        writer->set_layout(layout);
    }
    arm();
}

// The way out as this terminal needs it now: the scroll region, the last
// row and the size it had may have changed.
void CursesConsole::Impl::arm() {
    leave = (mouse ? kMouseOff : "") + desc.rmkx + desc.sgr0;
    if (desc.csr.present()) leave += desc.csr(0, std::max(layout.rows, 1) - 1);
    if (!desc.rmcup.empty())
        // Emptied before it is left: after a resize tmux keeps what stood
        // beyond the alternate screen's first width and shows it on the
        // normal screen.
        leave += desc.clear + desc.cnorm + desc.rmcup;
    else
        leave += desc.cup(std::max(layout.rows, 1) - 1, 0) + desc.cnorm;
    if (entered) terminal_signals::arm(leave, enter);
}

void CursesConsole::Impl::handle_signals(bool woken) {
    terminal_signals::Events e = terminal_signals::take_events(woken);
    if (e.resumed) {
        // The terminal was given back while stopped: nothing on it is ours,
        // and whatever still waited to go out belongs to before.
        if (out.drop()) cancel = true;
        writer->invalidate();
    }
    if (e.resized || e.resumed) {
        update_size();
        if (have_screen) render();
    }
}

void CursesConsole::Impl::render() {
    if (out.backlog() > TerminalOutput::kMaxBacklog) {
        // A terminal that takes nothing: give its backlog up, draw anew.
        if (out.drop()) cancel = true;
        writer->invalidate();
    }
    std::array<Cell, kCols* kRows> cells = screen.cells;
    if (pointer.visible && in_screen(pointer.x, pointer.y)) {
        Cell& c = cells[(pointer.y - 1) * kCols + (pointer.x - 1)];
        c = pointer.apply(c);
    }
    frame.clear();
    if (cancel) frame.push_back('\x18');  // CAN: ends the sequence a cut frame left open
    cancel = false;
    if (!entered) {
        frame += enter;
        entered = true;
        terminal_signals::arm(leave, enter);
    }
    term::FrameWriter::Frame f{cells, screen.blink, screen.cursor_visible(), screen.cursor_x,
                               screen.cursor_y};
    writer->write(f, frame);
    out.send(frame);
}

// Reads what the terminal has sent, without blocking, and hands every
// byte to the decoder; readable says a poll has just found input. False
// when a read found the input ended.
bool CursesConsole::Impl::drain(bool readable) {
    unsigned char buf[4096];
    for (;;) {
        pollfd fd{opt.in_fd, POLLIN, 0};
        if (!readable && (poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN))) return true;
        readable = false;
        ssize_t n = read(opt.in_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        decoder.feed(
            std::string_view(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n)),
            monotonic_ms());
        if (static_cast<std::size_t>(n) < sizeof buf) return true;
    }
}

// Decoded events to the caller, mouse positions in screen cells; none
// while the screen is not shown.
void CursesConsole::Impl::collect(std::vector<InputEvent>& out_events) {
    std::vector<InputEvent> events;
    decoder.take(events);
    for (InputEvent ev : events) {
        if (ev.kind == InputEvent::Kind::Mouse) {
            auto cell = layout.to_screen(ev.x, ev.y);
            if (!cell) continue;
            ev.x = cell->first;
            ev.y = cell->second;
        }
        out_events.push_back(ev);
    }
}

void CursesConsole::Impl::restore_modes() {
    if (saved_flags >= 0) fcntl(opt.out_fd, F_SETFL, saved_flags);
    saved_flags = -1;
    terminal_signals::disarm();
}

CursesConsole::CursesConsole() : CursesConsole(TerminalOptions{}) {}

CursesConsole::CursesConsole(const TerminalOptions& options) : m(std::make_unique<Impl>()) {
    m->opt = options;
    m->set_up();
}

CursesConsole::~CursesConsole() {
    shutdown();
    if (m->own_fd >= 0) ::close(m->own_fd);
}

void CursesConsole::shutdown() {
    if (!m->active) return;
    m->active = false;
    if (m->entered) {
        // The frame that still waits first, so that the way out is read as such.
        bool whole = m->out.finish(kLeaveBudgetMs);
        std::string leave = (whole && !m->cancel ? "" : "\x18") + m->leave;
        terminal_signals::write_out(m->out.fd(), leave.data(), leave.size(), kLeaveBudgetMs);
    }
    m->out.drop();
    terminal_signals::restore_original_modes();
    m->restore_modes();
}

bool CursesConsole::mouse_available() const {
    return m->mouse;
}

bool CursesConsole::fits() const {
    return m->layout.fits;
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
    if (!m->active || m->out.gone()) throw TerminalGone();
    m->handle_signals();
    constexpr uint64_t kNever = UINT64_MAX;
    // Events decoded before come first; a look costs one poll, and a wait
    // polls at once, which returns straight away when input is there.
    m->collect(out);
    if (!out.empty()) return;
    if (timeout_ms == 0) {
        if (m->out.pending()) m->out.flush();
        bool open = m->drain();
        m->decoder.expire(monotonic_ms());
        m->collect(out);
        if (!open && out.empty() && ++m->empty_reads >= 2) throw TerminalGone();
        return;
    }
    uint64_t deadline =
        timeout_ms < 0 ? kNever : monotonic_ms() + static_cast<uint64_t>(timeout_ms);
    while (out.empty()) {
        uint64_t now = monotonic_ms();
        uint64_t until = deadline;
        if (auto d = m->decoder.deadline()) until = std::min(until, *d);
        int wait = until == kNever ? -1 : until > now ? static_cast<int>(until - now) : 0;
        pollfd fds[3] = {{m->opt.in_fd, POLLIN, 0},
                         {terminal_signals::wake_fd(), POLLIN, 0},
                         {m->out.fd(), POLLOUT, 0}};
        nfds_t n = m->out.pending() ? 3 : 2;
        int r = poll(fds, n, wait);
        if (r < 0 && errno != EINTR) throw TerminalGone();
        if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) throw TerminalGone();
        if (r > 0 && n == 3 && (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL)))
            throw TerminalGone();
        if (r > 0 && n == 3 && (fds[2].revents & POLLOUT)) m->out.flush();
        if (m->out.gone()) throw TerminalGone();
        m->handle_signals(r > 0 && (fds[1].revents & POLLIN));
        if (r > 0 && (fds[0].revents & POLLIN)) {
            // Readable but nothing to read is the end of the input: a
            // terminal that went away without a hang-up.
            if (m->drain(true))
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
    return m->desc.name + " colours=" + kClass[static_cast<int>(m->colours.cls)] +
           (m->utf8 ? " utf8" : " ascii") + (m->mouse ? " mouse" : " nomouse");
}

}  // namespace ui
