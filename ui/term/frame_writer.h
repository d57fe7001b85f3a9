// The late step that turns the cell model into terminal bytes, from the
// terminal's own description. It keeps what the terminal shows and writes
// only the changes of each frame: rows that moved are found by a diff of
// row hashes and scrolled where that costs fewer bytes than writing them,
// colours and attributes go out in one sequence and only where they change,
// the cursor takes the shortest way the description offers, a run of one
// glyph goes out once with a repeat where the description has one, and
// runs of blanks are erased where that is both shorter and safe. Every cell
// goes out as its glyph (UTF-8, or the line-drawing set and ASCII
// stand-ins), so no byte of the cells ever reaches the terminal as it is.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/screen.h"
#include "ui/term/colours.h"
#include "ui/term/layout.h"
#include "ui/term/term_description.h"

namespace ui::term {

class FrameWriter {
  public:
    FrameWriter(const TermDescription& d, bool utf8, const ColourSetup& colours);

    struct Frame {
        const std::array<Cell, kCols * kRows>& cells;
        bool blink = true;  // the screen's blink switch (see style_for)
        bool cursor_visible = false;
        int cursor_x = 1, cursor_y = 1;  // 1-based screen cell
    };

    // Appends the bytes that make the terminal show the frame: the screen
    // at its place in the layout, or the notice while it does not fit.
    // Nothing at all for a frame the terminal already shows.
    void write(const Frame& f, std::string& out);

    // The terminal's size: when it changes, the next frame starts from a
    // cleared terminal.
    void set_layout(const Layout& layout);
    const Layout& layout() const { return m_layout; }

    // What the terminal shows is unknown (a start, a return from a stop,
    // output given up): the next frame clears it and draws everything.
    void invalidate();

  private:
    struct Glyph {
        char bytes[4] = {' ', 0, 0, 0};
        uint8_t len = 1;
        bool acs = false;
        bool blank = true;
        uint8_t canon = ' ';  // the first byte that looks the same
    };
    struct Rend {
        int16_t fg = -1, bg = -1;
        bool bold = false, blink = false, reverse = false;
        // Blanks of two renditions with the same key look the same; -1
        // where a blank shows more than its background (reverse video, the
        // Linux console's bright background).
        int erase = 0;
    };
    // A cell as the terminal shows it: canonical glyph and rendition.
    struct TCell {
        uint8_t glyph = ' ';
        uint8_t zero = 0;  // no padding: rows are hashed as bytes
        uint16_t rend = kUnknown;
        // One compare of the four bytes: cells are compared by the thousand a frame.
        bool operator==(const TCell& o) const {
            return std::bit_cast<uint32_t>(*this) == std::bit_cast<uint32_t>(o);
        }
    };
    static_assert(sizeof(TCell) == 4);
    using Cells = std::array<TCell, kCols * kRows>;
    static constexpr uint16_t kUnknown = 0xFFFF;
    static constexpr uint16_t kDefault = 0;  // the terminal's own colours

    // A block of rows that moved by d (rows down, negative up) to the screen
    // rows first..last.
    struct Block {
        int d, first, last;
    };
    // Where the cursor and the rendition stand, as far as known, for
    // weighing moves and rows before writing them.
    struct Pass {
        int rend = -1;
        bool known = false, pending = false;
        int x = 0, y = 0;  // terminal cell
    };
    struct ScrollPlan {
        std::string bytes;
        Pass after;
    };

    void set_up_renditions(const ColourSetup& colours);
    void set_up_glyphs(bool utf8);
    void set_up_sgr();
    void set_up_repeat();

    bool same(const TCell& shown, const TCell& want) const {
        return shown == want ? shown.rend != kUnknown : same_blank(shown, want);
    }
    bool same_blank(const TCell& shown, const TCell& want) const;
    bool blank_of(const TCell& c, int key) const {
        return m_glyphs[c.glyph].blank && m_rends[c.rend].erase == key;
    }
    void clear_all(uint16_t with, std::string& out);
    uint16_t clear_colour(const Cells& want) const;
    void notice(std::string& out);
    void write_row(int y, const TCell* want, std::string& out);
    int run_length(const TCell* want, int x) const;
    std::size_t repeat_size(int count) const;
    bool try_erase(int x, int y, int run, const TCell* want, std::string& out);
    int try_repeat(int x, int y, int run, const TCell* want, std::string& out);
    void put(int tx, int ty, const TCell& c, std::string& out);
    void advance(int tx, bool margins_off);
    void rendition(uint16_t want, std::string& out);
    void acs(bool on, std::string& out);
    void go_to(int x, int y, const TCell* want, std::string& out);
    void move_to(int tx, int ty, std::string& out);
    void home();
    // A move the cursor can make: its kind, its size, and for a relative
    // one how it goes along each axis (see axis).
    struct Axis {
        enum Way : uint8_t { Stay, Steps, By, At, None } way = None;
        std::size_t size = SIZE_MAX;
    };
    struct Move {
        enum Kind : uint8_t { Stay, Address, Relative, Return } kind = Address;
        std::size_t size = 0;
        Axis v, h;
    };
    static Axis axis(int from, int to, const std::string& step_on, const std::string& step_back,
                     const ParamString& by_on, const ParamString& by_back, const ParamString& at);
    static void append_axis(const Axis& a, int from, int to, const std::string& step_on,
                            const std::string& step_back, const ParamString& by_on,
                            const ParamString& by_back, const ParamString& at, std::string& s);
    Move plan_move(const Pass& p, int tx, int ty) const;
    std::string move_string(int tx, int ty) const;
    std::string move_string_from(const Pass& at, int tx, int ty) const;
    void cursor_visibility(bool visible, std::string& out);
    bool bottom_right(int tx, int ty) const;

    // Scrolling (frame_scroll.cpp).
    static uint64_t row_hash(const TCell* row);
    void scroll(const Cells& want, std::string& out);
    std::size_t move_size(const Pass& p, int tx, int ty) const;
    int row_cost(int y, const TCell* shown, const TCell* want, Pass& p) const;
    int row_cost_floor(const TCell* shown, const TCell* want, int beyond) const;
    int block_gain(const Block& b, const Cells& want, const Pass& after) const;
    int net_gain(const Block& b, const Cells& want) const;
    bool worth(const Block& b, const Cells& want, ScrollPlan& plan) const;
    ScrollPlan plan_scroll(int r0, int r1, int n, bool up) const;
    void apply(const Block& b, const ScrollPlan& plan, std::string& out);

    TermDescription m_d;
    Layout m_layout;
    std::vector<Rend> m_rends;
    std::vector<uint16_t> m_sgr_size;       // bytes that set each rendition from a reset
    std::array<uint16_t, 512> m_rend_of{};  // blink switch * 256 + attribute
    std::array<Glyph, 256> m_glyphs{};
    bool m_space_neutral = false;  // a blank looks the same in and out of the line-drawing set
    bool m_rep = false;            // the ECMA-48 repeat of the character before it

    // Attributes and colours in one ECMA-48 sequence, where the description
    // writes them that way; else its own strings one after the other.
    bool m_csi_sgr = false;
    std::string m_reset_tail;  // what the reset does besides SGR (\E(B, ^O)
    std::string m_bold_p, m_blink_p, m_rev_p;
    std::array<std::string, 256> m_fg_p, m_bg_p;

    // The frame being written, kept with the cells it came from and the
    // hashes of its rows, so that a row the next frame has alike costs
    // nothing; and the hashes of the rows shown, where they are known.
    Cells m_want{};
    std::array<Cell, kCols * kRows> m_raw{};
    bool m_raw_ok = false, m_raw_blink = true;
    std::array<uint64_t, kRows> m_want_hash{}, m_shown_hash{};
    bool m_shown_hash_ok = false;
    // What the terminal shows and its state, as far as known.
    Cells m_shown{};
    bool m_full = true;
    int m_rend = -1;  // -1 unknown
    int m_acs = -1;   // 0 off, 1 on, -1 unknown
    int m_visible = -1;
    bool m_known = false, m_pending = false;  // pending: a write in the last column
    int m_cx = 0, m_cy = 0;
};

}  // namespace ui::term
