#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/cp437.h"

using namespace ui;

TEST(Cp437, NoByteBecomesAControlCharacter) {
    for (int b = 0; b < 256; ++b) {
        char32_t c = cp437_to_unicode(static_cast<uint8_t>(b));
        EXPECT_GE(c, 0x20u) << b;
        EXPECT_NE(c, 0x7Fu) << b;
        // U+0080 to U+009F are the C1 controls, and U+009B acts as CSI, so a high byte must not
        // map to itself here.
        EXPECT_FALSE(c >= 0x80 && c < 0xA0) << b;
    }
}

TEST(Cp437, GlyphsOfTheControlCodesAndGraphics) {
    struct Case {
        uint8_t b;
        char32_t c;
    } cases[] = {{0x00, ' '},    {0x01, 0x263A}, {0x1B, 0x2190}, {0x7F, 0x2302},
                 {0x41, 'A'},    {0x82, 0x00E9}, {0xB0, 0x2591}, {0xC9, 0x2554},
                 {0xCD, 0x2550}, {0xDB, 0x2588}, {0xFE, 0x25A0}, {0xFF, ' '}};
    for (const Case& c : cases) EXPECT_EQ(cp437_to_unicode(c.b), c.c) << int(c.b);
    EXPECT_EQ(cp437_utf8(0xC9), "╔");
    EXPECT_EQ(cp437_to_utf8("\x01 A\xb0"), "☺ A░");
}

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
    std::set<char32_t> seen;
    // Bytes 0 and 255 are left out: both give a blank, as 0x20 does, and the reverse lookup can
    // name one byte only.
    for (int b = 1; b < 255; ++b) {
        char32_t c = cp437_to_unicode(static_cast<uint8_t>(b));
        EXPECT_TRUE(seen.insert(c).second) << "glyph of " << b << " twice";
        EXPECT_EQ(cp437_from_unicode(c), b) << b;
    }
    EXPECT_FALSE(cp437_from_unicode(0x20AC).has_value());  // the euro sign
}

TEST(Cp437, StandinsArePrintableAscii) {
    const std::string acs_letters = "`afghjklmnqtuvwxyz{|}~0+,-.";
    for (int b = 0; b < 256; ++b) {
        Standin s = cp437_standin(static_cast<uint8_t>(b));
        EXPECT_GE(s.ascii, 0x20) << b;
        EXPECT_LT(s.ascii, 0x7F) << b;
        // An acs of 0 means the byte has no line-drawing letter, as with 0x82.
        if (s.acs) {
            EXPECT_NE(acs_letters.find(s.acs), std::string::npos) << b;
        }
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(s.ascii, b);
        }
    }
    // Every line and corner character has a line-drawing form.
    for (int b = 0xB3; b <= 0xDA; ++b)
        EXPECT_NE(cp437_standin(static_cast<uint8_t>(b)).acs, 0) << b;
    EXPECT_EQ(cp437_standin(0xC9).acs, 'l');
    EXPECT_EQ(cp437_standin(0xCD).acs, 'q');
    EXPECT_EQ(cp437_standin(0xBA).acs, 'x');
    EXPECT_EQ(cp437_standin(0xB0).acs, 'a');
    EXPECT_EQ(cp437_standin(0xDB).acs, '0');
    EXPECT_EQ(cp437_standin(0x82).ascii, 'e');
    EXPECT_EQ(cp437_standin(0x82).acs, 0);
}
