// Hostile input through the real program: floods of keys, a huge paste,
// random bytes with broken and overlong sequences, and mouse reports that
// no terminal should send. The reader stays responsive, bounded and sound,
// and leaves the terminal as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>

#include "tests/e2e/reader_session.h"

using namespace e2e;

namespace {

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

long rss_kb(int pid) {
    std::string s = read_file("/proc/" + std::to_string(pid) + "/status");
    std::size_t at = s.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(s.substr(at + 6));
}

// Everything sent so far read, and the reader idle: the keys it kept are
// done with, so the next key finds room in the buffer. (Until then a key
// may rightly be dropped.)
bool wait_settled(const Tmux& t, int pid) {
    return t.wait_until([&] { return t.wait_input_taken(0) && cpu_ticks_over(pid, 300) == 0; },
                        20000);
}

// Sends Esc until the reader has ended (each screen takes one to leave).
std::string leave(ShellRun& run) {
    for (int i = 0; i < 20; ++i) {
        run.tmux.send_keys({"Escape"});
        std::string s = run.status(300);
        if (!s.empty()) return s;
    }
    return run.status();
}

}  // namespace

TEST(HostileInput, TenThousandKeysInABurst) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    int pid = child_of(t.pane_pid());
    t.send_literal(std::string(10000, 'j'));  // keys the menu takes and drops
    ASSERT_TRUE(wait_settled(t, pid)) << t.screen_text();
    t.send_keys({"Down"});
    ASSERT_TRUE(wait_row(t, 7, "Lirrowen #2", 3000)) << t.screen_text();
    // Nothing is left to do once the keys are gone: no CPU spent.
    EXPECT_LE(cpu_ticks_over(pid, 500), 2);
    EXPECT_EQ(leave(run), "0");
    run.expect_terminal_restored();
}

TEST(HostileInput, AMegabytePastedAtOnce) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t) && open_plain_issue(t)) << t.screen_text();
    int pid = child_of(t.pane_pid());
    long rss = rss_kb(pid);
    TempDir dir;
    std::string text;
    while (text.size() < (1u << 20)) text += "pasted text, pasted text, pasted text\n";
    std::ofstream(dir.path + "/paste") << text;
    t.tmux({"load-buffer", dir.path + "/paste"});
    t.tmux({"paste-buffer", "-t", "0"});
    // It takes the paste in and is soon ready for the next key. A hang
    // guard, with room for a machine under load: the paste itself goes
    // through tmux, which takes its time.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_settled(t, pid)) << t.screen_text();
    t.send_keys({"Escape"});
    EXPECT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu", 5000)) << t.screen_text();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    // The sanitizers hold freed memory back for a while, so it grows there.
    if (!sanitized()) {
        EXPECT_LT(rss_kb(pid), rss + 4096) << "the paste is not kept";
    }
    EXPECT_EQ(leave(run), "0");
    run.expect_terminal_restored();
}

TEST(HostileInput, RandomBytesAndBrokenSequences) {
    std::mt19937 rng(11);
    const std::string hostile[] = {
        "\x1b[99999999999999999999;99999999999999999999~",
        "\x1b[" + std::string(3000, '1') + "Z",
        "\x1b[<0;-5;-5M",
        "\x1b[-2147483648;1;1M",
        "\x1b]0;title\x07",
        "\x1bP\x1b\\",
        "\x1b[1;5\x80\xff~",
        "\x1b\x1b\x1b[",
        "\xc3",
        "\xff\xfe",
    };
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    for (int round = 0; round < 20; ++round) {
        std::string bytes = hostile[rng() % (sizeof hostile / sizeof hostile[0])];
        for (int i = 0; i < 200; ++i) {
            char c = static_cast<char>(rng());
            // Esc and Enter would leave the test's path; keep them rare.
            if ((c == '\x1b' || c == '\r') && rng() % 8) continue;
            bytes += c;
        }
        t.send_hex(hex(bytes));
    }
    std::string status = leave(run);
    EXPECT_EQ(status, "0");
    run.expect_terminal_restored();
}

TEST(HostileInput, MouseReportsNoTerminalShouldSend) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    const std::string reports[] = {
        "\x1b[<0;99999;99999M\x1b[<0;99999;99999m",
        "\x1b[<0;0;0M\x1b[<0;0;0m",
        "\x1b[<1;4294967296;1M\x1b[<1;4294967296;1m",
        "\x1b[M\x20\x10\x10\x1b[M\x23\x10\x10",
        "\x1b[M\x20\xff\xff\x1b[M\x23\xff\xff",
        "\x1b[32;-1;-1M\x1b[35;0;0M",
        "\x1b[<35;300;200M",
    };
    for (const std::string& r : reports) t.send_hex(hex(r));
    // An X10 report takes its three bytes raw, whatever they are: one cut
    // short takes what follows within the escape delay. Let it pass.
    ASSERT_TRUE(t.wait_idle(child_of(t.pane_pid())));
    // The menu still answers, on the issue it was on. (A right button
    // anywhere would have left it: none of these is one.)
    t.send_keys({"Down"});
    ASSERT_TRUE(t.wait_until([&] { return t.capture().at(27, 7).bg == 124; })) << t.screen_text();
    EXPECT_EQ(leave(run), "0");
    run.expect_terminal_restored();
}
