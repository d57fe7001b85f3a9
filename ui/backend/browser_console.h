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

    // Where the page has put the files to read: the folder to start in,
    // and the place to read there (empty: that folder itself).
    struct Place {
        std::string dir, place;
    };

    // The run is over: the page says so (with the line of a fatal stop, or
    // empty after a normal end) and offers to start again. Returns where to
    // read next, once the user has asked for it.
    Place ended(const std::string& line);

    // Where the page holds the issues at first: the sample issues.
    Place first_place() const;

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
