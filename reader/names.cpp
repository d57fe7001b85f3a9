#include "reader/names.h"

#include <stdlib.h>

#include <memory>

#include "ui/cp437.h"

namespace reader {

namespace {

// The UTF-8 character at the start of s: its code point and length, or a
// length of 0 when s does not start with a well-formed one.
struct Utf8 {
    char32_t cp = 0;
    std::size_t len = 0;
};

Utf8 utf8_at(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return {c, 1};
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (len == 0 || c > 0xF4 || s.size() < len) return {};
    char32_t cp = c & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return {};
        cp = cp << 6 | (b(i) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, len};
}

void octal(std::string& out, unsigned char c) {
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

}  // namespace

std::string escaped(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        Utf8 u = utf8_at(name.substr(i));
        if (u.len == 0 || u.cp < 0x20 || (u.cp >= 0x7F && u.cp < 0xA0)) {
            // One byte at a time: a C1 control's two bytes both show.
            for (std::size_t k = 0; k < std::max<std::size_t>(u.len, 1); ++k)
                octal(out, static_cast<unsigned char>(name[i + k]));
            i += std::max<std::size_t>(u.len, 1);
            continue;
        }
        out.append(name.substr(i, u.len));
        i += u.len;
    }
    return out;
}

std::string last_part(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::string part = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
    if (part.empty()) return p;  // the root itself
    if (part == "." || part == "..") {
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
        Utf8 u = utf8_at(name.substr(i));
        if (u.len <= 1) {
            glyphs += name[i++];
            continue;
        }
        auto ch = ui::cp437_from_unicode(u.cp);
        glyphs += ch && (u.cp >= 0xA0) ? static_cast<char>(*ch) : '?';
        i += u.len;
    }
    if (glyphs.size() <= width) return glyphs;
    if (width <= 3) return glyphs.substr(0, width);
    const std::size_t keep = width - 3, head = (keep + 1) / 2;
    return glyphs.substr(0, head) + "..." + glyphs.substr(glyphs.size() - (keep - head));
}

std::string not_found_in(const PlaceName& place, std::size_t width) {
    if (place.kind == PlaceName::Kind::CurrentDirectory)
        return "was not found in the default directory.";
    std::string words = place.kind == PlaceName::Kind::Folder ? "was not found in the folder "
                                                              : "was not found in the archive ";
    const std::size_t room = width > words.size() + 1 ? width - words.size() - 1 : 0;
    return words + screen_name(last_part(place.path), room) + ".";
}

}  // namespace reader
