// One terminal, as pure data and rules: the bytes the terminal sent and the
// time go in, the cells the services drew go in, and the bytes to write
// come out. It holds the input decoder, the frame writer, where the screen
// stands in the terminal (and the notice when it does not fit), the output
// the terminal has not taken yet, and when the terminal counts as gone.
// Whatever carries the bytes (a tty, a test's emulator) sits beneath it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/input_event.h"
#include "ui/screen.h"
#include "ui/term/colours.h"
#include "ui/term/decode.h"
#include "ui/term/frame_writer.h"
#include "ui/term/layout.h"
#include "ui/term/line_pace.h"
#include "ui/term/term_description.h"

namespace ui::term {

// True when the terminal is GNU screen: its own variable is set, or its
// type is a screen one outside tmux (whose default type is also "screen").
// While a program has mouse reports on, screen holds a lone Esc back until
// the next key arrives, so there the reader asks for none.
bool is_gnu_screen(const char* sty, const char* tmux, const std::string& term);

class TerminalSession {
  public:
    // ask_mouse false: no mouse reports, whatever the terminal could send.
    TerminalSession(const TermDescription& desc, bool utf8, unsigned escape_delay_ms, int cols,
                    int rows, bool ask_mouse = true);

    // ---- The way in and out ----
    // What takes the terminal over (the first frame begins with it) and
    // what gives it back as it is now (its size and scroll region).
    const std::string& enter() const { return m_enter; }
    const std::string& leave() const { return m_leave; }
    // The way out after the output that waits: with a cancel first when
    // that output was cut short, so that the way out is read as such.
    std::string leave_after(bool pending_written) const;
    bool mouse() const { return m_mouse; }
    bool entered() const { return m_entered; }

    // ---- Input ----
    void feed(std::string_view bytes, uint64_t now_ms);
    // When an unfinished sequence is given up, if one waits.
    std::optional<uint64_t> deadline() const { return m_decoder.deadline(); }
    void expire(uint64_t now_ms) { m_decoder.expire(now_ms); }
    // Decoded events in screen cells, in order.
    void take(std::vector<InputEvent>& out);

    // ---- The terminal going away ----
    // A read found the end of input; the second in a row without input
    // between them means the terminal is gone.
    void input_ended();
    // A hang-up, or a write the terminal refused.
    void lost() { m_gone = true; }
    bool gone() const { return m_gone; }

    // ---- Size and state ----
    void resize(int cols, int rows);
    const Layout& layout() const { return m_layout; }
    bool fits() const { return m_layout.fits; }
    // Back from a stop: nothing on the terminal is ours any more, and the
    // output that waited belongs to before.
    void resumed();

    // ---- Output ----
    // The screen to show, kept to draw again after a resize or a return.
    // Its frame goes to the output that waits (nothing when the terminal
    // shows it already) once the terminal has taken the last one; until
    // then it is held, and what is drawn when the line frees is the screen
    // as it is by then, so frames never queue up on a slow line.
    void draw(const Screen& screen, const Pointer& pointer, uint64_t now_ms);
    // Draws the last screen again, if there is one.
    void redraw(uint64_t now_ms);
    // Draws the held frame if nothing stands in the way now; after output
    // was written, an answer came or next_check() has passed.
    void catch_up(uint64_t now_ms);
    bool holding() const { return m_held; }
    // Held for nothing but the terminal's answer to a request.
    bool waits_for_answer() const {
        return m_held && m_pace.asked() && m_pace.answers() && pending().empty() &&
               m_device_queue == 0;
    }
    // When a held frame must be looked at again though nothing came.
    std::optional<uint64_t> next_check(uint64_t now_ms) const;
    // Bytes the device itself still holds (a serial line tells; a
    // pseudo-terminal always says 0).
    void set_device_queue(std::size_t n) { m_device_queue = n; }
    std::string_view pending() const { return std::string_view(m_out).substr(m_at); }
    // The terminal took n bytes of what was pending.
    void written(std::size_t n);
    // A frame is partly written.
    bool cut() const { return m_at > 0 && m_at < m_out.size(); }
    // Output may stand cut in the middle of a sequence: a signal's way out
    // cancels it first.
    bool in_flight() const { return m_at < m_out.size() || m_cancel; }
    // Gives up what waits to go out; true when that cut a frame short.
    bool drop();

    std::string describe() const;

    const LinePace& pace() const { return m_pace; }

  private:
    void arm();
    void write_frame(uint64_t now_ms);

    TermDescription m_desc;
    bool m_utf8;
    bool m_mouse;
    ColourSetup m_colours;
    FrameWriter m_writer;
    InputDecoder m_decoder;
    Layout m_layout;
    std::string m_enter, m_leave;
    bool m_entered = false;
    bool m_cancel = false;  // a frame was cut short: the next output cancels it first
    bool m_gone = false;
    int m_empty_reads = 0;

    std::string m_out;
    std::size_t m_at = 0;
    std::vector<InputEvent> m_decoded;

    Screen m_screen{};
    Pointer m_pointer{};
    bool m_have_screen = false;
    bool m_held = false;  // the screen kept has not been written yet
    LinePace m_pace;
    std::size_t m_device_queue = 0;
};

}  // namespace ui::term
