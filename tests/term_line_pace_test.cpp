// When a frame may go out: the pace's rules on their own, with times and
// byte counts a test chooses.
#include <gtest/gtest.h>

#include "ui/term/line_pace.h"

using ui::term::LinePace;

namespace {

const std::string kAsk = "\x1b[c";

// The first frame asks, and a quick answer shows a fast line: frames after
// it go out as they come and ask nothing, however close together.
TEST(TermLinePace, AQuickAnswerToTheFirstFrameShowsAFastLine) {
    LinePace pace(kAsk);
    std::string out;
    ASSERT_TRUE(pace.may_draw(0, false, 0, out));
    pace.drew(0, 2000, out);
    EXPECT_EQ(out, kAsk);
    pace.answered(1);
    EXPECT_GT(pace.rate(), 100.0);
    for (uint64_t t = 10; t < 1000; t += 10) {
        out.clear();
        ASSERT_TRUE(pace.may_draw(t, false, 0, out)) << t;
        pace.drew(t, 1400, out);
        EXPECT_EQ(out, "") << t;
    }
}

// On a slow line a frame that may still be on its way holds the next one:
// a request goes alone, and the next frame waits for its answer.
TEST(TermLinePace, AFrameOnItsWayHoldsTheNext) {
    LinePace pace(kAsk);
    std::string out;
    pace.drew(0, 2000, out);
    pace.answered(2100);  // 2000 bytes in 2.1 s: a 9600-baud line
    EXPECT_LT(pace.rate(), 1.0);
    out.clear();
    ASSERT_TRUE(pace.may_draw(5000, false, 0, out));
    pace.drew(5000, 1400, out);
    EXPECT_EQ(out, "") << "a frame long after the last one asks nothing";
    EXPECT_FALSE(pace.may_draw(5040, false, 0, out));
    EXPECT_EQ(out, kAsk) << "the request alone, behind the frame on its way";
    out.clear();
    EXPECT_FALSE(pace.may_draw(5080, false, 0, out));
    EXPECT_EQ(out, "") << "asked once";
    pace.answered(6500);
    EXPECT_TRUE(pace.may_draw(6500, false, 0, out));
    // The program's own unwritten bytes and the device's queue hold it too.
    EXPECT_FALSE(pace.may_draw(6500, true, 0, out));
    EXPECT_FALSE(pace.may_draw(6500, false, 10, out));
    EXPECT_EQ(pace.next_check(6500, 10), 6500 + LinePace::kQueueRecheckMs);
}

// A terminal that stops answering holds no frame for longer than the
// slowest line would need, and one that never answered is asked no more.
TEST(TermLinePace, NoAnswerHoldsNothingForLong) {
    LinePace pace(kAsk);
    std::string out;
    pace.drew(0, 300, out);
    pace.answered(1);
    pace.drew(100, 3000, out);
    out.clear();
    ASSERT_FALSE(pace.may_draw(100, false, 0, out));  // on its way: asked alone
    std::optional<uint64_t> check = pace.next_check(100, 0);
    ASSERT_TRUE(check.has_value());
    EXPECT_FALSE(pace.may_draw(*check - 1, false, 0, out));
    EXPECT_TRUE(pace.may_draw(*check, false, 0, out));
    EXPECT_FALSE(pace.answers());

    LinePace mute(kAsk);
    int asked = 0;
    for (uint64_t t = 0; t < 600000; t += 40) {
        out.clear();
        ASSERT_TRUE(mute.may_draw(t, false, 0, out)) << "never held for want of an answer";
        mute.drew(t, 1400, out);
        asked += out == kAsk;
    }
    EXPECT_EQ(asked, 2);
}

}  // namespace
