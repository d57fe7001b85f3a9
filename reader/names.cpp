/*
 * Turns names of any bytes into text that can be shown. For standard output or error, quoted
 * escapes them; for the screen, screen_name maps them to CP437 and shortens them to a width.
 * not_found_in joins the steps, passing the result of last_part through screen_name.
 */
#include "reader/names.h"

#include <stdlib.h>

#include <memory>

#include "ui/cp437.h"
#include "ui/printable.h"

namespace reader {

std::string quoted(const std::string& name) {
    std::string out = "'";
    out += escaped(name);
    out += '\'';
    return out;
}

std::string error_line(const std::string& text) {
    return "lirrowen: " + text;
}

std::string last_part(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::string part = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
    if (part.empty()) return p;  // the root itself
    if (part == "." || part == "..") {
        // realpath allocates its result with malloc, hence free as the deleter. If it fails, the
        // dots themselves are returned.
        std::unique_ptr<char, decltype(&free)> real(realpath(p.c_str(), nullptr), &free);
        if (real) {
            std::string r = real.get();
            return r == "/" ? r : r.substr(r.rfind('/') + 1);
        }
    }
    return part;
}

std::string screen_name(std::string_view name, std::size_t width) {
    std::string glyphs;
    for (std::size_t i = 0; i < name.size();) {
        ui::Utf8 u = ui::utf8_at(name.substr(i));
        if (u.len <= 1) {
            glyphs += name[i++];
            continue;
        }
        auto ch = ui::cp437_from_unicode(u.cp);
        // Code points below A0 hex that reach this line, such as the controls 80 to 9F, become '?'
        // even if the table has an entry.
        glyphs += ch && (u.cp >= 0xA0) ? static_cast<char>(*ch) : '?';
        i += u.len;
    }
    if (glyphs.size() <= width) return glyphs;
    if (width <= 3) return glyphs.substr(0, width);
    // A width of 10 keeps 7 characters: 4 from the start, 3 from the end.
    const std::size_t keep = width - 3, head = (keep + 1) / 2;
    return glyphs.substr(0, head) + "..." + glyphs.substr(glyphs.size() - (keep - head));
}

std::string not_found_in(const PlaceName& place, std::size_t width) {
    if (place.kind == PlaceName::Kind::CurrentDirectory)
        return "was not found in the default directory.";
    std::string words = place.kind == PlaceName::Kind::Folder ? "was not found in the folder "
                                                              : "was not found in the archive ";
    // The 1 is for the full stop. Testing first keeps the unsigned subtraction from wrapping when
    // width is small.
    const std::size_t room = width > words.size() + 1 ? width - words.size() - 1 : 0;
    return words + screen_name(last_part(place.path), room) + ".";
}

}  // namespace reader
