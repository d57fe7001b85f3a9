/*
 * Builds a fixed list of escape sequences with their key words and looks up received bytes in it.
 * New tables share one sorted list; merging builds a fresh list with the terminal's own strings
 * and swaps it in, so other tables holding the old one keep it unchanged. Both lookups are binary
 * searches, so the list must stay sorted and free of duplicates.
 */
#include "ui/term/key_table.h"

#include <algorithm>

#include "ui/keys.h"

namespace ui::term {

namespace {

struct Modified {
    uint16_t plain, alt, ctrl;
};

std::vector<KeySequence> build_known() {
    std::vector<KeySequence> t;
    t.reserve(192);
    // Puts the escape byte in front, so the strings below leave it out.
    auto add = [&t](std::string s, uint16_t w) { t.push_back({"\x1b" + std::move(s), w}); };
    // Xterm modifier parameters: 2 Shift (the PC gives the plain key), 3 Alt,
    // 5 Ctrl, 6 Ctrl+Shift.
    auto with_modifiers = [&add](const std::string& prefix, const std::string& final,
                                 const Modified& m) {
        // With prefix "[1;" and final "A", parameter 5 gives ESC [1;5A for CtrlUp, and 6 gives the
        // same word because Shift adds nothing.
        add(prefix + "2" + final, m.plain);
        add(prefix + "3" + final, m.alt);
        add(prefix + "5" + final, m.ctrl);
        add(prefix + "6" + final, m.ctrl);
    };
    struct Letter {
        char final;
        Modified m;
    };
    const Letter letters[] = {
        {'A', {key::Up, key::AltUp, key::CtrlUp}},
        {'B', {key::Down, key::AltDown, key::CtrlDown}},
        {'C', {key::Right, key::AltRight, key::CtrlRight}},
        {'D', {key::Left, key::AltLeft, key::CtrlLeft}},
        {'H', {key::Home, key::AltHome, key::CtrlHome}},
        {'F', {key::End, key::AltEnd, key::CtrlEnd}},
    };
    for (const Letter& l : letters) {
        std::string f(1, l.final);
        // Cursor keys arrive with [ in normal mode and with O in application mode, so both forms
        // get the same word.
        add("[" + f, l.m.plain);
        add("O" + f, l.m.plain);
        with_modifiers("[1;", f, l.m);
    }
    add("[E", key::Keypad5);
    add("OE", key::Keypad5);
    struct Tilde {
        int n;
        Modified m;
    };
    const Tilde tildes[] = {
        {1, {key::Home, key::AltHome, key::CtrlHome}},
        {2, {key::Ins, key::AltIns, key::CtrlIns}},
        {3, {key::Del, key::AltDel, key::CtrlDel}},
        {4, {key::End, key::AltEnd, key::CtrlEnd}},
        {5, {key::PgUp, key::AltPgUp, key::CtrlPgUp}},
        {6, {key::PgDn, key::AltPgDn, key::CtrlPgDn}},
        {7, {key::Home, key::AltHome, key::CtrlHome}},
        {8, {key::End, key::AltEnd, key::CtrlEnd}},
    };
    for (const Tilde& k : tildes) {
        std::string n = std::to_string(k.n);
        add("[" + n + "~", k.m.plain);
        with_modifiers("[" + n + ";", "~", k.m);
        add("[" + n + "^", k.m.ctrl);   // rxvt: Ctrl
        add("[" + n + "$", k.m.plain);  // rxvt: Shift
    }
    // rxvt Ctrl+arrows and Shift+arrows.
    add("Oa", key::CtrlUp);
    add("Ob", key::CtrlDown);
    add("Oc", key::CtrlRight);
    add("Od", key::CtrlLeft);
    add("[a", key::Up);
    add("[b", key::Down);
    add("[c", key::Right);
    add("[d", key::Left);
    // Function keys: VT100 PF1-PF4, the VT220 numbers, the Linux console.
    const char* pf = "PQRS";
    for (int i = 0; i < 4; ++i) add(std::string("O") + pf[i], key::function(i + 1));
    // The numbers skip 16 and 22, so the index decides the key: 17 stands at index 5 and becomes
    // function(6).
    const int vt220[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (int i = 0; i < 12; ++i) add("[" + std::to_string(vt220[i]) + "~", key::function(i + 1));
    for (int i = 0; i < 5; ++i)
        add(std::string("[[") + static_cast<char>('A' + i), key::function(i + 1));
    add("[Z", key::ShiftTab);
    // The keypad in application mode.
    add("OM", key::Enter);
    // The two strings pair up by position and must stay equally long: j is *, k is + and X is =.
    const char* keypad = "jkmnoX";
    const char* keypad_chars = "*+-./=";
    for (int i = 0; i < 6; ++i)
        add(std::string("O") + keypad[i], key::from_char(static_cast<uint8_t>(keypad_chars[i])));
    for (int i = 0; i < 10; ++i)
        add(std::string("O") + static_cast<char>('p' + i),
            key::from_char(static_cast<uint8_t>('0' + i)));
    return t;
}

bool by_seq(const KeySequence& a, const KeySequence& b) {
    return a.seq < b.seq;
}

}  // namespace

// The span is in the order built, not sorted; the static vector keeps it valid after the call.
std::span<const KeySequence> known_sequences() {
    static const std::vector<KeySequence> table = build_known();
    return table;
}

KeyTable::KeyTable() {
    static const auto known = [] {
        // Sorted in place: the table is made once, at every start.
        std::vector<KeySequence> t = build_known();
        // The stable sort leaves equal sequences in the order built and unique keeps the first, so
        // an earlier entry wins over a later one.
        std::stable_sort(t.begin(), t.end(), by_seq);
        t.erase(
            std::unique(t.begin(), t.end(),
                        [](const KeySequence& a, const KeySequence& b) { return a.seq == b.seq; }),
            t.end());
        return std::make_shared<const std::vector<KeySequence>>(std::move(t));
    }();
    m_entries = known;
}

void KeyTable::merge(std::span<const KeySequence> terminal_keys) {
    // The terminal's keys in order (of equal ones the last counts), then one
    // pass over both tables: inserting each into the sorted table moved most
    // of it every time.
    std::vector<const KeySequence*> add;
    add.reserve(terminal_keys.size());
    for (const KeySequence& k : terminal_keys)
        if (k.seq.size() >= 2 && k.seq[0] == '\x1b') add.push_back(&k);
    std::stable_sort(add.begin(), add.end(),
                     [](const KeySequence* a, const KeySequence* b) { return a->seq < b->seq; });
    const std::vector<KeySequence>& old = *m_entries;
    auto merged = std::make_shared<std::vector<KeySequence>>();
    merged->reserve(old.size() + add.size());
    auto it = old.begin();
    for (std::size_t i = 0; i < add.size(); ++i) {
        // Equal sequences stand in the order given, so skipping all but the end of such a run
        // leaves the last one.
        if (i + 1 < add.size() && add[i + 1]->seq == add[i]->seq) continue;
        const KeySequence& k = *add[i];
        while (it != old.end() && it->seq < k.seq) merged->push_back(*it++);
        // Passing over the known entry lets the terminal's word replace it and keeps the list free
        // of duplicates.
        if (it != old.end() && it->seq == k.seq) ++it;
        merged->push_back(k);
    }
    merged->insert(merged->end(), it, old.end());
    // Swapped in last, because old refers to the list m_entries held until here.
    m_entries = std::move(merged);
}

KeyTable::Match KeyTable::match(std::string_view bytes) const {
    const std::vector<KeySequence>& e = *m_entries;
    auto it = std::lower_bound(
        e.begin(), e.end(), bytes,
        [](const KeySequence& k, std::string_view b) { return std::string_view(k.seq) < b; });
    // Entries beginning with these bytes stand together, starting at the first one not less than
    // them, so that one tells whether any exist. In the known table ESC [1 lands on ESC [11~,
    // which is longer, and gives Prefix.
    if (it == e.end() || std::string_view(it->seq).substr(0, bytes.size()) != bytes)
        return Match::None;
    if (it->seq.size() != bytes.size()) return Match::Prefix;
    auto next = std::next(it);
    // Without duplicates, a longer entry with the same beginning can only be the very next one.
    bool longer = next != e.end() && std::string_view(next->seq).substr(0, bytes.size()) == bytes;
    return longer ? Match::ExactAndPrefix : Match::Exact;
}

uint16_t KeyTable::word(std::string_view bytes) const {
    const std::vector<KeySequence>& e = *m_entries;
    auto it = std::lower_bound(
        e.begin(), e.end(), bytes,
        [](const KeySequence& k, std::string_view b) { return std::string_view(k.seq) < b; });
    // The search may stop at a longer or later entry, hence the test for equality; bytes without
    // an entry give key::Unknown.
    return it != e.end() && it->seq == bytes ? it->word : key::Unknown;
}

}  // namespace ui::term
