// The terminal's description from the terminfo database, through the
// library's low level alone (setupterm, tigetstr, tiparm): no curses screen
// is made, the program writes its own output.
#pragma once

#include <string>

#include "ui/term/term_description.h"

namespace ui::terminfo {

// Loads the description of terminal type name (null: $TERM) for the
// terminal on fd, its key strings included. False with a reason a user can
// act on when there is none to use.
bool load(const char* name, int fd, term::TermDescription& out, std::string& error);

}  // namespace ui::terminfo
