/*
 * Turns terminal capability templates into the bytes to send. A ParamString sorts its template
 * once, when built: the common CSI shapes are then formatted here, and anything else goes to the
 * expander at each use. append writes the bytes and size predicts their number, so the two must
 * change together. The free functions work on raw capability text, dropping padding or finding
 * conversions that take a string.
 */
#include "ui/term/term_description.h"

#include <cstring>

namespace ui::term {

namespace {

// Counts the characters append_int writes, sign included: -12 starts at 2 for the sign and first
// digit, and one division makes it 3.
std::size_t digits(int v) {
    std::size_t n = v < 0 ? 2 : 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
    return n;
}

void append_int(std::string& out, int v) {
    char buf[16];
    int n = 0;
    // Negated as unsigned, because the lowest int has no positive int counterpart.
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) out.push_back('-');
    while (n > 0) out.push_back(buf[--n]);
}

bool starts_with(const std::string& s, std::size_t at, const char* what) {
    return s.compare(at, std::strlen(what), what) == 0;
}

}  // namespace

ParamString::ParamString(std::string tmpl, Expander expand)
    : m_tmpl(std::move(tmpl)), m_expand(expand) {
    if (m_tmpl.empty()) return;
    // Set before the parse, so that each early return below leaves the template to the expander.
    m_form = Form::Other;
    // "\E[" ["%i"] "%p1%d" [";%p2%d"] final, the final a letter or '@'.
    const std::string& t = m_tmpl;
    if (!starts_with(t, 0, "\x1b[")) return;
    std::size_t at = 2;
    bool one = starts_with(t, at, "%i");
    if (one) at += 2;
    if (!starts_with(t, at, "%p1%d")) return;
    at += 5;
    Form form = Form::Csi1;
    if (starts_with(t, at, ";%p2%d")) {
        form = Form::Csi2;
        at += 6;
    }
    // Exactly one character, the final, may remain; a longer template is not a plain CSI form.
    if (at + 1 != t.size()) return;
    char f = t[at];
    if (!((f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z') || f == '@')) return;
    m_form = form;
    m_one_based = one;
    m_final = f;
}

void ParamString::append(std::string& out, int a, int b) const {
    switch (m_form) {
        case Form::None:
            return;
        case Form::Other:
            if (m_expand != nullptr) out += m_expand(m_tmpl, a, b);
            return;
        case Form::Csi1:
        case Form::Csi2:
            break;
    }
    int inc = m_one_based ? 1 : 0;
    out += "\x1b[";
    append_int(out, a + inc);
    if (m_form == Form::Csi2) {
        out.push_back(';');
        append_int(out, b + inc);
    }
    out.push_back(m_final);
}

std::size_t ParamString::size(int a, int b) const {
    switch (m_form) {
        case Form::None:
            return 0;
        case Form::Other:
            return m_expand != nullptr ? m_expand(m_tmpl, a, b).size() : 0;
        case Form::Csi1:
        case Form::Csi2:
            break;
    }
    int inc = m_one_based ? 1 : 0;
    // The 3 are ESC, '[' and the final. A one-based two-parameter form with (0, 9) gives
    // ESC[1;10H: 3 + 1 + 1 + 2 = 7.
    std::size_t n = 3 + digits(a + inc);
    if (m_form == Form::Csi2) n += 1 + digits(b + inc);
    return n;
}

std::string ParamString::operator()(int a, int b) const {
    std::string s;
    append(s, a, b);
    return s;
}

std::string strip_padding(const char* s) {
    std::string out;
    if (s == nullptr) return out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            // A "$<" that is never closed is no padding and is copied as it stands.
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

bool pops_string(const std::string& tmpl) {
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        // The increment steps onto the character after '%', so "%%" is used up as a pair and an
        // 's' behind it is plain text.
        if (tmpl[i] != '%' || ++i >= tmpl.size()) continue;
        char c = tmpl[i];
        if (c == '\'') {
            // A character constant, %'c': what it holds is no conversion.
            i = tmpl.find('\'', i + 1);
            if (i == std::string::npos) return false;
            continue;
        }
        if (c == '{') {
            i = tmpl.find('}', i);
            if (i == std::string::npos) return false;
            continue;
        }
        if (c == 'l') return true;
        // printf-like: %[[:]flags][width[.precision]][doxXs]
        if (c == ':') ++i;
        while (i < tmpl.size() && std::strchr("-+# .0123456789", tmpl[i]) != nullptr) ++i;
        // Flags, width and precision are skipped by now, so "%:-5s" is caught as well as "%s".
        if (i < tmpl.size() && tmpl[i] == 's') return true;
    }
    return false;
}

}  // namespace ui::term
