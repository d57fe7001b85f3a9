// Keys, pauses and the mouse on the headless console: what is taken and
// what stays, how waiting loops wait, and how button presses are reported.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "ui/backend/headless.h"
#include "ui/ui.h"

using namespace ui;

namespace {

struct Fixture {
    explicit Fixture(bool mouse = true) : con(clock, mouse) {
        u.ENABLEEVENTHANDLING();
        // Loops under test must wait in the console, not merely look at it.
        con.busy_limit = 50;
    }
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap{4096};
    Ui u{con, clock, heap};
};

TEST(Input, KeyPressedLeavesTheKeyAndReadKeyWordTakesIt) {
    Fixture f;
    f.con.text("ab", 300);
    while (!f.u.KEYPRESSED()) f.u.wait_input();
    EXPECT_EQ(f.clock.now_ms(), 300u);
    EXPECT_TRUE(f.u.KEYPRESSED());
    EXPECT_EQ(f.u.READKEYWORD(), key::from_char('a'));
    EXPECT_EQ(f.u.READKEYWORD(), key::from_char('b'));
    // A look never waits, however often it is repeated...
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(f.u.KEYPRESSED());
    EXPECT_EQ(f.clock.now_ms(), 300u);
    // ...and the wait is where the time goes.
    EXPECT_THROW(f.u.wait_input(), ScriptExhausted);
}

TEST(Input, LookingInALoopWithoutWaitingIsCaughtAsABusyLoop) {
    Fixture f;
    f.con.key(key::Esc, 1000);
    EXPECT_THROW(
        {
            while (!f.u.KEYPRESSED() && !f.u.MOUSEPRESSED()) {
            }
        },
        BusyLoop);
}

TEST(Input, WaitInputReturnsOnInputOrAtItsDeadline) {
    Fixture f;
    f.con.key(key::Up, 500);
    f.u.wait_input(100);
    EXPECT_EQ(f.clock.now_ms(), 100u);
    EXPECT_FALSE(f.u.KEYPRESSED());
    f.u.wait_input();
    EXPECT_EQ(f.clock.now_ms(), 500u);
    EXPECT_TRUE(f.u.KEYPRESSED());
}

TEST(Input, ReadKeyWordWaitsForTheNextKey) {
    Fixture f;
    f.con.key(key::Esc, 3000).key(key::Up, 10);
    EXPECT_EQ(f.u.READKEYWORD(), key::Esc);
    EXPECT_EQ(f.clock.now_ms(), 3000u);
    EXPECT_EQ(f.u.READKEYWORD(), key::Up);
    EXPECT_EQ(f.clock.now_ms(), 3010u);
    EXPECT_THROW(f.u.READKEYWORD(), ScriptExhausted);
}

TEST(Input, DelaySpendsItsTimeOnTheClockAndShowsTheScreen) {
    Fixture f;
    f.u.WRITEAT(1, 1, 15, 1, "shown");
    unsigned presents = f.con.presents();
    f.u.DELAY(75);
    f.u.DELAY(200);
    EXPECT_EQ(f.clock.now_ms(), 275u);
    EXPECT_EQ(f.clock.sleeps(), 2u);
    EXPECT_GT(f.con.presents(), presents);
    EXPECT_EQ(f.con.last_presented().row_text(1, 1, 5), "shown");
}

TEST(Input, AnyKeyWaitBlocksInTheConsoleAndLeavesTheKey) {
    for (bool mouse : {true, false}) {
        Fixture f(mouse);
        f.con.key(key::Esc, 10000);
        int passes = 0;
        while (!f.u.KEYPRESSED() && !f.u.MOUSEPRESSED()) {
            f.u.wait_input();
            ++passes;
        }
        EXPECT_EQ(f.clock.now_ms(), 10000u) << mouse;
        // One wait, however long the user takes.
        EXPECT_EQ(passes, 1) << mouse;
        EXPECT_EQ(f.u.READKEYWORD(), key::Esc) << mouse;
    }
}

TEST(Input, DelayPacedLoopRunsAtItsOwnRate) {
    Fixture f;
    f.con.press(5, 5).release(5, 5, 1000);
    int steps = 0;
    while (f.u.MOUSEPRESSED()) {
        ++steps;
        f.u.DELAY(75);
    }
    // Steps at 0, 75, ... 975 ms; the release is seen after the pause at 975.
    EXPECT_EQ(steps, 14);
    EXPECT_EQ(f.clock.now_ms(), 1050u);
}

TEST(Input, AskingAgainWhetherAButtonIsHeldAnswersAtOnce) {
    Fixture f;
    f.con.press(5, 5, kButtonRight).release(5, 5, 5000);
    while (!f.u.KEYPRESSED() && !f.u.MOUSEPRESSED()) f.u.wait_input();
    // "Pause while the button is still down" right after the wait.
    EXPECT_TRUE(f.u.MOUSEPRESSED());
    EXPECT_EQ(f.clock.now_ms(), 0u);
}

TEST(Input, WaitingForReleaseWithoutPausesBlocksInTheConsole) {
    Fixture f;
    f.con.press(5, 5).release(5, 5, 5000);
    int passes = 0;
    while (f.u.MOUSEPRESSED()) {
        f.u.wait_input();
        ++passes;
    }
    EXPECT_EQ(f.clock.now_ms(), 5000u);
    EXPECT_EQ(passes, 1);
}

TEST(Input, QuickClickIsSeenByMousePressedOnce) {
    Fixture f;
    f.con.press(12, 7, kButtonLeft, 500).release(12, 7);  // both in one read
    while (!f.u.KEYPRESSED() && !f.u.MOUSEPRESSED()) f.u.wait_input();
    EXPECT_EQ(f.clock.now_ms(), 500u);
    EXPECT_EQ(f.u.MOUSEWHEREX(), 12);
    EXPECT_EQ(f.u.MOUSEWHEREY(), 7);
    EXPECT_FALSE(f.u.MOUSEPRESSED());
    EXPECT_FALSE(f.u.KEYPRESSED());
}

TEST(Input, QuickClickSeenByMousePressedIsWhatMouseKeywordReports) {
    for (bool release_wait : {false, true}) {
        Fixture f;
        f.u.WAITFORBUTTONRELEASE = release_wait;
        f.con.press(3, 4, kButtonRight, 200).release(3, 4);
        while (!f.u.KEYPRESSED() && !f.u.MOUSEPRESSED()) f.u.wait_input();
        // Nothing more is scripted: waiting for another press would throw.
        EXPECT_EQ(f.u.MOUSEKEYWORD(), MOUSERT) << release_wait;
        EXPECT_FALSE(f.u.MOUSEPRESSED()) << release_wait;
    }
}

TEST(Input, MouseKeywordWithReleaseWaitReturnsTheCombinationWithMostButtons) {
    constexpr uint8_t L = kButtonLeft, R = kButtonRight, M = kButtonMiddle;
    struct Case {
        std::vector<uint8_t> states;  // held buttons, 100 ms apart, then all up
        uint16_t expected;
    };
    const Case cases[] = {
        {{L}, MOUSELFT},
        {{M}, MOUSECTR},
        {{L, L | R, R}, MOUSEBOTH},
        {{R, R | M, L | R | M, L}, MOUSETHREE},
        {{L, R}, MOUSELFT},                   // a tie: the earlier one
        {{R | M, L | M, L}, MOUSERTCTR},      // a tie of two buttons
        {{L, L | M, M, M | R}, MOUSELFTCTR},  // later pairs do not displace it
    };
    for (const Case& c : cases) {
        Fixture f;
        f.u.WAITFORBUTTONRELEASE = true;
        for (uint8_t b : c.states) f.con.mouse(b, 20, 10, 100);
        f.con.release(20, 10, 100);
        EXPECT_EQ(f.u.MOUSEKEYWORD(), c.expected) << int(c.states.size());
        // It came back when the buttons came up, not before.
        EXPECT_EQ(f.clock.now_ms(), 100u * (c.states.size() + 1)) << int(c.states.size());
    }
}

TEST(Input, MouseKeywordWithoutReleaseWaitReportsTheButtonsDownAtOnce) {
    Fixture f;
    f.u.WAITFORBUTTONRELEASE = false;
    f.con.key(key::Up, 100).press(30, 3, kButtonLeft | kButtonRight, 100).release(30, 3, 1000);
    // Waits for the press; a key on the way is kept.
    EXPECT_EQ(f.u.MOUSEKEYWORD(), MOUSEBOTH);
    EXPECT_EQ(f.clock.now_ms(), 200u);
    EXPECT_EQ(f.u.MOUSEKEYWORD(), MOUSEBOTH);
    EXPECT_EQ(f.clock.now_ms(), 200u);
    EXPECT_EQ(f.u.READKEYWORD(), key::Up);
}

TEST(Input, MousePressedDoesNotWaitWhileAKeyWaits) {
    Fixture f;
    f.con.key(key::Enter);
    EXPECT_TRUE(f.u.KEYPRESSED());
    // Nothing more is scripted: a wait in the console would throw.
    EXPECT_FALSE(f.u.MOUSEPRESSED());
    EXPECT_FALSE(f.u.MOUSEPRESSED());
    EXPECT_EQ(f.u.READKEYWORD(), key::Enter);
}

TEST(Input, WithoutMouseEveryMouseServiceReturnsAtOnce) {
    Fixture f(false);
    EXPECT_FALSE(f.u.MOUSEINSTALLED);
    f.u.ENABLEEVENTHANDLING();
    f.u.SOFTMOUSECURSOR(0xFFFF, 0x7700);
    f.u.SHOWMOUSE();
    EXPECT_FALSE(f.u.mouse_visible());
    f.u.HIDEMOUSE();
    // Nothing is scripted, so any wait would throw.
    EXPECT_FALSE(f.u.MOUSEPRESSED());
    EXPECT_EQ(f.u.MOUSEKEYWORD(), 0xFFFF);
    EXPECT_EQ(f.u.MOUSEWHEREX(), 0);
    EXPECT_EQ(f.u.MOUSEWHEREY(), 0);
    EXPECT_EQ(f.clock.now_ms(), 0u);
}

TEST(Input, MouseKeywordNeedsEventTracking) {
    VirtualClock clock;
    HeadlessConsole con(clock, true);
    Heap heap(1024);
    Ui u(con, clock, heap);
    EXPECT_TRUE(u.MOUSEINSTALLED);
    EXPECT_EQ(u.MOUSEKEYWORD(), 0xFFFF);
}

TEST(Input, PointerIsAnOverlayThatInvertsItsCell) {
    Fixture f;
    f.u.WRITEAT(10, 5, 15, 1, "A");
    f.u.SOFTMOUSECURSOR(0xFFFF, 0x7700);
    f.u.SHOWMOUSE();
    f.con.mouse(0, 10, 5);
    EXPECT_FALSE(f.u.MOUSEPRESSED());
    f.u.present();
    EXPECT_EQ(f.con.shown().at(10, 5), (Cell{'A', 0x68}));  // 0x1F with colours inverted
    EXPECT_EQ(f.u.screen().at(10, 5), (Cell{'A', 0x1F}));   // the cell itself is untouched
    f.u.HIDEMOUSE();
    f.u.present();
    EXPECT_EQ(f.con.shown().at(10, 5), (Cell{'A', 0x1F}));
}

}  // namespace

TEST(Input, TwoQuickClicksInOneReadStayTwoClicks) {
    Fixture f;
    f.u.WAITFORBUTTONRELEASE = true;
    f.con.press(5, 5, kButtonLeft, 100).release(5, 5).press(9, 7, kButtonRight).release(9, 7);
    EXPECT_EQ(f.u.MOUSEKEYWORD(), MOUSELFT);
    EXPECT_EQ(f.u.MOUSEWHEREX(), 5);
    EXPECT_EQ(f.u.MOUSEKEYWORD(), MOUSERT);
    EXPECT_EQ(f.u.MOUSEWHEREX(), 9);
    EXPECT_EQ(f.u.MOUSEWHEREY(), 7);
}

TEST(Input, KeyBufferHoldsFifteenKeysAndDropsWhatComesOnTop) {
    Fixture f;
    f.con.text("abcdefghijklmnopqrst");  // twenty keys in one burst
    f.con.press(3, 3, kButtonLeft).release(3, 3, 10);
    std::string typed;
    while (f.u.KEYPRESSED()) typed += static_cast<char>(f.u.READKEYWORD() & 0xFF);
    EXPECT_EQ(typed, "abcdefghijklmno");
    // Mouse events are not keys and are not dropped.
    while (!f.u.MOUSEPRESSED()) f.u.wait_input();
    EXPECT_EQ(f.u.MOUSEWHEREX(), 3);
    // With room again, keys are taken again.
    f.con.text("xy", 10);
    while (!f.u.KEYPRESSED()) f.u.wait_input();
    EXPECT_EQ(f.u.READKEYWORD(), key::from_char('x'));
}

// A pasted text is no held key: a screen that takes pastes gets it whole,
// up to its own bound; any other screen gets the keyboard buffer's.
TEST(Input, APastedTextIsKeptWholeWhereAScreenTakesIt) {
    auto typed = [](Fixture& f) {
        f.con.busy_limit = 1000;  // every key taken is a look
        std::string s;
        while (f.u.KEYPRESSED()) s += static_cast<char>(f.u.READKEYWORD() & 0xFF);
        return s;
    };
    const std::string forty = "a pasted text of forty characters, whole";
    {
        Fixture f;
        f.con.paste(forty);
        EXPECT_EQ(typed(f), forty.substr(0, kKeyBufferSize));
    }
    {
        Fixture f;
        EXPECT_FALSE(f.u.accept_paste(true));
        f.con.paste(forty).text("typed on top");
        EXPECT_EQ(typed(f), forty);  // the typed keys found the buffer full
        f.con.paste(std::string(300, 'x'), 10);
        while (!f.u.KEYPRESSED()) f.u.wait_input();
        EXPECT_EQ(typed(f), std::string(kPasteBufferSize, 'x'));
    }
    {
        // What the field left of a paste is gone with it.
        Fixture f;
        f.u.accept_paste(true);
        f.con.paste(forty);
        while (!f.u.KEYPRESSED()) f.u.wait_input();
        EXPECT_TRUE(f.u.accept_paste(false));
        EXPECT_EQ(typed(f), "");
    }
}

TEST(Input, PointerFollowsMotionAndAMoveWithinItsCellIsNoInput) {
    Fixture f;
    f.u.WRITEAT(10, 5, 15, 1, "AB");
    f.u.SHOWMOUSE();
    f.con.mouse(0, 10, 5, 100).mouse(0, 11, 5, 100).mouse(0, 11, 5, 100).key(key::Esc, 100);
    f.u.wait_input();
    f.u.present();
    EXPECT_EQ(f.con.shown().at(10, 5), (Cell{'A', 0x68}));
    f.u.wait_input();
    f.u.present();
    EXPECT_EQ(f.con.shown().at(10, 5), (Cell{'A', 0x1F}));  // the old cell as it was
    EXPECT_EQ(f.con.shown().at(11, 5), (Cell{'B', 0x68}));
    // The report for the same cell does not end the wait: the key does.
    unsigned presents = f.con.presents();
    f.u.wait_input();
    EXPECT_EQ(f.clock.now_ms(), 400u);
    EXPECT_TRUE(f.u.KEYPRESSED());
    EXPECT_EQ(f.con.presents(), presents + 1);
}

TEST(Input, AHiddenPointerMovingIsNoInput) {
    Fixture f;
    f.con.mouse(0, 10, 5, 100).mouse(0, 30, 9, 100).key(key::Esc, 100);
    f.u.wait_input();
    EXPECT_EQ(f.clock.now_ms(), 300u);
    EXPECT_TRUE(f.u.KEYPRESSED());
    EXPECT_EQ(f.u.MOUSEWHEREX(), 30);
}

namespace {

// A console whose every look answers from a list the test writes, one
// answer per look, and whose blocking waits have nothing to give.
class LookByLook : public Console {
  public:
    std::deque<std::vector<InputEvent>> answers;
    void present(const Screen&, const Pointer&) override {}
    bool mouse_available() const override { return true; }
    void wait_input(int timeout_ms, std::vector<InputEvent>& out) override {
        if (timeout_ms != 0) throw ScriptExhausted();
        if (answers.empty()) return;
        out = answers.front();
        answers.pop_front();
    }
};

}  // namespace

// A loop looks at the keys, then at the wheel and the buttons, then waits.
// Input that a later look takes in is news to that wait: it must end at
// once, not sleep on a key nobody has seen (with the buffer full, nothing
// else would ever end it).
TEST(Input, InputThatALaterLookTookInEndsTheNextWaitAtOnce) {
    struct Case {
        const char* name;
        InputEvent brought;
    };
    const Case cases[] = {
        {"a key, in the look at the buttons", InputEvent::make_key(key::Esc)},
        {"a notch, in the look at the buttons", InputEvent::make_wheel(1, 5, 5)},
    };
    for (const Case& c : cases) {
        VirtualClock clock;
        LookByLook con;
        Heap heap{4096};
        Ui u{con, clock, heap};
        u.ENABLEEVENTHANDLING();
        u.accept_wheel(true);
        con.answers = {{}, {}, {c.brought}};
        ASSERT_FALSE(u.KEYPRESSED()) << c.name;
        ASSERT_EQ(u.take_notch(), 0) << c.name;
        ASSERT_FALSE(u.MOUSEPRESSED()) << c.name;
        EXPECT_NO_THROW(u.wait_input()) << c.name;
        if (c.brought.kind == InputEvent::Kind::Key) {
            EXPECT_EQ(u.READKEYWORD(), key::Esc) << c.name;
        } else {
            EXPECT_EQ(u.take_notch(), 1) << c.name;
        }
        // Told once: the next wait waits.
        EXPECT_THROW(u.wait_input(), ScriptExhausted) << c.name;
    }
}

// The rules every device shares, kept above the device.
TEST(Input, ThePointerShowsOnceTheDeviceHasReportedAMouse) {
    Fixture f;
    f.u.WRITEAT(10, 5, 15, 1, "A");
    f.u.SHOWMOUSE();
    f.u.place_mouse(10, 5);
    f.u.present();
    // A device that could report a mouse may have none to point with.
    EXPECT_EQ(f.con.shown().at(10, 5), (Cell{'A', 0x1F}));
    // The first report may be for the very cell where the pointer stands:
    // it is news all the same, and the wait ends to show it.
    f.con.mouse(0, 10, 5, 100).key(key::Esc, 5000);
    f.u.wait_input();
    EXPECT_EQ(f.clock.now_ms(), 100u);
    f.u.present();
    EXPECT_EQ(f.con.shown().at(10, 5), (Cell{'A', 0x68}));
}

TEST(Input, NothingCountsWhileTheScreenDoesNotFit) {
    Fixture f;
    f.u.accept_wheel(true);
    f.con.set_fits(false);
    f.con.key(key::Enter, 100).press(5, 5, kButtonLeft).release(5, 5).wheel(1, 5, 5);
    f.con.then([&] { f.con.set_fits(true); }, 100).key(key::Esc, 100);
    while (!f.u.KEYPRESSED()) f.u.wait_input();
    EXPECT_EQ(f.clock.now_ms(), 300u);
    EXPECT_FALSE(f.u.MOUSEPRESSED());
    EXPECT_EQ(f.u.take_notch(), 0);
    EXPECT_EQ(f.u.READKEYWORD(), key::Esc);
    EXPECT_FALSE(f.u.KEYPRESSED());
}

TEST(Input, EventsAreNumberedInArrivalOrder) {
    Fixture f;
    f.u.accept_wheel(true);
    f.con.key(key::Up, 10).press(3, 3, kButtonLeft).wheel(1, 3, 3).key(key::Down);
    f.u.wait_input();
    const EventQueue& q = f.u.events();
    EXPECT_EQ(q.last_seq(), 4u);
    const Event* key = q.first(kKeys);
    const Event* button = q.first(kButtons);
    const Event* notch = q.first(kNotches);
    ASSERT_TRUE(key && button && notch);
    EXPECT_LT(key->seq, button->seq);
    EXPECT_LT(button->seq, notch->seq);
    // Only what came after a number counts as after it.
    EXPECT_EQ(q.first(kKeys, key->seq)->input.key, key::Down);
}
