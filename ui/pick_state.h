// The pick list as a small value: how many entries, how many rows show,
// which entry is on the top row and which is highlighted, and the moves of
// every list command. No drawing here, so the moves are tested on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/pick_types.h"

namespace ui {

struct PickState {
    uint16_t count = 0;  // entries, numbered from 1
    uint16_t rows = 0;   // visible rows, 1..count
    uint16_t first = 1;  // entry on the top row
    uint16_t cur = 1;    // highlighted entry
    bool operator==(const PickState&) const = default;

    // A choice of 0 or above the count becomes 1; a choice within the first
    // window-full shows entry 1 on top, a later one sits on the bottom row.
    static PickState start(uint16_t count, uint16_t rows, uint16_t choice);

    bool all_fit() const { return count <= rows; }
    uint16_t last_shown() const { return static_cast<uint16_t>(first + rows - 1); }

    void up();         // PKSUP, PKSLEFT
    void down();       // PKSDOWN, PKSRIGHT
    void page_up();    // PKSPGUP
    void page_down();  // PKSPGDN
    void home();       // PKSHOME
    void end();        // PKSEND
    // Applies a movement command; other commands change nothing.
    void apply(uint8_t cmd);

    // Highlights an entry, scrolling just enough to show it.
    void move_to(uint16_t entry);

    enum class Probe : uint8_t { Moved, Select };
    // A left click on interior row `row` (0 = top row).
    Probe probe(int row);

    // Row of the scroll bar's slider, 0 = the interior's top row.
    int slider_row() const;
    // A click on the scroll bar on interior row k: that part of the list goes
    // on top, then the highlight steps until the slider stands on row k.
    void bar_click(int k);
};

// Turns key words into list commands; Ctrl+Q starts a two-key sequence, for
// which feed() answers nothing until the second key has come.
class PickKeyDecoder {
  public:
    std::optional<uint8_t> feed(uint16_t key);
    bool pending() const { return m_after_ctrl_q; }
    void reset() { m_after_ctrl_q = false; }

  private:
    bool m_after_ctrl_q = false;
};

// The list command of a mouse code from MOUSEKEYWORD.
uint8_t pick_mouse_command(uint16_t code);

// The first entry from `from` onward, wrapping to 1, whose text less its
// leading characters 0..32 begins with `search` regardless of case.
std::optional<uint16_t> pick_search(const PickItemFn& item, uint16_t count, uint16_t from,
                                    const std::string& search);

// Longest search text kept; typing on past it still searches.
constexpr std::size_t kPickSearchMax = 16;

}  // namespace ui
