#include <gtest/gtest.h>

#include "ui/keys.h"
#include "ui/term/decode.h"

using namespace ui;
using ui::term::InputDecoder;

namespace {

std::vector<InputEvent> decode(const std::string& bytes, bool end = true, bool utf8 = true) {
    InputDecoder d(utf8);
    for (char c : bytes) d.feed(static_cast<uint8_t>(c), 0);
    if (end) d.end_of_input();
    std::vector<InputEvent> out;
    d.take(out);
    return out;
}

std::vector<uint16_t> keys_of(const std::vector<InputEvent>& evs) {
    std::vector<uint16_t> k;
    for (const InputEvent& e : evs) k.push_back(e.kind == InputEvent::Kind::Key ? e.key : 0xDEAD);
    return k;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<uint16_t> words;
};

}  // namespace

TEST(TermDecode, BytesAndSequencesToKeyWords) {
    const KeyCase cases[] = {
        {"letter", "a", {key::from_char('a')}},
        {"Enter", "\r", {key::Enter}},
        {"Ctrl+J is not Enter", "\n", {key::CtrlEnter}},
        {"Tab", "\t", {key::Tab}},
        {"DEL is Backspace", "\x7f", {key::Backspace}},
        {"Ctrl+H is Backspace", "\x08", {key::Backspace}},
        {"Ctrl+A", "\x01", {key::ctrl('A')}},
        {"Ctrl+Z", "\x1a", {key::ctrl('Z')}},
        {"Ctrl+@", std::string(1, '\0'), {0x0300}},
        {"lone Esc", "\x1b", {key::Esc}},
        {"two Escs", "\x1b\x1b", {key::Esc, key::Esc}},
        {"Esc then Enter", "\x1b\r", {key::Esc, key::Enter}},
        {"Alt+x", "\x1bx", {0x2D00}},
        {"Ctrl+PgUp xterm", "\x1b[5;5~", {key::CtrlPgUp}},
        {"Ctrl+PgDn xterm", "\x1b[6;5~", {key::CtrlPgDn}},
        {"Ctrl+Home xterm", "\x1b[1;5H", {key::CtrlHome}},
        {"Ctrl+End xterm", "\x1b[1;5F", {key::CtrlEnd}},
        {"Ctrl+PgUp rxvt", "\x1b[5^", {key::CtrlPgUp}},
        {"Ctrl+End rxvt", "\x1b[8^", {key::CtrlEnd}},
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
        {"UTF-8 in CP437", "\xc3\xa9", {0x0082}},
        {"UTF-8 box drawing", "\xe2\x95\x94", {0x00C9}},
        {"UTF-8 outside CP437", "\xe2\x82\xac", {key::Unknown}},
        {"stray continuation byte", "\xa9", {key::Unknown}},
        {"broken UTF-8", "\xc3x", {key::Unknown, key::from_char('x')}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(keys_of(decode(c.bytes)), c.words) << c.name;
}

TEST(TermDecode, WithoutUtf8HighBytesAreUnknownKeys) {
    EXPECT_EQ(keys_of(decode("\xc3\xa9", true, false)),
              (std::vector<uint16_t>{key::Unknown, key::Unknown}));
}

TEST(TermDecode, IncompleteSequenceWaitsThenCountsAsOneKey) {
    InputDecoder d;
    d.feed(0x1b, 1000);
    d.feed('[', 1000);
    d.feed('5', 1001);
    d.end_of_input();  // the rest may still be on its way
    std::vector<InputEvent> out;
    d.take(out);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(d.deadline().has_value());
    EXPECT_EQ(*d.deadline(), 1000 + InputDecoder::kSequenceTimeoutMs);
    d.expire(1050);
    d.take(out);
    EXPECT_TRUE(out.empty());
    // Its end arriving in time completes it.
    d.feed(';', 1060);
    d.feed('5', 1060);
    d.feed('~', 1061);
    d.take(out);
    EXPECT_EQ(keys_of(out), std::vector<uint16_t>{key::CtrlPgUp});
    EXPECT_FALSE(d.deadline().has_value());

    out.clear();
    d.feed(0x1b, 2000);
    d.feed('[', 2000);
    d.expire(2000 + InputDecoder::kSequenceTimeoutMs);
    d.take(out);
    EXPECT_EQ(keys_of(out), std::vector<uint16_t>{key::Unknown});
}

TEST(TermDecode, KeyFromTheLibraryEndsAPendingEsc) {
    InputDecoder d;
    d.feed(0x1b, 0);
    d.feed_key(key::Up);
    std::vector<InputEvent> out;
    d.take(out);
    EXPECT_EQ(keys_of(out), (std::vector<uint16_t>{key::Esc, key::Up}));
}

namespace {

struct MouseCase {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> events;
};

bool same(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].buttons != b[i].buttons || a[i].x != b[i].x ||
            a[i].y != b[i].y || a[i].key != b[i].key)
            return false;
    return true;
}

InputEvent m(uint8_t b, int x, int y) {
    return InputEvent::make_mouse(b, x, y);
}

}  // namespace

TEST(TermDecode, MouseReports) {
    const std::string x10 = "\x1b[M";
    const MouseCase cases[] = {
        {"SGR left press and release", "\x1b[<0;11;6M\x1b[<0;11;6m", {m(1, 11, 6), m(0, 11, 6)}},
        {"SGR right", "\x1b[<2;3;4M", {m(kButtonRight, 3, 4)}},
        {"SGR middle", "\x1b[<1;3;4M", {m(kButtonMiddle, 3, 4)}},
        {"SGR two buttons, one released",
         "\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<0;5;5m",
         {m(1, 5, 5), m(3, 5, 5), m(2, 5, 5)}},
        {"SGR drag keeps the button", "\x1b[<0;1;1M\x1b[<32;2;1M", {m(1, 1, 1), m(1, 2, 1)}},
        {"SGR Ctrl+left is left", "\x1b[<16;7;8M", {m(1, 7, 8)}},
        {"SGR wheel is ignored", "\x1b[<64;7;8M\x1b[<65;7;8M", {}},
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
    for (const MouseCase& c : cases) EXPECT_TRUE(same(decode(c.bytes), c.events)) << c.name;
}

TEST(TermDecode, MousePrefixMatchedByTheLibrary) {
    InputDecoder d;
    d.feed_mouse_prefix(term::MouseForm::Sgr, 0);
    for (char c : std::string("2;40;12M")) d.feed(static_cast<uint8_t>(c), 0);
    d.feed_mouse_prefix(term::MouseForm::X10, 0);
    for (char c : std::string("#(,")) d.feed(static_cast<uint8_t>(c), 0);
    std::vector<InputEvent> out;
    d.take(out);
    EXPECT_TRUE(same(out, {m(kButtonRight, 40, 12), m(0, 8, 12)}));
    EXPECT_EQ(d.buttons(), 0);
}

TEST(TermDecode, UnfinishedMouseReportIsDropped) {
    InputDecoder d;
    for (char c : std::string("\x1b[<0;11")) d.feed(static_cast<uint8_t>(c), 0);
    d.expire(InputDecoder::kSequenceTimeoutMs);
    std::vector<InputEvent> out;
    d.take(out);
    EXPECT_TRUE(out.empty());
}

TEST(TermDecode, SequenceTableHasNoDuplicatesOrPrefixes) {
    auto seqs = term::key_sequences();
    for (std::size_t i = 0; i < seqs.size(); ++i)
        for (std::size_t j = 0; j < seqs.size(); ++j)
            if (i != j) {
                EXPECT_NE(seqs[j].seq.rfind(seqs[i].seq, 0), 0u)
                    << "sequence " << i << " is a prefix of " << j;
            }
}
