// The binary's command line without a terminal: help and version work, and
// every usage error is one line on standard error and exit status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/tmux_harness.h"

using namespace e2e;

namespace {

// The reader with args, away from any terminal.
Detached run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {reader_binary()};
    all.insert(all.end(), args.begin(), args.end());
    return run_detached(all);
}

TEST(CommandLineE2E, HelpAndVersionNeedNoTerminal) {
    // Both spellings must behave alike, with the text on standard output, nothing on standard
    // error, and status 0.
    for (const char* opt : {"--help", "-h"}) {
        Detached r = run({opt});
        EXPECT_EQ(r.status, 0) << opt;
        EXPECT_EQ(r.out.rfind("Usage: lirrowen [-h | --help] [-V | --version] [PLACE]\n", 0), 0u);
        EXPECT_NE(r.out.find("man lirrowen"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
    for (const char* opt : {"--version", "-V"}) {
        Detached r = run({opt});
        EXPECT_EQ(r.status, 0) << opt;
        EXPECT_EQ(r.out, "lirrowen " LIRROWEN_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLineE2E, UsageErrorsAreOneLineAndStatusTwo) {
    TempDir dir;
    std::string text = dir.path + "/LRW-1.TXT", fifo = dir.path + "/fifo";
    std::ofstream(text, std::ios::binary) << "<> not an archive\r\n";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each row pairs the arguments with the name the message must quote. The quotes are part of
    // the search, so a longer or shorter path does not match by accident. The folder given twice
    // is a good place by itself; only the second mention makes it an error.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "'--bogus'"},
        {{"-x"}, "'-x'"},
        {{dir.path, dir.path}, "'" + dir.path + "'"},
        {{dir.path + "/missing"}, "'" + dir.path + "/missing'"},
        {{text}, "'" + text + "'"},
        {{fifo}, "'" + fifo + "'"},  // looked at, never opened: nothing blocks
    };
    for (const auto& [args, named] : cases) {
        Detached r = run(args);
        EXPECT_EQ(r.status, 2) << named;
        EXPECT_EQ(r.out, "");
        // This also rules out an empty message, which the newline check below would let through:
        // with no text, find gives npos, and size() - 1 wraps round to the same value.
        EXPECT_EQ(r.err.rfind("lirrowen: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
        // The first newline must also be the last character, so the message is exactly one
        // finished line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(CommandLineE2E, AGoodPlaceStillNeedsATerminal) {
    Detached r = run({std::string(LIRROWEN_SOURCE_DIR) + "/samples"});
    // The folder is accepted and only the terminal is lacking, so the status is 1, unlike the 2 of
    // a usage error or a refused place.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lirrowen: needs a terminal (standard input and output must be a terminal)\n");
}

}  // namespace
