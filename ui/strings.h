// String services on CP437 byte strings (std::string holds the bytes).
// Texts follow the length-prefixed rule: at most 255 characters.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

constexpr std::size_t kMaxString = 255;

// Keeps the first max characters, as assigning to a shorter string type does.
std::string cut(const std::string& s, std::size_t max = kMaxString);
// Joins and cuts to 255.
std::string join(const std::string& a, const std::string& b);

std::string TRIM(const std::string& s);
std::string PADCH(const std::string& s, char ch, std::size_t n);
std::string CENTER(const std::string& s, std::size_t n);
std::string LONG2STR(int32_t v);
std::string REPLICATE(std::size_t count, char ch);

// ASCII letters to capitals; every other byte stays (CP437 letters too,
// as the PC's own upper-casing of typed keys left them).
constexpr char upcase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char byte(int code) {
    return static_cast<char>(static_cast<uint8_t>(code));
}

}  // namespace ui
