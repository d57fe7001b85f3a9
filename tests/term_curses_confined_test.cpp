// Curses stays behind the console boundary: no file outside the terminal
// backend's implementation includes it, so everything else builds and runs
// headlessly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

TEST(CursesConfined, OnlyTheBackendIncludesCurses) {
    // Takes either kind of quote and an optional directory with curses in its name, as in
    // <ncursesw/ncurses.h>. The header name must follow at once, so "ui/term/decode.h" does not
    // match although it holds the word term.
    const std::regex include(
        R"(^\s*#\s*include\s*[<"]([a-z]*curses[a-z]*/)?(n?curses|term|termcap|panel|menu|form|unctrl)\.h[>"])");
    const std::regex allowed(R"(^ui/backend/curses_[a-z_]+\.cpp$)");
    fs::path root(LIRROWEN_SOURCE_DIR);
    int scanned = 0;
    for (const char* dir : {"ui", "reader", "tests", "bench"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            // Relative to the root and with forward slashes on any platform, so that the pattern
            // anchored at ui/ can match.
            std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            ++scanned;
            while (std::getline(in, line)) {
                if (std::regex_search(line, include)) {
                    EXPECT_TRUE(std::regex_match(rel, allowed)) << rel << ": " << line;
                }
            }
        }
    }
    // With a wrong source root each directory would be skipped and the test would pass having read
    // nothing.
    EXPECT_GT(scanned, 10);
}
