// Rows that moved between what the terminal shows and the next frame: a
// diff of row hashes matches old rows to new ones, the matched rows that
// moved by the same distance make blocks, and a block is scrolled (with the
// scroll region or by deleting and inserting lines, whichever is shorter)
// where that costs fewer bytes than writing the rows it brings. Every
// figure in the comparison is bytes the description gives.
#include <algorithm>
#include <bit>
#include <cstring>

#include "ui/term/frame_writer.h"

namespace ui::term {

namespace {

std::size_t digits(int v) {
    std::size_t n = 1;
    for (; v >= 10; v /= 10) ++n;
    return n;
}

}  // namespace

uint64_t FrameWriter::row_hash(const TCell* row) {
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i + 8 <= sizeof(TCell) * kCols; i += 8) {
        uint64_t w;
        std::memcpy(&w, reinterpret_cast<const char*>(row) + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

std::size_t FrameWriter::repeat_size(int count) const {
    return 3 + digits(count - 1);  // CSI count-1 b
}

// What write_row would write for one row, in bytes, from where p says the
// cursor and the rendition are: a move to each stretch of changes (or the
// cells between written again, where that is shorter), the glyphs, a run
// of one glyph as one and a repeat, the blanks erased where cheaper, and
// a rendition wherever it changes.
int FrameWriter::row_cost(int y, const TCell* shown, const TCell* want, Pass& p) const {
    if (std::memcmp(shown, want, sizeof(TCell) * kCols) == 0)
        return 0;  // want holds no unknown cell
    const int ty = m_layout.top + y;
    int cost = 0, end = -1;
    for (int x = 0; x < kCols;) {
        if (same(shown[x], want[x])) {
            ++x;
            continue;
        }
        const int tx = m_layout.left + x;
        std::size_t move = move_size(p, tx, ty);
        if (end >= 0) {
            std::size_t bridge = 0;
            for (int i = end; i < x && bridge < move; ++i) bridge += m_glyphs[want[i].glyph].len;
            move = std::min(move, bridge);
        }
        cost += static_cast<int>(move);
        while (x < kCols && !same(shown[x], want[x])) {
            const TCell& c = want[x];
            const Glyph& g = m_glyphs[c.glyph];
            int n = run_length(want, x);
            int changed = n;
            while (changed > 1 && same(shown[x + changed - 1], want[x + changed - 1])) --changed;
            int best = changed * g.len;
            if (m_rep && changed > 1)
                best = std::min(best, g.len + static_cast<int>(repeat_size(changed)));
            int key = m_rends[c.rend].erase;
            if (g.blank && key >= 0 && m_d.ech.present() && (m_d.bce || key == 0))
                best = std::min(best, static_cast<int>(m_d.ech.size(n)));
            if (c.rend != p.rend) cost += m_sgr_size[c.rend];
            p.rend = c.rend;
            cost += best;
            x += n;
        }
        end = x;
        p.known = true;
        p.pending = false;
        p.x = m_layout.left + x;
        p.y = ty;
    }
    return cost;
}

// No more than row_cost could ever say, for much less work (and no more
// than needed to pass beyond): each stretch
// of changed cells that show alike starts with at least one glyph written
// or repeated, so every changed glyph that is not a blank and does not
// show like the cell before it costs at least a byte.
int FrameWriter::row_cost_floor(const TCell* shown, const TCell* want, int beyond) const {
    int floor = 0;
    for (int x = 0; x < kCols && floor <= beyond; ++x) {
        // A glyph that is no blank looks the same only as the same cell.
        const TCell& w = want[x];
        if (shown[x] == w || m_glyphs[w.glyph].blank) continue;
        floor += x == 0 || !(want[x - 1] == w);
    }
    return floor;
}

// The cheapest bytes that scroll terminal rows top+r0..top+r1 by n, up or
// down, from the cursor as it is now, and where they leave the cursor.
FrameWriter::ScrollPlan FrameWriter::plan_scroll(int r0, int r1, int n, bool up) const {
    const int top = m_layout.top, left = m_layout.left, last = m_layout.rows - 1;
    ScrollPlan best;
    bool have = false;
    auto consider = [&](ScrollPlan s) {
        if (!have || s.bytes.size() < best.bytes.size()) best = std::move(s), have = true;
    };
    const std::string& one = up ? m_d.ind : m_d.ri;
    const ParamString& many = up ? m_d.indn : m_d.rin;
    if (m_d.csr.present() && (!one.empty() || many.present())) {
        ScrollPlan s;
        // Some terminals keep a pending wrap across the region's set-up:
        // the first column first, as tmux does.
        if (!m_known || m_pending) s.bytes += m_d.cr.empty() ? m_d.cup(m_cy, 0) : m_d.cr;
        m_d.csr.append(s.bytes, top + r0, top + r1);
        // Where setting the region leaves the cursor, the description does
        // not say: the row to scroll at is addressed.
        m_d.cup.append(s.bytes, top + (up ? r1 : r0), left);
        std::string steps;
        if (!one.empty())
            for (int i = 0; i < n; ++i) steps += one;
        if (many.present() && (steps.empty() || many.size(n) < steps.size())) steps = many(n);
        s.bytes += steps;
        m_d.csr.append(s.bytes, 0, last);
        s.after = Pass{m_rend, false, false, 0, 0};
        consider(std::move(s));
    }
    const bool have_dl = m_d.dl.present() || !m_d.dl1.empty();
    const bool have_il = m_d.il.present() || !m_d.il1.empty();
    if (have_dl && have_il) {
        // Lines are deleted and inserted from the first column of a line,
        // which leaves the cursor there: below the block and above it (or
        // the other way round), so that the rows outside it end where they
        // were; at the terminal's bottom the rows pushed out need no second
        // step.
        auto lines = [&](bool insert, std::string& s) {
            const std::string& single = insert ? m_d.il1 : m_d.dl1;
            const ParamString& counted = insert ? m_d.il : m_d.dl;
            std::string by_one;
            if (!single.empty())
                for (int i = 0; i < n; ++i) by_one += single;
            if (counted.present() && (by_one.empty() || counted.size(n) < by_one.size()))
                counted.append(s, n);
            else
                s += by_one;
        };
        Pass at{m_rend, m_known, m_pending, m_cx, m_cy};
        ScrollPlan s;
        auto go = [&](int row) {
            s.bytes += move_string_from(at, 0, row);
            at = Pass{m_rend, true, false, 0, row};
        };
        const bool second = top + r1 < last;
        if (up) {
            go(top + r0);
            lines(false, s.bytes);
            if (second) {
                go(top + r1 - n + 1);
                lines(true, s.bytes);
            }
        } else {
            if (second) {
                go(top + r1 - n + 1);
                lines(false, s.bytes);
            }
            go(top + r0);
            lines(true, s.bytes);
        }
        s.after = at;
        consider(std::move(s));
    }
    return best;
}

// Bytes saved by scrolling the block, before the scroll's own: its rows
// arrive as they were (cheap where they did not change on the way), and
// the rows the scroll empties must be written whole.
int FrameWriter::block_gain(const Block& b, const Cells& want, const Pass& after) const {
    static const std::array<TCell, kCols> kUnknownRow{};
    auto wrow = [&](int y) { return &want[static_cast<std::size_t>(y * kCols)]; };
    auto srow = [&](int y) { return &m_shown[static_cast<std::size_t>(y * kCols)]; };
    const int n = b.d < 0 ? -b.d : b.d;
    const int r0 = b.d < 0 ? b.first : b.first - n, r1 = b.d < 0 ? b.last + n : b.last;
    int gain = 0;
    Pass now{m_rend, m_known, m_pending, m_cx, m_cy}, then = after;
    for (int y = r0; y <= r1; ++y) {
        const bool arrives = y >= b.first && y <= b.last;
        gain += row_cost(y, srow(y), wrow(y), now) -
                row_cost(y, arrives ? srow(y - b.d) : kUnknownRow.data(), wrow(y), then);
    }
    return gain;
}

// Whether scrolling the block saves bytes: what it leaves to write, with
// the scroll's own, against writing its rows in place, which stops as soon
// as that costs more.
bool FrameWriter::worth(const Block& b, const Cells& want, ScrollPlan& plan) const {
    static const std::array<TCell, kCols> kUnknownRow{};
    auto wrow = [&](int y) { return &want[static_cast<std::size_t>(y * kCols)]; };
    auto srow = [&](int y) { return &m_shown[static_cast<std::size_t>(y * kCols)]; };
    const int n = b.d < 0 ? -b.d : b.d;
    const int r0 = b.d < 0 ? b.first : b.first - n, r1 = b.d < 0 ? b.last + n : b.last;
    plan = plan_scroll(r0, r1, n, b.d < 0);
    // No bytes: the description has no way to scroll this block (a region
    // without the strings that scroll in it, and no lines to insert).
    if (plan.bytes.empty()) return false;
    int scrolled = static_cast<int>(plan.bytes.size());
    Pass then = plan.after;
    for (int y = r0; y <= r1; ++y) {
        const bool arrives = y >= b.first && y <= b.last;
        scrolled += row_cost(y, arrives ? srow(y - b.d) : kUnknownRow.data(), wrow(y), then);
    }
    // Writing in place costs at least the floor: where that alone is more,
    // the exact figure is not needed.
    int floor = 0;
    for (int y = r0; y <= r1 && floor <= scrolled; ++y)
        floor += row_cost_floor(srow(y), wrow(y), scrolled - floor);
    if (floor > scrolled) return true;
    int in_place = 0;
    Pass now{m_rend, m_known, m_pending, m_cx, m_cy};
    for (int y = r0; y <= r1 && in_place <= scrolled; ++y)
        in_place += row_cost(y, srow(y), wrow(y), now);
    return in_place > scrolled;
}

int FrameWriter::net_gain(const Block& b, const Cells& want) const {
    const int n = b.d < 0 ? -b.d : b.d;
    const int r0 = b.d < 0 ? b.first : b.first - n, r1 = b.d < 0 ? b.last + n : b.last;
    ScrollPlan plan = plan_scroll(r0, r1, n, b.d < 0);
    return block_gain(b, want, plan.after) - static_cast<int>(plan.bytes.size());
}

void FrameWriter::apply(const Block& b, const ScrollPlan& plan, std::string& out) {
    const int n = b.d < 0 ? -b.d : b.d;
    const bool up = b.d < 0;
    const int r0 = up ? b.first : b.first - n, r1 = up ? b.last + n : b.last;
    // Lines a scroll brings in take the current background across the
    // whole terminal, margins included; and a move may need the plain
    // rendition.
    bool plain = m_layout.cols > kCols;
    if (!m_d.msgr && m_rend > 0) {
        const Rend& r = m_rends[static_cast<std::size_t>(m_rend)];
        plain = plain || r.bold || r.blink || r.reverse;
    }
    if (plain) rendition(kDefault, out);
    out += plan.bytes;
    m_known = plan.after.known;
    m_pending = false;
    m_cx = plan.after.x;
    m_cy = plan.after.y;
    auto row = [&](int y) { return &m_shown[static_cast<std::size_t>(y * kCols)]; };
    if (up) {
        for (int y = r0; y <= r1 - n; ++y) std::copy(row(y + n), row(y + n) + kCols, row(y));
        for (int y = r1 - n + 1; y <= r1; ++y) std::fill(row(y), row(y) + kCols, TCell{});
    } else {
        for (int y = r1; y >= r0 + n; --y) std::copy(row(y - n), row(y - n) + kCols, row(y));
        for (int y = r0; y < r0 + n; ++y) std::fill(row(y), row(y) + kCols, TCell{});
    }
}

void FrameWriter::scroll(const Cells& want, std::string& out) {
    const bool region = m_d.csr.present();
    const bool lines =
        (m_d.il.present() || !m_d.il1.empty()) && (m_d.dl.present() || !m_d.dl1.empty());
    if (!region && !lines) return;
    auto wrow = [&](int y) { return &want[static_cast<std::size_t>(y * kCols)]; };
    auto srow = [&](int y) { return &m_shown[static_cast<std::size_t>(y * kCols)]; };
    const std::array<uint64_t, kRows>& hw = m_want_hash;
    std::array<uint64_t, kRows> hs = m_shown_hash;
    if (!m_shown_hash_ok)
        for (int y = 0; y < kRows; ++y) hs[y] = row_hash(srow(y));
    // Which old rows hold what a new row needs (by their hashes: a row
    // taken for another by chance is only written the longer way). Only a
    // changed row that another old row holds can have moved; without one
    // there is nothing to scroll.
    std::array<uint32_t, kRows> holds{};  // per old row, a bit per new row
    uint32_t changed = 0;
    for (int j = 0; j < kRows; ++j) changed |= static_cast<uint32_t>(hs[j] != hw[j]) << j;
    // The new rows of each hash, in a small open table, so that each old
    // row finds its matches in a step or two rather than a pass over all.
    constexpr std::size_t kSlots = 64;
    static_assert(kSlots >= 2 * kRows && (kSlots & (kSlots - 1)) == 0);
    std::array<uint64_t, kSlots> key{};
    std::array<uint32_t, kSlots> rows_of{};  // 0: a free slot
    auto slot = [&](uint64_t h) {
        std::size_t k = static_cast<std::size_t>(h ^ (h >> 32)) & (kSlots - 1);
        while (rows_of[k] != 0 && key[k] != h) k = (k + 1) & (kSlots - 1);
        return k;
    };
    for (int j = 0; j < kRows; ++j) {
        const std::size_t k = slot(hw[j]);
        key[k] = hw[j];
        rows_of[k] |= 1u << j;
    }
    uint32_t moved = 0, contested = 0;
    for (int i = 0; i < kRows; ++i) {
        const uint32_t h = rows_of[slot(hs[i])];
        holds[i] = h;
        const uint32_t elsewhere = h & ~(1u << i);
        moved |= elsewhere & changed;
        if (elsewhere != 0) contested |= elsewhere | 1u << i;
    }
    if (moved == 0) return;

    // The diff: the monotone matching of old rows to new ones that saves
    // the most. A row kept where it is saves writing it whole; a row that
    // moved saves writing its changes; both counted in cells, which is all
    // a matching needs to tell them apart.
    std::array<int, kRows> changes{};
    for (int y = 0; y < kRows; ++y) {
        if (!(contested >> y & 1)) continue;
        // As words, which the compiler compares many at a time.
        const TCell* s = srow(y);
        const TCell* w = wrow(y);
        int n = 0;
        for (int x = 0; x < kCols; ++x) {
            uint32_t a, b;
            std::memcpy(&a, &s[x], sizeof a);
            std::memcpy(&b, &w[x], sizeof b);
            n += a != b;
        }
        changes[y] = n;
    }
    auto weight = [&](int i, int j) {
        if (!(holds[i] >> j & 1)) return 0;
        return i == j ? kCols : changes[j];
    };
    std::array<std::array<int, kRows + 1>, kRows + 1> best{};
    for (int i = kRows - 1; i >= 0; --i) {
        // Past the last new row an old row holds (all of them, where it
        // holds none) it adds nothing to any matching.
        const int last = 31 - std::countl_zero(holds[i]);
        best[i] = best[i + 1];
        for (int j = last; j >= 0; --j) {
            int b = std::max(best[i + 1][j], best[i][j + 1]);
            if (int w = weight(i, j); w > 0) b = std::max(b, w + best[i + 1][j + 1]);
            best[i][j] = b;
        }
    }
    // Runs of matched rows that moved by the same distance, in order.
    std::vector<Block> blocks;
    for (int i = 0, j = 0; i < kRows && j < kRows;) {
        int w = weight(i, j);
        if (w > 0 && best[i][j] == w + best[i + 1][j + 1]) {
            int d = j - i;
            if (d != 0) {
                if (!blocks.empty() && blocks.back().d == d && blocks.back().last == j - 1)
                    blocks.back().last = j;
                else
                    blocks.push_back({d, j, j});
            }
            ++i, ++j;
        } else if (best[i + 1][j] >= best[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    if (blocks.empty()) return;

    // Two blocks that moved alike, with only rows between them that moved
    // along with changes (a slider, a highlight), are one scroll where that
    // saves more than the two apart.
    std::vector<Block> merged;
    for (const Block& b : blocks) {
        if (!merged.empty() && merged.back().d == b.d) {
            Block& a = merged.back();
            Block both{a.d, a.first, b.last};
            if (net_gain(both, want) >=
                std::max(net_gain(a, want), 0) + std::max(net_gain(b, want), 0)) {
                a = both;
                continue;
            }
        }
        merged.push_back(b);
    }

    // Blocks that moved up from the top, those that moved down from the
    // bottom, so that no scroll disturbs rows another has put in place.
    // Each is weighed against the terminal as the ones before left it.
    ScrollPlan plan;
    for (const Block& b : merged)
        if (b.d < 0 && worth(b, want, plan)) apply(b, plan, out);
    for (auto it = merged.rbegin(); it != merged.rend(); ++it)
        if (it->d > 0 && worth(*it, want, plan)) apply(*it, plan, out);
}

}  // namespace ui::term
