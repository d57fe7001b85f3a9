// Text for a line on standard output or error. A name may hold any bytes
// (a place, a member, a terminal type), and none of them may reach the
// terminal as a control.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// The UTF-8 character at the start of s: its code point and length, or a
// length of 0 when s does not start with a well-formed one.
struct Utf8 {
    char32_t cp = 0;
    std::size_t len = 0;
};
Utf8 utf8_at(std::string_view s);

// As `ls -b` writes a name: control bytes, bytes that are not part of a
// UTF-8 character (and the C1 controls written in UTF-8) as \ooo in octal
// (\033 for Esc), the backslash itself as \\; everything else as it is.
std::string escaped(std::string_view name);

}  // namespace ui
