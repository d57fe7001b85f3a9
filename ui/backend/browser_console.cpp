#include "ui/backend/browser_console.h"

#include <emscripten.h>

#include <array>

#include "ui/cp437.h"
#include "ui/keys.h"

// The page's side of the device (web/page/page.js): Module.page draws,
// queues input and says when to start over.

EM_JS(void, lrw_glyphs, (const uint32_t* table), { Module.page.glyphs(HEAPU32, table >> 2); });

EM_JS(void, lrw_draw,
      (const uint8_t* cells, int cursor_x, int cursor_y, int cursor_start, int cursor_end,
       int blink, int pointer_x, int pointer_y, int pointer_cell),
      {
          Module.page.draw(HEAPU8.subarray(cells, cells + 4000), cursor_x, cursor_y, cursor_start,
                           cursor_end, blink, pointer_x, pointer_y, pointer_cell);
      });

// Copies up to max queued entries (four numbers each) into buf; returns
// how many, or -1 when the page asks to start over.
EM_JS(int, lrw_take, (int32_t * buf, int max), { return Module.page.take(HEAP32, buf >> 2, max); });

// Resolves when the page queues input or starts over, or after timeout_ms
// (never, when negative).
EM_ASYNC_JS(void, lrw_wait, (int timeout_ms), { await Module.page.wait(timeout_ms); });

// Where to read comes as the folder, a line feed, and the place: the page
// makes the folder's name, which holds no line feed.

// Tells the page the run is over; resolves with where to read next.
EM_ASYNC_JS(char*, lrw_ended, (const char* line), {
    const where = await Module.page.ended(UTF8ToString(line));
    return allocateUTF8(where.dir + "\n" + where.place);
});

EM_JS(char*, lrw_first_place, (), {
    const where = Module.page.firstPlace;
    return allocateUTF8(where.dir + "\n" + where.place);
});

namespace ui {

namespace {

// What the page queues: a PC key word, a typed character (a Unicode code
// point), Ctrl or Alt with a key, a mouse report, a notch of the wheel.
enum Kind : int32_t { kWord = 1, kChar = 2, kCtrl = 3, kAlt = 4, kMouse = 5, kWheel = 6 };

BrowserConsole::Place take_place(char* p) {
    std::string s = p != nullptr ? p : "";
    free(p);
    auto nl = s.find('\n');
    if (nl == std::string::npos) return {s, ""};
    return {s.substr(0, nl), s.substr(nl + 1)};
}

}  // namespace

BrowserConsole::BrowserConsole() {
    std::array<uint32_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = cp437_to_unicode(static_cast<uint8_t>(b));
    lrw_glyphs(table.data());
}

void BrowserConsole::present(const Screen& screen, const Pointer& pointer) {
    static std::array<uint8_t, kCols * kRows * 2> cells;
    for (int i = 0; i < kCols * kRows; ++i) {
        cells[2 * i] = screen.cells[i].ch;
        cells[2 * i + 1] = screen.cells[i].attr;
    }
    int px = 0, py = 0, shown = 0;
    if (pointer.visible && in_screen(pointer.x, pointer.y)) {
        Cell c = pointer.apply(screen.at(pointer.x, pointer.y));
        px = pointer.x;
        py = pointer.y;
        shown = c.attr << 8 | c.ch;
    }
    const bool cursor = screen.cursor_visible();
    lrw_draw(cells.data(), screen.cursor_x, screen.cursor_y, cursor ? screen.cursor_start : -1,
             cursor ? screen.cursor_end : -1, screen.blink, px, py, shown);
}

void BrowserConsole::take(std::vector<InputEvent>& out) {
    constexpr int kMax = 64;
    std::array<int32_t, kMax * 4> buf{};
    for (;;) {
        int n = lrw_take(buf.data(), kMax);
        if (n < 0) throw StartOver{};
        for (int i = 0; i < n; ++i) {
            const int32_t* e = &buf[i * 4];
            switch (e[0]) {
                case kWord:
                    out.push_back(InputEvent::make_key(static_cast<uint16_t>(e[1])));
                    break;
                case kChar:
                    // A character the PC's keyboard could type; others are no key.
                    if (auto b = cp437_from_unicode(static_cast<char32_t>(e[1])); b && *b != 0)
                        out.push_back(InputEvent::make_key(key::from_char(*b)));
                    break;
                case kCtrl:
                    out.push_back(InputEvent::make_key(key::ctrl(static_cast<char>(e[1]))));
                    break;
                case kAlt:
                    out.push_back(InputEvent::make_key(key::alt(static_cast<uint8_t>(e[1]))));
                    break;
                case kMouse:
                    out.push_back(InputEvent::make_mouse(static_cast<uint8_t>(e[1]), e[2], e[3]));
                    break;
                case kWheel:
                    out.push_back(InputEvent::make_wheel(e[1] < 0 ? -1 : 1, e[2], e[3]));
                    break;
                default:
                    break;
            }
        }
        if (n < kMax) return;
    }
}

void BrowserConsole::wait_input(int timeout_ms, std::vector<InputEvent>& out) {
    const std::size_t before = out.size();
    take(out);
    if (out.size() != before || timeout_ms == 0) return;
    lrw_wait(timeout_ms);
    take(out);
}

BrowserConsole::Place BrowserConsole::ended(const std::string& line) {
    return take_place(lrw_ended(line.c_str()));
}

BrowserConsole::Place BrowserConsole::first_place() const {
    return take_place(lrw_first_place());
}

uint64_t BrowserClock::now_ms() {
    return static_cast<uint64_t>(emscripten_get_now());
}

void BrowserClock::sleep_ms(unsigned ms) {
    // Suspended, the page goes on: it paints what was drawn and takes input.
    emscripten_sleep(ms);
}

}  // namespace ui
