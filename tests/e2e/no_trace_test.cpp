// The reader writes nothing and keeps nothing: a whole reading leaves the
// folder and the home folder as they were, many issue cycles leave memory
// and descriptors flat, and odd settings of the environment give a working
// reader or a clear stop, never a broken terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "tests/e2e/reader_session.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// Every entry under a folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, long>> listing(const fs::path& root) {
    std::map<std::string, std::pair<std::uintmax_t, long>> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        lstat(e.path().c_str(), &st);
        out[fs::relative(e.path(), root).string()] = {
            static_cast<std::uintmax_t>(st.st_size),
            static_cast<long>(st.st_mtim.tv_sec * 1000 + st.st_mtim.tv_nsec / 1000000)};
    }
    return out;
}

long status_kb(int pid, const char* field) {
    std::string s = read_file("/proc/" + std::to_string(pid) + "/status");
    std::size_t at = s.find(field);
    return at == std::string::npos ? -1 : std::stol(s.substr(at + std::string(field).size()));
}

int open_fds(int pid) {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

}  // namespace

TEST(NoTrace, AWholeReadingWritesNothingInTheFolderOrTheHomeFolder) {
    TempDir dir, home;
    fs::copy(samples_dir(), dir.path, fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(dir.path))
        fs::permissions(e.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    fs::permissions(dir.path, fs::perms::owner_write, fs::perm_options::remove);
    auto folder_before = listing(dir.path);
    auto home_before = listing(home.path);
    {
        ShellRun run(dir.path, "HOME=" + shell_quote(home.path));
        Tmux& t = run.tmux;
        ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
        t.send_keys({"Enter"});  // issue 1, indexed
        ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
        t.send_keys({"Enter"});
        ASSERT_TRUE(wait_row(t, 25, "Use keypad/mouse points to scroll")) << t.screen_text();
        t.send_keys({"PageDown", "Escape"});
        ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
        t.send_keys({"Escape"});
        ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
        ASSERT_TRUE(open_plain_issue(t)) << t.screen_text();
        t.send_keys({"Escape"});
        ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
        t.send_keys({"Down", "Enter"});  // issue 3 is missing
        ASSERT_TRUE(wait_row(t, 11, "was not found in the default directory.")) << t.screen_text();
        t.send_keys({"F2"});
        t.send_keys({"Escape"});
        EXPECT_EQ(run.status(), "0");
    }
    fs::permissions(dir.path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(listing(dir.path), folder_before);
    EXPECT_EQ(listing(home.path), home_before);
}

// After a few cycles to settle the allocator, forty more: enough for any
// leak of a kilobyte and a half a cycle to pass the bound (the read buffer
// an issue's load uses is 64 KiB), and one descriptor shows at once.
TEST(NoTrace, IssueCyclesLeaveMemoryAndDescriptorsFlat) {
    constexpr int kSettle = 10, kMeasured = 40;
    // Without a mouse (vt100 has none) no pause follows the article menu,
    // so the cycles run quickly.
    ShellRun run(samples_dir(), "TERM=vt100");
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    int pid = child_of(t.pane_pid());
    auto cycle = [&] {
        t.send_keys({"Enter"});
        if (!wait_row(t, 25, "Select article/review you want to view")) return false;
        t.send_keys({"Escape"});
        return wait_row(t, 1, "Lirrowen Selection Menu") &&
               wait_row(t, 25, "Select the magazine you want to view");
    };
    for (int i = 0; i < kSettle; ++i) ASSERT_TRUE(cycle()) << i << "\n" << t.screen_text();
    long rss = status_kb(pid, "VmRSS:");
    int fds = open_fds(pid);
    for (int i = 0; i < kMeasured; ++i) ASSERT_TRUE(cycle()) << i << "\n" << t.screen_text();
    // The sanitizers hold freed memory back for a while, so it grows there.
    if (!sanitized()) {
        EXPECT_LE(status_kb(pid, "VmRSS:"), rss + 64) << "from " << rss << " kB";
    }
    EXPECT_EQ(open_fds(pid), fds);
    t.send_keys({"Escape"});
    // Longer than the way out's own bound of 5 s for a terminal answer
    // still to come, so that a slow exit shows as slow, not as no exit.
    EXPECT_EQ(run.status(15000), "0");
    run.expect_terminal_restored();
}

// Settings of the environment a user may have: each gives a working reader.
class OddEnvironment : public ::testing::TestWithParam<const char*> {};

TEST_P(OddEnvironment, StillAWorkingReader) {
    ShellRun run(samples_dir(), GetParam());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Down"});
    ASSERT_TRUE(t.wait_until([&] { return t.capture().at(27, 7).bg == 124; })) << t.screen_text();
    t.send_keys({"Escape"});  // a huge ESCDELAY is kept within bounds: 2 s at most
    EXPECT_EQ(run.status(6000), "0");
    run.expect_terminal_restored();
}

INSTANTIATE_TEST_SUITE_P(Settings, OddEnvironment,
                         ::testing::Values("ESCDELAY=999999999", "ESCDELAY=-40", "ESCDELAY=soon",
                                           "ESCDELAY=0", "env -u HOME"));

// Too little memory for the heap: run-time error 203, the terminal first.
TEST(NoTrace, TooLittleMemoryForTheHeapIsError203) {
    if (sanitized()) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
    // What the reader maps at its opening screen, less most of its heap.
    long peak = 0;
    {
        ShellRun probe(samples_dir());
        ASSERT_TRUE(wait_row(probe.tmux, 25, "Press any key when ready"));
        peak = status_kb(child_of(probe.tmux.pane_pid()), "VmPeak:");
        probe.tmux.send_keys({"Escape"});
        EXPECT_EQ(probe.status(), "0");
    }
    ASSERT_GT(peak, 4096);
    long limit = peak - 3 * 1024;
    ShellRun run(samples_dir(), "ulimit -v " + std::to_string(limit) + ";");
    EXPECT_EQ(run.status(), "203");
    EXPECT_TRUE(run.tmux.wait_for_text("Runtime error 203 at MAIN/HEAP."))
        << run.tmux.screen_text();
    run.expect_terminal_restored();
}
