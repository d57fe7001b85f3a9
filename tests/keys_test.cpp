// Key words and mouse codes.
#include "ui/keys.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

TEST(Keys, MouseCodeForEveryButtonCombination) {
    struct Case {
        uint8_t buttons;
        uint16_t code;
    };
    // Three buttons give eight subsets, and each has a row, including no button at all, which must
    // map to 0.
    const Case cases[] = {
        {0, 0},
        {kButtonLeft, MOUSELFT},
        {kButtonRight, MOUSERT},
        {kButtonLeft | kButtonRight, MOUSEBOTH},
        {kButtonMiddle, MOUSECTR},
        {kButtonLeft | kButtonMiddle, MOUSELFTCTR},
        {kButtonRight | kButtonMiddle, MOUSERTCTR},
        {kButtonLeft | kButtonRight | kButtonMiddle, MOUSETHREE},
    };
    // The cast prints the failing mask as a number; a bare uint8_t would print as a character.
    for (const Case& c : cases) EXPECT_EQ(mouse_code(c.buttons), c.code) << int(c.buttons);
    // Literal values pin the constants themselves, which the table above compares only by name.
    EXPECT_EQ(MOUSELFT, 0xEF00);
    EXPECT_EQ(MOUSETHREE, 0xE900);
}

TEST(Keys, CharactersCarryTheScanCodeOfTheirKey) {
    struct Case {
        uint8_t ch;
        uint16_t word;
    };
    // High byte is the scan code, low byte the character: 'a' and 'A' share 0x1E, '0' and ')'
    // share 0x0B. The last two rows have no scan code, so their high byte is 0.
    const Case cases[] = {
        {'a', 0x1E61}, {'A', 0x1E41},  {'z', 0x2C7A},  {'q', 0x1071},  {'m', 0x326D},
        {' ', 0x3920}, {'1', 0x0231},  {'0', 0x0B30},  {')', 0x0B29},  {'/', 0x352F},
        {'~', 0x297E}, {'\\', 0x2B5C}, {'\'', 0x2827}, {0x1B, 0x001B}, {0xC8, 0x00C8},
    };
    for (const Case& c : cases) EXPECT_EQ(key::from_char(c.ch), c.word) << c.ch;
    // Every printable character has a key.
    for (int ch = 32; ch <= 126; ++ch) {
        uint16_t w = key::from_char(static_cast<uint8_t>(ch));
        EXPECT_NE(w >> 8, 0) << char(ch);
        EXPECT_EQ(w & 0xFF, ch);
    }
    EXPECT_EQ(key::from_char(' '), key::Space);
}

TEST(Keys, CtrlLettersAndFunctionKeys) {
    // The low byte is the letter's place in the alphabet, whatever its case: 'W' is the 23rd,
    // 0x17, under scan code 0x11.
    EXPECT_EQ(key::ctrl('e'), 0x1205);
    EXPECT_EQ(key::ctrl('W'), 0x1117);
    EXPECT_EQ(key::ctrl('z'), 0x2C1A);
    EXPECT_EQ(key::ctrl('Q'), 0x1011);
    EXPECT_EQ(key::ctrl('1'), 0);  // not a letter
    EXPECT_EQ(key::letter_scan('c'), 0x2E);
    EXPECT_EQ(key::letter_scan('#'), 0);

    EXPECT_EQ(key::function(1), key::F1);
    // The codes are not contiguous: 10 gives 0x4400, but 11 jumps to 0x8500.
    EXPECT_EQ(key::function(10), 0x4400);
    EXPECT_EQ(key::function(11), 0x8500);
    EXPECT_EQ(key::function(12), 0x8600);
}

}  // namespace
