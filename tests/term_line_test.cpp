// Frames on a slow line: the reader on the terminal session over the
// emulator, behind a line that carries 960 bytes a second (9600 baud) from
// a buffer as large as a pseudo-terminal's, with a key held down. A frame
// waits while the terminal may still be reading the last one, and what is
// drawn when the line frees is the screen as it is then; on a fast line
// every frame goes out as before.
#include <gtest/gtest.h>

#include <string>

#include "reader/issue_source.h"
#include "reader/reader.h"
#include "tests/scratch_dir.h"
#include "tests/support/vterm_port.h"
#include "ui/backend/headless.h"
#include "ui/backend/terminal_console.h"
#include "ui/backend/terminfo_loader.h"

using namespace ui;
using testing_support::VtermPort;

namespace {

constexpr unsigned kSettled = 10000;
constexpr unsigned kLineBytesPerS = 960;
constexpr std::size_t kPtyBuffer = 20 * 1024;
constexpr int kLines = 2000;

// Line n of a plain issue: it names itself, then words that differ from
// line to line, as a text's do, so that no frame is cheaper than a real one.
std::string issue_line(int n) {
    static const char* const kWords[] = {"reader", "magazine", "issue",  "article", "screen",
                                         "review", "modem",    "board",  "index",   "night",
                                         "letter", "quiz",     "garden", "bicycle", "sky"};
    std::string s = "line " + std::to_string(n);
    for (int w = 0; s.size() < 70; ++w) s += std::string(" ") + kWords[(n * 7 + w * 11) % 15];
    return s.substr(0, 70);
}

std::string long_issue() {
    std::string bytes = "A plain issue\r\n";
    for (int i = 2; i <= kLines; ++i) bytes += issue_line(i) + "\r\n";
    return bytes;
}

// The first row of the viewer's text as the terminal shows it.
std::string top_row(const VtermPort& p) {
    std::string s;
    for (int x = 2; x < 78; ++x) {
        uint32_t c = p.cell(x, 2).chars[0];
        s += c == 0 ? ' ' : c < 128 ? static_cast<char>(c) : '?';
    }
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::string shown_line(int n) {
    return "  " + issue_line(n);
}

struct Held {
    const char* key;  // the bytes of one press
    int count;        // presses, one every interval_ms
    unsigned interval_ms;
    int top_after;  // the viewer's top line once all are done
};

struct Line {
    bool slow = false;
    bool answers = true;  // the terminal answers a request for its attributes
    bool tells = false;   // the device says what it still holds
    bool slowed = false;  // slow only from the held key on, fast before
};

struct Result {
    std::string top;                // the top row once everything is shown
    unsigned frames = 0;            // writes while the key was held and after
                                    // (a request sent alone counts too)
    uint64_t lag_ms = 0;            // from the last press to the terminal's last byte
    std::size_t largest_frame = 0;  // bytes
    unsigned requests = 0;          // requests for the terminal's attributes among them
    bool checked = false;
};

// Opens the long issue's viewer, holds the key, and looks once all is quiet.
Result hold(const Held& h, const Line& line) {
    testing_support::ScratchDir dir;
    dir.write("LRW-1.TXT", long_issue());
    VirtualClock clock;
    VtermPort port(clock, kCols, kRows);
    port.set_answers(line.answers);
    if (line.slow && !line.slowed) port.set_line(kLineBytesPerS, kPtyBuffer, line.tells);
    Result r;
    std::size_t mark = 0;
    unsigned writes = 0;
    uint64_t last_key = 0;
    // The issue menu, the notice, the viewer (the key that closed the
    // notice is the viewer's first, which it ignores).
    port.send("\x1bOQ", kSettled).send("\r", kSettled).send("\r", kSettled);
    port.then(
        [&] {
            mark = port.bytes_written();
            writes = port.writes();
            port.forget_largest_write();
            if (line.slowed) port.set_line(kLineBytesPerS, kPtyBuffer, line.tells);
        },
        kSettled * 6);
    for (int i = 0; i < h.count; ++i) port.send(h.key, i == 0 ? 0 : h.interval_ms);
    port.then([&] { last_key = clock.now_ms(); });
    port.then(
        [&] {
            r.checked = true;
            r.top = top_row(port);
            r.frames = port.writes() - writes;
            r.lag_ms = port.last_byte_ms() - last_key;
            r.largest_frame = port.largest_write();
            const std::string out = port.written_since(mark);
            for (std::size_t at = out.find("\x1b[c"); at != std::string::npos;
                 at = out.find("\x1b[c", at + 1))
                ++r.requests;
        },
        kSettled * 12);
    term::TermDescription d;
    std::string error;
    EXPECT_TRUE(terminfo::load("xterm-256color", -1, d, error)) << error;
    TerminalConsole console(port, d, true, term::InputDecoder::kDefaultEscapeDelayMs);
    auto source = reader::folder_source(dir.path().string());
    try {
        reader::run_reader(console, clock, *source);
    } catch (const ScriptExhausted&) {
    }
    return r;
}

const Held kPgDn{"\x1b[6~", 25, 40, 1 + 25 * 21};
const Held kDown{"\x1bOB", 50, 40, 1 + 50};

}  // namespace

// On a fast line nothing changes: every press is drawn as it comes. While
// the key is held, a request goes out once a second, alone, to see that the
// line is still fast; its answer comes at once.
TEST(TermLine, OnAFastLineEveryFrameGoesOut) {
    for (const Held& h : {kPgDn, kDown}) {
        Result r = hold(h, Line{});
        ASSERT_TRUE(r.checked) << h.key;
        EXPECT_EQ(r.top, shown_line(h.top_after)) << h.key;
        EXPECT_EQ(r.frames, h.count + r.requests) << h.key;
        EXPECT_LE(r.requests, 1 + h.count * h.interval_ms / 1000) << h.key;
    }
}

// At 9600 baud frames are held while the terminal has not taken the last
// one, and the screen as it is once the line frees is what goes out: the
// held key's last screen shows at most two frames' time after the key
// stops (the one on its way then, and the last), where drawing every
// frame took half a minute for PgDn. The terminal's answers tell what it
// has taken on a pseudo-terminal; a serial line's queue tells the same.
TEST(TermLine, OnASlowLineTheLastScreenShowsSoonAfterTheKey) {
    struct Case {
        const char* name;
        Held held;
        Line line;
    };
    const Case cases[] = {
        {"PgDn, a terminal that answers", kPgDn, {true, true, false}},
        {"Down, a terminal that answers", kDown, {true, true, false}},
        {"PgDn, a device that tells its queue", kPgDn, {true, false, true}},
        {"Down, a device that tells its queue", kDown, {true, false, true}},
        // The speed the first frame showed is old by then.
        {"PgDn, a line that slowed down", kPgDn, {true, true, false, true}},
        {"Down, a line that slowed down", kDown, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        Result r = hold(c.held, c.line);
        ASSERT_TRUE(r.checked) << c.name;
        EXPECT_EQ(r.top, shown_line(c.held.top_after)) << c.name;
        EXPECT_LT(r.frames, static_cast<unsigned>(c.held.count)) << c.name;
        const uint64_t two_frames_ms = 2 * r.largest_frame * 1000 / kLineBytesPerS;
        EXPECT_LE(r.lag_ms, two_frames_ms) << c.name << ", largest frame " << r.largest_frame;
    }
}

// A terminal on a pseudo-terminal that never answers leaves nothing to go
// by but the program's own bytes: frames queue in the line's buffer as
// before, and the last screen is still the right one.
TEST(TermLine, ATerminalThatNeverAnswersStillGetsTheLastScreen) {
    Result r = hold(kPgDn, Line{true, false, false});
    ASSERT_TRUE(r.checked);
    EXPECT_EQ(r.top, shown_line(kPgDn.top_after));
}

// A frame right behind the last after a quiet second asks whether the line
// has slowed; on a fast line the answer comes at once and the frame shows
// before present() returns, not after whatever the program does next (a
// pause, which reads nothing).
TEST(TermLine, AFrameThatAsksShowsAtOnceOnAFastLine) {
    term::TermDescription d;
    std::string error;
    ASSERT_TRUE(terminfo::load("xterm-256color", -1, d, error)) << error;
    VirtualClock clock;
    VtermPort port(clock, kCols, kRows);
    port.set_answers(true);
    TerminalConsole console(port, d, true, term::InputDecoder::kDefaultEscapeDelayMs);
    testing_support::TerminalLook look(d, true);
    Screen screen;
    Pointer none;
    console.present(screen, none);
    clock.advance(2000);
    for (int step = 0; step < 3; ++step) {
        for (Cell& c : screen.cells) c = Cell{static_cast<uint8_t>('a' + step), 0x1F};
        const std::size_t before = port.bytes_written();
        console.present(screen, none);
        EXPECT_EQ(look.difference(screen, port), "") << "step " << step;
        EXPECT_EQ(port.written_since(before).find("\x1b[c") != std::string::npos, step == 1)
            << "step " << step;
        clock.advance(10);
    }
    EXPECT_LT(clock.now_ms(), 2100u);
}

// An answer still to come when the reader ends would reach the shell as
// typed text: the way out waits for it, on a fast line and on a slow one.
TEST(TermLine, NoAnswerIsLeftForTheShell) {
    term::TermDescription d;
    std::string error;
    ASSERT_TRUE(terminfo::load("xterm-256color", -1, d, error)) << error;
    for (bool slow : {false, true}) {
        VirtualClock clock;
        VtermPort port(clock, kCols, kRows);
        port.set_answers(true);
        if (slow) port.set_line(kLineBytesPerS, kPtyBuffer);
        TerminalConsole console(port, d, true, term::InputDecoder::kDefaultEscapeDelayMs);
        Screen screen;
        for (Cell& c : screen.cells) c = Cell{'x', 0x1F};
        console.present(screen, Pointer{});  // the first frame asks
        console.shutdown();
        EXPECT_TRUE(port.restored());
        EXPECT_EQ(port.unread_at_restore(), 0u) << (slow ? "slow" : "fast");
    }
}
