#include "ui/backend/terminfo_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/keys.h"

// Last: its capability macros take ordinary names (lines, columns).
#include <term.h>

namespace ui::terminfo {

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

std::string str(const char* cap) {
    const char* s = tigetstr(cap);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return term::strip_padding(s);
}

bool flag(const char* cap) {
    return tigetflag(cap) > 0;
}

int number(const char* cap) {
    int n = tigetnum(cap);
    return n >= 0 ? n : -1;
}

// Strings that are not of the common ECMA-48 forms are expanded by the
// library, with numbers only.
std::string expand(const std::string& tmpl, int a, int b) {
    const char* s = tiparm(tmpl.c_str(), a, b);
    return s != nullptr ? term::strip_padding(s) : std::string();
}

// A string that would take a string parameter (a crafted description) is
// taken as missing, and what stands in for a missing one applies.
term::ParamString param(const char* cap) {
    std::string tmpl = str(cap);
    if (term::pops_string(tmpl)) tmpl.clear();
    return term::ParamString(tmpl, expand);
}

}  // namespace

bool load(const char* name, int fd, term::TermDescription& d, std::string& error) {
    const char* t = name != nullptr ? name : std::getenv("TERM");
    if (t == nullptr || *t == '\0') {
        error = "the terminal type is not set (TERM is empty or unset)";
        return false;
    }
    int err = 0;
    if (setupterm(t, fd, &err) != 0) {
        // It fails alike when no file could be opened at all: say which.
        int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0) {
            error = std::string("cannot read the terminal description: ") + std::strerror(errno);
        } else {
            ::close(probe);
            error = err == -1 ? "no terminal descriptions found (is ncurses-base installed?)"
                              : "unknown terminal type \"" + std::string(t) + "\"";
        }
        return false;
    }
    d = {};
    d.name = t;
    d.am = flag("am");
    d.xenl = flag("xenl");
    d.bce = flag("bce");
    d.msgr = flag("msgr");
    d.colors = number("colors");
    d.pairs = number("pairs");
    d.init_rows = std::max(number("lines"), 0);
    d.init_cols = std::max(number("cols"), 0);
    d.cr = str("cr");
    d.cub1 = str("cub1");
    d.cuf1 = str("cuf1");
    d.cuu1 = str("cuu1");
    d.cud1 = str("cud1");
    d.home = str("home");
    d.el = str("el");
    d.ed = str("ed");
    d.clear = str("clear");
    d.ind = str("ind");
    d.ri = str("ri");
    d.il1 = str("il1");
    d.dl1 = str("dl1");
    d.smacs = str("smacs");
    d.rmacs = str("rmacs");
    d.enacs = str("enacs");
    d.acsc = str("acsc");
    d.sgr0 = str("sgr0");
    d.bold = str("bold");
    d.blink = str("blink");
    d.rev = str("rev");
    d.civis = str("civis");
    d.cnorm = str("cnorm");
    d.smcup = str("smcup");
    d.rmcup = str("rmcup");
    d.smkx = str("smkx");
    d.rmkx = str("rmkx");
    d.smam = str("smam");
    d.rmam = str("rmam");
    d.kmous = str("kmous");
    d.be = str("BE");
    d.bd = str("BD");
    d.u9 = str("u9");
    d.cup = param("cup");
    d.hpa = param("hpa");
    d.vpa = param("vpa");
    d.cub = param("cub");
    d.cuf = param("cuf");
    d.cuu = param("cuu");
    d.cud = param("cud");
    d.ech = param("ech");
    d.il = param("il");
    d.dl = param("dl");
    d.csr = param("csr");
    d.indn = param("indn");
    d.rin = param("rin");
    // tmux ignores a repeat after a character of several bytes, and GNU
    // screen has none, whatever the description of the terminal around
    // them says; they tell a program inside them by these variables.
    if (std::getenv("TMUX") == nullptr && std::getenv("STY") == nullptr) d.rep = param("rep");
    d.setaf = param("setaf");
    d.setab = param("setab");
    d.keys = terminfo_keys();
    // Everything is copied out: the library's copy is not needed again.
    del_curterm(cur_term);
    return true;
}

}  // namespace ui::terminfo
