// The whole terminal path in process: the reader on the terminal console,
// its session over a port whose terminal is libvterm, with the virtual
// clock. The bytes go in as terminals send them (application cursor keys,
// SGR mouse reports, resizes), and after every step the emulated terminal
// must show, cell by cell, what the same script shows on the headless
// console, under each terminal type and locale.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "reader/issue_source.h"
#include "reader/reader.h"
#include "tests/support/vterm_port.h"
#include "ui/backend/headless.h"
#include "ui/backend/terminal_console.h"
#include "ui/backend/terminfo_loader.h"
#include "ui/keys.h"
#include "ui/screen_dump.h"

using namespace ui;
using testing_support::TerminalLook;
using testing_support::VtermPort;

namespace {

term::TermDescription described(const std::string& name) {
    term::TermDescription d;
    std::string error;
    if (!terminfo::load(name.c_str(), -1, d, error)) ADD_FAILURE() << name << ": " << error;
    return d;
}

// What the terminal of this description sends for a key: its own string
// where it has one, else the common xterm form the decoder also knows.
std::string bytes_for(const term::TermDescription& d, uint16_t word) {
    if (word == key::Enter) return "\r";
    if (word == key::Esc) return "\x1b";
    for (const term::KeySequence& k : d.keys)
        if (k.word == word) return k.seq;
    if (word == key::CtrlPgDn) return "\x1b[6;5~";
    if (word == key::CtrlPgUp) return "\x1b[5;5~";
    if (word == key::function(2)) return "\x1bOQ";
    ADD_FAILURE() << "no bytes for key " << word;
    return "";
}

// One step of the user's: a key, pointer motion to a screen cell, or a
// new terminal size.
struct Step {
    enum class Kind { Key, Motion, Click, Notch, Resize } kind;
    uint16_t word = 0;  // a key's word; a notch: 1 down, 0 up
    int x = 0, y = 0;   // motion, click, notch: screen cell; resize: columns and rows
    // Where the terminal reports it, when that is not the screen cell (a
    // margin of a larger terminal).
    std::optional<std::pair<int, int>> at = std::nullopt;
};

Step press_key(uint16_t w) {
    return {Step::Kind::Key, w};
}
Step motion(int x, int y) {
    return {Step::Kind::Motion, 0, x, y};
}
Step notch(int down, int x, int y) {
    return {Step::Kind::Notch, static_cast<uint16_t>(down > 0), x, y};
}
Step click(int x, int y) {
    return {Step::Kind::Click, 0, x, y};
}
Step resize(int cols, int rows) {
    return {Step::Kind::Resize, 0, cols, rows};
}
// Motion to a terminal cell outside the screen, which shows at screen cell x, y.
Step motion_in_margin(int tx, int ty, int x, int y) {
    return {Step::Kind::Motion, 0, x, y, std::pair{tx, ty}};
}

// Long after the step before: every pause and growing window is over.
constexpr unsigned kSettled = 10000;

std::unique_ptr<reader::IssueSource> samples() {
    return reader::folder_source(std::string(LIRROWEN_SOURCE_DIR) + "/samples");
}

// The screens the program means to show after each step.
std::vector<Screen> on_headless(const std::vector<Step>& steps, bool mouse, bool fits = true) {
    std::vector<Screen> out;
    VirtualClock clock;
    HeadlessConsole con(clock, mouse);
    con.set_fits(fits);
    con.then([&] { out.push_back(con.shown()); }, kSettled);
    for (const Step& s : steps) {
        if (s.kind == Step::Kind::Key) con.key(s.word);
        if (s.kind == Step::Kind::Motion) con.mouse(0, s.x, s.y);
        if (s.kind == Step::Kind::Click) con.press(s.x, s.y).release(s.x, s.y);
        if (s.kind == Step::Kind::Notch) con.wheel(s.word ? 1 : -1, s.x, s.y);
        if (s.kind == Step::Kind::Resize) {
            bool fits = s.x >= kCols && s.y >= kRows;
            con.then([&con, fits] { con.set_fits(fits); });
        }
        con.then([&] { out.push_back(con.shown()); }, kSettled);
    }
    auto source = samples();
    try {
        reader::run_reader(con, clock, *source);
    } catch (const ScriptExhausted&) {
    }
    return out;
}

struct Want {
    const char* term;
    bool utf8;
};

void PrintTo(const Want& w, std::ostream* os) {
    *os << w.term << (w.utf8 ? " UTF-8" : " ASCII");
}

std::string want_name(const ::testing::TestParamInfo<Want>& info) {
    std::string n = std::string(info.param.term) + (info.param.utf8 ? "_utf8" : "_ascii");
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
}

// The reader on the terminal console over the emulator, the steps as
// bytes; check runs after each step has settled, with its index.
void on_terminal(const term::TermDescription& d, bool utf8, const std::vector<Step>& steps,
                 const std::function<void(std::size_t, const VtermPort&)>& check, int cols = kCols,
                 int rows = kRows) {
    VirtualClock clock;
    VtermPort port(clock, cols, rows);
    std::size_t at = 0;
    port.then([&] { check(at++, port); }, kSettled);
    for (const Step& s : steps) {
        if (s.kind == Step::Kind::Key) port.send(bytes_for(d, s.word));
        if (s.kind == Step::Kind::Motion || s.kind == Step::Kind::Click ||
            s.kind == Step::Kind::Notch) {
            // Terminal cells, 1-based, where the screen stands now.
            term::Layout l = term::make_layout(cols, rows);
            auto [tx, ty] = s.at.value_or(std::pair{s.x + l.left, s.y + l.top});
            std::string cell = std::to_string(tx) + ";" + std::to_string(ty);
            if (s.kind == Step::Kind::Motion)
                port.send("\x1b[<35;" + cell + "M");
            else if (s.kind == Step::Kind::Notch)
                port.send(std::string("\x1b[<") + (s.word ? "65;" : "64;") + cell + "M");
            else
                port.send("\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m");
        }
        if (s.kind == Step::Kind::Resize) {
            port.resize(s.x, s.y);
            cols = s.x;
            rows = s.y;
        }
        port.then([&] { check(at++, port); }, kSettled);
    }
    TerminalConsole console(port, d, utf8, term::InputDecoder::kDefaultEscapeDelayMs);
    auto source = samples();
    try {
        reader::run_reader(console, clock, *source);
    } catch (const ScriptExhausted&) {
    }
    console.shutdown();
    EXPECT_TRUE(port.restored());
}

// Through the opening screen, both menus, the viewer, a message window, a
// terminal too small and one too large, with the screen in each.
std::vector<Step> script() {
    using namespace key;
    return {resize(100, 30), resize(80, 25),  // the opening screen, moved and back
            press_key(function(2)), press_key(Down), press_key(Down), press_key(Up), press_key(Up),
            press_key(Enter),  // issue 1
            // The first motion goes to the cell where the pointer stands:
            // the pointer shows all the same.
            press_key(Down), motion(40, 12), motion(42, 12), press_key(Down), press_key(Enter),
            press_key(Down),  // the viewer
            notch(1, 40, 12), notch(-1, 40, 12), press_key(Down), press_key(PgDn), press_key(PgDn),
            press_key(PgUp), press_key(Up), press_key(CtrlPgDn), press_key(Up), press_key(CtrlPgUp),
            // Too small: the notice, and a key nobody could see is dropped.
            resize(60, 20), press_key(Esc), resize(100, 30), press_key(Down), resize(80, 25),
            press_key(Esc), press_key(Esc), press_key(Down), press_key(Down),
            press_key(Enter),  // issue 3 is missing: its window
            resize(30, 10),    // the notice wraps to the width
            resize(80, 25), press_key(Enter), press_key(Down),
            // In a larger terminal reports are in its cells: a click on an
            // entry there, and motion in the margin, shown on the nearest edge.
            resize(100, 30), click(30, 10), motion_in_margin(5, 1, 1, 1), resize(80, 25)};
}

}  // namespace

class TermSession : public ::testing::TestWithParam<Want> {};

TEST_P(TermSession, EveryStepShowsWhatTheHeadlessConsoleShows) {
    const Want& w = GetParam();
    term::TermDescription d = described(w.term);
    std::vector<Step> steps = script();
    // A terminal that reports no mouse gets no mouse arrows on the frames.
    std::vector<Screen> screens = on_headless(steps, !d.kmous.empty());
    ASSERT_EQ(screens.size(), steps.size() + 1)
        << "the headless run ended early:\n"
        << (screens.empty() ? "" : dump_screen(screens.back()));
    TerminalLook look(d, w.utf8);
    std::size_t checked = 0;
    on_terminal(d, w.utf8, steps, [&](std::size_t i, const VtermPort& port) {
        ++checked;
        if (i >= screens.size()) return;
        std::string diff = look.difference(screens[i], port);
        EXPECT_EQ(diff, "") << "after step " << i << " of " << port.cols() << "x" << port.rows()
                            << "; meant:\n"
                            << dump_screen(screens[i]);
    });
    EXPECT_EQ(checked, screens.size());
}

// A reader started in a terminal too small for it takes no key until its
// screen shows: unseen, these would open an article and end the program.
TEST(TermSessionFit, NoKeyCountsBeforeTheScreenFirstShows) {
    using namespace key;
    term::TermDescription d = described("xterm-256color");
    std::vector<Step> steps = {press_key(Enter), press_key(Enter), press_key(Esc),
                               press_key(Esc),   press_key(Esc),   resize(80, 25)};
    std::vector<Screen> screens = on_headless(steps, true, false);
    ASSERT_EQ(screens.size(), steps.size() + 1);
    TerminalLook look(d, true);
    std::size_t checked = 0;
    on_terminal(
        d, true, steps,
        [&](std::size_t i, const VtermPort& port) {
            ++checked;
            EXPECT_EQ(look.difference(screens[i], port), "") << "after step " << i;
        },
        60, 20);
    EXPECT_EQ(checked, screens.size());
    EXPECT_NE(screens.back().row_text(25).find("Press any key when ready"), std::string::npos);
}

// What the terminal shows already costs no byte: the same frame again, or
// the pointer moved within its cell.
TEST(TermSessionBytes, AFrameTheTerminalShowsWritesNothing) {
    term::TerminalSession s(described("xterm-256color"), true, 25, 80, 25);
    Screen screen;
    Pointer p;
    p.visible = true;
    s.draw(screen, p, 0);
    EXPECT_GT(s.pending().size(), 0u);
    s.written(s.pending().size());
    for (int i = 0; i < 100; ++i) s.draw(screen, p, 0);
    EXPECT_EQ(s.pending().size(), 0u);
    screen.at(3, 3) = Cell{'x', 0x1F};
    s.draw(screen, p, 0);
    EXPECT_GT(s.pending().size(), 0u);
    EXPECT_LT(s.pending().size(), 40u);
}

namespace {

// The reader on xterm-256color over the emulator, with the script the test
// gives the port; the bytes written are what the test looks at.
void read_on_xterm(VtermPort& port, VirtualClock& clock) {
    TerminalConsole console(port, described("xterm-256color"), true,
                            term::InputDecoder::kDefaultEscapeDelayMs);
    auto source = samples();
    try {
        reader::run_reader(console, clock, *source);
    } catch (const ScriptExhausted&) {
    }
}

}  // namespace

// The pointer follows every motion: a move to the next cell redraws the two
// cells, a move within its cell writes nothing at all.
TEST(TermSessionBytes, PointerMotionRedrawsTwoCellsOrNothing) {
    VirtualClock clock;
    VtermPort port(clock, kCols, kRows);
    std::size_t mark = 0;
    std::string to_next, within;
    int pointer_bg = 0, old_bg = 0, entry_bg = 0;
    port.send("\x1bOQ", kSettled).send("\x1b[<35;30;10M", kSettled);
    port.then([&] { mark = port.bytes_written(); }, kSettled).send("\x1b[<35;31;10M");
    port.then([&] { to_next = port.written_since(mark); }, kSettled);
    port.then([&] { mark = port.bytes_written(); }).send("\x1b[<35;31;10M");
    port.then(
        [&] {
            within = port.written_since(mark);
            // 0-based terminal cells: the pointer on (31, 10), where it was, an entry.
            pointer_bg = port.cell(30, 9).bg.indexed.idx;
            old_bg = port.cell(29, 9).bg.indexed.idx;
            entry_bg = port.cell(35, 9).bg.indexed.idx;
        },
        kSettled);
    read_on_xterm(port, clock);
    EXPECT_TRUE(port.script_done());
    EXPECT_GT(to_next.size(), 0u);
    // Two cells, not a row (a row of the menu is well over 200 bytes).
    EXPECT_LT(to_next.size(), 120u) << to_next.size();
    EXPECT_EQ(within, "");
    // The cell under it shows inverted; the one it left is as it was.
    EXPECT_NE(pointer_bg, entry_bg);
    EXPECT_EQ(old_bg, entry_bg);
}

// Both loaders show their window, frame and text, before the first line
// is read, so the terminal gets it before the next screen.
TEST(TermSessionBytes, BothLoadersShowTheirWindowFirst) {
    VirtualClock clock;
    VtermPort port(clock, kCols, kRows);
    std::size_t mark = 0;
    std::string indexed, plain;
    port.send("\x1bOQ", kSettled).then([&] { mark = port.bytes_written(); }, kSettled);
    port.send("\r").then([&] { indexed = port.written_since(mark); }, kSettled);
    port.send("\x1b", kSettled).send("\x1bOB\r", kSettled);  // the notice of issue 2
    port.then([&] { mark = port.bytes_written(); }, kSettled);
    port.send("\r").then([&] { plain = port.written_since(mark); }, kSettled);
    read_on_xterm(port, clock);
    EXPECT_TRUE(port.script_done());
    EXPECT_NE(indexed.find("Scanning Lirrowen #1"), std::string::npos);
    EXPECT_NE(plain.find("Scanning Lirrowen #2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    TermsAndLocales, TermSession,
    ::testing::Values(Want{"xterm-256color", true}, Want{"xterm-256color", false},
                      Want{"tmux-256color", true}, Want{"tmux-256color", false},
                      Want{"screen-256color", true}, Want{"screen-256color", false},
                      Want{"xterm", true}, Want{"xterm", false}, Want{"linux", true},
                      Want{"linux", false}, Want{"vt100", true}, Want{"vt100", false}),
    want_name);

// A read that finds the end of input twice in a row, with nothing read
// between, means the terminal went away; once may be a passing state.
TEST(TermSessionGone, EndOfInputTwiceOrAHangUp) {
    term::TerminalSession s(described("xterm-256color"), true, 25, 80, 25);
    s.input_ended();
    EXPECT_FALSE(s.gone());
    s.feed("x", 0);
    s.input_ended();
    EXPECT_FALSE(s.gone());
    s.input_ended();
    EXPECT_TRUE(s.gone());
    term::TerminalSession hung(described("xterm-256color"), true, 25, 80, 25);
    hung.lost();
    EXPECT_TRUE(hung.gone());
}

// A terminal that stops reading is owed one frame, however many screens
// come meanwhile; once it reads again it gets that frame and then the
// screen as it is then, whole.
TEST(TermSessionBacklog, ATerminalThatStopsReadingGetsTheLatestScreen) {
    term::TermDescription d = described("xterm-256color");
    VirtualClock clock;
    VtermPort port(clock, kCols, kRows);
    TerminalConsole console(port, d, true, 25);
    Screen screen;
    Pointer none;
    console.present(screen, none);
    // A frame that writes every cell, for the measure.
    std::size_t mark = port.bytes_written();
    for (Cell& c : screen.cells) c = Cell{'#', 0x2F};
    console.present(screen, none);
    const std::size_t frame = port.bytes_written() - mark;
    port.set_reading(false);
    for (int i = 0; i < 200; ++i) {
        for (Cell& c : screen.cells) c = Cell{static_cast<uint8_t>('a' + i % 26), 0x1F};
        console.present(screen, none);
    }
    // Nothing went out meanwhile; what waits is one frame, then the latest.
    std::size_t before = port.bytes_written();
    port.set_reading(true);
    screen.at(1, 1) = Cell{'#', 0x4F};
    console.present(screen, none);
    EXPECT_GT(port.bytes_written(), before);
    EXPECT_LT(port.bytes_written() - before, 3 * frame);
    EXPECT_EQ(TerminalLook(d, true).difference(screen, port), "");
}

// GNU screen holds a lone Esc back while the program has mouse reports on,
// so under it the reader asks for none; tmux, whose default type is also
// "screen", sets TMUX and keeps the mouse.
TEST(TermSessionScreen, NoMouseReportsUnderGnuScreen) {
    struct Case {
        const char* sty;
        const char* tmux;
        const char* term;
        bool screen;
    };
    const Case cases[] = {
        {"1234.pts-0.host", nullptr, "xterm-256color", true},
        {nullptr, nullptr, "screen", true},
        {nullptr, nullptr, "screen-256color", true},
        {nullptr, nullptr, "screen.xterm-256color", true},
        {nullptr, "/tmp/tmux-0/default,1,0", "screen", false},
        {"", "", "tmux-256color", false},
        {nullptr, nullptr, "xterm-256color", false},
        {nullptr, nullptr, "screensaver", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(term::is_gnu_screen(c.sty, c.tmux, c.term), c.screen)
            << (c.sty ? c.sty : "-") << " " << (c.tmux ? c.tmux : "-") << " " << c.term;
    term::TerminalSession s(described("screen-256color"), true, 25, 80, 25, false);
    EXPECT_FALSE(s.mouse());
    EXPECT_EQ(s.enter().find("\x1b[?100"), std::string::npos);
    EXPECT_EQ(s.leave().find("\x1b[?100"), std::string::npos);
}

// A frame cut inside a UTF-8 character and given up: the rest of the
// character goes out before the cancel, or the terminal draws it, as a
// replacement character, on the screen after.
TEST(TermSessionBacklog, ACharacterCutInTwoIsFinishedBeforeTheCancel) {
    term::TermDescription d = described("xterm-256color");
    VirtualClock clock;
    VtermPort port(clock, kCols, kRows);
    term::TerminalSession s(d, true, 25, kCols, kRows);
    Screen shade;
    for (Cell& c : shade.cells) c = Cell{0xB0, 0x07};  // three bytes each in UTF-8
    Pointer none;
    s.draw(shade, none, clock.now_ms());
    const std::string first(s.pending());
    const std::size_t cut = first.find("\xe2\x96\x91") + 1;
    port.write(first.data(), cut);
    s.written(cut);
    s.resumed();
    // The rest of the character goes out before anything else is drawn.
    const std::string rest(s.pending());
    port.write(rest.data(), rest.size());
    s.written(rest.size());
    Screen text;
    text.at(1, 1) = Cell{0xB1, 0x07};  // the next multibyte character finds the cut one
    s.draw(text, none, clock.now_ms());
    const std::string next(s.pending());
    port.write(next.data(), next.size());
    EXPECT_EQ(TerminalLook(d, true).difference(text, port), "");
}
