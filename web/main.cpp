// The reader in a web page: the same program on the page's console. A run
// that ends, normally or with a fatal stop, leaves the page to say so; the
// user may then start again, on the samples or on files of their own.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "reader/folder_source.h"
#include "reader/place.h"
#include "reader/reader.h"
#include "ui/backend/browser_console.h"

int main() {
    ui::BrowserConsole console;
    ui::BrowserClock clock;
    ui::BrowserConsole::Place where = console.first_place();
    for (;;) {
        std::string line;
        try {
            // The page's files are read as a terminal user's are: in the
            // folder the reader was started in, or from the place it was given.
            std::unique_ptr<reader::IssueSource> given;
            if (::chdir(where.dir.c_str()) != 0) {
                line = "lirrowen: the page has no folder " + where.dir;
            } else if (!where.place.empty()) {
                reader::Place p = reader::open_place(where.place);
                given = std::move(p.source);
                line = p.error;
            }
            if (line.empty()) {
                reader::IssueSource& source = given ? *given : reader::current_directory();
                int code = reader::run_reader(console, clock, source);
                if (code != 0) line = "The reader ended with status " + std::to_string(code) + ".";
            }
        } catch (const reader::RuntimeError& e) {
            line = e.what();
            std::puts(line.c_str());
        } catch (const ui::StartOver&) {
        }
        where = console.ended(line);
    }
}
