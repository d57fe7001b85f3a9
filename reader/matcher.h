// Finding a text in a line regardless of letter case: the ASCII letters and
// the CP437 letters that have both cases (Ç/ç, É/é, Σ/σ and the rest) match
// either way; every other byte matches only itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reader {

// The byte a letter folds to (its small letter); any other byte itself.
uint8_t fold_case(uint8_t c);

class Matcher {
  public:
    static constexpr std::size_t npos = std::string_view::npos;

    // text is CP437. An empty text matches nowhere.
    explicit Matcher(std::string_view text);

    bool empty() const { return m_text.empty(); }
    std::size_t size() const { return m_text.size(); }

    // The first occurrence at or after from, or npos.
    std::size_t find(std::string_view line, std::size_t from = 0) const;
    // The last occurrence that starts before `before`, or npos.
    std::size_t find_last(std::string_view line, std::size_t before = npos) const;
    bool matches(std::string_view line) const { return find(line) != npos; }

    // How a byte is told to be one character of the text in either case:
    // (byte | or_mask) is one or other.
    struct Probe {
        uint8_t or_mask = 0;  // 0x20 for an ASCII letter, which is then its small letter
        uint8_t one = 0, other = 0;
    };

  private:
    bool equal_at(const unsigned char* p) const;

    std::string m_text;  // folded
    Probe m_first, m_last;
};

}  // namespace reader
