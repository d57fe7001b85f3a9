// Headless backend for tests: a scripted console and a virtual clock.
// Scripted events fall due a given number of milliseconds after the one
// before them was delivered. A blocking wait with nothing left to deliver
// throws, and so does a busy loop, so no test can hang.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "ui/console.h"

namespace ui {

class VirtualClock : public Clock {
  public:
    uint64_t now_ms() override { return m_now; }
    void sleep_ms(unsigned ms) override {
        m_now += ms;
        m_slept += ms;
        ++m_sleeps;
    }
    void advance(uint64_t ms) { m_now += ms; }

    uint64_t slept_total() const { return m_slept; }
    unsigned sleeps() const { return m_sleeps; }

  private:
    uint64_t m_now = 0;
    uint64_t m_slept = 0;
    unsigned m_sleeps = 0;
};

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("headless script exhausted while the program waits") {}
};
struct BusyLoop : std::runtime_error {
    BusyLoop() : std::runtime_error("program polled without waiting (busy loop)") {}
};

class HeadlessConsole : public Console {
  public:
    explicit HeadlessConsole(VirtualClock& clock, bool mouse = false)
        : m_clock(clock), m_mouse(mouse) {}

    // Script builders; after_ms delays the event after the previous one.
    HeadlessConsole& key(uint16_t code, unsigned after_ms = 0);
    HeadlessConsole& text(const std::string& chars, unsigned after_ms = 0);
    // The characters of a text the terminal marked as pasted, in one burst.
    HeadlessConsole& paste(const std::string& chars, unsigned after_ms = 0);
    HeadlessConsole& mouse(uint8_t buttons, int x, int y, unsigned after_ms = 0);
    // A notch of the wheel: -1 up, +1 down.
    HeadlessConsole& wheel(int notch, int x, int y, unsigned after_ms = 0);
    HeadlessConsole& press(int x, int y, uint8_t buttons = 1, unsigned after_ms = 0) {
        return mouse(buttons, x, y, after_ms);
    }
    HeadlessConsole& release(int x, int y, unsigned after_ms = 0) {
        return mouse(0, x, y, after_ms);
    }
    // Runs fn (with the console) when the program waits at this point of the script.
    HeadlessConsole& then(std::function<void()> fn, unsigned after_ms = 0);

    void present(const Screen& screen, const Pointer& pointer) override;
    void wait_input(int timeout_ms, std::vector<InputEvent>& out) override;
    bool mouse_available() const override { return m_mouse; }
    bool fits() const override { return m_fits; }
    // The device's screen shown whole or not (a terminal resized below 80x25).
    void set_fits(bool fits) { m_fits = fits; }
    uint8_t startup_attr() const override { return m_startup_attr; }
    void set_startup_attr(uint8_t a) { m_startup_attr = a; }

    bool script_done() const { return m_script.empty(); }
    std::size_t pending() const { return m_script.size(); }
    unsigned presents() const { return m_presents; }
    // Waits that blocked (a timeout other than 0).
    unsigned waits() const { return m_waits; }
    const Screen& last_presented() const { return m_last; }
    const Pointer& last_pointer() const { return m_last_pointer; }
    // Screen as shown, with the pointer overlay applied.
    Screen shown() const;

    // Called with every screen shown, so a test can tell when something appeared or went.
    std::function<void(const Screen&)> on_present;

    // Consecutive non-blocking empty polls allowed before a busy loop is declared.
    unsigned busy_limit = 100000;

  private:
    struct Item {
        unsigned after_ms;
        bool is_fn;
        InputEvent ev;
        std::function<void()> fn;
    };
    bool deliver_due(std::vector<InputEvent>& out);

    VirtualClock& m_clock;
    bool m_mouse;
    bool m_fits = true;
    uint8_t m_startup_attr = 0x07;
    std::deque<Item> m_script;
    uint64_t m_last_delivery = 0;
    unsigned m_presents = 0;
    unsigned m_waits = 0;
    unsigned m_idle_polls = 0;
    uint64_t m_idle_since = 0;
    Screen m_last{};
    Pointer m_last_pointer{};
};

}  // namespace ui
