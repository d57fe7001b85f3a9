// The terminal stays behind its two doors: only the terminfo loader
// includes the terminfo header, and only the POSIX port (with the signal
// handlers it installs) sets terminal modes, so everything else builds and
// runs in process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

struct Door {
    const char* what;
    std::regex include;
    std::regex allowed;
};

}  // namespace

TEST(TerminalConfined, OnlyTheLoaderAndThePortIncludeTheTerminalHeaders) {
    const Door doors[] = {
        {"terminfo",
         std::regex(
             R"(^\s*#\s*include\s*[<"]([a-z]*curses[a-z]*/)?(n?curses|term|termcap|panel|menu|form|unctrl)\.h[>"])"),
         std::regex(R"(^ui/backend/terminfo_loader\.cpp$)")},
        {"termios", std::regex(R"(^\s*#\s*include\s*<(termios|pty|sys/ioctl)\.h>)"),
         std::regex(R"(^(ui/backend/(posix_port|terminal_signals)\.cpp|tests/e2e/.*|bench/.*)$)")},
    };
    fs::path root(LIRROWEN_SOURCE_DIR);
    int scanned = 0;
    for (const char* dir : {"ui", "reader", "tests", "bench", "tools", "fuzz"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            ++scanned;
            while (std::getline(in, line)) {
                for (const Door& d : doors) {
                    if (std::regex_search(line, d.include)) {
                        EXPECT_TRUE(std::regex_match(rel, d.allowed))
                            << d.what << ": " << rel << ": " << line;
                    }
                }
            }
        }
    }
    EXPECT_GT(scanned, 10);
}
