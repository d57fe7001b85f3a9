// The string services, as tables of cases.
#include "ui/strings.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ui;

namespace {

// Blanks go from the two ends and nowhere else: the double space inside "~ two  words " stays. The
// case with NULs is built with an explicit length of 3, since a plain literal would end at its
// first NUL.
TEST(Strings, Trim) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"abc", "abc"},
        {"  Title  ", "Title"},
        {"\t\r\n x y \x1A", "x y"},  // every code up to 32 counts as blank
        {std::string("\0a\0", 3), "a"},
        {"\xFF"
         "a",
         "\xFF"
         "a"},  // 255 is not blank
        {"~ two  words ", "~ two  words"},
    };
    for (const Case& c : cases) EXPECT_EQ(TRIM(c.in), c.out) << c.in;
}

// PADCH fills on the right. CENTER splits the fill and gives an odd blank to the right: "ab" in 5
// leaves 3 blanks, one before and two after.
TEST(Strings, PadchAndCenter) {
    struct Case {
        std::string in;
        std::size_t n;
        std::string padded, centred;
    };
    const Case cases[] = {
        {"", 3, "---", "   "},
        {"ab", 5, "ab---", " ab  "},
        {"abc", 6, "abc---", " abc  "},
        {"abcd", 4, "abcd", "abcd"},        // exactly n: unchanged
        {"abcdef", 4, "abcdef", "abcdef"},  // longer: never cut
        {"x", 0, "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PADCH(c.in, '-', c.n), c.padded) << c.in << "/" << c.n;
        EXPECT_EQ(CENTER(c.in, c.n), c.centred) << c.in << "/" << c.n;
    }
    // A string holds at most 255 characters.
    EXPECT_EQ(PADCH("a", ' ', 300).size(), 255u);
    EXPECT_EQ(CENTER("a", 300).size(), 255u);
}

// INT32_MIN has no positive counterpart in 32 bits, so a conversion that simply negates its
// argument would overflow there.
TEST(Strings, Long2Str) {
    struct Case {
        int32_t v;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {23, "23"},
        {-1, "-1"},
        {1000, "1000"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(LONG2STR(c.v), c.text);
}

TEST(Strings, ReplicateCutAndJoin) {
    EXPECT_EQ(REPLICATE(0, 'x'), "");
    EXPECT_EQ(REPLICATE(3, byte(205)), "\xCD\xCD\xCD");
    EXPECT_EQ(REPLICATE(80, ' ').size(), 80u);

    EXPECT_EQ(cut("abcdef", 3), "abc");
    EXPECT_EQ(cut("ab", 3), "ab");
    // With no length given, cut stops at 255, the most a string holds.
    EXPECT_EQ(cut(std::string(300, 'a')).size(), 255u);
    // 250 + 9 makes 259 characters, so the last four, "ghij", are dropped and no error is raised.
    std::string j = join(std::string(250, 'a'), "bcdefghij");
    EXPECT_EQ(j.size(), 255u);
    EXPECT_EQ(j.substr(250), "bcdef");
}

}  // namespace
