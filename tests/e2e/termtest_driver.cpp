// A small program on the real terminal backend for the end-to-end tests:
// it draws every CP437 glyph in a double frame, the sixteen foreground and
// background colours, a pick-list-like sample, and writes each key word and
// mouse event it receives as text, so a test can read them back from tmux.
//
// Keys: q twice quits, c toggles the cursor, b toggles blinking, p the
// pointer, r presents the unchanged screen a hundred times, e ends with a
// fatal error line, x throws an uncaught exception, Q calls exit(3), S
// writes where it may not.
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>

#include "ui/backend/real_clock.h"
#include "ui/backend/terminal_run.h"
#include "ui/event_queue.h"
#include "ui/fatal_stop.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace {

using ui::Cell;
using ui::Screen;

void put(Screen& s, int x, int y, uint8_t attr, const std::string& text) {
    for (char ch : text) {
        if (!ui::in_screen(x, y)) return;
        s.at(x++, y) = Cell{static_cast<uint8_t>(ch), attr};
    }
}

void frame(Screen& s, int x1, int y1, int x2, int y2, uint8_t attr) {
    for (int x = x1 + 1; x < x2; ++x) s.at(x, y1) = s.at(x, y2) = Cell{205, attr};
    for (int y = y1 + 1; y < y2; ++y) s.at(x1, y) = s.at(x2, y) = Cell{186, attr};
    s.at(x1, y1) = Cell{201, attr};
    s.at(x2, y1) = Cell{187, attr};
    s.at(x1, y2) = Cell{200, attr};
    s.at(x2, y2) = Cell{188, attr};
}

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
    return buf;
}

std::string describe(const ui::InputEvent& ev) {
    if (ev.kind == ui::InputEvent::Kind::Key) return "KEY " + hex4(ev.key);
    return "MOUSE b=" + std::to_string(ev.buttons) + " x=" + std::to_string(ev.x) +
           " y=" + std::to_string(ev.y) + " " + hex4(ui::mouse_code(ev.buttons));
}

class Driver {
  public:
    explicit Driver(ui::TerminalConsole& console)
        : m_console(console), m_queue(console, m_clock, m_pointer) {
        m_screen.blink = false;
        m_pointer.show(console.mouse_available());
        m_header = " termtest ready pid=" + std::to_string(getpid()) + " " + console.describe();
    }

    int run() {
        for (;;) {
            draw();
            m_console.present(m_screen, m_pointer.overlay());
            // The program's own rules for when input counts and when the
            // pointer shows; every event as the device reported it.
            m_queue.read(1000);
            for (const ui::InputEvent& ev : m_queue.last_read())
                if (handle(ev)) return 0;
            m_queue.clear();
        }
    }

  private:
    bool handle(const ui::InputEvent& ev) {
        std::string text = describe(ev);
        m_last = text;
        m_log.push_back(text);
        while (m_log.size() > 12) m_log.pop_front();
        if (ev.kind == ui::InputEvent::Kind::Mouse) {
            m_pointer.report(ev.x, ev.y);
            m_quit_armed = false;
            return false;
        }
        uint8_t ch = ev.key & 0xFF;
        bool quit = ch == 'q' && m_quit_armed;
        m_quit_armed = ch == 'q';
        if (ch == 'c') m_cursor = !m_cursor;
        if (ch == 'b') m_screen.blink = !m_screen.blink;
        if (ch == 'p') m_pointer.show(!m_pointer.shown());
        if (ch == 'r')
            for (int i = 0; i < 100; ++i) m_console.present(m_screen, m_pointer.overlay());
        if (ch == 'e') throw ui::FatalStop(2, "Runtime error 002 at driver.");
        if (ch == 'x') throw std::logic_error("driver asked to fail");
        if (ch == 'Q') std::exit(3);
        if (ch == 'S') {
            // A page of no access: a fault the sanitizers cannot see coming.
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        }
        return quit;
    }

    void draw() {
        Screen& s = m_screen;
        for (Cell& c : s.cells) c = Cell{' ', 0x07};
        put(s, 1, 1, 0x1F, m_header + std::string(80, ' '));
        frame(s, 1, 2, 80, 11, 0x0F);
        // All 256 glyphs, 32 a row.
        for (int code = 0; code < 256; ++code)
            s.at(3 + code % 32, 3 + code / 32) = Cell{static_cast<uint8_t>(code), 0x07};
        const char* digits = "0123456789ABCDEF";
        put(s, 40, 3, 0x07, "fg:");
        put(s, 40, 4, 0x07, "bg:");
        for (int c = 0; c < 16; ++c) {
            s.at(44 + c, 3) = Cell{static_cast<uint8_t>(digits[c]), static_cast<uint8_t>(c)};
            s.at(44 + c, 4) =
                Cell{static_cast<uint8_t>(digits[c]), static_cast<uint8_t>(c << 4 | (c ? 0 : 7))};
        }
        put(s, 40, 6, 0x1F, " Lirrowen #1                  ");
        put(s, 40, 7, 0x4F, " Lirrowen #2                  ");
        put(s, 40, 8, 0xE0, " Select the magazine          ");
        put(s, 40, 10, 0x07, std::string("blink:") + (s.blink ? "on " : "off"));
        put(s, 1, 12, 0x0E, "last: " + m_last);
        int y = 13;
        for (const std::string& line : m_log) put(s, 3, y++, 0x07, line);
        put(s, 1, 25, 0x70,
            " q q quits  c cursor  b blink  p pointer  e error  x throw" + std::string(22, ' '));
        s.cursor_x = 7;
        s.cursor_y = 12;
        s.cursor_start = m_cursor ? 6 : 0x20;
        s.cursor_end = 7;
    }

    ui::TerminalConsole& m_console;
    ui::RealClock m_clock;
    ui::MousePointer m_pointer;
    ui::EventQueue m_queue;
    Screen m_screen{};
    std::string m_header, m_last = "none";
    std::deque<std::string> m_log;
    bool m_cursor = false;
    bool m_quit_armed = false;
};

}  // namespace

int main() {
    if (!ui::stdio_are_terminals()) {
        std::fputs(
            "termtest_driver: needs a terminal (standard input and output must be a terminal)\n",
            stderr);
        return 1;
    }
    return ui::run_on_terminal("termtest_driver", [](ui::TerminalConsole& console) {
        Driver d(console);
        return d.run();
    });
}
