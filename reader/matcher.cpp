#include "reader/matcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

namespace {

// Sixteen bytes at a time, in the compilers' portable vectors: SIMD where
// the machine has it, plain code where it has not.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

Bytes16 load16(const unsigned char* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// 0xFF in each byte that may be the probe's character, 0 in every other.
Bytes16 may_be(const Bytes16& v, const Matcher::Probe& p) {
    const Bytes16 x = v | p.or_mask;
    return reinterpret_cast<Bytes16>(x == p.one) | reinterpret_cast<Bytes16>(x == p.other);
}

// The other case of a folded character, when CP437 has one.
int capital_of(uint8_t small) {
    if (small >= 'a' && small <= 'z') return small - 'a' + 'A';
    for (auto [capital, s] : kCasePairs)
        if (s == small) return capital;
    return -1;
}

Matcher::Probe probe_for(uint8_t folded) {
    // An ASCII letter with 0x20 set is its small letter, and no other byte is.
    if (folded >= 'a' && folded <= 'z') return Matcher::Probe{0x20, folded, folded};
    int capital = capital_of(folded);
    return Matcher::Probe{0, folded, capital < 0 ? folded : static_cast<uint8_t>(capital)};
}

}  // namespace

Matcher::Matcher(std::string_view text) {
    m_text.reserve(text.size());
    for (char c : text) m_text += static_cast<char>(kFold[static_cast<uint8_t>(c)]);
    if (m_text.empty()) return;
    m_first = probe_for(static_cast<uint8_t>(m_text.front()));
    m_last = probe_for(static_cast<uint8_t>(m_text.back()));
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
    std::size_t at = from;
    // Sixteen windows at a time: only those whose first and last bytes can
    // be the text's first and last characters are compared whole.
    for (; at + 16 <= last + 1; at += 16) {
        const Bytes16 maybe =
            may_be(load16(p + at), m_first) & may_be(load16(p + at + n - 1), m_last);
        uint64_t half[2];
        std::memcpy(half, &maybe, sizeof half);
        for (int h = 0; h < 2; ++h) {
            // A byte's flags, first byte first whatever the machine's byte order.
            for (uint64_t m = half[h]; m != 0;) {
                const int bit = std::endian::native == std::endian::little ? std::countr_zero(m)
                                                                           : std::countl_zero(m);
                const std::size_t i =
                    at + 8 * static_cast<std::size_t>(h) + static_cast<std::size_t>(bit) / 8;
                if (equal_at(p + i)) return i;
                const uint64_t byte =
                    uint64_t{0xFF} << (std::endian::native == std::endian::little ? bit : 56 - bit);
                m &= ~byte;
            }
        }
    }
    for (; at <= last; ++at)
        if (equal_at(p + at)) return at;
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
