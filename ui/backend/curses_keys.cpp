#include "ui/backend/curses_keys.h"

// Only the functions: the macro forms of curses clash with ordinary names.
#define NCURSES_NOMACROS
#include <curses.h>

#include "ui/keys.h"
#include "ui/term/decode.h"

namespace ui::curses_keys {

namespace {

// Our own codes, well above the library's (it hands codes from KEY_MAX
// upwards to extended capabilities).
constexpr int kSgrPrefix = 0x6F00;
constexpr int kX10Prefix = 0x6F01;
constexpr int kPrivateBase = 0x7000;

struct Fixed {
    int code;
    uint16_t word;
};

// The library's fixed key codes. Shifted cursor keys give the plain key, as
// on the PC; the VT220 Find and Select keys sit where Home and End are.
const Fixed kFixed[] = {
    {KEY_UP, key::Up},         {KEY_DOWN, key::Down},
    {KEY_LEFT, key::Left},     {KEY_RIGHT, key::Right},
    {KEY_HOME, key::Home},     {KEY_END, key::End},
    {KEY_PPAGE, key::PgUp},    {KEY_NPAGE, key::PgDn},
    {KEY_IC, key::Ins},        {KEY_DC, key::Del},
    {KEY_ENTER, key::Enter},   {KEY_BACKSPACE, key::Backspace},
    {KEY_BTAB, key::ShiftTab}, {KEY_SUSPEND, key::ctrl('Z')},
    {KEY_FIND, key::Home},     {KEY_SELECT, key::End},
    {KEY_A1, key::Home},       {KEY_A3, key::PgUp},
    {KEY_B2, 0x4C00},          {KEY_C1, key::End},
    {KEY_C3, key::PgDn},       {KEY_SR, key::Up},
    {KEY_SF, key::Down},       {KEY_SLEFT, key::Left},
    {KEY_SRIGHT, key::Right},  {KEY_SHOME, key::Home},
    {KEY_SEND, key::End},      {KEY_SPREVIOUS, key::PgUp},
    {KEY_SNEXT, key::PgDn},    {KEY_SDC, key::Del},
    {KEY_SIC, key::Ins},
};

struct Extended {
    const char* name;
    uint16_t word;
};

// Modified keys known to some descriptions under extended names; their
// codes differ between descriptions, so they are looked up, never assumed.
const Extended kExtended[] = {
    {"kPRV5", key::CtrlPgUp}, {"kNXT5", key::CtrlPgDn},  {"kHOM5", key::CtrlHome},
    {"kEND5", key::CtrlEnd},  {"kUP5", key::CtrlUp},     {"kDN5", key::CtrlDown},
    {"kLFT5", key::CtrlLeft}, {"kRIT5", key::CtrlRight}, {"kIC5", 0x9200},
    {"kDC5", 0x9300},         {"kPRV3", 0x9900},         {"kNXT3", 0xA100},
    {"kHOM3", 0x9700},        {"kEND3", 0x9F00},         {"kUP3", 0x9800},
    {"kDN3", 0xA000},         {"kLFT3", 0x9B00},         {"kRIT3", 0x9D00},
    {"kUP", key::Up},         {"kDN", key::Down},        {"kPRV", key::PgUp},
    {"kNXT", key::PgDn},      {"kHOM", key::Home},       {"kEND", key::End},
};

bool usable(const char* s) {
    return s != nullptr && s != reinterpret_cast<char*>(-1) && *s;
}

// Function keys: F1-F12 as such, F13-F24 are Shift+F1-F12 and F25-F36
// Ctrl+F1-F12 in the xterm descriptions.
uint16_t function_word(int n) {
    auto pc = [](int base, int f, int high) {
        return static_cast<uint16_t>((f <= 10 ? base + f - 1 : high + f - 11) << 8);
    };
    if (n <= 12) return key::function(n);
    if (n <= 24) return pc(0x54, n - 12, 0x87);
    return pc(0x5E, n - 24, 0x89);
}

}  // namespace

KeyMap teach_keys() {
    KeyMap map;
    for (const Fixed& f : kFixed) map.words[f.code] = f.word;
    for (int n = 1; n <= 36; ++n) map.words[KEY_F(n)] = function_word(n);
    for (const Extended& e : kExtended) {
        const char* s = tigetstr(e.name);
        if (!usable(s)) continue;
        int code = key_defined(s);
        if (code > 0) map.words[code] = e.word;
    }

    // Mouse reports are decoded by us, whatever form the description names:
    // drop its binding so that the library never tries to read one itself.
    const char* kmous = tigetstr("kmous");
    if (usable(kmous)) define_key(kmous, 0);
    if (key_defined("\x1b[<") == 0 && define_key("\x1b[<", kSgrPrefix) == OK)
        map.sgr_prefix = kSgrPrefix;
    if (key_defined("\x1b[M") == 0 && define_key("\x1b[M", kX10Prefix) == OK)
        map.x10_prefix = kX10Prefix;

    // Every sequence of our table the description lacks gets a code of ours;
    // one it has keeps its code, mapped to our word unless known already.
    auto seqs = term::key_sequences();
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        const char* s = seqs[i].seq.c_str();
        int code = key_defined(s);
        if (code == 0) {
            int ours = kPrivateBase + static_cast<int>(i);
            if (define_key(s, ours) == OK) map.words[ours] = seqs[i].word;
        } else if (code > 0) {
            map.words.emplace(code, seqs[i].word);
        }
    }
    return map;
}

}  // namespace ui::curses_keys
