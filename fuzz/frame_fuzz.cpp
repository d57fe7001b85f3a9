// The frame writer against a terminal emulator (libvterm), on screens and
// changes the fuzzer makes: real terminal descriptions with strings taken
// away, terminals of any size, resizes, and output cut short and given up
// as a terminal that stopped reading would have it. After every frame the
// emulated terminal shows exactly the screen, margins and cursor included
// (or, where the screen does not fit, the notice alone), and a frame the
// terminal already shows writes nothing.
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "ui/backend/terminfo_loader.h"
#include "ui/cp437.h"
#include "ui/screen.h"
#include "ui/term/colours.h"
#include "ui/term/frame_writer.h"

using namespace ui;
using namespace ui::term;

namespace {

// Descriptions of the ECMA-48 family, which libvterm emulates, all with
// the newline glitch it has; the Linux console's line-drawing strings it
// ignores, and what it shows for them is what is expected.
const char* const kNames[] = {"xterm-256color",
                              "xterm",
                              "xterm-16color",
                              "tmux-256color",
                              "tmux",
                              "screen-256color",
                              "screen",
                              "linux",
                              "vt100",
                              "vt220",
                              "rxvt-unicode-256color",
                              "st-256color",
                              "putty-256color",
                              "gnome-256color",
                              "konsole-256color",
                              "mlterm",
                              "kitty",
                              "alacritty"};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

const TermDescription* description(std::size_t i) {
    static std::array<std::optional<TermDescription>, kNameCount> loaded;
    static std::array<bool, kNameCount> tried{};
    if (!tried[i]) {
        tried[i] = true;
        TermDescription d;
        std::string error;
        if (terminfo::load(kNames[i], -1, d, error)) loaded[i] = std::move(d);
    }
    return loaded[i] ? &*loaded[i] : nullptr;
}

// Strings a description may lack, in groups the writer uses together. Only
// strings and the flags that allow a shortcut go: the others say how the
// emulated terminal behaves, and it behaves as it does.
void take_away(TermDescription& d, uint16_t mask) {
    auto gone = [&](int bit) { return (mask >> bit) & 1; };
    if (gone(0)) d.csr = {};
    if (gone(1)) d.il = d.dl = {}, d.il1.clear(), d.dl1.clear();
    if (gone(2)) d.ech = {};
    if (gone(3)) d.el.clear();
    if (gone(4)) d.ed.clear();
    if (gone(5)) d.clear.clear();
    if (gone(6)) d.cub1.clear(), d.cuf1.clear(), d.cuu1.clear(), d.cud1.clear();
    if (gone(7)) d.cr.clear();
    if (gone(8)) d.cub = d.cuf = d.cuu = d.cud = {};
    if (gone(9)) d.hpa = d.vpa = {};
    if (gone(10)) d.home.clear();
    if (gone(11)) d.ind.clear(), d.ri.clear(), d.indn = d.rin = {};
    if (gone(12)) d.civis.clear(), d.cnorm.clear();
    if (gone(13)) d.smacs.clear(), d.rmacs.clear(), d.acsc.clear(), d.enacs.clear();
    if (gone(14)) d.bce = d.msgr = false;
    if (gone(15)) d.setaf = d.setab = {};
}

class Emulator {
  public:
    Emulator(int cols, int rows) : m_vt(vterm_new(rows, cols)), m_cols(cols), m_rows(rows) {
        vterm_set_utf8(m_vt, 1);
        m_screen = vterm_obtain_screen(m_vt);
        static const VTermScreenCallbacks callbacks = {
            &Emulator::damage, nullptr, nullptr, &Emulator::termprop,
            nullptr,           nullptr, nullptr, nullptr};
        vterm_screen_set_callbacks(m_screen, &callbacks, this);
        vterm_screen_reset(m_screen, 1);
    }
    ~Emulator() { vterm_free(m_vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(m_vt, bytes.data(), bytes.size()); }
    void resize(int cols, int rows) {
        vterm_set_size(m_vt, rows, cols);
        m_cols = cols, m_rows = rows;
        m_damaged.assign(static_cast<std::size_t>(cols * rows), 1);
    }
    // Cells the terminal has drawn since the last forget(): only those can
    // have changed. A scroll without a move callback is drawn as damage.
    bool damaged(int x, int y) const {
        return m_damaged.empty() || m_damaged[static_cast<std::size_t>(y * m_cols + x)];
    }
    void forget() { m_damaged.assign(static_cast<std::size_t>(m_cols * m_rows), 0); }
    VTermScreenCell cell(int x, int y) const {  // 0-based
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
    static int damage(VTermRect r, void* user) {
        auto* e = static_cast<Emulator*>(user);
        if (e->m_damaged.empty()) return 1;
        for (int y = std::max(r.start_row, 0); y < std::min(r.end_row, e->m_rows); ++y)
            for (int x = std::max(r.start_col, 0); x < std::min(r.end_col, e->m_cols); ++x)
                e->m_damaged[static_cast<std::size_t>(y * e->m_cols + x)] = 1;
        return 1;
    }
    static int termprop(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<Emulator*>(user)->m_cursor_visible = val->boolean;
        return 1;
    }
    VTerm* m_vt;
    VTermScreen* m_screen;
    int m_cols, m_rows;
    std::vector<uint8_t> m_damaged;  // empty: all of it
    bool m_cursor_visible = true;
};

int colour_of(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// The character each CP437 byte should show as on this terminal: its
// Unicode one, or the line-drawing character the description sends for its
// letter (as the emulator draws it), or its ASCII stand-in.
std::array<char32_t, 256> glyphs(const TermDescription& d, bool utf8) {
    std::array<char, 128> sent{};
    for (std::size_t i = 0; !d.smacs.empty() && !d.rmacs.empty() && i + 1 < d.acsc.size(); i += 2)
        if (static_cast<unsigned char>(d.acsc[i]) < 128)
            sent[static_cast<unsigned char>(d.acsc[i])] = d.acsc[i + 1];
    std::array<char32_t, 256> g{};
    for (int ch = 0; ch < 256; ++ch) {
        char32_t u = cp437_to_unicode(static_cast<uint8_t>(ch));
        Standin s = cp437_standin(static_cast<uint8_t>(ch));
        char c = s.acs != 0 ? sent[static_cast<unsigned char>(s.acs)] : 0;
        if (utf8) {
            g[ch] = u == 0 ? U' ' : u;
        } else if (c >= 0x20 && c < 0x7F) {
            Emulator e(4, 1);
            e.feed(d.enacs + d.smacs + c + d.rmacs);
            g[ch] = e.cell(0, 0).chars[0];
        } else {
            g[ch] = static_cast<char32_t>(s.ascii);
        }
    }
    return g;
}

class Run {
  public:
    Run(const TermDescription& d, const ColourSetup& colours, const FrameWriter& writer,
        const std::array<char32_t, 256>& glyph, int cols, int rows)
        : m_d(d),
          m_colours(colours),
          m_writer(writer),
          m_emu(cols, rows),
          m_layout(make_layout(cols, rows)),
          m_glyph(glyph) {
        m_writer.set_layout(m_layout);
        m_emu.feed(m_d.enacs);
    }

    void resize(int cols, int rows) {
        m_emu.resize(cols, rows);
        m_checked.reset();
        m_layout = make_layout(cols, rows);
        m_writer.set_layout(m_layout);
    }

    // The frame's bytes; with keep set only that many reach the terminal,
    // and the writer is told its output was given up.
    std::string show(const Screen& s, std::optional<std::size_t> keep = std::nullopt) {
        std::string out;
        m_writer.write(
            FrameWriter::Frame{s.cells, s.blink, s.cursor_visible(), s.cursor_x, s.cursor_y}, out);
        if (!keep) {
            m_emu.feed(out);
            return out;
        }
        // A character cut in two is finished first, as the terminal session
        // does before its cancel (libvterm would keep a partial one
        // pending); the writer is only told to start anew.
        std::size_t at = std::min(*keep, out.size());
        while (at < out.size() && (static_cast<unsigned char>(out[at]) & 0xC0) == 0x80) ++at;
        m_emu.feed(out.substr(0, at));
        m_writer.invalidate();
        m_checked.reset();
        // What the console sends before the next frame: CAN ends any
        // sequence the cut left open.
        m_emu.feed("\x18");
        return out;
    }

    // Every cell that the terminal drew, or that the screen changed, since
    // the last check: the others were found right then and stand as they were.
    void check(const Screen& s) {
        const bool all = !m_checked || s.blink != m_checked->blink;
        for (int y = 0; y < m_layout.rows; ++y)
            for (int x = 0; x < m_layout.cols; ++x)
                if (all || m_emu.damaged(x, y) || changed(s, x, y)) check_cell(s, x, y);
        m_emu.forget();
        m_checked = s;
        if (!m_layout.fits) return;
        if (s.cursor_visible()) {
            VTermPos p = m_emu.cursor();
            if (!m_emu.cursor_visible() || p.col != m_layout.left + s.cursor_x - 1 ||
                p.row != m_layout.top + s.cursor_y - 1)
                fuzzing::fail("the cursor is not where the screen has it");
        } else if (!m_d.civis.empty() && m_emu.cursor_visible()) {
            fuzzing::fail("a hidden cursor shows");
        }
    }

    const Layout& layout() const { return m_layout; }

  private:
    // What terminal cell x, y should show: a screen cell, a letter of the
    // notice, or a blank in the terminal's own colours.
    void wanted(const Screen& s, int x, int y, char32_t& ch, TermStyle& style) const {
        ch = U' ';
        style = TermStyle{};
        if (!m_layout.fits) {
            for (const Layout::Line& l : m_layout.notice)
                if (y == l.y && x >= l.x && x < l.x + static_cast<int>(l.text.size()))
                    ch = static_cast<unsigned char>(l.text[static_cast<std::size_t>(x - l.x)]);
            return;
        }
        int sx = x - m_layout.left + 1, sy = y - m_layout.top + 1;
        if (sx < 1 || sx > kCols || sy < 1 || sy > kRows) return;
        const Cell& c = s.at(sx, sy);
        ch = m_glyph[c.ch];
        style = style_for(c.attr, s.blink, m_colours);
        // What the description has no string for, the terminal cannot show.
        style.bold = style.bold && !m_d.bold.empty();
        style.blink = style.blink && !m_d.blink.empty();
        style.reverse = style.reverse && !m_d.rev.empty();
    }

    bool changed(const Screen& s, int x, int y) const {
        int sx = x - m_layout.left + 1, sy = y - m_layout.top + 1;
        return m_layout.fits && sx >= 1 && sx <= kCols && sy >= 1 && sy <= kRows &&
               !(s.at(sx, sy) == m_checked->at(sx, sy));
    }

    void check_cell(const Screen& s, int x, int y) const {
        char32_t want_ch;
        TermStyle want;
        wanted(s, x, y, want_ch, want);
        VTermScreenCell got = m_emu.cell(x, y);
        char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
        int fg = colour_of(got.fg, true), bg = colour_of(got.bg, false);
        bool same = ch == want_ch;
        if (!m_layout.fits) {
            // The notice is plain text; only what it says and where counts.
        } else if (want_ch == U' ' && !want.reverse) {
            // A blank shows its background only (and the console's bright one).
            same = same && bg == want.bg && !got.attrs.reverse &&
                   (!m_colours.blink_is_bright_background || got.attrs.blink == want.blink);
        } else {
            same = same && fg == want.fg && bg == want.bg && got.attrs.bold == want.bold &&
                   got.attrs.blink == want.blink && got.attrs.reverse == want.reverse;
        }
        if (!same) {
            std::fprintf(
                stderr,
                "%s, %dx%d: cell %d,%d shows U+%04X %d/%d%s%s%s, wants U+%04X %d/%d%s%s%s\n",
                m_d.name.c_str(), m_layout.cols, m_layout.rows, x, y, static_cast<unsigned>(ch), fg,
                bg, got.attrs.bold ? " bold" : "", got.attrs.blink ? " blink" : "",
                got.attrs.reverse ? " reverse" : "", static_cast<unsigned>(want_ch), want.fg,
                want.bg, want.bold ? " bold" : "", want.blink ? " blink" : "",
                want.reverse ? " reverse" : "");
            fuzzing::fail("a terminal cell differs from the screen");
        }
    }

    TermDescription m_d;
    ColourSetup m_colours;
    FrameWriter m_writer;
    Emulator m_emu;
    Layout m_layout;
    const std::array<char32_t, 256>& m_glyph;
    std::optional<Screen> m_checked;  // the screen at the last check
};

uint8_t any_attr(fuzzing::Bytes& in) {
    static const uint8_t kAttrs[] = {0x07, 0x1F, 0x1E, 0x4F, 0x70, 0xE0, 0x9F, 0x00, 0x8C, 0x13};
    return in.below(4) == 0 ? in.byte() : kAttrs[in.below(sizeof kAttrs)];
}

Cell any_cell(fuzzing::Bytes& in) {
    static const uint8_t kChars[] = {' ',  'a',  'Z',  0xB0, 0xB1, 0xC4, 0xCD, 0xBA, 0xDB,
                                     0xC9, 0x00, 0xFF, 0x01, 0x1B, 0x7F, 0x9B, 0x82, 0x07};
    uint8_t ch = in.below(3) == 0 ? in.byte() : kChars[in.below(sizeof kChars)];
    return Cell{ch, any_attr(in)};
}

// Mostly the PC's own size, else anything from a narrow strip to a wide one.
std::pair<int, int> any_size(fuzzing::Bytes& in) {
    if (in.below(3) != 0) return {80, 25};
    return {40 + static_cast<int>(in.below(101)), 10 + static_cast<int>(in.below(51))};
}

// One change of the kinds the reader's screens make.
void change(fuzzing::Bytes& in, Screen& s) {
    auto x_of = [&] { return 1 + static_cast<int>(in.below(kCols)); };
    auto y_of = [&] { return 1 + static_cast<int>(in.below(kRows)); };
    switch (in.below(8)) {
        case 0:  // a few cells
            for (unsigned i = in.below(6) + 1; i > 0; --i) s.at(x_of(), y_of()) = any_cell(in);
            break;
        case 1: {  // a block of rows moves up or down, new rows come in
            int a = y_of(), b = std::min(kRows, a + 1 + static_cast<int>(in.below(kRows)));
            int n = 1 + static_cast<int>(in.below(static_cast<unsigned>(std::max(1, b - a))));
            bool up = in.byte() & 1;
            Cell fill = any_cell(in);
            Screen old = s;
            for (int y = a; y <= b; ++y) {
                int from = up ? y + n : y - n;
                for (int x = 1; x <= kCols; ++x)
                    s.at(x, y) = from >= a && from <= b ? old.at(x, from) : fill;
            }
            break;
        }
        case 2: {  // a window
            int x1 = x_of(), y1 = y_of();
            int x2 = std::min(kCols, x1 + static_cast<int>(in.below(40)));
            int y2 = std::min(kRows, y1 + static_cast<int>(in.below(12)));
            Cell fill = any_cell(in);
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x) s.at(x, y) = fill;
            break;
        }
        case 3: {  // a row of text, then blanks to its end
            int y = y_of(), len = static_cast<int>(in.below(kCols + 1));
            uint8_t attr = any_attr(in);
            for (int x = 1; x <= kCols; ++x)
                s.at(x, y) = Cell{
                    x <= len ? static_cast<uint8_t>('a' + in.below(26)) : static_cast<uint8_t>(' '),
                    attr};
            break;
        }
        case 4:
            s.blink = !s.blink;
            break;
        case 5:
            s.cursor_start = s.cursor_visible() ? 0x20 : 6;
            s.cursor_end = 7;
            s.cursor_x = x_of();
            s.cursor_y = y_of();
            break;
        case 6:
            s.at(kCols, kRows) = any_cell(in);
            break;
        default:
            for (Cell& c : s.cells) c = any_cell(in);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzing::Bytes in(data, size);
    const std::size_t name = in.below(kNameCount);
    const TermDescription* real = description(name);
    if (real == nullptr) return 0;  // not installed here
    TermDescription d = *real;
    const uint16_t mask = in.word();
    take_away(d, mask);
    const uint8_t flags = in.byte();
    const bool utf8 = flags & 1;
    // The repeat is taken away too, at random: not in take_away's word,
    // whose every bit is spoken for.
    const bool no_rep = flags & 2;
    if (no_rep) d.rep = {};
    // What each description makes is made once: the glyphs (they depend on
    // the line-drawing strings alone) and a writer to copy for each run.
    static std::array<std::optional<std::array<char32_t, 256>>, kNameCount * 4> glyph_tables;
    auto& glyph = glyph_tables[name * 4 + (mask >> 13 & 1) * 2 + utf8];
    if (!glyph) glyph = glyphs(d, utf8);
    const ColourSetup colours =
        colour_setup(d.colors, d.pairs, d.setaf.present() && d.setab.present(), d.name);
    static std::unordered_map<uint32_t, FrameWriter> writers;
    const uint32_t key =
        static_cast<uint32_t>(name) << 18 | uint32_t{mask} << 2 | uint32_t{no_rep} << 1 | utf8;
    auto it = writers.find(key);
    if (it == writers.end()) {
        if (writers.size() > 4096) writers.clear();
        it = writers.emplace(key, FrameWriter(d, utf8, colours)).first;
    }
    auto [cols, rows] = any_size(in);
    Run run(d, colours, it->second, *glyph, cols, rows);

    Screen s;
    Cell fill = any_cell(in);
    for (Cell& c : s.cells) c = fill;
    bool shown = false;  // the terminal shows what s held at the last frame
    for (int step = 0; step < 48 && !in.empty(); ++step) {
        unsigned what = in.below(16);
        if (what == 0) {
            auto [c, r] = any_size(in);
            run.resize(c, r);
            shown = false;
        } else if (what == 1) {
            // Output that a terminal stopped reading: cut anywhere, given up.
            run.show(s, in.word());
            change(in, s);
            shown = false;
            continue;
        } else if (what >= 3 || !shown) {
            change(in, s);
        }
        const bool still = shown;
        std::string out = run.show(s);
        run.check(s);
        if (still && what == 2 && !out.empty()) fuzzing::fail("an unchanged frame wrote bytes");
        shown = true;
    }
    if (!shown) {  // the frame after the last cut or resize
        run.show(s);
        run.check(s);
    }
    return 0;
}
