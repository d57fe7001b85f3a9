// Finding a text regardless of letter case, in ASCII and in CP437.
#include "reader/matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using reader::Matcher;

namespace {

std::string b(std::initializer_list<int> bytes) {
    std::string s;
    for (int c : bytes) s += static_cast<char>(c);
    return s;
}

TEST(Matcher, LettersMatchInEitherCaseAndNothingElseDoes) {
    struct Case {
        std::string text, line;
        std::size_t at;
    };
    const Case cases[] = {
        {"modem", "The MODEM book", 4},
        {"MoDeM", "a modem", 2},
        {"caf" + b({0x82}), "CAF" + b({0x90}), 0},  // é finds É
        {b({0x90}) + "t" + b({0x90}), "l'" + b({0x82}) + "T" + b({0x82}), 2},
        {b({0xE4}), "x" + b({0xE5}), 1},  // Σ finds σ
        // Bytes 0x20 apart that are not a letter pair stay apart.
        {"@", "`", Matcher::npos},
        {"[", "{", Matcher::npos},
        {b({0x98}), "Y", Matcher::npos},  // ÿ has no capital in CP437
        {b({0xE1}), "B", Matcher::npos},  // nor ß
        {"a", "b", Matcher::npos},
        // A text longer than the line, and the empty text, are found nowhere.
        {"longer than it", "short", Matcher::npos},
        {"", "anything", Matcher::npos},
        {"", "", Matcher::npos},
        // Repeats, the very start and the very end.
        {"aab", "aaab", 1},
        {"abc", "abc", 0},
        {"end", "at the END", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matcher(c.text).find(c.line), c.at) << c.text << " in " << c.line;
}

TEST(Matcher, EveryCasePairOfCodePage437) {
    const std::pair<int, int> pairs[] = {{0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
                                         {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4},
                                         {0xE4, 0xE5}, {0xE8, 0xED}};
    for (auto [capital, small] : pairs) {
        EXPECT_EQ(Matcher(b({capital})).find(b({small})), 0u) << capital;
        EXPECT_EQ(Matcher(b({small})).find(b({capital})), 0u) << small;
    }
}

TEST(Matcher, FromAnOffsetAndBackwards) {
    Matcher m("ab");
    const std::string line = "AB ab aB";
    EXPECT_EQ(m.find(line, 1), 3u);
    EXPECT_EQ(m.find(line, 7), Matcher::npos);
    EXPECT_EQ(m.find(line, 99), Matcher::npos);
    EXPECT_EQ(m.find_last(line), 6u);
    EXPECT_EQ(m.find_last(line, 6), 3u);
    EXPECT_EQ(m.find_last(line, 0), Matcher::npos);
}

// The skip table against a plain byte-by-byte search, on texts made of
// letters in both cases and their near misses.
TEST(Matcher, AgreesWithAPlainSearch) {
    const std::string alphabet = b({'a', 'A', 'b', '@', '`', 0x82, 0x90, ' '});
    std::mt19937 rng(7);
    auto word = [&](std::size_t max) {
        std::string s(std::uniform_int_distribution<std::size_t>(0, max)(rng), ' ');
        for (char& ch : s) ch = alphabet[rng() % alphabet.size()];
        return s;
    };
    auto plain = [](const std::string& text, const std::string& line) {
        if (text.empty()) return Matcher::npos;
        for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
            bool all = true;
            for (std::size_t i = 0; i < text.size() && all; ++i)
                all = reader::fold_case(static_cast<uint8_t>(text[i])) ==
                      reader::fold_case(static_cast<uint8_t>(line[at + i]));
            if (all) return at;
        }
        return Matcher::npos;
    };
    for (int i = 0; i < 5000; ++i) {
        std::string text = word(5), line = word(70);
        ASSERT_EQ(Matcher(text).find(line), plain(text, line)) << text << " in " << line;
    }
}

}  // namespace
