#include "ui/backend/curses_keys.h"

#include <string>

#include "ui/keys.h"

// Last: its capability macros take ordinary names (lines, columns).
#include <term.h>

namespace ui::curses_keys {

namespace {

struct Capability {
    const char* name;
    uint16_t word;
};

// Key capabilities by name. Shifted cursor keys give the plain key, as on
// the PC; the VT220 Find and Select keys sit where Home and End are. The
// modified keys have extended names whose codes differ between
// descriptions, so only their strings are used.
const Capability kCapabilities[] = {
    {"kcuu1", key::Up},       {"kcud1", key::Down},     {"kcub1", key::Left},
    {"kcuf1", key::Right},    {"khome", key::Home},     {"kend", key::End},
    {"kpp", key::PgUp},       {"knp", key::PgDn},       {"kich1", key::Ins},
    {"kdch1", key::Del},      {"kent", key::Enter},     {"kcbt", key::ShiftTab},
    {"kfnd", key::Home},      {"kslt", key::End},       {"ka1", key::Home},
    {"ka3", key::PgUp},       {"kb2", key::Keypad5},    {"kc1", key::End},
    {"kc3", key::PgDn},       {"kri", key::Up},         {"kind", key::Down},
    {"kLFT", key::Left},      {"kRIT", key::Right},     {"kHOM", key::Home},
    {"kEND", key::End},       {"kPRV", key::PgUp},      {"kNXT", key::PgDn},
    {"kDC", key::Del},        {"kIC", key::Ins},        {"kUP", key::Up},
    {"kDN", key::Down},       {"kPRV5", key::CtrlPgUp}, {"kNXT5", key::CtrlPgDn},
    {"kHOM5", key::CtrlHome}, {"kEND5", key::CtrlEnd},  {"kUP5", key::CtrlUp},
    {"kDN5", key::CtrlDown},  {"kLFT5", key::CtrlLeft}, {"kRIT5", key::CtrlRight},
    {"kIC5", key::CtrlIns},   {"kDC5", key::CtrlDel},   {"kPRV3", key::AltPgUp},
    {"kNXT3", key::AltPgDn},  {"kHOM3", key::AltHome},  {"kEND3", key::AltEnd},
    {"kUP3", key::AltUp},     {"kDN3", key::AltDown},   {"kLFT3", key::AltLeft},
    {"kRIT3", key::AltRight},
};

bool usable(const char* s) {
    return s != nullptr && s != reinterpret_cast<char*>(-1) && *s;
}

// Function keys: F1-F12 as such, F13-F24 are Shift+F1-F12 and F25-F36
// Ctrl+F1-F12 in the xterm descriptions.
uint16_t function_word(int n) {
    if (n <= 12) return key::function(n);
    if (n <= 24) return key::shift_function(n - 12);
    return key::ctrl_function(n - 24);
}

}  // namespace

std::vector<term::KeySequence> terminfo_keys() {
    std::vector<term::KeySequence> keys;
    auto add = [&keys](const char* name, uint16_t word) {
        const char* s = tigetstr(name);
        if (usable(s)) keys.push_back({s, word});
    };
    for (const Capability& c : kCapabilities) add(c.name, c.word);
    for (int n = 1; n <= 36; ++n) add(("kf" + std::to_string(n)).c_str(), function_word(n));
    return keys;
}

}  // namespace ui::curses_keys
