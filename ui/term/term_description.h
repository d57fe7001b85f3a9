// What a terminal description says, as plain data: the strings the frame
// writer and the console send, the flags that shape how they may be used,
// and the key strings for the input decoder. The backend fills it from
// terminfo; tests can fill it from any description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/term/key_table.h"

namespace ui::term {

// A string with parameters (cursor address, colour, count). The ECMA-48
// forms every common description uses ("\E[%i%p1%d;%p2%dH", "\E[%p1%dX")
// are formatted here; anything else goes through the expander, which the
// backend points at the terminfo library.
class ParamString {
  public:
    using Expander = std::string (*)(const std::string& tmpl, int a, int b);

    ParamString() = default;
    ParamString(std::string tmpl, Expander expand);

    bool present() const { return m_form != Form::None; }
    // Appends the string for parameters a and b.
    void append(std::string& out, int a, int b = 0) const;
    // The length of what append would add.
    std::size_t size(int a, int b = 0) const;
    std::string operator()(int a, int b = 0) const;

  private:
    enum class Form : uint8_t { None, Csi1, Csi2, Other };
    std::string m_tmpl;
    Expander m_expand = nullptr;
    Form m_form = Form::None;
    bool m_one_based = false;  // %i: parameters counted from 1
    char m_final = 0;
};

struct TermDescription {
    std::string name;

    // Flags: automatic margins, the newline glitch (a write in the last
    // column leaves the cursor there until the next character), erase with
    // the current background, moving safe in standout mode.
    bool am = false, xenl = false, bce = false, msgr = false;
    int colors = -1, pairs = -1;
    int init_rows = 0, init_cols = 0;  // lines# and cols#, 0 when absent

    // Plain strings, empty when the description lacks them; padding removed.
    std::string cr, cub1, cuf1, cuu1, cud1, home, el, ed, clear, ind, ri, il1, dl1;
    std::string smacs, rmacs, enacs, acsc;
    std::string sgr0, bold, blink, rev;
    std::string civis, cnorm, smcup, rmcup, smkx, rmkx, smam, rmam;
    std::string kmous;
    // Bracketed paste on and off (the extended BE and BD), where described.
    std::string be, bd;
    // The request the terminal answers with its attributes (u9): what it
    // answers, it has shown.
    std::string u9;

    ParamString cup, hpa, vpa, cub, cuf, cuu, cud, ech, il, dl, csr, indn, rin;
    ParamString rep;  // the character (a byte), then the count
    ParamString setaf, setab;

    std::vector<KeySequence> keys;
};

// A capability string without its padding ("$<5>"), which only a delay
// loop would honour; the descriptions met here use flow control or none.
std::string strip_padding(const char* s);

// True when a parameterised string takes a string off the stack (%s, %l):
// the program passes numbers only, which the library would read as
// pointers, so such a string is not used.
bool pops_string(const std::string& tmpl);

}  // namespace ui::term
