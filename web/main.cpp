// The reader in a web page: the same program on the page's console. A run
// that ends, normally or with a fatal stop, leaves the page to say so; the
// user may then start again, on the samples or on files of their own.
#include <cstdio>
#include <string>

#include "reader/command_line.h"
#include "reader/reader.h"
#include "ui/backend/browser_console.h"

int main() {
    ui::BrowserConsole console;
    ui::BrowserClock clock;
    std::string place = console.first_place();
    for (;;) {
        std::string line;
        try {
            reader::Place p = reader::open_place(place);
            if (p.source) {
                int code = reader::run_reader(console, clock, *p.source);
                if (code != 0) line = "The reader ended with status " + std::to_string(code) + ".";
            } else {
                line = p.error;
            }
        } catch (const reader::RuntimeError& e) {
            line = e.what();
            std::puts(line.c_str());
        } catch (const ui::StartOver&) {
        }
        place = console.ended(line);
    }
}
