// Teaching the terminal library the keys its terminal description lacks,
// and the table from the codes it returns to PC key words.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace ui::curses_keys {

struct KeyMap {
    std::unordered_map<int, uint16_t> words;  // library key code -> key word
    int sgr_prefix = -1;                      // code of "\E[<", the SGR mouse report's start
    int x10_prefix = -1;                      // code of "\E[M", the X10 one's
};

// Binds the missing sequences and looks up the codes of the ones the
// terminal description has; call once the terminal library is set up.
KeyMap teach_keys();

}  // namespace ui::curses_keys
