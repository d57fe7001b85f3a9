// The key strings of the terminal's own description, for the input
// decoder's table. The library only looks them up; it never reads input.
#pragma once

#include <vector>

#include "ui/term/key_table.h"

namespace ui::curses_keys {

// Every key capability the description has, with the key word it stands
// for. Call once the terminal description is loaded.
std::vector<term::KeySequence> terminfo_keys();

}  // namespace ui::curses_keys
