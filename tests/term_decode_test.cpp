// The input decoder, fed as a terminal would feed it: every table entry,
// every prefix of one, every split of a stream, and hostile sequences.
#include <gtest/gtest.h>

#include "ui/keys.h"
#include "ui/term/decode.h"
#include "ui/term/terminal_session.h"

namespace ui {
// Decoded events as a reader of a failed check wants to see them.
void PrintTo(const InputEvent& e, std::ostream* os) {
    // Indexed by the value of e.kind, so the order has to follow the enumerators of
    // InputEvent::Kind.
    static const char* kinds[] = {"key", "mouse", "wheel"};
    *os << kinds[static_cast<int>(e.kind)] << "(key " << std::hex << e.key << std::dec
        << " buttons " << int(e.buttons) << " at " << e.x << "," << e.y << " notch " << e.notch
        << (e.motion ? " motion" : "") << ")";
}
}  // namespace ui

using namespace ui;
using ui::term::InputDecoder;
using ui::term::KeyTable;

namespace {

// Most times below are reckoned from the decoder's own default, so they move along when it
// changes.
constexpr unsigned kDelay = InputDecoder::kDefaultEscapeDelayMs;

// Decodes bytes that all arrive at once, then lets the escape delay pass.
std::vector<InputEvent> decode(const std::string& bytes, bool utf8 = true) {
    InputDecoder d(utf8);
    d.feed(bytes, 0);
    // What is still incomplete after the feed at time 0 falls due at kDelay. Expiring at just that
    // time settles it: a lone "\x1b" comes out as Esc. An open paste waits longer and is not ended
    // by this.
    d.expire(kDelay);
    std::vector<InputEvent> out;
    d.take(out);
    return out;
}

std::vector<uint16_t> keys_of(const std::vector<InputEvent>& evs) {
    std::vector<uint16_t> k;
    // A mouse or wheel event is entered as 0xDEAD instead of being skipped, so that a stray one
    // shows up in the comparison.
    for (const InputEvent& e : evs) k.push_back(e.kind == InputEvent::Kind::Key ? e.key : 0xDEAD);
    return k;
}

struct KeyCase {
    const char* name;
    // A std::string because the bytes may hold a NUL: the Ctrl+@ case is built with a length,
    // since a plain "\0" literal would convert to an empty string.
    std::string bytes;
    std::vector<uint16_t> words;
};

}  // namespace

TEST(TermDecode, BytesAndSequencesToKeyWords) {
    // Several cases fix a choice between two readings. A control byte inside a CSI ends it and is
    // then a key itself, so "\x1b[5\x03" gives Unknown and Ctrl+C. A lead byte 0xC3 followed by
    // 'x' gives Unknown and then x, so the letter is not lost. A modifier that has no word of its
    // own falls back to the plain key, as Shift+Up does, while Shift+Tab has one.
    const KeyCase cases[] = {
        {"letter", "a", {key::from_char('a')}},
        {"Enter", "\r", {key::Enter}},
        {"Ctrl+J is not Enter", "\n", {key::CtrlEnter}},
        {"Tab", "\t", {key::Tab}},
        {"DEL is Backspace", "\x7f", {key::Backspace}},
        {"Ctrl+H is Backspace", "\x08", {key::Backspace}},
        {"Ctrl+A", "\x01", {key::ctrl('A')}},
        {"Ctrl+Z", "\x1a", {key::ctrl('Z')}},
        {"Ctrl+@", std::string(1, '\0'), {key::CtrlAt}},
        {"lone Esc", "\x1b", {key::Esc}},
        {"two Escs", "\x1b\x1b", {key::Esc, key::Esc}},
        {"Esc then Enter", "\x1b\r", {key::Esc, key::Enter}},
        {"Alt+x", "\x1bx", {key::alt('x')}},
        {"Alt+O alone", "\x1bO", {key::alt('O')}},
        {"Ctrl+PgUp xterm", "\x1b[5;5~", {key::CtrlPgUp}},
        {"Ctrl+PgDn xterm", "\x1b[6;5~", {key::CtrlPgDn}},
        {"Ctrl+Home xterm", "\x1b[1;5H", {key::CtrlHome}},
        {"Ctrl+End xterm", "\x1b[1;5F", {key::CtrlEnd}},
        {"Ctrl+PgUp rxvt", "\x1b[5^", {key::CtrlPgUp}},
        {"Ctrl+End rxvt", "\x1b[8^", {key::CtrlEnd}},
        {"Shift+PgUp rxvt", "\x1b[5$", {key::PgUp}},
        {"Shift+Del rxvt", "\x1b[3$", {key::Del}},
        {"Home tmux", "\x1b[1~", {key::Home}},
        {"End application", "\x1bOF", {key::End}},
        {"Up application", "\x1bOA", {key::Up}},
        {"Up normal", "\x1b[A", {key::Up}},
        {"Shift+Up is Up", "\x1b[1;2A", {key::Up}},
        {"Del", "\x1b[3~", {key::Del}},
        {"F1 vt100", "\x1bOP", {key::function(1)}},
        {"F1 linux", "\x1b[[A", {key::function(1)}},
        {"F5 vt220", "\x1b[15~", {key::function(5)}},
        {"F12", "\x1b[24~", {key::function(12)}},
        {"keypad Enter", "\x1bOM", {key::Enter}},
        {"Shift+Tab", "\x1b[Z", {key::ShiftTab}},
        {"unknown CSI is one key", "\x1b[99;9~", {key::Unknown}},
        {"unknown SS3 is one key", "\x1bOz", {key::Unknown}},
        {"control cuts a CSI", "\x1b[5\x03", {key::Unknown, key::ctrl('C')}},
        {"keys in a row", "\x1b[A\x1b[Bq", {key::Up, key::Down, key::from_char('q')}},
        {"UTF-8 in CP437", "\xc3\xa9", {0x82}},
        {"UTF-8 box drawing", "\xe2\x95\x94", {0xC9}},
        {"UTF-8 outside CP437", "\xe2\x82\xac", {key::Unknown}},
        {"stray continuation byte", "\xa9", {key::Unknown}},
        {"broken UTF-8", "\xc3x", {key::Unknown, key::from_char('x')}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(keys_of(decode(c.bytes)), c.words) << c.name;
}

TEST(TermDecode, WithoutUtf8HighBytesAreUnknownKeys) {
    // Each byte is a key here, so two Unknowns come out; with UTF-8 on, the same pair is the
    // single key 0x82.
    EXPECT_EQ(keys_of(decode("\xc3\xa9", false)),
              (std::vector<uint16_t>{key::Unknown, key::Unknown}));
}

TEST(TermDecode, EveryTableEntryFedWholeDecodesToItsKey) {
    KeyTable table;
    for (const term::KeySequence& e : table.entries()) {
        InputDecoder d;
        d.feed(e.seq, 0);
        std::vector<InputEvent> out;
        d.take(out);  // no timeout needed: the entry is complete
        EXPECT_EQ(keys_of(out), std::vector<uint16_t>{e.word}) << testing::PrintToString(e.seq);
        // No deadline means nothing is held back. That can be so only while no entry is the
        // beginning of another, for then the shorter one would have to wait for more bytes.
        EXPECT_FALSE(d.deadline().has_value());
    }
}

TEST(TermDecode, EveryProperPrefixYieldsNothingUntilTheTimeout) {
    KeyTable table;
    for (const term::KeySequence& e : table.entries())
        for (std::size_t n = 1; n < e.seq.size(); ++n) {
            InputDecoder d;
            // The clock starts at 1000 and not at 0, so a deadline counted from the feed can be
            // told from one that is just the bare delay. A millisecond before 1000 + kDelay
            // nothing may come out; at that time something must. Entries of one byte have no
            // proper prefix and skip the loop.
            d.feed(e.seq.substr(0, n), 1000);
            d.expire(1000 + kDelay - 1);
            std::vector<InputEvent> out;
            d.take(out);
            EXPECT_TRUE(out.empty()) << testing::PrintToString(e.seq.substr(0, n));
            ASSERT_TRUE(d.deadline().has_value());
            EXPECT_EQ(*d.deadline(), 1000u + kDelay);
            d.expire(1000 + kDelay);
            d.take(out);
            EXPECT_FALSE(out.empty()) << testing::PrintToString(e.seq.substr(0, n));
        }
}

TEST(TermDecode, SplitArrivalsDecodeTheSameAtEveryByteBoundary) {
    const std::string stream =
        "a\x1b[5;5~\x1bOA\x1b[<0;11;6M\x1b[<0;11;6m\x1b[M %'\x1b[3$\xc3\xa9\x1b[[B\x1bxz"
        "\x1b[99;9~\x1b[32;5;7M\r";
    const std::vector<InputEvent> whole = decode(stream);
    // Counted along the stream: a, Ctrl+PgUp, Up, an SGR press and release, an X10 press, Del, the
    // two-byte é, F2, Alt+x, z, one Unknown, the rxvt press and Enter. Without this check a
    // decoder that lost the same event each time would still agree with itself at every cut.
    ASSERT_EQ(whole.size(), 14u);
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        InputDecoder d;
        // The second part comes as late as it may and still be in time.
        d.feed(stream.substr(0, cut), 0);
        d.feed(stream.substr(cut), kDelay - 1);
        // Well past whatever the second part left pending: that was fed at kDelay - 1, so its
        // deadline is 2 * kDelay - 1 at the latest.
        d.expire(10 * kDelay);
        std::vector<InputEvent> out;
        d.take(out);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

TEST(TermDecode, ASequenceThatStopsShortIsGivenUpAfterTheDelay) {
    // Late by more than the delay, the end of a sequence is a key of its own;
    // whatever the final byte, the outcome is the same.
    for (char final : {'~', '$'}) {
        InputDecoder d;
        d.feed("\x1b[5", 1000);
        // Fed 60 ms after the first part, a fixed number: this is late only while kDelay stays
        // below 60. No expire call is needed, as feed itself first gives up what is overdue.
        d.feed(static_cast<uint8_t>(final), 1060);
        std::vector<InputEvent> out;
        d.take(out);
        EXPECT_EQ(keys_of(out), (std::vector<uint16_t>{key::Unknown, key::from_char(final)}))
            << final;
    }
    // In time, it completes.
    InputDecoder d;
    d.feed("\x1b[5", 1000);
    d.feed("$", 1000 + kDelay - 1);
    std::vector<InputEvent> out;
    d.take(out);
    EXPECT_EQ(keys_of(out), std::vector<uint16_t>{key::PgUp});
}

TEST(TermDecode, WithNoEscapeDelayBytesReadTogetherStillFormOneKey) {
    // ESCDELAY=0: nothing is waited for, but what was read is one key.
    KeyTable table;
    for (const term::KeySequence& e : table.entries()) {
        InputDecoder d(true, {}, 0);
        d.feed(e.seq, 7);
        // With a delay of 0 the deadline is the time of the read itself, so expiring at 7 must
        // leave nothing waiting and still not break up the entry.
        d.expire(7);
        std::vector<InputEvent> out;
        d.take(out);
        EXPECT_EQ(keys_of(out), std::vector<uint16_t>{e.word}) << testing::PrintToString(e.seq);
    }
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, uint64_t>> reads;  // bytes and when they were read
        std::vector<uint16_t> words;
    };
    // The last two cases mark the border. A feed at the very time of the deadline still joins what
    // is pending, so "\x1b[" and "B" both read at 5 make Down. One millisecond later it is
    // overdue: "\x1bO" read at 5 has become Alt+O by the time the B comes at 6, and the B is a
    // letter.
    const Case cases[] = {
        {"lone Esc at once", {{"\x1b", 5}}, {key::Esc}},
        {"Alt+x", {{"\x1bx", 5}}, {key::alt('x')}},
        {"two reads in the same moment", {{"\x1b[", 5}, {"B", 5}}, {key::Down}},
        {"the rest a moment later", {{"\x1bO", 5}, {"B", 6}}, {key::alt('O'), key::from_char('B')}},
    };
    for (const Case& c : cases) {
        InputDecoder d(true, {}, 0);
        std::vector<InputEvent> out;
        for (const auto& [bytes, at] : c.reads) d.feed(bytes, at);
        d.expire(c.reads.back().second);
        d.take(out);
        EXPECT_EQ(keys_of(out), c.words) << c.name;
        EXPECT_FALSE(d.deadline().has_value()) << c.name;
    }
}

TEST(TermDecode, OverlongOrMalformedSequencesAreSwallowedWholeAsOneUnknownKey) {
    std::string many = "\x1b[";
    // With the last "1" this makes 301 parameters, 601 bytes between the "\x1b[" and its final
    // '~'.
    for (int i = 0; i < 300; ++i) many += "1;";
    many += "1~";
    const char* cases[] = {
        "\x1b[99999999999999999999999999999999;1~",
        "\x1b[1;5\x80\xff\xc3\xa9~",
        "\x1b[-2147483648;1;1M",
        "\x1b[31415926535897932384626433832795Zed",
    };
    // The second string has high bytes inside the CSI, among them the pair that alone would be é;
    // they are swallowed with the rest. cases[3] is checked apart, because its final byte is the Z
    // and two letters follow it before any "ab".
    for (const std::string& seq :
         {std::string(cases[0]), std::string(cases[1]), std::string(cases[2]), many,
          "\x1b[" + std::string(100000, '7') + "~"}) {
        // The a and b after the final byte show that the decoder is back to plain keys at once and
        // that no byte of the sequence was typed.
        std::vector<uint16_t> expected{key::Unknown, key::from_char('a'), key::from_char('b')};
        EXPECT_EQ(keys_of(decode(seq + "ab")), expected) << seq.substr(0, 40);
    }
    // The final byte ends it even past 32 bytes: "Zed" is not typed.
    EXPECT_EQ(keys_of(decode(cases[3])),
              (std::vector<uint16_t>{key::Unknown, key::from_char('e'), key::from_char('d')}));
}

TEST(TermDecode, TheTerminalsOwnKeyStringsWinWhereTheyDiffer) {
    KeyTable table;
    const term::KeySequence terminal[] = {
        {"\x1b[5~", key::Home},  // differs from the known form
        {"\x1b[200q", key::F1},  // one the known forms lack
        {"\x7f", key::Del},      // single bytes decode the same everywhere
        {"\x1b[201q", key::function(2)},
        {"\x1b[201q", key::function(3)},  // of a string given twice the last counts
    };
    // Merging works string by string and leaves the other known forms alone: "\x1b[6~", which this
    // list does not name, still has to give PgDn below.
    table.merge(terminal);
    InputDecoder d(true, table);
    d.feed("\x1b[5~\x1b[200q\x7f\x1b[6~\x1b[201q", 0);
    std::vector<InputEvent> out;
    d.take(out);
    EXPECT_EQ(keys_of(out), (std::vector<uint16_t>{key::Home, key::F1, key::Backspace, key::PgDn,
                                                   key::function(3)}));
}

TEST(TermDecode, EscapeDelayComesFromEscdelay) {
    struct Case {
        const char* value;
        unsigned ms;
    };
    // Only a plain decimal number is taken. A minus sign, letters or a unit after the digits fall
    // back to the default instead of being read in part, so "12ms" is not 12. A number too large
    // for the type is held at kMaxEscapeDelayMs. The null pointer is what getenv gives for an
    // unset variable.
    for (Case c : {Case{nullptr, kDelay}, Case{"", kDelay}, Case{"40", 40}, Case{"0", 0},
                   Case{"-5", kDelay}, Case{"abc", kDelay}, Case{"12ms", kDelay},
                   Case{"99999999999999999999", InputDecoder::kMaxEscapeDelayMs}})
        EXPECT_EQ(term::escape_delay_ms(c.value), c.ms) << (c.value ? c.value : "unset");
}

namespace {

struct MouseCase {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> events;
};

// b is the set of buttons held after the event, as bits: 1 is the left, kButtonRight added to it
// makes 3, and 0 means none is down. A release is therefore a mouse event with fewer bits.
// Positions count from 1.
InputEvent m(uint8_t b, int x, int y) {
    return InputEvent::make_mouse(b, x, y);
}

InputEvent mv(uint8_t b, int x, int y) {
    return InputEvent::make_motion(b, x, y);
}

// A notch of -1 is the wheel turned up, report code 64, and 1 is down, code 65.
InputEvent w(int notch, int x, int y) {
    return InputEvent::make_wheel(notch, x, y);
}

}  // namespace

TEST(TermDecode, MouseReports) {
    // In the X10 form three bytes follow, each a value plus 32. " %'" is 32, 37 and 39: button 0
    // at column 5, row 7. '#' is 35, so 3, a release that does not say of which button; '@' is 64,
    // so 32, motion with button 0. The highest byte, 255, reaches position 223.
    const std::string x10 = "\x1b[M";
    // In the SGR form the first number is the button (0 left, 1 middle, 2 right, 3 none) plus 16
    // for Ctrl, 32 for motion or 64 for the wheel; M ends a press and m a release. So 34 is motion
    // with the right button. The decoder keeps the held set itself: motion that names a button
    // which is not down reports 0, not a press. The rxvt form has no '<' and keeps the offset of
    // 32, so 32;5;7 is the left button at 5,7.
    const MouseCase cases[] = {
        {"SGR left press and release", "\x1b[<0;11;6M\x1b[<0;11;6m", {m(1, 11, 6), m(0, 11, 6)}},
        {"SGR right", "\x1b[<2;3;4M", {m(kButtonRight, 3, 4)}},
        {"SGR middle", "\x1b[<1;3;4M", {m(kButtonMiddle, 3, 4)}},
        {"SGR two buttons, one released",
         "\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<0;5;5m",
         {m(1, 5, 5), m(3, 5, 5), m(2, 5, 5)}},
        {"SGR drag keeps the button", "\x1b[<0;1;1M\x1b[<32;2;1M", {m(1, 1, 1), mv(1, 2, 1)}},
        // rxvt-unicode's motion after a release carries the released button.
        {"motion after a left release holds nothing",
         "\x1b[<0;5;5M\x1b[<0;5;5m\x1b[<32;6;5M",
         {m(1, 5, 5), m(0, 5, 5), mv(0, 6, 5)}},
        {"motion after a right release holds nothing",
         "\x1b[<2;5;5M\x1b[<2;5;5m\x1b[<34;6;5M",
         {m(kButtonRight, 5, 5), m(0, 5, 5), mv(0, 6, 5)}},
        {"motion with a button bit is no press",
         "\x1b[<32;4;4M\x1b[<35;4;5M",
         {mv(0, 4, 4), mv(0, 4, 5)}},
        {"motion without a button keeps what is held",
         "\x1b[<2;1;1M\x1b[<35;2;1M",
         {m(kButtonRight, 1, 1), mv(kButtonRight, 2, 1)}},
        {"X10 motion after a release holds nothing",
         x10 + " %'" + x10 + "#%'" + x10 + "@&'",
         {m(1, 5, 7), m(0, 5, 7), mv(0, 6, 7)}},
        {"SGR Ctrl+left is left", "\x1b[<16;7;8M", {m(1, 7, 8)}},
        {"SGR wheel", "\x1b[<64;7;8M\x1b[<65;7;8M", {w(-1, 7, 8), w(1, 7, 8)}},
        {"SGR sideways wheel is ignored", "\x1b[<66;7;8M\x1b[<67;7;8M", {}},
        {"X10 wheel", x10 + "\x60!!" + x10 + "\x61!!", {w(-1, 1, 1), w(1, 1, 1)}},
        {"SGR motion without a button", "\x1b[<35;9;4M", {mv(0, 9, 4)}},
        {"X10 motion without a button", x10 + "C)$", {mv(0, 9, 4)}},
        {"SGR huge coordinates saturate", "\x1b[<0;99999999999;5M", {m(1, 65535, 5)}},
        {"SGR zero coordinates move nothing", "\x1b[<0;0;0M", {}},
        {"SGR large coordinates", "\x1b[<0;300;200M", {m(1, 300, 200)}},
        {"SGR malformed", "\x1b[<0;;6M", {}},
        {"X10 press", x10 + " %'", {m(1, 5, 7)}},
        {"X10 release", x10 + " %'" + x10 + "#%'", {m(1, 5, 7), m(0, 5, 7)}},
        {"X10 high coordinates", x10 + " \xff\xff", {m(1, 223, 223)}},
        {"rxvt decimal form", "\x1b[32;5;7M", {m(1, 5, 7)}},
        {"report then key",
         "\x1b[<0;1;2Mq",
         {m(1, 1, 2), InputEvent::make_key(key::from_char('q'))}},
    };
    for (const MouseCase& c : cases) EXPECT_EQ(decode(c.bytes), c.events) << c.name;
}

// The terminal's answer to a request for its attributes is no key: a
// message waiting for any key must not take it for one.
TEST(TermDecode, AttributesAnswerIsNoKey) {
    for (std::string answer : {"\x1b[?64;1;2;6;22c", "\x1b[?1;2c", "\x1b[?6c"}) {
        InputDecoder d;
        d.feed("a" + answer + "b", 0);
        d.expire(kDelay);
        std::vector<InputEvent> out;
        d.take(out);
        EXPECT_EQ(out, (std::vector<InputEvent>{InputEvent::make_key(key::from_char('a')),
                                                InputEvent::make_key(key::from_char('b'))}))
            << answer.substr(1);
        // The answer is not lost but counted apart, and taking the count sets it back: the second
        // call gives 0. The messages drop the first character of the answer, so that no raw Esc is
        // printed.
        EXPECT_EQ(d.take_answers(), 1u) << answer.substr(1);
        EXPECT_EQ(d.take_answers(), 0u);
    }
}

TEST(TermDecode, UnfinishedMouseReportIsDropped) {
    InputDecoder d;
    // The '<' has already told that this is a mouse report, so being cut short it leaves nothing,
    // where "\x1b[5" cut short leaves an Unknown key.
    d.feed("\x1b[<0;11", 0);
    d.expire(kDelay);
    std::vector<InputEvent> out;
    d.take(out);
    EXPECT_TRUE(out.empty());
}

TEST(TermDecode, SequenceTableHasNoDuplicatesOrPrefixes) {
    auto seqs = term::known_sequences();
    for (std::size_t i = 0; i < seqs.size(); ++i)
        for (std::size_t j = 0; j < seqs.size(); ++j)
            if (i != j) {
                // rfind with position 0 matches at the start or not at all, so a 0 means that
                // entry i begins entry j; equal strings count too, which covers duplicates. Were
                // one entry the beginning of another, the decoder could not report the shorter
                // without waiting out the delay.
                EXPECT_NE(seqs[j].seq.rfind(seqs[i].seq, 0), 0u)
                    << "sequence " << i << " is a prefix of " << j;
            }
}

// Bracketed paste: the text between the markers is text, marked as pasted,
// whatever keys or sequences it holds.
TEST(TermDecode, APastedTextIsTextAndMarked) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string pasted;  // the pasted characters, as CP437
        std::vector<uint16_t> after;
    };
    // CR and LF become a blank each, hence two blanks between a and b. Of a sequence inside a
    // paste just the Esc goes and "[Ax" stays, so pasted text cannot press Up. U+2135 has no CP437
    // byte and is left out, where a typed one would be Unknown. The literal is split after \x7f
    // because "\x7fd" would be read as a single escape.
    const Case cases[] = {
        {"plain", "\x1b[200~hello\x1b[201~", "hello", {}},
        {"line ends and tabs are blanks, controls go",
         "\x1b[200~a\r\nb\tc\x01\x7f"
         "d\x1b[201~",
         "a  b cd",
         {}},
        {"a sequence inside is text", "\x1b[200~\x1b[Ax\x1b[201~", "[Ax", {}},
        {"UTF-8 inside", "\x1b[200~caf\xc3\xa9\xe2\x84\xb5\x1b[201~", "caf\x82", {}},
        {"keys after the end are keys again",
         "\x1b[200~x\x1b[201~\r\x1b[A",
         "x",
         {key::Enter, key::Up}},
        {"an end without a start is nothing", "\x1b[201~y", "", {key::from_char('y')}},
        {"an empty paste", "\x1b[200~\x1b[201~", "", {}},
    };
    for (const Case& c : cases) {
        std::string pasted;
        std::vector<uint16_t> after;
        for (const InputEvent& e : decode(c.bytes)) {
            ASSERT_EQ(e.kind, InputEvent::Kind::Key) << c.name;
            // A pasted event is still of the Key kind; what sets it apart is this flag, and its
            // CP437 character is the low byte of the key word.
            if (e.pasted)
                pasted += static_cast<char>(e.key & 0xFF);
            else
                after.push_back(e.key);
        }
        EXPECT_EQ(pasted, c.pasted) << c.name;
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST(TermDecode, APasteWhoseEndNeverComesEndsWhenItStandsStill) {
    InputDecoder d;
    d.feed("\x1b[200~ab\x1b", 0);
    EXPECT_TRUE(d.in_paste());
    // Counted from the feed at 0. The Esc at the end does not bring the deadline forward to
    // kDelay, since inside a paste it may be the first byte of the end marker.
    EXPECT_EQ(d.deadline(), InputDecoder::kPasteIdleMs);
    d.expire(InputDecoder::kPasteIdleMs - 1);
    EXPECT_TRUE(d.in_paste());
    d.expire(InputDecoder::kPasteIdleMs);
    EXPECT_FALSE(d.in_paste());
    // The Esc that stood at the end is the user's key.
    d.expire(InputDecoder::kPasteIdleMs + kDelay);
    std::vector<InputEvent> out;
    d.take(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0].pasted && out[1].pasted);
    EXPECT_EQ(out[2], InputEvent::make_key(key::Esc));
}

// The terminal is asked for bracketed paste as it takes the terminal over,
// and asked to stop first thing on the way out: with the description's own
// strings, else the common ones where it has an xterm-like mouse.
TEST(TermDecode, BracketedPasteIsTurnedOnAndOffWithTheTerminal) {
    struct Case {
        const char* what;
        std::string be, bd, kmous, on, off;
    };
    const Case cases[] = {
        {"described", "\x1b[?2004h", "\x1b[?2004l", "", "\x1b[?2004h", "\x1b[?2004l"},
        {"xterm-like mouse", "", "", "\x1b[M", "\x1b[?2004h", "\x1b[?2004l"},
        {"neither", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        ui::term::TermDescription d;
        d.be = c.be;
        d.bd = c.bd;
        d.kmous = c.kmous;
        d.cup = ui::term::ParamString("\x1b[%i%p1%d;%p2%dH", nullptr);
        ui::term::TerminalSession s(d, true, kDelay, 80, 25);
        const bool asked = s.enter().find("\x1b[?2004h") != std::string::npos;
        EXPECT_EQ(asked, !c.on.empty()) << c.what;
        if (!c.on.empty()) {
            // The place counts, not just the presence: the last bytes of enter() must be the
            // request, and rfind with position 0 matches only if leave() begins with its
            // counterpart.
            EXPECT_EQ(s.enter().substr(s.enter().size() - c.on.size()), c.on) << c.what;
            EXPECT_EQ(s.leave().rfind(c.off, 0), 0u) << c.what;
        } else {
            // Where nothing was asked for, nothing may be taken back either.
            EXPECT_EQ(s.leave().find("2004"), std::string::npos) << c.what;
        }
    }
}
