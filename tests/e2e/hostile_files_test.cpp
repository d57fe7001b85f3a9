// Hostile issue files through the real program: any sequence of bytes is a
// valid issue, and no entry named like one may crash the reader, hang it,
// reach the terminal as a control sequence or leave the terminal broken.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "tests/e2e/reader_session.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

enum class Outcome { Plain, Indexed, Fatal };

struct FileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    Outcome outcome;
    // Plain: text on the viewer's first row; Fatal: the stop's line.
    std::string shows;
    int code = 0;
    int seconds = 5;   // the most it may take from Enter to what it shows
    bool cut = false;  // longer than the store or the index holds: a message says so
};

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string every_byte() {
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

std::string random_bytes(std::size_t n) {
    std::mt19937 rng(437);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

const FileCase kCases[] = {
    {"empty", [](const std::string& p) { write(p, ""); }, Outcome::Plain, "  ", 0},
    {"a 50 MB line without a line end",
     [](const std::string& p) { write(p, std::string(50u << 20, 'x')); }, Outcome::Plain,
     "  " + std::string(74, 'x')},
    {"a 1 GB sparse file",
     [](const std::string& p) {
         write(p, "");
         fs::resize_file(p, 1u << 30);
     },
     Outcome::Plain, "  ", 0, 15, true},  // read to 64 MiB, not to its end
    {"CR-only line ends", [](const std::string& p) { write(p, "one\rtwo\rthree"); }, Outcome::Plain,
     "  one"},
    // A Unix file reads line by line; an LF beside a CR stays a character.
    {"LF-only line ends", [](const std::string& p) { write(p, "one\ntwo\nthree\n"); },
     Outcome::Plain, "  one" + std::string(20, ' ')},
    {"LF inside a DOS line", [](const std::string& p) { write(p, "one\ntwo\r\nthree\r\n"); },
     Outcome::Plain, "  one\u25D9two"},
    {"an indexed Unix file", [](const std::string& p) { write(p, "<> unix\n~ First\ntext\n"); },
     Outcome::Indexed, ""},
    {"NUL bytes", [](const std::string& p) { write(p, std::string("a\0b\0c\r\n", 7)); },
     Outcome::Plain, "  a b c"},
    {"every byte 0 to 255", [](const std::string& p) { write(p, every_byte()); }, Outcome::Plain,
     "   \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640"},
    {"escape sequences and BEL",
     [](const std::string& p) {
         write(p,
               "\x1b[2J\x1b]0;pwned\x07\x1bP+q544e\x1b\\\x1b_apc\x1b\\\x07\x9b"
               "31m\r\n");
     },
     Outcome::Plain,
     "  \u2190[2J\u2190]0;pwned\u2022\u2190P+q544e\u2190\\\u2190_apc\u2190\\\u2022"},
    {"Ctrl-Z first", [](const std::string& p) { write(p, "\x1a<> not an index\r\n"); },
     Outcome::Plain, "  "},
    {"5 MB of random bytes", [](const std::string& p) { write(p, random_bytes(5u << 20)); },
     Outcome::Plain, ""},
    {"20000 lines",
     [](const std::string& p) {
         std::string t;
         for (int i = 1; i <= 20000; ++i) t += "line " + std::to_string(i) + "\r\n";
         write(p, t);
     },
     Outcome::Plain, "  line 1", 0, 5, true},
    {"300 index lines",
     [](const std::string& p) {
         std::string t = "<> many articles\r\n";
         for (int i = 1; i <= 300; ++i) t += "~ Article " + std::to_string(i) + "\r\n";
         write(p, t);
     },
     Outcome::Indexed, "", 0, 5, true},
    {"an index line in the first line only", [](const std::string& p) { write(p, "<>~ x\r\n"); },
     Outcome::Indexed, ""},
    {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
     Outcome::Fatal, "Runtime error 005 at MAIN/open.", 5},
    {"a link to /dev/urandom", [](const std::string& p) { fs::create_symlink("/dev/urandom", p); },
     Outcome::Fatal, "Runtime error 005 at MAIN/open.", 5},
    {"a link to /dev/tty", [](const std::string& p) { fs::create_symlink("/dev/tty", p); },
     Outcome::Fatal, "Runtime error 005 at MAIN/open.", 5},
    {"a link loop",
     [](const std::string& p) {
         fs::create_symlink(p, p + ".other");
         fs::create_symlink(p + ".other", p);
     },
     Outcome::Fatal, "Runtime error 003 at MAIN/open.", 3},
    // Named at the look, gone at the open.
    {"a link to nothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
     Outcome::Fatal, "Runtime error 002 at MAIN/open.", 2},
    {"a file under /proc", [](const std::string& p) { fs::create_symlink("/proc/self/status", p); },
     Outcome::Plain, "  Name:"},
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileFile : public ::testing::TestWithParam<FileCase> {};

}  // namespace

TEST_P(HostileFile, EndsAndLeavesTheTerminalAsItWas) {
    const FileCase& c = GetParam();
    TempDir dir;
    c.make(dir.path + "/LRW-1.TXT");
    ShellRun run(dir.path);
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    auto start = std::chrono::steady_clock::now();
    t.send_keys({"Enter"});
    const int limit = c.seconds * 1000;
    auto past_the_cut_message = [&] {
        if (!c.cut) return true;
        if (!wait_row(t, 12, "is longer than this reader can hold:", limit)) return false;
        t.send_keys({"F2"});
        return true;
    };
    switch (c.outcome) {
        case Outcome::Plain:
            ASSERT_TRUE(wait_row(t, 17, "continue loading magazine", limit)) << t.screen_text();
            // The key that closes the notice stays waiting for the viewer,
            // which ignores F2; the cut message waits for a key of its own.
            t.send_keys({"F2"});
            ASSERT_TRUE(past_the_cut_message()) << t.screen_text();
            ASSERT_TRUE(wait_row(t, 25, "Use keypad/mouse points to scroll", limit))
                << t.screen_text();
            // The text begins right after the frame's left side, in column 3.
            if (!c.shows.empty()) {
                EXPECT_NE(t.lines()[2].find("\u2502" + c.shows), std::string::npos) << t.lines()[2];
            }
            t.send_keys({"Escape"});
            ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
            t.send_keys({"Escape"});
            EXPECT_EQ(run.status(), "0");
            break;
        case Outcome::Indexed:
            ASSERT_TRUE(past_the_cut_message()) << t.screen_text();
            ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view", limit))
                << t.screen_text();
            t.send_keys({"Escape"});
            ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
            t.send_keys({"Escape"});
            EXPECT_EQ(run.status(), "0");
            break;
        case Outcome::Fatal:
            EXPECT_EQ(run.status(limit), std::to_string(c.code));
            EXPECT_TRUE(t.wait_for_text(c.shows)) << t.screen_text();
            break;
    }
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(c.seconds + 5)) << "it must never hang";
    run.expect_terminal_restored();
    // Nothing from the file reached the terminal as a control: the title stays.
    EXPECT_NE(t.display("#{pane_title}"), "pwned");
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// An issue that cannot be read by the user who runs the reader: root reads
// anything, so the reader runs as nobody where the test runs as root.
TEST(HostileFiles, AnUnreadableFileIsAccessDenied) {
    TempDir dir;
    std::string path = dir.path + "/LRW-1.TXT";
    write(path, "<> locked\r\n");
    chmod(path.c_str(), 0);
    std::string as_user;
    if (geteuid() == 0) {
        if (system("command -v setpriv > /dev/null") != 0) GTEST_SKIP() << "no setpriv";
        chmod(dir.path.c_str(), 0755);
        as_user = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
    }
    ShellRun run(dir.path, as_user);
    chmod(run.status_dir.path.c_str(), 0777);
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    EXPECT_EQ(run.status(), "5");
    EXPECT_TRUE(t.wait_for_text("Runtime error 005 at MAIN/open.")) << t.screen_text();
    run.expect_terminal_restored();
}

// The issue cut short and written anew over and over while it is opened
// again and again: every load ends with what it found, and the reader goes on.
TEST(HostileFiles, AFileTruncatedOrReplacedWhileItLoads) {
    TempDir dir;
    std::string path = dir.path + "/LRW-1.TXT";
    std::string big;
    for (int i = 0; i < 9000; ++i) big += "line " + std::to_string(i) + " of a long issue\r\n";
    write(path, big);
    write(dir.path + "/big", big);
    // A writer that cuts the file, then puts it back whole or replaces it.
    std::string loop = "while :; do : > " + shell_quote(path) + "; cat " +
                       shell_quote(dir.path + "/big") + " > " + shell_quote(path) + "; cp " +
                       shell_quote(dir.path + "/big") + " " + shell_quote(path + ".new") + "; mv " +
                       shell_quote(path + ".new") + " " + shell_quote(path) + "; done";
    FILE* writer = popen(("exec sh -c " + shell_quote(loop) + " & echo $!").c_str(), "r");
    ASSERT_NE(writer, nullptr);
    int writer_pid = 0;
    ASSERT_EQ(fscanf(writer, "%d", &writer_pid), 1);
    pclose(writer);
    ShellRun run(dir.path);
    Tmux& t = run.tmux;
    bool ok = reach_issue_menu(t);
    for (int i = 0; ok && i < 8; ++i) {
        t.send_keys({"Home", "Enter"});
        // Whatever the first line was when it was looked at, even an empty
        // one, it carries no index: the notice, then the viewer.
        ok = wait_row(t, 17, "continue loading magazine", 5000);
        t.send_keys({"F2"});
        ok = ok && wait_row(t, 25, "Use keypad/mouse points to scroll");
        t.send_keys({"Escape"});
        ok = ok && wait_row(t, 1, "Lirrowen Selection Menu");
    }
    kill(writer_pid, SIGKILL);
    ASSERT_TRUE(ok) << t.screen_text();
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}
