// Hostile places through the real program: archives whose members never end,
// places that hold nothing, names made of control sequences, and a reader
// without libarchive. Each ends in bounded time, and a place the reader
// refuses costs the terminal nothing but one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/e2e/reader_session.h"
#include "tests/support/archive_maker.h"

using namespace e2e;
using testing_support::ArchiveFormat;
using testing_support::Member;
namespace fs = std::filesystem;

namespace {

// What the terminal received from a program run to its end: every byte, as
// recorded from before it started.
struct Recorded {
    std::string status;
    std::string bytes;
};

Recorded run_recorded(const std::string& command) {
    TempDir dir;
    const std::string go = dir.path + "/go", log = dir.path + "/out";
    // The program starts once the recording does.
    ShellRun run(
        ShellRun::Script{"while [ ! -e " + shell_quote(go) + " ]; do sleep 0.01; done; ", command});
    run.tmux.tmux({"pipe-pane", "-o", "cat >> " + shell_quote(log)});
    std::ofstream(go).close();
    Recorded r;
    r.status = run.status();
    run.expect_terminal_restored();
    run.tmux.wait_until([&] { return read_file(log).find("finished") != std::string::npos; });
    run.tmux.tmux({"pipe-pane"});
    r.bytes = read_file(log);
    r.bytes = r.bytes.substr(0, r.bytes.find("finished"));
    return r;
}

// The one line a refused place gives, and that nothing else came.
void expect_one_line(const Recorded& r, const std::string& starts, const std::string& has,
                     const std::string& status = "2") {
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.bytes.rfind("lirrowen: " + starts, 0), 0u) << r.bytes;
    EXPECT_NE(r.bytes.find(has), std::string::npos) << r.bytes;
    EXPECT_EQ(r.bytes.find_first_of("\x1b\x07"), std::string::npos) << "the terminal was touched";
    EXPECT_EQ(r.bytes.find('\n'), r.bytes.size() - 1) << "one line: " << r.bytes;
}

std::string reader_on(const std::string& place) {
    return shell_quote(reader_binary()) + " " + shell_quote(place);
}

struct Bomb {
    const char* name;
    std::function<void(const std::string& path)> make;
};

const Bomb kBombs[] = {
    {"a 3.5 KB pax tar whose member is sparse and 2^62 bytes long",
     [](const std::string& p) {
         Member m{"LRW-1.TXT", "the only data\r\n"};
         m.sparse_size = uint64_t{1} << 62;
         testing_support::write_archive(p, ArchiveFormat::Tar, {m});
         ASSERT_LT(fs::file_size(p), 8192u);
     }},
    {"a ZIP member that inflates to a GB",
     [](const std::string& p) {
         Member m{"LRW-1.TXT", std::string(1u << 20, 'x')};
         m.repeat = 1024;
         testing_support::write_archive(p, ArchiveFormat::Zip, {m});
         ASSERT_LT(fs::file_size(p), 8u << 20);
     }},
    {"GNU tar --sparse of a 1 TB file ending in one line",
     [](const std::string& p) {
         std::string big = fs::path(p).parent_path() / "LRW-1.TXT";
         {
             std::ofstream(big, std::ios::binary).close();
             fs::resize_file(big, uint64_t{1} << 40);
             std::ofstream(big, std::ios::binary | std::ios::app) << "the last line\r\n";
         }
         // GNU tar finds the holes only where the file system tells of them.
         int fd = ::open(big.c_str(), O_RDONLY);
         off_t data = ::lseek(fd, 0, SEEK_DATA);
         ::close(fd);
         if (data < (off_t{1} << 39)) {
             fs::remove(big);
             GTEST_SKIP() << "the file system keeps no holes";
         }
         std::string cmd = "cd " + shell_quote(fs::path(p).parent_path()) +
                           " && tar --sparse -cf " + shell_quote(p) + " LRW-1.TXT";
         ASSERT_EQ(std::system(cmd.c_str()), 0);
         fs::remove(big);
         ASSERT_LT(fs::file_size(p), 64u << 10);
     }},
};

class BombArchive : public ::testing::TestWithParam<Bomb> {};

void PrintTo(const Bomb& b, std::ostream* os) {
    *os << b.name;
}

}  // namespace

// The load stops at 64 MiB of the member and says so; Esc then works.
TEST_P(BombArchive, LoadsInBoundedTimeAndSaysItWasCut) {
    TempDir dir;
    const std::string place = dir.path + "/issues.archive";
    GetParam().make(place);
    if (IsSkipped() || HasFatalFailure()) return;
    ShellRun run(dir.path, "", shell_quote(place));
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    // Its first line is NULs or x's: no index, so the notice first. A click
    // closes it and leaves no key behind for the cut window.
    ASSERT_TRUE(wait_row(t, 17, "continue loading magazine")) << t.screen_text();
    click(t, 2, 2);
    ASSERT_TRUE(wait_row(t, 13, "only its first 64 MB are read.", 15000)) << t.screen_text();
    EXPECT_TRUE(row_has(t, 12, "Lirrowen #1 is longer than this reader can hold:"));
    t.send_keys({"F2"});
    ASSERT_TRUE(wait_row(t, 25, "Use keypad/mouse points to scroll")) << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

INSTANTIATE_TEST_SUITE_P(Archives, BombArchive, ::testing::ValuesIn(kBombs),
                         [](const ::testing::TestParamInfo<Bomb>& info) {
                             return std::string(info.index == 0   ? "SparsePaxTar"
                                                : info.index == 1 ? "ZipBomb"
                                                                  : "GnuSparseTar");
                         });

// Places that hold no member, or nothing but zeros, are refused at the
// start like any place that cannot be read.
TEST(HostileArchives, APlaceWithoutMembersIsRefusedBeforeTheTerminalIsTouched) {
    TempDir dir;
    testing_support::write_archive(dir.path + "/empty.tar", ArchiveFormat::Tar, {});
    testing_support::write_archive(dir.path + "/empty.zip", ArchiveFormat::Zip, {});
    std::ofstream(dir.path + "/zeros", std::ios::binary) << std::string(4096, '\0');
    for (const char* name : {"empty.tar", "empty.zip", "zeros"}) {
        SCOPED_TRACE(name);
        Recorded r = run_recorded(reader_on(dir.path + "/" + name));
        expect_one_line(r, "'" + dir.path + "/" + name + "'", "(it holds no files)");
    }
}

// A name made of control sequences reaches the terminal escaped: a place,
// or a terminal type.
TEST(HostileArchives, NamesShowTheirControlBytesEscaped) {
    TempDir dir;
    const std::string name = "x\x1b]2;owned\x07\x1b[2J.zip";
    std::ofstream(dir.path + "/" + name, std::ios::binary) << "not an archive\r\n";
    for (const std::string& place : {dir.path + "/" + name, dir.path + "/missing" + name}) {
        Recorded r = run_recorded(reader_on(place));
        expect_one_line(r, "", "x\\033]2;owned\\007\\033[2J.zip'");
    }
    // The terminal type is a name the user gives too.
    Recorded r =
        run_recorded("TERM=\"$(printf 'x\\033]2;owned\\007')\" " + reader_on(samples_dir()));
    expect_one_line(r, "unknown terminal type", "x\\033]2;owned\\007", "1");
}

// A copy of the reader whose library cannot be found: archives are refused
// in one line that says where the library comes from; folders still read.
TEST(HostileArchives, WithoutLibarchiveAnArchiveIsRefusedInOneLine) {
    TempDir dir;
    const std::string copy = dir.path + "/lirrowen";
    std::string binary = read_file(reader_binary());
    int patched = 0;
    for (std::size_t at = 0; (at = binary.find("libarchive.so.13", at)) != std::string::npos;
         ++patched)
        binary.replace(at, 16, "libarchive.so.99");
    ASSERT_GT(patched, 0);
    std::ofstream(copy, std::ios::binary) << binary;
    fs::permissions(copy, fs::perms::owner_all);
    const std::string zip = dir.path + "/issues.zip";
    testing_support::write_archive(zip, ArchiveFormat::Zip, {{"LRW-1.TXT", "<> one\r\n"}});

    Recorded r = run_recorded(shell_quote(copy) + " " + shell_quote(zip));
    expect_one_line(r, "reading an archive needs libarchive.so.99", "package libarchive13");

    ShellRun folder(ShellRun::Script{"", shell_quote(copy) + " " + shell_quote(samples_dir())});
    Tmux& t = folder.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    EXPECT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
    t.send_keys({"Escape"});
    EXPECT_EQ(folder.status(), "0");
}
