/*
 * Looks a terminal type up in terminfo and copies its capabilities into a plain description, so
 * that the library's own record can be freed before returning. Plain strings lose their padding
 * marks on the way, while those with parameters are wrapped together with a fallback that expands
 * them through the library. Failures come back as false with a message for the user.
 */
#include "ui/backend/curses_terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ui/backend/curses_keys.h"

// Last: its capability macros take ordinary names (lines, columns).
#include <term.h>

namespace ui::terminfo {

namespace {

std::string str(const char* cap) {
    const char* s = tigetstr(cap);
    // The library answers null for a capability that is absent and (char*)-1 for a name that is no
    // string capability; both become an empty string, so callers only test for emptiness.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return term::strip_padding(s);
}

bool flag(const char* cap) {
    return tigetflag(cap) > 0;
}

int number(const char* cap) {
    // An absent number comes back as -1 and a name that is not numeric as -2; both are reported as
    // -1.
    int n = tigetnum(cap);
    return n >= 0 ? n : -1;
}

// Strings that are not of the common ECMA-48 forms are expanded by the
// library; a template that is not the description's own gets numbers only.
std::string expand(const std::string& tmpl, int a, int b) {
    const char* s = tiparm(tmpl.c_str(), a, b);
    return s != nullptr ? term::strip_padding(s) : std::string();
}

term::ParamString param(const char* cap) {
    return term::ParamString(str(cap), expand);
}

}  // namespace

bool load(const char* name, int fd, term::TermDescription& d, std::string& error) {
    // A name given by the caller wins over TERM.
    const char* t = name != nullptr ? name : std::getenv("TERM");
    if (t == nullptr || *t == '\0') {
        error = "the terminal type is not set (TERM is empty or unset)";
        return false;
    }
    int err = 0;
    // Passing &err matters: with a null pointer setupterm would print its own message and exit the
    // process instead of returning.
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
    // Cleared only after the lookup has succeeded, so a failed load leaves the caller's
    // description untouched.
    d = {};
    d.name = t;
    d.am = flag("am");
    d.xenl = flag("xenl");
    d.bce = flag("bce");
    d.msgr = flag("msgr");
    d.colors = number("colors");
    d.pairs = number("pairs");
    // A missing size turns from -1 into 0, which the console's update_size replaces by 80 columns
    // or 24 rows when nothing else tells the size.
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
    d.setaf = param("setaf");
    d.setab = param("setab");
    // The key lookup queries the library's current terminal, so it has to come before del_curterm.
    d.keys = curses_keys::terminfo_keys();
    // Everything is copied out: the library's copy is not needed again.
    del_curterm(cur_term);
    return true;
}

}  // namespace ui::terminfo
