// Names the program shows. A place, a member or a file may be named with
// any bytes, and none of them may reach the terminal as a control.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reader/issue_source.h"
#include "ui/printable.h"

namespace reader {

// A name for a line on standard output or error, as `ls -b` writes it.
using ui::escaped;

// A name escaped and in single quotes, for a line of the program's own.
std::string quoted(const std::string& name);

// A line for standard error: the program's name, then the text.
std::string error_line(const std::string& text);

// The last part of a path as the user gave it ("a/b/" gives "b"). For "."
// and "..", which name no folder by themselves, the folder's own name.
std::string last_part(const std::string& path);

// A name for the CP437 screen, at most width characters: a UTF-8 character
// becomes its CP437 glyph, or '?' where the code page has none; bytes that
// are no UTF-8 stay as they are and show as their CP437 glyphs. A longer
// name keeps its start and its end with "..." between them.
std::string screen_name(std::string_view name, std::size_t width);

// The not-found window's second line, at most width characters: "was not
// found in the default directory." without a place, else "in the folder
// NAME." or "in the archive NAME.", NAME the place's last part.
std::string not_found_in(const PlaceName& place, std::size_t width);

}  // namespace reader
