// Which parameterised strings of a description the program may expand:
// it passes numbers only, so one that takes a string off the stack is out.
#include "ui/term/term_description.h"

#include <gtest/gtest.h>

TEST(TermDescription, AStringThatPopsAStringIsTold) {
    struct Case {
        const char* tmpl;
        bool pops;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", false},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", false},
        {"%p1%s", true},
        {"\x1b[4%p1%:-3sm", true},   // printf flags and width before it
        {"%p1%l%d", true},           // the length of a string
        {"%%s literally", false},    // a percent sign, then text
        {"%p1%'s'%=%t%d%;", false},  // a character constant
        {"%{115}%p1%d", false},      // a number constant
        {"%p1%c%p2%x", false},
        {"", false},
        {"%", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::term::pops_string(c.tmpl), c.pops) << c.tmpl;
}
