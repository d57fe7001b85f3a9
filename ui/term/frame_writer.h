// The late step that turns the cell model into terminal bytes, from the
// terminal's own description. It keeps what the terminal shows and writes
// only the changes of each frame: rows that moved as a block are scrolled,
// colours and attributes go out in one sequence and only where they change,
// the cursor takes the shortest way the description offers, and runs of
// blanks are erased where that is both shorter and safe. Every cell goes
// out as its glyph (UTF-8, or the line-drawing set and ASCII stand-ins), so
// no byte of the cells ever reaches the terminal as it is.
#pragma once

#include <array>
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
    struct Rend {
        int16_t fg = -1, bg = -1;
        bool bold = false, blink = false, reverse = false;
        // Blanks of two renditions with the same key look the same; -1
        // where a blank shows more than its background (reverse video, the
        // Linux console's bright background).
        int erase = 0;
    };
    struct Glyph {
        char bytes[4] = {' ', 0, 0, 0};
        uint8_t len = 1;
        bool acs = false;
        bool blank = true;
        uint8_t canon = ' ';  // the first byte that looks the same
    };
    // A cell as the terminal shows it: canonical glyph and rendition.
    struct TCell {
        uint8_t glyph = ' ';
        uint8_t zero = 0;  // no padding: rows are hashed as bytes
        uint16_t rend = kUnknown;
        bool operator==(const TCell&) const = default;
    };
    static constexpr uint16_t kUnknown = 0xFFFF;
    static constexpr uint16_t kDefault = 0;  // the terminal's own colours

    void set_up_renditions(const ColourSetup& colours);
    void set_up_glyphs(bool utf8);
    void set_up_sgr();

    bool same(const TCell& shown, const TCell& want) const {
        return shown == want ? shown.rend != kUnknown : same_blank(shown, want);
    }
    bool same_blank(const TCell& shown, const TCell& want) const;
    void clear_all(uint16_t with, std::string& out);
    uint16_t clear_colour(const std::array<TCell, kCols * kRows>& want) const;
    void notice(std::string& out);
    bool scroll(const std::array<TCell, kCols * kRows>& want, std::string& out);
    int row_cost(const TCell* shown, const TCell* want) const;
    void write_row(int y, const TCell* want, std::string& out);
    bool try_erase(int x, int y, const TCell* want, std::string& out);
    void put(int tx, int ty, const TCell& c, std::string& out);
    void rendition(uint16_t want, std::string& out);
    void acs(bool on, std::string& out);
    void go_to(int x, int y, const TCell* want, std::string& out);
    void move_to(int tx, int ty, std::string& out);
    void home();
    std::string move_string(int tx, int ty) const;
    bool horizontal(int from, int to, std::string& s) const;
    bool vertical(int from, int to, std::string& s) const;
    void cursor_visibility(bool visible, std::string& out);
    bool bottom_right(int tx, int ty) const;

    TermDescription m_d;
    Layout m_layout;
    std::vector<Rend> m_rends;
    std::array<uint16_t, 512> m_rend_of{};  // blink switch * 256 + attribute
    std::array<Glyph, 256> m_glyphs{};
    bool m_space_neutral = false;  // a blank looks the same in and out of the line-drawing set

    // Attributes and colours in one ECMA-48 sequence, where the description
    // writes them that way; else its own strings one after the other.
    bool m_csi_sgr = false;
    std::string m_reset_tail;  // what the reset does besides SGR (\E(B, ^O)
    std::string m_bold_p, m_blink_p, m_rev_p;
    std::array<std::string, 256> m_fg_p, m_bg_p;

    // What the terminal shows and its state, as far as known.
    std::array<TCell, kCols * kRows> m_shown{};
    bool m_full = true;
    int m_rend = -1;  // -1 unknown
    int m_acs = -1;   // 0 off, 1 on, -1 unknown
    int m_visible = -1;
    bool m_known = false, m_pending = false;  // pending: a write in the last column
    int m_cx = 0, m_cy = 0;
};

}  // namespace ui::term
