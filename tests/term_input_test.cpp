// What the mouse and the wheel do on a terminal, as a user meets it: the
// reader on the terminal session over the emulator, the bytes sent as the
// terminals named send them, the screen read off the emulator.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "reader/issue_source.h"
#include "reader/reader.h"
#include "tests/support/vterm_port.h"
#include "ui/backend/headless.h"
#include "ui/backend/terminal_console.h"
#include "ui/backend/terminfo_loader.h"

using namespace ui;
using testing_support::VtermPort;

namespace {

constexpr unsigned kSettled = 10000;

// The reader on a terminal of this type, the port's script as its user.
void read_on(const char* term, VtermPort& port, VirtualClock& clock) {
    term::TermDescription d;
    std::string error;
    ASSERT_TRUE(terminfo::load(term, -1, d, error)) << error;
    TerminalConsole console(port, d, true, term::InputDecoder::kDefaultEscapeDelayMs);
    auto source = reader::folder_source(std::string(LIRROWEN_SOURCE_DIR) + "/samples");
    try {
        reader::run_reader(console, clock, *source);
    } catch (const ScriptExhausted&) {
    }
}

// Row y (1-based) as text, glyphs beyond ASCII as '?'.
std::string row(const VtermPort& p, int y) {
    std::string s;
    for (int x = 0; x < p.cols(); ++x) {
        uint32_t c = p.cell(x, y - 1).chars[0];
        s += c == 0 ? ' ' : c < 128 ? static_cast<char>(c) : '?';
    }
    return s;
}

bool shows(const VtermPort& p, const std::string& text) {
    for (int y = 1; y <= p.rows(); ++y)
        if (row(p, y).find(text) != std::string::npos) return true;
    return false;
}

// The row of the issue menu's highlight: the one entry whose background
// differs from the rest, looked at in a column the pointer is not on.
int highlighted_row(const VtermPort& p) {
    std::map<int, int> count;
    std::map<int, int> row_of;
    for (int y = 6; y <= 20; ++y) {
        int bg = p.cell(50, y - 1).bg.indexed.idx;
        ++count[bg];
        row_of[bg] = y;
    }
    for (auto [bg, n] : count)
        if (n == 1) return row_of[bg];
    return 0;
}

std::string sgr(int code, int x, int y, char final = 'M') {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x) + ";" + std::to_string(y) +
           final;
}

std::string click(int button, int x, int y) {
    return sgr(button, x, y) + sgr(button, x, y, 'm');
}

const char* const kF2 = "\x1bOQ";
const char* const kDown = "\x1bOB";

}  // namespace

// rxvt-unicode reports motion after a release with the released button's
// bits (32 after the left, 34 after the right): the mouse moved, nothing
// was pressed. Taken for a held button, it opened the entry just clicked
// and went back screen after screen until the program ended.
TEST(TermInput, MotionAfterAReleaseHoldsNoButton) {
    struct Case {
        const char* name;
        std::vector<std::string> bytes;
        const char* still_shown;
        int highlight;  // the issue menu's highlighted row, or 0
    };
    const Case cases[] = {
        {"a left click on an entry, then motion",
         {kF2, click(0, 30, 8), sgr(32, 31, 8), sgr(32, 32, 8), sgr(32, 32, 9)},
         "Lirrowen Selection Menu",
         8},
        {"a right click in the viewer, then motion",
         {kF2, "\r", "\r", click(2, 40, 12), sgr(34, 41, 12), sgr(34, 42, 12), sgr(34, 42, 13)},
         "Select article/review you want to view",
         0},
    };
    for (const Case& c : cases) {
        VirtualClock clock;
        VtermPort port(clock, kCols, kRows);
        for (const std::string& b : c.bytes) port.send(b, kSettled);
        bool checked = false;
        port.then(
            [&] {
                checked = true;
                EXPECT_TRUE(shows(port, c.still_shown)) << c.name << ":\n" << row(port, 25);
                EXPECT_FALSE(shows(port, "was not found")) << c.name;
                if (c.highlight) {
                    EXPECT_EQ(highlighted_row(port), c.highlight) << c.name;
                }
            },
            kSettled);
        read_on("rxvt-unicode-256color", port, clock);
        EXPECT_TRUE(checked) << c.name << ": the reader ended";
    }
}

namespace {

// Line n of the sample issue as the viewer's row shows it.
std::string sample_line(int n) {
    std::ifstream f(std::string(LIRROWEN_SOURCE_DIR) + "/samples/LRW-1.TXT", std::ios::binary);
    std::string line;
    for (int i = 1; i <= n && std::getline(f, line); ++i) {
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
        if (static_cast<unsigned char>(c) >= 128) c = '?';
    std::string shown = ("  " + line).substr(0, 76);
    return shown + std::string(76 - shown.size(), ' ');
}

std::string text_row(const VtermPort& p, int y) {
    return row(p, y).substr(2, 76);
}

}  // namespace

// A notch belongs to the screen that waits for input when it comes: one
// turned while a window or a menu pauses before it closes is nobody's.
TEST(TermInput, NotchesInAClosingPauseReachNoOtherScreen) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, unsigned>> bytes;  // each after so many ms
        std::function<void(const VtermPort&)> check;
    };
    // Lirrowen #20 is not among the samples: the issue menu's entry 20, then its window.
    std::vector<std::pair<std::string, unsigned>> to_issue_20 = {{kF2, kSettled}};
    for (int i = 1; i < 20; ++i) to_issue_20.push_back({kDown, kSettled});
    to_issue_20.push_back({"\r", kSettled});
    std::vector<std::pair<std::string, unsigned>> not_found = to_issue_20;
    // The notches and the release come together, 20 ms into the pause.
    not_found.push_back({sgr(0, 40, 12), kSettled});
    not_found.push_back({sgr(65, 40, 12) + sgr(65, 40, 12) + sgr(0, 40, 12, 'm'), 20});
    const Case cases[] = {
        {"the not-found window closed by a press", not_found,
         [](const VtermPort& p) {
             EXPECT_NE(row(p, highlighted_row(p)).find("Lirrowen #20 "), std::string::npos)
                 << row(p, highlighted_row(p));
         }},
        {"the article menu closed by Enter",
         {{kF2, kSettled}, {"\r", kSettled}, {"\r", kSettled}, {sgr(65, 40, 12), 10}},
         [](const VtermPort& p) { EXPECT_EQ(text_row(p, 3), sample_line(9)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        VtermPort port(clock, kCols, kRows);
        for (const auto& [bytes, after] : c.bytes) port.send(bytes, after);
        bool checked = false;
        port.then(
            [&] {
                checked = true;
                c.check(port);
            },
            kSettled);
        read_on("xterm-256color", port, clock);
        EXPECT_TRUE(checked);
    }
}

// A flick of the wheel is one move: ten notches in one burst move the
// issue menu's highlight ten entries, and the viewer thirty lines, in one
// frame.
TEST(TermInput, AFlickMovesInOneFrame) {
    std::string flick;
    for (int i = 0; i < 10; ++i) flick += sgr(65, 40, 12);
    struct Case {
        const char* name;
        std::vector<std::string> to_screen;
        std::function<void(const VtermPort&)> check;
    };
    const Case cases[] = {
        {"the issue menu", {kF2}, [](const VtermPort& p) { EXPECT_EQ(highlighted_row(p), 16); }},
        {"the viewer",
         {kF2, "\r", "\r"},
         [](const VtermPort& p) { EXPECT_EQ(text_row(p, 3), sample_line(9 + 30)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        VtermPort port(clock, kCols, kRows);
        for (const std::string& b : c.to_screen) port.send(b, kSettled);
        unsigned writes = 0;
        port.then([&] { writes = port.writes(); }, kSettled).send(flick);
        bool checked = false;
        port.then(
            [&] {
                checked = true;
                c.check(port);
                EXPECT_EQ(port.writes() - writes, 1u);
            },
            kSettled);
        read_on("xterm-256color", port, clock);
        EXPECT_TRUE(checked);
    }
}

// The pointer is kept inside the list, and a click acts where it is
// drawn: motion to (10,10) beside the issue menu shows it on entry 5, on
// the interior's nearest cell, and a click there highlights entry 5.
TEST(TermInput, AClickActsWhereThePointerIsDrawn) {
    VirtualClock clock;
    VtermPort port(clock, kCols, kRows);
    port.send(kF2, kSettled).send(sgr(35, 10, 10), kSettled);
    int pointer_bg = -1, beside_bg = -1;
    port.then(
        [&] {
            pointer_bg = port.cell(25, 9).bg.indexed.idx;
            beside_bg = port.cell(26, 9).bg.indexed.idx;
        },
        kSettled);
    port.send(click(0, 10, 10), kSettled);
    int highlight = 0;
    port.then([&] { highlight = highlighted_row(port); }, kSettled);
    read_on("xterm-256color", port, clock);
    EXPECT_NE(pointer_bg, beside_bg) << "the pointer is drawn on column 26";
    EXPECT_EQ(highlight, 10);
}
