#include "ui/term/frame_writer.h"

#include <algorithm>
#include <cstring>

namespace ui::term {

void FrameWriter::set_layout(const Layout& layout) {
    if (layout.cols == m_layout.cols && layout.rows == m_layout.rows && !m_full) return;
    m_layout = layout;
    invalidate();
}

void FrameWriter::invalidate() {
    m_full = true;
    m_rend = -1;
    m_acs = -1;
    m_visible = -1;
    m_known = false;
    m_pending = false;
}

bool FrameWriter::same_blank(const TCell& shown, const TCell& want) const {
    if (shown.glyph != want.glyph || shown.rend == kUnknown) return false;
    int key = m_rends[want.rend].erase;
    return m_glyphs[want.glyph].blank && key >= 0 && m_rends[shown.rend].erase == key;
}

bool FrameWriter::bottom_right(int tx, int ty) const {
    return tx == m_layout.cols - 1 && ty == m_layout.rows - 1;
}

void FrameWriter::rendition(uint16_t want, std::string& out) {
    if (m_rend == want) return;
    const Rend& r = m_rends[want];
    const Rend* c = m_rend >= 0 ? &m_rends[static_cast<std::size_t>(m_rend)] : nullptr;
    // Attributes go off, and colours back to the default, only by a reset.
    bool reset = c == nullptr || (c->bold && !r.bold) || (c->blink && !r.blink) ||
                 (c->reverse && !r.reverse) || (c->fg >= 0 && r.fg < 0) || (c->bg >= 0 && r.bg < 0);
    bool bold = r.bold && (reset || !c->bold);
    bool blink = r.blink && (reset || !c->blink);
    bool rev = r.reverse && (reset || !c->reverse);
    bool fg = r.fg >= 0 && (reset || c->fg != r.fg);
    bool bg = r.bg >= 0 && (reset || c->bg != r.bg);
    if (reset) out += m_reset_tail;
    if (m_csi_sgr) {
        std::size_t start = out.size();
        out += "\x1b[";
        // An attribute the description lacks adds nothing: an empty
        // parameter would be a 0, a reset.
        auto param = [&](const std::string& p) {
            if (p.empty()) return;
            if (out.size() > start + 2) out.push_back(';');
            out += p;
        };
        if (reset) param("0");
        if (bold) param(m_bold_p);
        if (blink) param(m_blink_p);
        if (rev) param(m_rev_p);
        if (fg) param(m_fg_p[r.fg]);
        if (bg) param(m_bg_p[r.bg]);
        if (out.size() == start + 2)
            out.resize(start);
        else
            out.push_back('m');
    } else {
        if (bold) out += m_bold_p;
        if (blink) out += m_blink_p;
        if (rev) out += m_rev_p;
        if (fg) out += m_fg_p[r.fg];
        if (bg) out += m_bg_p[r.bg];
    }
    // Some resets leave the line-drawing set too (\E(B, ^O).
    if (reset && !m_reset_tail.empty())
        m_acs = !m_d.rmacs.empty() && m_reset_tail.find(m_d.rmacs) != std::string::npos ? 0 : -1;
    m_rend = want;
}

void FrameWriter::acs(bool on, std::string& out) {
    if (m_acs == (on ? 1 : 0)) return;
    out += on ? m_d.smacs : m_d.rmacs;
    m_acs = on ? 1 : 0;
}

void FrameWriter::cursor_visibility(bool visible, std::string& out) {
    if (m_visible == (visible ? 1 : 0)) return;
    out += visible ? m_d.cnorm : m_d.civis;
    m_visible = visible ? 1 : 0;
}

namespace {

std::size_t sum(std::size_t a, std::size_t b) {
    return a == SIZE_MAX || b == SIZE_MAX ? SIZE_MAX : a + b;
}

}  // namespace

// The shortest way along one axis: the one-step move repeated,
// the move by n, or the move to the place itself; chosen by their sizes,
// so that only the one taken is ever written out.
FrameWriter::Axis FrameWriter::axis(int from, int to, const std::string& step_on,
                                    const std::string& step_back, const ParamString& by_on,
                                    const ParamString& by_back, const ParamString& at) {
    if (from == to) return {Axis::Stay, 0};
    std::size_t n = static_cast<std::size_t>(to > from ? to - from : from - to);
    const std::string& one = to > from ? step_on : step_back;
    const ParamString& many = to > from ? by_on : by_back;
    Axis best;
    auto consider = [&](Axis::Way w, std::size_t size) {
        if (size < best.size) best = {w, size};
    };
    if (!one.empty()) consider(Axis::Steps, n * one.size());
    if (many.present()) consider(Axis::By, many.size(static_cast<int>(n)));
    if (at.present()) consider(Axis::At, at.size(to));
    return best;
}

void FrameWriter::append_axis(const Axis& a, int from, int to, const std::string& step_on,
                              const std::string& step_back, const ParamString& by_on,
                              const ParamString& by_back, const ParamString& at, std::string& s) {
    int n = to > from ? to - from : from - to;
    switch (a.way) {
        case Axis::Steps:
            for (int i = 0; i < n; ++i) s += to > from ? step_on : step_back;
            break;
        case Axis::By:
            (to > from ? by_on : by_back).append(s, n);
            break;
        case Axis::At:
            at.append(s, to);
            break;
        case Axis::Stay:
        case Axis::None:
            break;
    }
}

// The cheapest move from where p says the cursor is: relative along both
// axes, a return and then relative, or the address. After a write in the
// last column only a return or an address is certain: terminals differ on
// where a relative move starts from there.
FrameWriter::Move FrameWriter::plan_move(const Pass& p, int tx, int ty) const {
    Move best{Move::Address, m_d.cup.size(ty, tx), {}, {}};
    if (!p.known) return best;
    if (!p.pending && p.x == tx && p.y == ty) return {Move::Stay, 0, {}, {}};
    Axis v = axis(p.y, ty, m_d.cud1, m_d.cuu1, m_d.cud, m_d.cuu, m_d.vpa);
    if (!p.pending) {
        Axis h = axis(p.x, tx, m_d.cuf1, m_d.cub1, m_d.cuf, m_d.cub, m_d.hpa);
        if (sum(v.size, h.size) < best.size) best = {Move::Relative, v.size + h.size, v, h};
    }
    if (!m_d.cr.empty()) {
        Axis h = axis(0, tx, m_d.cuf1, m_d.cub1, m_d.cuf, m_d.cub, m_d.hpa);
        std::size_t size = sum(m_d.cr.size(), sum(v.size, h.size));
        if (size < best.size) best = {Move::Return, size, v, h};
    }
    return best;
}

std::size_t FrameWriter::move_size(const Pass& p, int tx, int ty) const {
    return plan_move(p, tx, ty).size;
}

std::string FrameWriter::move_string(int tx, int ty) const {
    return move_string_from(Pass{m_rend, m_known, m_pending, m_cx, m_cy}, tx, ty);
}

std::string FrameWriter::move_string_from(const Pass& at, int tx, int ty) const {
    Move m = plan_move(at, tx, ty);
    std::string s;
    switch (m.kind) {
        case Move::Stay:
            break;
        case Move::Address:
            m_d.cup.append(s, ty, tx);
            break;
        case Move::Return:
        case Move::Relative: {
            if (m.kind == Move::Return) s += m_d.cr;
            int from_x = m.kind == Move::Return ? 0 : at.x;
            append_axis(m.v, at.y, ty, m_d.cud1, m_d.cuu1, m_d.cud, m_d.cuu, m_d.vpa, s);
            append_axis(m.h, from_x, tx, m_d.cuf1, m_d.cub1, m_d.cuf, m_d.cub, m_d.hpa, s);
            break;
        }
    }
    return s;
}

void FrameWriter::move_to(int tx, int ty, std::string& out) {
    if (m_known && !m_pending && m_cx == tx && m_cy == ty) return;
    if (!m_d.msgr && m_rend > 0) {
        const Rend& r = m_rends[static_cast<std::size_t>(m_rend)];
        if (r.bold || r.blink || r.reverse) rendition(kDefault, out);
    }
    out += move_string(tx, ty);
    m_cx = tx;
    m_cy = ty;
    m_known = true;
    m_pending = false;
}

// To cell x of row y, the cells on the way written again where that is
// shorter than a move (one cell of a pointer's step, a word between two).
void FrameWriter::go_to(int x, int y, const TCell* want, std::string& out) {
    int tx = m_layout.left + x, ty = m_layout.top + y;
    int sx = m_cx - m_layout.left;
    if (m_known && !m_pending && m_cy == ty && sx >= 0 && sx < x && m_rend >= 0) {
        const std::size_t move = move_size(Pass{m_rend, m_known, m_pending, m_cx, m_cy}, tx, ty);
        std::size_t cost = 0;
        bool ok = true;
        for (int i = sx; i < x && ok && cost <= move; ++i) {
            const TCell& c = want[i];
            const Glyph& g = m_glyphs[c.glyph];
            bool rend_ok =
                c.rend == m_rend ||
                (g.blank && m_rends[c.rend].erase >= 0 &&
                 m_rends[c.rend].erase == m_rends[static_cast<std::size_t>(m_rend)].erase);
            bool acs_ok = g.acs ? m_acs == 1 : (g.blank && m_space_neutral) || m_acs == 0;
            ok = rend_ok && acs_ok;
            cost += g.len;
        }
        if (ok && cost <= move) {
            for (int i = sx; i < x; ++i) {
                const Glyph& g = m_glyphs[want[i].glyph];
                out.append(g.bytes, g.len);
            }
            m_cx = tx;
            return;
        }
    }
    move_to(tx, ty, out);
}

void FrameWriter::put(int tx, int ty, const TCell& c, std::string& out) {
    const Glyph& g = m_glyphs[c.glyph];
    // The usual cell: its rendition set, no change of set, not the last column.
    if (c.rend == m_rend && !g.acs && (m_acs == 0 || (g.blank && m_space_neutral)) &&
        tx < m_layout.cols - 1) {
        out.append(g.bytes, g.len);
        m_cx = tx + 1;
        return;
    }
    bool wraps = bottom_right(tx, ty) && m_d.am && !m_d.xenl;
    bool margins_off = false;
    if (wraps) {
        // A write in the bottom-right cell would scroll the whole terminal.
        if (!m_d.rmam.empty() && !m_d.smam.empty()) {
            margins_off = true;
        } else {
            int key = m_rends[c.rend].erase;
            if (g.blank && key >= 0 && m_d.ech.present() && (m_d.bce || key == 0)) {
                rendition(m_d.bce ? c.rend : kDefault, out);
                m_d.ech.append(out, 1);
            }
            return;  // anything else stays as it was: no safe way to write it
        }
    }
    bool blank_as_is = g.blank && m_rend >= 0 && m_rends[c.rend].erase >= 0 &&
                       m_rends[static_cast<std::size_t>(m_rend)].erase == m_rends[c.rend].erase;
    if (!blank_as_is) rendition(c.rend, out);
    if (g.acs)
        acs(true, out);
    else if (!(g.blank && m_space_neutral))
        acs(false, out);
    if (margins_off) out += m_d.rmam;
    out.append(g.bytes, g.len);
    if (margins_off) out += m_d.smam;
    advance(tx, margins_off);
}

// Where the cursor is after a write in terminal column tx.
void FrameWriter::advance(int tx, bool margins_off) {
    if (tx < m_layout.cols - 1) {
        m_cx = tx + 1;
    } else if (margins_off || !m_d.am) {
        m_cx = tx;  // stays in the last column
    } else if (m_d.xenl) {
        m_cx = tx;
        m_pending = true;
    } else {
        m_known = false;  // wrapped to the next row
    }
}

// Cells from x on that show alike: one glyph in one rendition, or blanks
// of one look.
int FrameWriter::run_length(const TCell* want, int x) const {
    const TCell& w = want[x];
    int n = 1;
    if (m_glyphs[w.glyph].blank && m_rends[w.rend].erase >= 0) {
        const int key = m_rends[w.rend].erase;
        while (x + n < kCols && blank_of(want[x + n], key)) ++n;
    } else {
        while (x + n < kCols && want[x + n] == w) ++n;
    }
    return n;
}

// Blanks erased without writing them, where that is shorter than writing
// or repeating them and the colour is certain; the cursor stays.
bool FrameWriter::try_erase(int x, int y, int run, const TCell* want, std::string& out) {
    const TCell& w = want[x];
    int key = m_rends[w.rend].erase;
    if (!m_glyphs[w.glyph].blank || key < 0) return false;
    // Without erase in the current background, only the default background
    // is certain, and only with the default rendition.
    if (!m_d.bce && key != 0) return false;
    const TCell* shown = &m_shown[static_cast<std::size_t>(y * kCols)];
    int changed = run;
    while (changed > 1 && same(shown[x + changed - 1], want[x + changed - 1])) --changed;
    bool to_end = x + run == kCols;
    bool edge = m_layout.left + kCols == m_layout.cols;
    bool use_el = to_end && !m_d.el.empty() && (edge || key == 0);
    if (!use_el && !m_d.ech.present()) return false;
    // No shorter than the blanks written (a word's gap, mostly).
    const std::size_t erase = use_el ? m_d.el.size() : m_d.ech.size(run);
    if (erase >= static_cast<std::size_t>(changed)) return false;
    // Erasing leaves the cursor where it is, writing moves it on: each way
    // with the step to the next change of the row, if there is one.
    int next = x + run;
    while (next < kCols && same(shown[next], want[next])) ++next;
    auto step = [&](int from) -> std::size_t {
        if (next == kCols || from == next) return 0;
        std::size_t hpa = m_d.hpa.present() ? m_d.hpa.size(m_layout.left + next) : SIZE_MAX;
        return std::min(m_d.cuf.present() ? m_d.cuf.size(next - from) : SIZE_MAX, hpa);
    };
    std::size_t cost = erase + step(x);
    std::size_t plain = static_cast<std::size_t>(changed) + step(x + changed);
    std::size_t rep =
        m_rep && changed > 1 ? 1 + repeat_size(changed) + step(x + changed) : SIZE_MAX;
    if (cost >= plain || cost > rep) return false;
    uint16_t via = kDefault;
    if (m_d.bce)
        via = m_rend >= 0 && m_rends[static_cast<std::size_t>(m_rend)].erase == key
                  ? static_cast<uint16_t>(m_rend)
                  : w.rend;
    rendition(via, out);
    if (use_el)
        out += m_d.el;
    else
        m_d.ech.append(out, run);
    TCell* row = &m_shown[static_cast<std::size_t>(y * kCols)];
    for (int i = x; i < x + run; ++i) row[i] = want[i];
    return true;
}

// A run of one glyph as the glyph and a repeat, where the description has
// the repeat and that is shorter; the number of cells written, or 0.
int FrameWriter::try_repeat(int x, int y, int run, const TCell* want, std::string& out) {
    if (!m_rep || run < 2) return 0;
    const TCell* shown = &m_shown[static_cast<std::size_t>(y * kCols)];
    const int whole = run;
    while (run > 1 && same(shown[x + run - 1], want[x + run - 1])) --run;
    const int tx = m_layout.left + x, ty = m_layout.top + y;
    // The bottom-right cell may need a way of its own (see put).
    if (bottom_right(tx + run - 1, ty) && m_d.am && !m_d.xenl) --run;
    // A repeat that leaves the cursor in the last column without writing
    // it makes libvterm wrap the next character: the last column too, where
    // it looks the same, else one cell less.
    if (tx + run == m_layout.cols - 1)
        run =
            run < whole && !(bottom_right(tx + run, ty) && m_d.am && !m_d.xenl) ? run + 1 : run - 1;
    const Glyph& g = m_glyphs[want[x].glyph];
    if (run < 2 || g.len + repeat_size(run) >= static_cast<std::size_t>(run) * g.len) return 0;
    put(tx, ty, want[x], out);
    out += "\x1b[";
    out += std::to_string(run - 1);
    out.push_back('b');
    advance(tx + run - 1, false);
    TCell* row = &m_shown[static_cast<std::size_t>(y * kCols)];
    for (int i = x; i < x + run; ++i) row[i] = want[i];
    return run;
}

void FrameWriter::write_row(int y, const TCell* want, std::string& out) {
    TCell* shown = &m_shown[static_cast<std::size_t>(y * kCols)];
    if (std::memcmp(shown, want, sizeof(TCell) * kCols) == 0) return;  // want holds no unknown cell
    int x = 0;
    for (;;) {
        // Cells that look the same take the wanted form, so that rows compare whole.
        for (; x < kCols && same(shown[x], want[x]); ++x) shown[x] = want[x];
        if (x == kCols) return;
        go_to(x, y, want, out);
        int run_end = x;  // the cells from x to it show alike
        while (x < kCols) {
            if (x >= run_end) run_end = x + run_length(want, x);
            int run = run_end - x;
            if (try_erase(x, y, run, want, out)) {
                x += run;
                break;  // the cursor stayed behind
            }
            if (int done = try_repeat(x, y, run, want, out); done > 0) {
                x += done;
            } else {
                put(m_layout.left + x, m_layout.top + y, want[x], out);
                shown[x] = want[x];
                ++x;
            }
            if (x < kCols && same(shown[x], want[x])) break;
        }
    }
}

void FrameWriter::clear_all(uint16_t with, std::string& out) {
    rendition(with, out);
    bool corner_left = false;
    if (!m_d.clear.empty()) {
        out += m_d.clear;
    } else if (!m_d.ed.empty()) {
        out += m_d.cup(0, 0) + m_d.ed;
    } else if (!m_d.el.empty()) {
        for (int r = 0; r < m_layout.rows; ++r) out += m_d.cup(r, 0) + m_d.el;
    } else {
        // Nothing erases: every cell written blank, or old contents would
        // stay in the margins of a larger terminal.
        const bool ech = m_d.ech.present() && (m_d.bce || with == kDefault);
        acs(false, out);
        for (int r = 0; r < m_layout.rows; ++r) {
            m_d.cup.append(out, r, 0);
            if (ech) {
                m_d.ech.append(out, m_layout.cols);
                continue;
            }
            int n = m_layout.cols;
            // A write in the bottom-right cell would scroll the terminal.
            bool corner = r == m_layout.rows - 1 && m_d.am && !m_d.xenl;
            if (corner) --n;
            // A repeat that leaves the cursor in the last column makes
            // libvterm wrap the blank after it: two plain blanks end the row.
            if (m_rep && n > 4)
                out += " \x1b[" + std::to_string(n - 3) + "b  ";
            else
                out.append(static_cast<std::size_t>(n), ' ');
            if (corner && !m_d.rmam.empty() && !m_d.smam.empty())
                out += m_d.rmam + " " + m_d.smam;
            else
                corner_left = corner_left || corner;
        }
    }
    m_known = false;
    m_pending = false;
    // The usual clear starts by going home.
    if (!m_d.clear.empty() && !m_d.home.empty() && m_d.clear.rfind(m_d.home, 0) == 0) home();
    m_shown.fill(TCell{m_glyphs[' '].canon, 0, with});
    m_shown_hash_ok = false;
    if (corner_left && bottom_right(m_layout.left + kCols - 1, m_layout.top + kRows - 1))
        m_shown.back() = TCell{};
    m_full = false;
}

// What to clear a terminal with that the screen fills: where it can erase
// in colour, the background most of the screen's blanks have, so that
// they need not be written at all.
uint16_t FrameWriter::clear_colour(const std::array<TCell, kCols * kRows>& want) const {
    if (!m_d.bce || m_layout.cols != kCols || m_layout.rows != kRows) return kDefault;
    std::vector<int> count(m_rends.size());
    uint16_t best = kDefault;
    int best_n = 0;
    for (const TCell& c : want) {
        if (!m_glyphs[c.glyph].blank || m_rends[c.rend].erase < 0) continue;
        int n = ++count[c.rend];
        if (n > best_n) best = c.rend, best_n = n;
    }
    return best;
}

void FrameWriter::notice(std::string& out) {
    clear_all(kDefault, out);
    cursor_visibility(false, out);
    for (const Layout::Line& line : m_layout.notice) {
        move_to(line.x, line.y, out);
        acs(false, out);
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            if (bottom_right(line.x + static_cast<int>(i), line.y) && m_d.am && !m_d.xenl) break;
            char ch = line.text[i];
            out.push_back(ch >= 0x20 && ch < 0x7F ? ch : '?');
        }
        m_known = false;
    }
}

void FrameWriter::home() {
    m_cx = m_cy = 0;
    m_known = true;
    m_pending = false;
}

void FrameWriter::write(const Frame& f, std::string& out) {
    if (!m_layout.fits) {
        if (m_full) notice(out);
        return;
    }
    // Rows of cells as the terminal shows them; a row the frame before had
    // alike is kept as it was, with its hash, and one it had a few rows
    // away (the text scrolled) is taken from there. Any row kept holds its
    // cells converted, whichever frame it came from, so a row taken from
    // one already written for this frame is right too; rows that moved down
    // go bottom first, so that each is read before it is written over.
    Cells& want = m_want;
    const uint16_t* rends = &m_rend_of[f.blink ? 256 : 0];
    const bool reuse = m_raw_ok && m_raw_blink == f.blink;
    constexpr std::size_t kRowBytes = sizeof(Cell) * kCols;
    auto alike = [&](int y, int src) {
        return std::memcmp(&f.cells[static_cast<std::size_t>(y * kCols)],
                           &m_raw[static_cast<std::size_t>(src * kCols)], kRowBytes) == 0;
    };
    int shift = 1;  // where the last moved row came from, relative to its row
    if (reuse)
        for (int y = 0; y < kRows; ++y) {
            if (alike(y, y)) continue;
            if (y > 0 && alike(y, y - 1)) {
                shift = -1;
                break;
            }
            if (y + 1 < kRows && alike(y, y + 1)) break;
        }
    const bool bottom_first = shift < 0;
    for (int k = 0; k < kRows; ++k) {
        const int y = bottom_first ? kRows - 1 - k : k;
        const std::size_t at = static_cast<std::size_t>(y * kCols);
        if (reuse && alike(y, y)) continue;
        if (reuse) {
            int from = -1;
            for (int d : {shift, -shift}) {
                const int src = y + d;
                if (src >= 0 && src < kRows && alike(y, src)) {
                    from = src;
                    shift = d;
                    break;
                }
            }
            if (from >= 0) {
                const std::size_t sat = static_cast<std::size_t>(from * kCols);
                std::copy(&want[sat], &want[sat] + kCols, &want[at]);
                std::copy(&m_raw[sat], &m_raw[sat] + kCols, &m_raw[at]);
                m_want_hash[y] = m_want_hash[from];
                continue;
            }
        }
        for (std::size_t i = at; i < at + kCols; ++i) {
            const Cell& c = f.cells[i];
            want[i].glyph = m_glyphs[c.ch].canon;
            want[i].rend = rends[c.attr];
        }
        std::copy(&f.cells[at], &f.cells[at] + kCols, &m_raw[at]);
        m_want_hash[y] = row_hash(&want[at]);
    }
    m_raw_ok = true;
    m_raw_blink = f.blink;
    if (m_full)
        clear_all(clear_colour(want), out);
    else
        scroll(want, out);
    if (!f.cursor_visible) cursor_visibility(false, out);
    for (int y = 0; y < kRows; ++y) write_row(y, &want[static_cast<std::size_t>(y * kCols)], out);
    // Every row now shows what was wanted.
    m_shown_hash = m_want_hash;
    m_shown_hash_ok = true;
    // A hidden cursor stays where it is, unless the terminal cannot hide it.
    if (f.cursor_visible || m_d.civis.empty()) {
        int cx = std::clamp(f.cursor_x, 1, kCols), cy = std::clamp(f.cursor_y, 1, kRows);
        move_to(m_layout.left + cx - 1, m_layout.top + cy - 1, out);
    }
    if (f.cursor_visible) cursor_visibility(true, out);
}

}  // namespace ui::term
