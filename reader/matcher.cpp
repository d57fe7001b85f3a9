#include "reader/matcher.h"

#include <algorithm>

namespace reader {

namespace {

// The CP437 letters whose other case CP437 also has: capital, small.
constexpr std::pair<uint8_t, uint8_t> kCasePairs[] = {
    {0x80, 0x87},  // Ç ç
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x90, 0x82},  // É é
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0x9A, 0x81},  // Ü ü
    {0xA5, 0xA4},  // Ñ ñ
    {0xE4, 0xE5},  // Σ σ
    {0xE8, 0xED},  // Φ φ
};

constexpr std::array<uint8_t, 256> make_fold() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c - 'A' + 'a');
    for (auto [capital, small] : kCasePairs) t[capital] = small;
    return t;
}

constexpr std::array<uint8_t, 256> kFold = make_fold();

}  // namespace

uint8_t fold_case(uint8_t c) {
    return kFold[c];
}

Matcher::Matcher(std::string_view text) {
    m_text.reserve(text.size());
    for (char c : text) m_text += static_cast<char>(kFold[static_cast<uint8_t>(c)]);
    // Horspool's table over folded bytes; lines hold at most 255
    // characters, so a skip never needs more than a byte.
    const std::size_t n = m_text.size();
    const uint8_t whole = static_cast<uint8_t>(std::min<std::size_t>(n, 255));
    m_skip.fill(whole);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t skip = std::min<std::size_t>(n - 1 - i, 255);
        m_skip[static_cast<uint8_t>(m_text[i])] = static_cast<uint8_t>(skip);
    }
    // A byte's other case moves the window as far as the byte itself.
    for (int b = 0; b < 256; ++b) m_skip[b] = m_skip[kFold[b]];
}

bool Matcher::equal_at(const unsigned char* p) const {
    const std::size_t n = m_text.size();
    for (std::size_t i = 0; i < n; ++i)
        if (kFold[p[i]] != static_cast<uint8_t>(m_text[i])) return false;
    return true;
}

std::size_t Matcher::find(std::string_view line, std::size_t from) const {
    const std::size_t n = m_text.size();
    if (n == 0 || from > line.size() || line.size() - from < n) return npos;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t last = line.size() - n;
    const uint8_t tail = static_cast<uint8_t>(m_text[n - 1]);
    for (std::size_t at = from; at <= last;) {
        const uint8_t end = kFold[p[at + n - 1]];
        if (end == tail && equal_at(p + at)) return at;
        at += m_skip[p[at + n - 1]];
    }
    return npos;
}

std::size_t Matcher::find_last(std::string_view line, std::size_t before) const {
    const std::size_t n = m_text.size();
    if (n == 0 || line.size() < n) return npos;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    std::size_t at = std::min(before == npos ? line.size() : before, line.size() - n + 1);
    // Lines are short: a plain walk back is quick enough for n and N.
    while (at-- > 0)
        if (equal_at(p + at)) return at;
    return npos;
}

}  // namespace reader
