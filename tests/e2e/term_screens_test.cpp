// What the terminal shows is what the program meant, after every step of a
// scripted run: the same script runs in process on the headless console,
// which gives the screens the program intended, and for real in tmux under
// each terminal type and locale. Every cell of the real terminal, glyph and
// colours, must be what the colour class and glyph set make of the cell
// model. The terminal is read through a second tmux attached to the first,
// so cells erased in a colour are seen with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <sstream>

#include "reader/issue_source.h"
#include "reader/reader.h"
#include "tests/e2e/tmux_harness.h"
#include "ui/backend/headless.h"
#include "ui/cp437.h"
#include "ui/keys.h"
#include "ui/screen_dump.h"
#include "ui/term/colours.h"

using namespace e2e;

namespace {

struct Step {
    std::vector<std::string> tmux_keys;  // tmux key names; empty: `literal` instead
    std::string literal;
    uint16_t key = 0;  // the same for the headless console
    bool motion = false;
    int x = 0, y = 0;  // pointer motion to this cell
};

Step key(const char* name, uint16_t word) {
    return Step{{name}, "", word};
}
Step move_pointer(int x, int y) {
    return Step{{}, "\x1b[<35;" + std::to_string(x) + ";" + std::to_string(y) + "M", 0, true, x, y};
}

// Through the opening screen, both menus, the viewer, a message window.
std::vector<Step> script() {
    using namespace ui::key;
    return {key("F2", function(2)), key("Down", Down), key("Down", Down), key("Up", Up),
            key("Up", Up), key("Enter", Enter),  // issue 1
            // The first motion goes to the cell where the pointer stands:
            // the terminal shows it all the same.
            key("Down", Down), move_pointer(40, 12), move_pointer(42, 12), key("Down", Down),
            key("Enter", Enter), key("Down", Down),  // the viewer
            key("Down", Down), key("NPage", PgDn), key("NPage", PgDn), key("PPage", PgUp),
            key("Up", Up), key("C-NPage", CtrlPgDn), key("Up", Up), key("C-PPage", CtrlPgUp),
            key("Escape", Esc), key("Escape", Esc), key("Down", Down), key("Down", Down),
            key("Enter", Enter),  // issue 3 is missing: its window
            key("Enter", Enter), key("Down", Down)};
}

// The screens the program means to show after each step, from a run on
// the headless console in the samples folder.
std::vector<ui::Screen> intended(const std::vector<Step>& steps, bool mouse) {
    std::vector<ui::Screen> out;
    ui::VirtualClock clock;
    ui::HeadlessConsole con(clock, mouse);
    auto snapshot = [&] { out.push_back(con.shown()); };
    // Long after the step before: every pause and growing window is over.
    constexpr unsigned kSettled = 10000;
    con.then(snapshot, kSettled);
    for (const Step& s : steps) {
        if (s.motion) {
            con.mouse(0, s.x, s.y);
        } else {
            con.key(s.key);
        }
        con.then(snapshot, kSettled);
    }
    auto source = reader::folder_source(std::string(LIRROWEN_SOURCE_DIR) + "/samples");
    try {
        reader::run_reader(con, clock, *source);
    } catch (const ui::ScriptExhausted&) {
    }
    return out;
}

struct Want {
    const char* term;
    const char* lang;
};

void PrintTo(const Want& w, std::ostream* os) {
    *os << w.term << " " << w.lang;
}

std::string want_name(const ::testing::TestParamInfo<Want>& info) {
    std::string n = std::string(info.param.term) + "_" + info.param.lang;
    for (char& c : n)
        if (c == '-' || c == '.') c = '_';
    return n;
}

// A string of a terminal description, by the library's own tool; empty
// when the description lacks it.
std::string capability(const std::string& term, const char* name) {
    std::string out;
    FILE* p = popen(("tput -T " + term + " " + name + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The program is blocked in poll() with no timeout: it waits for input
// and for nothing else. (x86-64 numbers; elsewhere the check is skipped.)
bool waits_for_input(int pid) {
#if defined(__x86_64__)
    std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/syscall"));
    std::string nr, fds, nfds, timeout;
    in >> nr >> fds >> nfds >> timeout;
    // The timeout is an int: -1, sign-extended into the register or not.
    return nr == "7" && (timeout == "0xffffffff" || timeout == "0xffffffffffffffff");
#else
    (void)pid;
    return true;
#endif
}

class Expectation {
  public:
    Expectation(const std::string& term, bool utf8) : m_utf8(utf8) {
        int colors = term.find("256color") != std::string::npos ? 256 : term == "vt100" ? -1 : 8;
        m_colours = ui::term::colour_setup(colors, colors == 256 ? 65536 : 64, true, term);
        std::string acsc = capability(term, "acsc");
        for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) m_acs += acsc[i];
    }

    // The first cell that differs, as text; empty when all are the same.
    std::string difference(const ui::Screen& s, const Capture& c) const {
        for (int y = 1; y <= ui::kRows; ++y)
            for (int x = 1; x <= ui::kCols; ++x) {
                const ui::Cell& cell = s.at(x, y);
                const TermCell& got = c.at(x, y);
                ui::term::TermStyle st = ui::term::style_for(cell.attr, s.blink, m_colours);
                auto [ch, acs] = glyph(cell.ch);
                bool blank = ch == " ";
                bool same = got.ch == ch && (got.acs == acs || blank || !line_drawing(ch));
                if (blank && !st.reverse) {
                    // A blank shows its background alone (and the console's bright one).
                    same = same && got.bg == st.bg && !got.reverse &&
                           (!m_colours.blink_is_bright_background || got.blink == st.blink);
                } else {
                    same = same && got.fg == st.fg && got.bg == st.bg && got.bold == st.bold &&
                           got.blink == st.blink && got.reverse == st.reverse;
                }
                if (!same)
                    return "cell " + std::to_string(x) + "," + std::to_string(y) + ": shows '" +
                           got.ch + "'" + (got.acs ? " acs" : "") + " " + std::to_string(got.fg) +
                           "/" + std::to_string(got.bg) + (got.bold ? " bold" : "") +
                           (got.blink ? " blink" : "") + (got.reverse ? " reverse" : "") +
                           ", meant '" + ch + "'" + (acs ? " acs" : "") + " " +
                           std::to_string(st.fg) + "/" + std::to_string(st.bg) +
                           (st.bold ? " bold" : "") + (st.blink ? " blink" : "") +
                           (st.reverse ? " reverse" : "");
            }
        return "";
    }

  private:
    // Only these letters look different in the line-drawing set.
    static bool line_drawing(const std::string& ch) {
        return ch.size() == 1 && ch[0] >= '_' && ch[0] <= '~';
    }
    std::pair<std::string, bool> glyph(uint8_t ch) const {
        if (m_utf8) return {ch == 0 || ch == 0xFF ? " " : ui::cp437_utf8(ch), false};
        ui::Standin st = ui::cp437_standin(ch);
        if (st.acs != 0 && m_acs.find(st.acs) != std::string::npos)
            return {std::string(1, st.acs), true};
        return {std::string(1, st.ascii), false};
    }
    bool m_utf8;
    ui::term::ColourSetup m_colours;
    std::string m_acs;
};

}  // namespace

class TermScreens : public ::testing::TestWithParam<Want> {};

TEST_P(TermScreens, EveryStepShowsTheIntendedScreen) {
    const Want& w = GetParam();
    std::vector<Step> steps = script();
    // A terminal that reports no mouse gets no mouse arrows on the frames.
    std::vector<ui::Screen> screens = intended(steps, !capability(w.term, "kmous").empty());
    ASSERT_EQ(screens.size(), steps.size() + 1)
        << "the headless run ended early:\n"
        << (screens.empty() ? "" : ui::dump_screen(screens.back()));

    Session s;
    s.term = w.term;
    s.lang = w.lang;
    s.cwd = std::string(LIRROWEN_SOURCE_DIR) + "/samples";
    Tmux t({reader_binary()}, s);
    t.tmux({"set-option", "-g", "status", "off"});
    // A client of its own, on a terminal that is a tmux pane too. Without a
    // UTF-8 locale it draws line-drawing cells from the set, as they came.
    bool utf8 = std::string(w.lang).find("UTF-8") != std::string::npos;
    Session view;
    view.term = "tmux-256color";
    view.lang = utf8 ? "C.UTF-8" : "C";
    if (const char* dir = std::getenv("TMUX_TMPDIR"))
        view.env.push_back(std::string("TMUX_TMPDIR=") + dir);
    Tmux viewer({"tmux", "-L", t.socket(), "-f", "/dev/null", "attach"}, view);
    Expectation expect(w.term, utf8);

    int pid = t.pane_pid();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (i > 0) {
            // The next step only once the program waits for it, as on the
            // headless console: no pass or pause of the step before still runs.
            ASSERT_TRUE(t.wait_until([&] { return waits_for_input(pid); })) << "step " << i;
            const Step& st = steps[i - 1];
            if (st.tmux_keys.empty())
                t.send_literal(st.literal);
            else
                t.send_keys({st.tmux_keys[0]});
        }
        std::string diff;
        bool shown = viewer.wait_until([&] {
            diff = expect.difference(screens[i], viewer.capture());
            return diff.empty();
        });
        ASSERT_TRUE(shown) << "after step " << i << ": " << diff << "\nmeant:\n"
                           << ui::dump_screen(screens[i]) << "\nshown:\n"
                           << viewer.screen_text();
    }
}

INSTANTIATE_TEST_SUITE_P(
    TermsAndLocales, TermScreens,
    ::testing::Values(Want{"xterm-256color", "C.UTF-8"}, Want{"xterm-256color", "C"},
                      Want{"tmux-256color", "C.UTF-8"}, Want{"tmux-256color", "C"},
                      Want{"screen-256color", "C.UTF-8"}, Want{"screen-256color", "C"},
                      Want{"xterm", "C.UTF-8"}, Want{"xterm", "C"}, Want{"linux", "C.UTF-8"},
                      Want{"linux", "C"}, Want{"vt100", "C.UTF-8"}, Want{"vt100", "C"}),
    want_name);
