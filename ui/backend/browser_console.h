// The console in a web page, for the program compiled to WebAssembly. The
// page draws the cells on its canvas and queues what the user types and
// does with the mouse; a wait suspends the program (the page's event loop
// runs meanwhile) until the page has input for it or the time is up.
#pragma once

#include <cstdint>
#include <string>

#include "ui/console.h"

namespace ui {

// The page asked to read other files: the run is given up where it waits.
struct StartOver {};

class BrowserConsole : public Console {
  public:
    BrowserConsole();

    void present(const Screen& screen, const Pointer& pointer) override;
    void wait_input(int timeout_ms, std::vector<InputEvent>& out) override;
    bool mouse_available() const override { return true; }

    // The run is over: the page says so (with the line of a fatal stop, or
    // empty after a normal end) and offers to start again. Returns the
    // place to read next, once the user has asked for it.
    std::string ended(const std::string& line);

    // The place the page holds the issues in at first.
    std::string first_place() const;

  private:
    // The page's queue in four numbers an entry: kind, then its values.
    void take(std::vector<InputEvent>& out);
};

// Time in the page: waits suspend the program instead of blocking the page.
class BrowserClock : public Clock {
  public:
    uint64_t now_ms() override;
    void sleep_ms(unsigned ms) override;
};

}  // namespace ui
