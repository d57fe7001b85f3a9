/*
 * Makes arbitrary bytes printable by walking them one UTF-8 character at a time: utf8_at decodes
 * and validates, and escaped copies the character or writes its bytes in octal.
 */
#include "ui/printable.h"

#include <algorithm>

namespace ui {

// Reads s[0] at once, so s must not be empty; escaped calls it only while bytes remain.
Utf8 utf8_at(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return {c, 1};
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (len == 0 || c > 0xF4 || s.size() < len) return {};
    // The mask keeps the lead byte's payload bits. For C3 A9 that is 3, and 3 << 6 | 0x29 gives
    // 0xE9.
    char32_t cp = c & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return {};
        cp = cp << 6 | (b(i) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses values written longer than needed, surrogates and anything above 0x10FFFF.
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, len};
}

namespace {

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
            // A malformed byte has length 0, so stepping at least 1 keeps the loop moving.
            i += std::max<std::size_t>(u.len, 1);
            continue;
        }
        out.append(name.substr(i, u.len));
        i += u.len;
    }
    return out;
}

}  // namespace ui
