// A terminal in process for the terminal session: libvterm plays the
// terminal, a script plays the user. What the session writes goes to the
// emulator; the bytes a terminal would send (keys, mouse reports) and
// resizes come from the script, each due a given time after the one
// before it on the virtual clock. As on the headless console, a wait with
// nothing left to deliver throws, and so does a loop that only looks.
#pragma once

#include <vterm.h>

#include <deque>
#include <functional>
#include <string>

#include "ui/backend/headless.h"
#include "ui/backend/terminal_port.h"
#include "ui/screen.h"
#include "ui/term/colours.h"
#include "ui/term/term_description.h"

namespace testing_support {

class VtermPort : public ui::TerminalPort {
  public:
    VtermPort(ui::VirtualClock& clock, int cols, int rows);
    ~VtermPort() override;
    VtermPort(const VtermPort&) = delete;
    VtermPort& operator=(const VtermPort&) = delete;

    // ---- The script ----
    VtermPort& send(const std::string& bytes, unsigned after_ms = 0);
    VtermPort& resize(int cols, int rows, unsigned after_ms = 0);
    VtermPort& then(std::function<void()> fn, unsigned after_ms = 0);
    bool script_done() const { return m_script.empty(); }

    // ---- What the terminal shows ----
    VTermScreenCell cell(int x, int y) const;  // 0-based terminal cell
    int cols() const { return m_cols; }
    int rows() const { return m_rows; }
    std::size_t bytes_written() const { return m_log.size(); }
    // Writes that carried bytes: one a frame; and the largest since asked.
    unsigned writes() const { return m_writes; }
    std::size_t largest_write() const { return m_largest_write; }
    void forget_largest_write() { m_largest_write = 0; }
    // Every byte the terminal took from the given count on.
    std::string written_since(std::size_t from) const { return m_log.substr(from); }
    // Output is taken by the terminal (true) or left waiting, as by a
    // terminal that stopped reading.
    void set_reading(bool reading) { m_reading = reading; }
    // The terminal answers a request for its attributes, as real ones do:
    // the answer comes back as input once it has read the request.
    void set_answers(bool on);
    // A line of bytes_per_s behind a buffer of `buffer` bytes (a pseudo-
    // terminal's holds about 20 KB): what is written waits there and
    // reaches the terminal at the line's speed as the clock runs. tells:
    // the port says what the buffer holds, as a serial line does.
    void set_line(unsigned bytes_per_s, std::size_t buffer, bool tells = false);
    // When the terminal took its last byte.
    uint64_t last_byte_ms() const { return m_last_byte_ms; }
    bool restored() const { return m_restored; }
    unsigned waits() const { return m_waits; }

    // ---- The port ----
    uint64_t now_ms() override { return m_clock.now_ms(); }
    Ready wait(int timeout_ms, bool want_output) override;
    long read(char* buf, std::size_t n, bool readable) override;
    long write(const char* p, std::size_t n) override;
    std::size_t queued() override { return m_tells ? m_line.size() : 0; }
    bool finish(const char* p, std::size_t n, int budget_ms) override;
    bool size(int& cols, int& rows) override;
    Signals take_signals(bool woken) override;
    void arm(const std::string&, const std::string&) override {}
    void set_in_flight(bool) override {}
    void restore() override;
    // Bytes the terminal had sent and the program not read when the
    // terminal was given back, plus one if a request for its attributes was
    // still on the line (its answer would come after).
    std::size_t unread_at_restore() const { return m_unread_at_restore; }

  private:
    struct Item {
        unsigned after_ms;
        enum class Kind { Bytes, Resize, Fn } kind;
        std::string bytes;
        int cols = 0, rows = 0;
        std::function<void()> fn;
    };
    bool deliver_due();
    // The terminal reads what the line has carried to it by now.
    void drain();
    void show(const char* p, std::size_t n);
    static void answer(const char* s, std::size_t len, void* port);

    ui::VirtualClock& m_clock;
    VTerm* m_vt;
    VTermScreen* m_screen;
    int m_cols, m_rows;
    std::deque<Item> m_script;
    uint64_t m_last_delivery = 0;
    std::string m_input;
    bool m_resized = false;
    bool m_reading = true;
    bool m_restored = false;
    std::size_t m_unread_at_restore = 0;
    std::string m_log;
    // The slow line: bytes written, not yet read by the terminal.
    unsigned m_bytes_per_s = 0;
    std::size_t m_buffer = 0;
    bool m_tells = false;
    std::string m_line;
    double m_drained_ms = 0;  // the line has carried everything due up to here
    uint64_t m_last_byte_ms = 0;
    unsigned m_waits = 0;
    unsigned m_writes = 0;
    std::size_t m_largest_write = 0;
    unsigned m_idle_looks = 0;
    uint64_t m_idle_since = 0;
};

// What a terminal of this description, in this locale, must show for a
// cell of the model.
class TerminalLook {
  public:
    TerminalLook(const ui::term::TermDescription& d, bool utf8);
    // The first cell, screen or margin, where the port does not show what
    // the model means; empty when none. The screen stands centred; a
    // terminal smaller than the screen shows the notice alone.
    std::string difference(const ui::Screen& want, const VtermPort& port) const;

  private:
    char32_t glyph(uint8_t ch) const;
    ui::term::TermDescription m_d;
    bool m_utf8;
    ui::term::ColourSetup m_colours;
    char32_t m_glyphs[256]{};
};

}  // namespace testing_support
