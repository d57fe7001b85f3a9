// --list, --print and --find run as a user runs them: without a terminal,
// into a pipe that closes early, into a full disk, and in a terminal that
// they must leave as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/reader_session.h"
#include "tests/e2e/tmux_harness.h"

using namespace e2e;

namespace {

Detached run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {reader_binary()};
    all.insert(all.end(), args.begin(), args.end());
    return run_detached(all);
}

struct Issues {
    Issues() {
        std::ofstream(dir.path + "/LRW-1.TXT", std::ios::binary)
            << "<> One\r\n~ Modems compared\r\nThe modem at 2400 baud.\r\n";
        std::ofstream(dir.path + "/LRW-2.TXT", std::ios::binary) << "Plain text, caf\x82.\r\n";
    }
    TempDir dir;
};

TEST(BatchModesE2E, OutputsAndStatusesWithoutATerminal) {
    Issues f;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{"--list", f.dir.path}, 0, "1\t1\t~\tModems compared\n2\t0\t-\t\n"},
        {{"--print", "2", f.dir.path}, 0, "Plain text, café.\n"},
        {{"--print=1.1", f.dir.path}, 0, "~ Modems compared\nThe modem at 2400 baud.\n"},
        {{"--find", "MODEM", f.dir.path},
         0,
         "LRW-1.TXT:2:1:Modems compared:~ Modems compared\n"
         "LRW-1.TXT:3:1:Modems compared:The modem at 2400 baud.\n"},
        {{"--find", "CAFÉ", f.dir.path}, 0, "LRW-2.TXT:1:0::Plain text, café.\n"},
        {{"--find", "wombat", f.dir.path}, 1, ""},
    };
    for (const Case& c : cases) {
        Detached r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
    }
    // Errors: one line on standard error, status 2.
    const std::vector<std::vector<std::string>> errors = {
        {"--print", "3", f.dir.path},       {"--print", "1.2", f.dir.path},
        {"--print", "24", f.dir.path},      {"--find", "x", f.dir.path + "/missing"},
        {"--list", f.dir.path, f.dir.path},
    };
    for (const auto& args : errors) {
        Detached r = run(args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("lirrowen: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// The reader of the output goes away after one line: no message, and the
// status is that of what was found.
TEST(BatchModesE2E, AClosedPipeEndsQuietly) {
    TempDir dir;
    {
        std::ofstream big(dir.path + "/LRW-1.TXT", std::ios::binary);
        for (int i = 1; i <= 10000; ++i) big << "line " << i << " of a long issue\r\n";
    }
    for (int n = 2; n <= 23; ++n)
        std::filesystem::copy_file(dir.path + "/LRW-1.TXT",
                                   dir.path + "/LRW-" + std::to_string(n) + ".TXT");
    for (const char* mode : {"--find line", "--list", "--print 5"}) {
        std::string script = "{ " + shell_quote(reader_binary()) + " " + mode + " " +
                             shell_quote(dir.path) + "; echo $? > " + shell_quote(dir.path) +
                             "/status; } | head -1";
        Detached r = run_detached({"/bin/sh", "-c", script});
        EXPECT_EQ(r.err, "") << mode;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << mode;
        EXPECT_EQ(read_file(dir.path + "/status"), "0\n") << mode;
    }
}

TEST(BatchModesE2E, AFullDiskIsAnError) {
    Issues f;
    Detached r = run_detached(
        {"/bin/sh", "-c",
         shell_quote(reader_binary()) + " --list " + shell_quote(f.dir.path) + " > /dev/full"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lirrowen: cannot write the output: No space left on device\n");
}

// In a terminal the output is plain lines, and the terminal is as it was.
TEST(BatchModesE2E, ATerminalIsLeftAsItWas) {
    Issues f;
    ShellRun run(f.dir.path, "", "--find modem .");
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
    auto lines = run.tmux.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("LRW-1.TXT:2:1:Modems compared:~ Modems compared", 0), 0u);
    EXPECT_EQ(lines[1].rfind("LRW-1.TXT:3:1:Modems compared:The modem at 2400 baud.", 0), 0u);
}

}  // namespace
