// The frame writer against a terminal emulator (libvterm): whatever the
// sequence of frames, the emulated terminal shows exactly the cells the
// model holds, for real terminal descriptions and for descriptions that
// lack the strings the writer likes best; plus the bytes that matter.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdlib>
#include <random>

#include "ui/backend/terminfo_loader.h"
#include "ui/cp437.h"
#include "ui/term/colours.h"
#include "ui/term/frame_writer.h"

using namespace ui;
using namespace ui::term;

namespace {

TermDescription described(const char* name) {
    // The descriptions as they are, also where the tests run inside tmux.
    unsetenv("TMUX");
    unsetenv("STY");
    TermDescription d;
    std::string error;
    // ADD_FAILURE marks the test as failed but lets it run on: the fatal assertions of gtest
    // cannot be used in a function that returns a value. The caller then gets d as load left it.
    if (!terminfo::load(name, -1, d, error)) ADD_FAILURE() << name << ": " << error;
    return d;
}

// One libvterm terminal: bytes go in through feed, and cells and cursor are read back. The object
// owns m_vt, and m_screen belongs to that and is not freed apart. Copying is off because two
// owners would free the same terminal, and because libvterm holds the address of this object for
// its callbacks.
class Emulator {
  public:
    // libvterm takes rows before columns, here and in VTermPos, while this class takes columns, or
    // x, first.
    Emulator(int cols, int rows) : m_vt(vterm_new(rows, cols)) {
        vterm_set_utf8(m_vt, 1);
        m_screen = vterm_obtain_screen(m_vt);
        // Static because libvterm keeps the pointer and not a copy. Of the callbacks just the one
        // for terminal properties is set.
        static const VTermScreenCallbacks callbacks = {
            nullptr, nullptr, nullptr, &Emulator::termprop, nullptr, nullptr, nullptr, nullptr};
        vterm_screen_set_callbacks(m_screen, &callbacks, this);
        // libvterm wants a reset before the screen is used. It comes after the callbacks are in
        // place, so that a property it sets is reported as well.
        vterm_screen_reset(m_screen, 1);
    }
    ~Emulator() { vterm_free(m_vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(m_vt, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int x, int y) const {  // 0-based terminal cell
        VTermScreenCell c{};
        vterm_screen_get_cell(m_screen, VTermPos{y, x}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(m_vt), &p);
        return p;
    }
    bool cursor_visible() const { return m_cursor_visible; }

  private:
    // A plain C callback, so the object comes back through user. Cursor visibility is followed
    // here because it arrives as a property change and is not part of the position that cursor()
    // asks for.
    static int termprop(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<Emulator*>(user)->m_cursor_visible = val->boolean;
        return 1;
    }
    VTerm* m_vt;
    VTermScreen* m_screen;
    bool m_cursor_visible = true;
};

// Bytes as text a person can read in a failure message.
std::string escaped(const std::string& bytes) {
    std::string out;
    // unsigned char matters: as a signed char a UTF-8 byte would be negative and so count as below
    // 0x20. Controls print in caret form, 0x0D as ^M (13 + 64 = 77, the letter M).
    for (unsigned char c : bytes) {
        if (c == 0x1B)
            out += "\\E";
        else if (c < 0x20)
            out += "^" + std::string(1, static_cast<char>(c + 64));
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

int colour_of(const VTermColor& c, bool fg) {
    // -1 is the terminal's default, a value from 0 up a palette index, and -2 a direct colour,
    // which equals neither and so shows as a mismatch. The default is asked for first, since a
    // default colour also carries one of the other kinds.
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// What the emulator shows for a letter of the line-drawing set.
char32_t line_drawing(const TermDescription& d, char letter) {
    Emulator e(4, 1);
    // Asking the emulator itself gives the expected glyph from the same character set that the
    // frames go through. enacs goes first: on some terminals smacs merely shifts to a second set,
    // which enacs has to put in place.
    e.feed(d.enacs + d.smacs + letter + d.rmacs);
    return e.cell(0, 0).chars[0];
}

// One terminal description, an output mode and a size, with abilities to take away. The instances
// further down fill it by position, so adding or moving a field shifts the meaning of the flags
// there.
struct Config {
    const char* name;
    bool utf8;
    int cols = 80, rows = 25;
    // Strings taken away from the description, to reach the writer's other ways.
    bool no_region = false, no_lines = false, no_erase = false, no_relative = false;
    bool no_bce = false, no_clear = false, no_index = false;
};

void PrintTo(const Config& c, std::ostream* os) {
    *os << c.name << (c.utf8 ? " UTF-8 " : " ASCII ") << c.cols << "x" << c.rows;
}

std::string config_name(const ::testing::TestParamInfo<Config>& info) {
    const Config& c = info.param;
    std::string n = std::string(c.name) + (c.utf8 ? "_utf8" : "_ascii") + "_" +
                    std::to_string(c.cols) + "x" + std::to_string(c.rows);
    if (c.no_region) n += "_noregion";
    if (c.no_lines) n += "_nolines";
    if (c.no_erase) n += "_noerase";
    if (c.no_relative) n += "_norelative";
    if (c.no_bce) n += "_nobce";
    if (c.no_clear) n += "_noclear";
    // gtest allows letters, digits and underscores in the name of a parameter, and terminal names
    // such as xterm-256color hold hyphens.
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
}

// Joins one writer with one emulator: show() puts a frame through both, and shows() then compares
// what the emulator displays with the model. The writer sends differences from what it drew
// before, so a session stands for one terminal throughout, and all that the writer emits has to
// reach the emulator in order.
class WriterSession {
  public:
    explicit WriterSession(const Config& c)
        : m_d(adjusted(c)),
          m_colours(colour_setup(m_d.colors, m_d.pairs, m_d.setaf.present() && m_d.setab.present(),
                                 m_d.name)),
          m_writer(m_d, c.utf8, m_colours),
          m_emu(c.cols, c.rows),
          m_layout(make_layout(c.cols, c.rows)),
          m_utf8(c.utf8) {
        m_writer.set_layout(m_layout);
        // What the terminal showed before: the first frame must clear it all.
        std::string old;
        // Each row is addressed by itself, so that the filling cannot scroll. A reversed '#'
        // differs from a cleared cell in its attribute as well as in its character.
        for (int y = 0; y < c.rows; ++y)
            old += "\x1b[" + std::to_string(y + 1) + ";1H\x1b[7m" +
                   std::string(static_cast<std::size_t>(c.cols), '#');
        // Attributes and cursor go back to their start first. enacs is fed here once because the
        // line-drawing set that smacs switches to may need it before the first frame.
        m_emu.feed(old + "\x1b[0m\x1b[H" + m_d.enacs);
        // Worked out once for each byte value, since expected_glyph may start an emulator of its
        // own, far too slow to repeat for every cell of every frame.
        for (int ch = 0; ch < 256; ++ch) m_glyph[ch] = expected_glyph(static_cast<uint8_t>(ch));
    }

    std::string show(const Screen& s) {
        std::string out;
        FrameWriter::Frame f{s.cells, s.blink, s.cursor_visible(), s.cursor_x, s.cursor_y};
        m_writer.write(f, out);
        // Just the emulator gets the extra cursor moves; the caller gets the writer's own bytes,
        // whose length and content the tests check.
        m_emu.feed(anywhere_after_region(out));
        return out;
    }

    // Every cell of the screen and of the margins as the model says.
    ::testing::AssertionResult shows(const Screen& s) const {
        for (int y = 0; y < m_layout.rows; ++y)
            for (int x = 0; x < m_layout.cols; ++x) {
                // Model positions count from 1 and terminal cells from 0. With a left margin of
                // 10, terminal column 10 is model column 1, and column 9 gives 0, which lies in
                // the margin.
                int sx = x - m_layout.left + 1, sy = y - m_layout.top + 1;
                VTermScreenCell got = m_emu.cell(x, y);
                // libvterm reports 0 for a cell that was erased and not written since; on the
                // screen that is a blank.
                char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
                int fg = colour_of(got.fg, true), bg = colour_of(got.bg, false);
                bool blink = got.attrs.blink, bold = got.attrs.bold, rev = got.attrs.reverse;
                char32_t want_ch = U' ';
                // In the margins these initial values stay: a blank in the default style is wanted
                // there, so leftovers of the old screen are found too.
                TermStyle want{};
                if (in_screen(sx, sy)) {
                    const Cell& c = s.at(sx, sy);
                    want_ch = m_glyph[c.ch];
                    want = style_for(c.attr, s.blink, m_colours);
                }
                bool same = ch == want_ch;
                // The foreground and boldness of a blank cannot be seen, so the writer may leave
                // them as they happen to be. A blank whose wanted style is reversed goes to the
                // full comparison, since there the foreground is the colour that fills the cell.
                if (want_ch == U' ' && !want.reverse) {
                    // A blank shows its background only (and the console's bright one).
                    same = same && bg == want.bg && !rev &&
                           (!m_colours.blink_is_bright_background || blink == want.blink);
                } else {
                    same = same && fg == want.fg && bg == want.bg && bold == want.bold &&
                           blink == want.blink && rev == want.reverse;
                }
                if (!same)
                    return ::testing::AssertionFailure()
                           << "cell " << x << "," << y << " shows U+" << std::hex
                           << static_cast<uint32_t>(ch) << " " << std::dec << fg << "/" << bg
                           << (bold ? " bold" : "") << (blink ? " blink" : "")
                           << (rev ? " reverse" : "") << ", wants U+" << std::hex
                           << static_cast<uint32_t>(want_ch) << " " << std::dec << want.fg << "/"
                           << want.bg << (want.bold ? " bold" : "") << (want.blink ? " blink" : "")
                           << (want.reverse ? " reverse" : "");
            }
        // A visible cursor must stand in the right cell, but a hidden one may stand anywhere.
        // Where the description has no civis the writer has no string to hide it with, so a cursor
        // that still shows is not held against it.
        if (s.cursor_visible()) {
            VTermPos p = m_emu.cursor();
            if (!m_emu.cursor_visible() || p.col != m_layout.left + s.cursor_x - 1 ||
                p.row != m_layout.top + s.cursor_y - 1)
                return ::testing::AssertionFailure() << "cursor at " << p.col << "," << p.row;
        } else if (!m_d.civis.empty() && m_emu.cursor_visible()) {
            return ::testing::AssertionFailure() << "cursor shown";
        }
        return ::testing::AssertionSuccess();
    }

    const TermDescription& description() const { return m_d; }

  private:
    // Where the cursor is after the scroll region is set, the description
    // does not say: the emulator is made to leave it somewhere else than
    // home, which it would go to itself.
    static std::string anywhere_after_region(const std::string& bytes) {
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            out.push_back(bytes[i]);
            // A region string ends in r and is at least three bytes long, "\x1b[r".
            if (bytes[i] != 'r' || out.size() < 3) continue;
            // Looks back from the r to the last CSI and takes it for a region only if digits and
            // semicolons alone lie between. In "\x1b[2;22r" the first other character is the r
            // itself, the last byte so far, and a move to row 13, column 40 is added. An r in text
            // after "\x1b[1m" finds the m first and is passed over.
            std::size_t at = out.rfind("\x1b[");
            if (at != std::string::npos &&
                out.find_first_not_of("0123456789;", at + 2) == out.size() - 1)
                out += "\x1b[13;40H";
        }
        return out;
    }

    static TermDescription adjusted(const Config& c) {
        TermDescription d = described(c.name);
        if (c.no_region) d.csr = {};
        // An ability has to go in each of its forms, the counted il and dl and the single il1 and
        // dl1, or the writer would still find one to use.
        if (c.no_lines) d.il = d.dl = {}, d.il1.clear(), d.dl1.clear();
        if (c.no_index) d.ind.clear(), d.ri.clear(), d.indn = d.rin = {};
        if (c.no_erase) d.ech = {}, d.el.clear();
        // hpa and vpa are absolute, but move along one axis only, and go together with the
        // relative moves; cup stays.
        if (c.no_relative) {
            d.cub1.clear(), d.cuf1.clear(), d.cuu1.clear(), d.cud1.clear(), d.cr.clear();
            d.cub = d.cuf = d.cuu = d.cud = d.hpa = d.vpa = {};
        }
        if (c.no_bce) d.bce = false;
        if (c.no_clear) d.clear.clear(), d.ed.clear(), d.el.clear();
        return d;
    }

    char32_t expected_glyph(uint8_t ch) const {
        // A code point of 0 would mean no glyph, and the cell then counts as a blank, just as
        // shows() treats an empty cell of the emulator.
        if (m_utf8) return cp437_to_unicode(ch) == 0 ? U' ' : cp437_to_unicode(ch);
        Standin s = cp437_standin(ch);
        if (s.acs != 0 && m_d.acsc.find(s.acs) != std::string::npos &&
            m_d.acsc.find(s.acs) % 2 == 0)
            return line_drawing(m_d, s.acs);
        return static_cast<char32_t>(s.ascii);
    }

    // Members are built in the order they are declared: m_d has to stay ahead of m_colours, and
    // both ahead of m_writer, which are made from them.
    TermDescription m_d;
    ColourSetup m_colours;
    FrameWriter m_writer;
    Emulator m_emu;
    Layout m_layout;
    bool m_utf8;
    char32_t m_glyph[256]{};
};

// Screens that change the way the reader's do: windows opening, rows
// scrolling as a block, single cells, blanks in runs, blinking, the cursor.
class SceneMaker {
  public:
    explicit SceneMaker(unsigned seed) : m_rng(seed) {}

    Screen first() {
        Screen s;
        // No two neighbouring cells need be alike, so the first frame gives the writer few runs to
        // shorten.
        for (Cell& c : s.cells) c = random_cell();
        return s;
    }

    void step(Screen& s) {
        // Block moves have two of the nine numbers and so come up twice as often. 8 falls to the
        // default, which leaves the screen as it is and gives the test its unchanged frames.
        switch (pick(9)) {
            case 0:  // a few cells
                // pick(6) is 0 to 5 and the count runs down through 0, so one to six cells change.
                for (int i = pick(6); i >= 0; --i) s.at(pick(80) + 1, pick(25) + 1) = random_cell();
                break;
            case 1:
            case 2: {  // a block of rows moves up or down, new rows come in
                int a = pick(24) + 1, b = std::min(25, a + 1 + pick(24));
                // At most half the distance from a to b, so that at least half of the rows survive
                // the move. For a = 3 and b = 13 that is 1 to 5 of 11 rows, leaving six or more to
                // be recognised as moved.
                int n = 1 + pick(std::max(1, (b - a) / 2));
                bool up = pick(2) == 0;
                // The rows are read from a copy, since the loop would otherwise read rows it has
                // already overwritten. Moving up, row y takes what stood n rows below it; a row
                // whose source lies outside a to b gets random cells.
                Screen old = s;
                for (int y = a; y <= b; ++y) {
                    int from = up ? y + n : y - n;
                    for (int x = 1; x <= 80; ++x)
                        s.at(x, y) = from >= a && from <= b ? old.at(x, from) : random_cell();
                }
                break;
            }
            case 3: {  // a window
                int x1 = pick(80) + 1, y1 = pick(25) + 1;
                int x2 = std::min(80, x1 + pick(40)), y2 = std::min(25, y1 + pick(12));
                // One attribute and one character for the whole area, which gives long equal runs
                // on several rows: blanks in two cases of three, else the shade 0xB0.
                Cell fill{static_cast<uint8_t>(pick(3) == 0 ? 0xB0 : ' '), random_attr()};
                for (int y = y1; y <= y2; ++y)
                    for (int x = x1; x <= x2; ++x) s.at(x, y) = fill;
                break;
            }
            case 4: {  // a row of text and then blanks to its end
                // len is 0 to 79, so at least the last column is blank. The blanks keep the
                // colours of the text, and erasing to the end of the line is then right only where
                // the terminal erases with the current background.
                int y = pick(25) + 1, len = pick(80);
                uint8_t attr = random_attr();
                for (int x = 1; x <= 80; ++x)
                    s.at(x, y) = x <= len ? Cell{static_cast<uint8_t>('a' + pick(26)), attr}
                                          : Cell{' ', attr};
                break;
            }
            case 5:
                // No cell changes, yet the style of a cell may, because style_for takes this flag
                // beside the attribute. A writer that compared the cells alone would miss it.
                s.blink = !s.blink;
                break;
            case 6:
                // Shown and hidden by turns: a visible cursor gets a start of 0x20, which
                // cursor_visible() takes as hidden, a hidden one the shape 6 to 7. It moves in
                // either case, so hidden moves occur as well.
                s.cursor_start = s.cursor_visible() ? 0x20 : 6;
                s.cursor_end = 7;
                s.cursor_x = pick(80) + 1;
                s.cursor_y = pick(25) + 1;
                break;
            case 7:  // the bottom-right cell
                // Gets a case of its own because writing the last cell can make a terminal wrap
                // and scroll the whole screen.
                s.at(80, 25) = random_cell();
                break;
            default:
                break;  // nothing changes
        }
    }

  private:
    // n is the divisor and must be above 0. The remainder is taken directly because the standard
    // distributions may give other numbers in another library.
    int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    uint8_t random_attr() {
        static const uint8_t kAttrs[] = {0x07, 0x1F, 0x1E, 0x4F, 0x70, 0xE0, 0x9F, 0x00, 0x8C};
        // A quarter of the attributes are arbitrary. The 9 has to match the length of the table
        // above.
        return pick(4) == 0 ? static_cast<uint8_t>(pick(256)) : kAttrs[pick(9)];
    }
    Cell random_cell() {
        // 0x07, 0x1B, 0x7F and 0x9B are in here because they would act as controls if they were
        // sent as they are. The 18 below has to match the length of this table.
        static const uint8_t kChars[] = {' ',  'a',  'Z',  0xB0, 0xB1, 0xC4, 0xCD, 0xBA, 0xDB,
                                         0xC9, 0x00, 0xFF, 0x01, 0x1B, 0x7F, 0x9B, 0x82, 0x07};
        return Cell{pick(3) == 0 ? static_cast<uint8_t>(pick(256)) : kChars[pick(18)],
                    random_attr()};
    }
    std::mt19937 m_rng;
};

class FrameWriterShows : public ::testing::TestWithParam<Config> {};

TEST_P(FrameWriterShows, WhatTheModelHoldsAfterEveryFrame) {
    WriterSession w(GetParam());
    SceneMaker scenes(20261220);
    Screen s = scenes.first();
    for (int frame = 0; frame < 250; ++frame) {
        // The model as it is drawn now, to tell after the step whether anything visible has
        // changed.
        Screen before = s;
        std::string bytes = w.show(s);
        ASSERT_TRUE(w.shows(s)) << "frame " << frame << ": " << escaped(bytes);
        scenes.step(s);
        // A step may change nothing, or put in a cell equal to the old one; a second write of the
        // same model must then be empty. A hidden cursor that only moved counts as no change, so
        // the writer may not send bytes for it.
        if (frame > 0 && s.cells == before.cells && s.blink == before.blink &&
            s.cursor_visible() == before.cursor_visible() &&
            (!s.cursor_visible() ||
             (s.cursor_x == before.cursor_x && s.cursor_y == before.cursor_y))) {
            EXPECT_EQ(w.show(s), "") << "an unchanged frame writes nothing";
        }
    }
}

// The values after the size follow the field order of Config: in the vt100 instance of 90x27 the
// third and sixth flags are true, so no_erase and no_clear. Sizes above 80x25 bring margins into
// play, down to a single spare column at 81x25, where the last column of the screen is not the
// last of the terminal.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, FrameWriterShows,
    ::testing::Values(
        Config{"xterm-256color", true}, Config{"xterm-256color", false},
        Config{"xterm-256color", true, 100, 30}, Config{"tmux-256color", true},
        Config{"tmux-256color", false, 81, 26}, Config{"screen-256color", true},
        Config{"xterm", true}, Config{"xterm", false, 90, 25}, Config{"linux", true},
        Config{"linux", false}, Config{"vt100", true}, Config{"vt100", false, 100, 30},
        Config{"xterm-256color", true, 80, 25, true}, Config{"xterm-256color", true, 100, 30, true},
        Config{"xterm-256color", true, 80, 25, true, true, true, true},
        Config{"xterm-256color", true, 80, 25, false, false, false, false, true},
        Config{"xterm-256color", true, 100, 30, false, false, false, false, false, true},
        Config{"vt100", false, 90, 27, false, false, true, false, false, true},
        // Blank rows of a clear written with repeats.
        Config{"xterm-256color", true, 100, 30, false, false, true, false, false, true},
        Config{"linux", true, 81, 25, false, false, false, false, false, true}),
    config_name);

// A viewer-like screen: a frame around text, a title and a status row.
Screen framed_text(int first_line) {
    Screen s;
    for (Cell& c : s.cells) c = Cell{0xB0, 0x13};
    for (int x = 1; x <= 80; ++x) s.at(x, 1) = Cell{' ', 0x4F}, s.at(x, 25) = Cell{' ', 0x70};
    for (int y = 2; y <= 24; ++y) {
        s.at(2, y) = Cell{0xB3, 0x1F};
        s.at(79, y) = Cell{0xB3, 0x1F};
        // Rows 2 and 24 keep the shade between the side lines; text stands in rows 3 to 23.
        if (y == 2 || y == 24) continue;
        // Prose, different on every line, as a text is.
        static const char* kWords[] = {"reader", "modem", "the",   "night", "of",   "board",
                                       "screen", "and",   "issue", "a",     "page", "letters"};
        int no = first_line + y - 3;
        std::string line = "  " + std::to_string(no);
        // The words depend on the line number alone, so a line looks the same in whatever row it
        // lands, which makes it a moved row. They are chosen by the higher bits, as the low ones
        // of such a generator repeat quickly. A line stops at a length of 20 to 69 or just past
        // it: 68 characters and " letters" make 76, the width of columns 3 to 78.
        for (unsigned k = static_cast<unsigned>(no) * 2654435761u; line.size() < 20u + no % 50;
             k = k * 1103515245u + 12345u)
            line += std::string(" ") + kWords[(k >> 16) % 12];
        for (int x = 3; x <= 78; ++x)
            s.at(x, y) = Cell{x - 3 < static_cast<int>(line.size())
                                  ? static_cast<uint8_t>(line[static_cast<std::size_t>(x - 3)])
                                  : static_cast<uint8_t>(' '),
                              static_cast<uint8_t>(x < 8 ? 0x1E : 0x1F)};
    }
    return s;
}

// The viewer's text with a slider in the frame's right column.
Screen with_slider(Screen s, int row) {
    s.at(79, row) = Cell{0xB2, 0x1F};
    return s;
}

// Rows 2-10 of one text and 13-23 of another, as two panes that scroll apart.
Screen two_panes(int top_first, int bottom_first) {
    Screen s = framed_text(top_first), b = framed_text(bottom_first);
    for (int y = 13; y <= 23; ++y)
        for (int x = 1; x <= 80; ++x) s.at(x, y) = b.at(x, y);
    // Row 12 divides the panes: the first text stands above it in rows 3 to 11, the second below
    // it in rows 13 to 23.
    for (int x = 3; x <= 78; ++x) s.at(x, 12) = Cell{0xC4, 0x1F};
    return s;
}

Screen highlighted(Screen s, int row) {
    // Changes attributes and no characters, so moving the highlight leaves the text of each row
    // where it was.
    for (int x = 3; x <= 78; ++x) s.at(x, row).attr = 0x4F;
    return s;
}

// Scroll set-ups in the bytes: a region other than the whole terminal, or
// lines deleted (the one step the other way always has).
int scrolls(const std::string& bytes) {
    int n = 0;
    for (std::size_t i = 0; (i = bytes.find("\x1b[", i)) != std::string::npos; ++i) {
        // Between the CSI and its final byte lie digits and semicolons here, so end is the final
        // byte and tells what kind of sequence it is.
        std::size_t end = bytes.find_first_not_of("0123456789;", i + 2);
        if (end == std::string::npos) break;
        std::string params = bytes.substr(i + 2, end - i - 2);
        // "1;25" is the whole of a 25-row terminal, the setting a scroll goes back to, and is not
        // counted: "\x1b[3;23r", a scroll and "\x1b[1;25r" make one. Used with another height this
        // would count the way back too.
        if ((bytes[end] == 'r' && params != "1;25") || bytes[end] == 'M') ++n;
    }
    return n;
}

TEST(FrameWriterBytes, RowsThatMovedAreScrolledWhereThatIsShorter) {
    struct Case {
        const char* what;
        Screen before, after;
        int scrolls;
    };
    // From two_panes(5, 5) to two_panes(6, 3) the upper text moves up one line and the lower one
    // down two, which no single region can do, so two scrolls are wanted. The moved highlight
    // recolours rows 5 and 6 while no text moves, so none is.
    const Case cases[] = {
        {"text up a line", framed_text(1), framed_text(2), 1},
        {"text down a line", framed_text(2), framed_text(1), 1},
        {"text up three lines", framed_text(1), framed_text(4), 1},
        {"two panes apart", two_panes(5, 5), two_panes(6, 3), 2},
        {"a slider that moved on the way", with_slider(framed_text(1), 10),
         with_slider(framed_text(2), 11), 1},
        {"a highlight that moved", highlighted(framed_text(1), 5), highlighted(framed_text(1), 6),
         0},
    };
    for (const char* name : {"xterm-256color", "tmux-256color", "linux"})
        for (const Case& c : cases) {
            WriterSession w(Config{name, true});
            std::string full = w.show(c.before);
            std::string bytes = w.show(c.after);
            ASSERT_TRUE(w.shows(c.after)) << name << ", " << c.what << ": " << escaped(bytes);
            EXPECT_EQ(scrolls(bytes), c.scrolls)
                << name << ", " << c.what << ": " << escaped(bytes);
            // Against writing every changed row where it is.
            Config in_place{name, true};
            // With neither regions nor line deletion this second session has to write the changed
            // rows in place. Where a scroll is expected it must cost fewer bytes than that; where
            // none is, both sessions must send the very same bytes, so considering a scroll leaves
            // no trace.
            in_place.no_region = in_place.no_lines = true;
            WriterSession p(in_place);
            p.show(c.before);
            std::string written = p.show(c.after);
            if (c.scrolls > 0)
                EXPECT_LT(bytes.size(), written.size())
                    << name << ", " << c.what << ": " << bytes.size() << " against "
                    << written.size();
            else
                EXPECT_EQ(bytes, written) << name << ", " << c.what;
        }
}

TEST(FrameWriterBytes, ARegionIsSetWithNoWriteInTheLastColumnPending) {
    // Terminals differ on whether setting a region ends a pending wrap.
    Config c{"xterm-256color", true};
    // Without the line strings a region is the way left to scroll this text.
    c.no_lines = true;
    WriterSession w(c);
    Screen s = framed_text(1);
    w.show(s);
    s.at(80, 1) = Cell{'!', 0x4F};  // the frame's last write: the last column, pending
    w.show(s);
    Screen next = framed_text(2);
    // Keeps the '!' of the frame before, so that row 1 needs no write and the cursor still stands
    // behind the last column when the scroll begins.
    next.at(80, 1) = s.at(80, 1);
    std::string bytes = w.show(next);
    ASSERT_TRUE(w.shows(next));
    const TermDescription& d = w.description();
    // csr counts rows from 0, so 2 and 22 are rows 3 to 23, the text inside the frame. The
    // carriage return has to come before it: it ends the pending wrap, whatever the terminal would
    // do with it at the region.
    EXPECT_EQ(bytes.find(d.cr + d.csr(2, 22)), 0u) << escaped(bytes);
}

TEST(FrameWriterBytes, ARunOfOneGlyphIsRepeatedOnlyWhereTheDescriptionSaysSo) {
    Screen s;
    for (int x = 1; x <= 80; ++x) s.at(x, 1) = Cell{0xB0, 0x30}, s.at(x, 2) = Cell{0xCD, 0x4F};
    for (int x = 1; x <= 40; ++x) s.at(x, 3) = Cell{0xC4, 0x1F};
    // Tells whether a repeat is in the bytes: a CSI, at least one digit, then b. The digit is
    // required, so "\x1b[b" does not count.
    auto repeats = [](const std::string& bytes) {
        for (std::size_t i = 0; (i = bytes.find("\x1b[", i)) != std::string::npos; ++i) {
            std::size_t end = bytes.find_first_not_of("0123456789", i + 2);
            if (end != std::string::npos && end > i + 2 && bytes[end] == 'b') return true;
        }
        return false;
    };
    for (const char* name : {"xterm-256color", "tmux-256color", "screen-256color"})
        for (bool utf8 : {true, false}) {
            WriterSession w(Config{name, utf8});
            std::string bytes = w.show(s);
            ASSERT_TRUE(w.shows(s)) << name;
            // Taken from the loaded description, so the test holds either way: repeats must appear
            // where rep is there and must not where it is missing.
            bool declared = w.description().rep.present();
            EXPECT_EQ(repeats(bytes), declared) << name << ": " << escaped(bytes);
            if (declared && utf8) {
                // A row of 80 equal glyphs is the glyph once and 79 repeats of it.
                EXPECT_NE(bytes.find("░\x1b[79b"), std::string::npos) << escaped(bytes);
                EXPECT_NE(bytes.find("═\x1b[79b"), std::string::npos) << escaped(bytes);
            }
        }
    // A repeat in another form than the ECMA-48 one says nothing of a
    // character of several bytes: none is used.
    TermDescription d = described("xterm-256color");
    // Here the count comes before the character, and the character is cast to one byte, which a
    // glyph such as ░ does not fit in UTF-8.
    d.rep = ParamString("\x1b[%p2%db%p1%c", [](const std::string&, int a, int b) {
        return "\x1b[" + std::to_string(b) + "b" + std::string(1, static_cast<char>(a));
    });
    FrameWriter writer(d, true, colour_setup(256, 256, true, d.name));
    writer.set_layout(make_layout(80, 25));
    std::string out;
    // No emulator is needed, as just the bytes are looked at. The frame has blinking on and the
    // cursor hidden.
    writer.write(FrameWriter::Frame{s.cells, true, false, 1, 1}, out);
    EXPECT_FALSE(repeats(out)) << escaped(out);
}

TEST(FrameWriterBytes, NoByteOfTheCellsReachesTheTerminalAsItIs) {
    // Every byte in every attribute: the output is glyphs and sequences only.
    for (bool utf8 : {true, false}) {
        WriterSession w(Config{"xterm-256color", utf8});
        Screen s;
        // Over 2000 cells the byte goes round its 256 values more than seven times and i / 7
        // reaches 285, so each byte value and each attribute value occurs. An attribute holds for
        // seven neighbouring cells.
        for (int i = 0; i < kCols * kRows; ++i)
            s.cells[static_cast<std::size_t>(i)] =
                Cell{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 7)};
        std::string out = w.show(s);
        ASSERT_TRUE(w.shows(s));
        std::size_t i = 0;
        while (i < out.size()) {
            auto b = static_cast<unsigned char>(out[i]);
            if (b == 0x1B) {  // a sequence: CSI to its final byte, or ESC, intermediates, final
                ++i;
                if (i < out.size() && out[i] == '[') {
                    ++i;
                    while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
                } else {
                    while (i < out.size() && out[i] >= 0x20 && out[i] <= 0x2F) ++i;
                }
                // Steps over the final byte: the m of a colour, or in "\x1b(0" the 0 after the
                // intermediate '('. Otherwise it would be checked as if it were text.
                ++i;
                continue;
            }
            // Carriage return, newline and backspace pass because the writer may move the cursor
            // with them. A cell's 0x07 sent as it is would fail here.
            ASSERT_TRUE(b >= 0x20 || b == '\r' || b == '\n' || b == '\b')
                << "control byte " << int(b) << " at " << i;
            ASSERT_NE(b, 0x7F);
            if (!utf8) {
                ASSERT_LT(b, 0x80);
            }
            if (b >= 0x80) {
                // A whole UTF-8 sequence of a code point above the C1 controls.
                int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
                ASSERT_GT(len, 0) << "stray byte " << int(b);
                // The lead byte carries 5 bits in a sequence of two and 4 in one of three, and
                // each further byte 6. For ╔, E2 95 94, that is 0x2, then 0x95, then 0x2554.
                char32_t cp = b & (len == 2 ? 0x1F : 0x0F);
                for (int k = 1; k < len; ++k) cp = cp << 6 | (out[i + k] & 0x3F);
                ASSERT_GE(cp, 0xA0u);
                i += static_cast<std::size_t>(len);
                continue;
            }
            ++i;
        }
    }
}

TEST(FrameWriterBytes, BottomRightCellWithoutTheNewlineGlitchTurnsMarginsOff) {
    TermDescription d = described("xterm-256color");
    // Without xenl the terminal is taken to wrap as soon as the last column is written, instead of
    // waiting for the next character.
    d.xenl = false;
    FrameWriter writer(d, true, colour_setup(256, 256, true, d.name));
    writer.set_layout(make_layout(80, 25));
    Screen s;
    s.at(80, 25) = Cell{'Q', 0x07};
    std::string out;
    writer.write(FrameWriter::Frame{s.cells, true, false, 1, 1}, out);
    // In the last row such a wrap would scroll the whole screen up by a line. Automatic margins
    // are therefore off for just this one character and on again right after it.
    EXPECT_NE(out.find(d.rmam + "Q" + d.smam), std::string::npos);
}

TEST(FrameWriterBytes, TooSmallATerminalShowsTheNoticeOnce) {
    WriterSession w(Config{"xterm-256color", true, 60, 20});
    Screen s = framed_text(1);
    std::string first = w.show(s);
    EXPECT_NE(first.find("Lirrowen needs an 80x25 terminal"), std::string::npos);
    // The text has changed, but no cell of it is on the terminal, so the notice stays and nothing
    // is sent.
    EXPECT_EQ(w.show(framed_text(2)), "");
}

TEST(FrameWriterBytes, AnAttributeTheDescriptionLacksAddsNoEmptyParameter) {
    // An empty parameter is a 0: blink turned on alone would reset the colours.
    TermDescription d = described("xterm-256color");
    // B differs from A by blinking alone, so the writer has a change of style for which this
    // description now has no string.
    d.blink.clear();
    FrameWriter writer(d, true, colour_setup(256, 256, true, d.name));
    writer.set_layout(make_layout(80, 25));
    Screen s;
    s.at(1, 1) = Cell{'A', 0x1F};
    s.at(2, 1) = Cell{'B', 0x9F};  // the same colours, blinking
    std::string out;
    writer.write(FrameWriter::Frame{s.cells, true, false, 1, 1}, out);
    Emulator e(80, 25);
    e.feed(out);
    // Emulator cells count from 0: these are the A at 0 and the B at 1. Had the colours been reset
    // in between, B would show the defaults.
    EXPECT_EQ(colour_of(e.cell(1, 0).fg, true), colour_of(e.cell(0, 0).fg, true)) << escaped(out);
    EXPECT_EQ(colour_of(e.cell(1, 0).bg, false), colour_of(e.cell(0, 0).bg, false)) << escaped(out);
}

// A scroll region that nothing scrolls in (no index strings) and no lines
// to insert: the rows that moved are written, never taken for scrolled.
TEST(FrameWriterBytes, ARegionWithNoWayToScrollInItIsNotUsed) {
    Config c{"xterm-256color", true};
    c.no_lines = c.no_index = true;
    WriterSession w(c);
    // The first text is drawn whole; the next ones are up one line, down one line and up three, so
    // both directions and a longer move are tried.
    for (int first : {1, 2, 1, 4}) {
        w.show(framed_text(first));
        ASSERT_TRUE(w.shows(framed_text(first))) << "from line " << first;
    }
}

}  // namespace
