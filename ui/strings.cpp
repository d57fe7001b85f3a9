/*
 * Byte-string helpers that return new strings and leave their arguments unchanged; join relies on
 * cut for the 255-byte limit, and TRIM on is_blank for what it strips.
 */
#include "ui/strings.h"

#include <algorithm>

namespace ui {

std::string cut(const std::string& s, std::size_t max) {
    return s.size() > max ? s.substr(0, max) : s;
}

std::string join(const std::string& a, const std::string& b) {
    return cut(a + b);
}

static bool is_blank(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and pass as
    // blanks; controls and NUL do count.
    return static_cast<uint8_t>(c) <= 32;
}

std::string TRIM(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A length-prefixed string holds at most 255 characters, so neither pads past that.
std::string PADCH(const std::string& s, char ch, std::size_t n) {
    n = std::min(n, kMaxString);
    if (s.size() >= n) return s;
    return s + std::string(n - s.size(), ch);
}

std::string CENTER(const std::string& s, std::size_t n) {
    n = std::min(n, kMaxString);
    if (s.size() >= n) return s;
    // An odd blank goes to the right: "abc" in 8 gets 2 before and 3 after.
    std::size_t before = (n - s.size()) / 2;
    return std::string(before, ' ') + s + std::string(n - s.size() - before, ' ');
}

std::string LONG2STR(int32_t v) {
    return std::to_string(v);
}

std::string REPLICATE(std::size_t count, char ch) {
    return std::string(count, ch);
}

}  // namespace ui
