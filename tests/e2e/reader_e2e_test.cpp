// The reader end to end through the real binary in tmux: the sample issues
// read with keys and the mouse, and the fatal stops a user can meet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e/reader_session.h"
#include "tests/support/archive_maker.h"

using namespace e2e;
namespace fs = std::filesystem;

TEST(ReaderE2E, ReadsTheSampleIssuesWithKeysAndMouse) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(wait_row(t, 25, "Press any key when ready")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 2, "L i r r o w e n   # 23"));
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    EXPECT_TRUE(row_has(t, 6, "Lirrowen #1"));
    Capture menu = t.capture();
    // The highlighted issue is white on red, the others white on blue: VGA's
    // red and blue are entries 124 and 19 of the 256-colour table.
    EXPECT_EQ(menu.at(27, 6).bg, 124);
    EXPECT_EQ(menu.at(27, 7).bg, 19);

    t.send_keys({"Enter"});  // issue 1 carries an index
    ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 1, "Lirrowen #1"));
    EXPECT_TRUE(row_has(t, 23, "Article, list, or other points of interest"));

    t.send_keys({"Down"});
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 3, "~ How to use this reader")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 25, "Use keypad/mouse points to scroll"));
    t.send_keys({"Down"});
    ASSERT_TRUE(wait_row(t, 3, "\u2500\u2500\u2500")) << t.screen_text();  // the heading's rule
    click(t, 79, 24);                                                      // the down arrow
    ASSERT_TRUE(t.wait_until([&] { return !row_has(t, 3, "\u2500\u2500\u2500"); }))
        << t.screen_text();
    click(t, 79, 2);  // the up arrow
    ASSERT_TRUE(wait_row(t, 3, "\u2500\u2500\u2500")) << t.screen_text();

    t.send_keys({"Escape"});  // back to the article menu, on the same entry
    ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
    Capture articles = t.capture();
    int y = 0;
    for (int r = 4; r <= 20; ++r)
        if (articles.text(r).find("How to use this reader") != std::string::npos) y = r;
    ASSERT_NE(y, 0) << t.screen_text();
    EXPECT_EQ(articles.at(40, y).bg, 124);

    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
    t.send_keys({"Home"});
    t.send_keys({"Down"});
    t.send_keys({"Enter"});  // issue 2 has no index: the notice first
    ASSERT_TRUE(wait_row(t, 10, "Your copy of Lirrowen #2 does not contain the"))
        << t.screen_text();
    t.send_keys({"Enter"});  // closes the notice; the viewer drops the key
    ASSERT_TRUE(wait_row(t, 3, "Lirrowen #2 -- plain edition")) << t.screen_text();
    t.send_keys({"C-NPage"});
    ASSERT_TRUE(wait_row(t, 23, "End of Lirrowen #2")) << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

TEST(ReaderE2E, MissingIssueShowsTheNotFoundWindow) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Down", "Down"});
    t.send_keys({"Enter"});  // issue 3 is not among the samples
    ASSERT_TRUE(wait_row(t, 10, "Lirrowen #3, file name LRW-3.TXT")) << t.screen_text();
    t.send_keys({"Escape"});  // closes the window, then leaves the menu
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

TEST(ReaderE2E, LowerCaseFileNameIsFoundAndRead) {
    ShellRun run(samples_dir());
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    for (int i = 0; i < 6; ++i) t.send_keys({"Down"});
    t.send_keys({"Enter"});  // lrw-7.txt
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen #7")) << t.screen_text();
    EXPECT_TRUE(t.wait_for_text("Found in lower case")) << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
}

// An entry named like the issue that cannot be read as a file stops the
// program with a runtime error, the terminal given back first.
class FatalStop : public ::testing::TestWithParam<std::string> {};

TEST_P(FatalStop, StopsWithRuntimeError005AndARestoredTerminal) {
    TempDir dir;
    std::string name = dir.path + "/LRW-1.TXT";
    if (GetParam() == "directory") {
        fs::create_directory(name);
    } else if (GetParam() == "fifo") {
        ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
    }
    std::string as_user;
    if (GetParam() == "unreadable") {
        std::ofstream(name) << "<> locked\r\n";
        chmod(name.c_str(), 0);
        // Root reads every file: the reader then runs as nobody.
        if (geteuid() == 0) {
            chmod(dir.path.c_str(), 0755);
            as_user = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
        }
    }
    ShellRun run(dir.path, as_user);
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    EXPECT_EQ(run.status(), "5");
    run.expect_terminal_restored();
    EXPECT_TRUE(t.wait_for_text("Runtime error 005 at ")) << t.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Entries, FatalStop, ::testing::Values("directory", "fifo", "unreadable"));

namespace {}  // namespace

// The sample issues named on the command line, as a folder or as a ZIP
// archive (under a name that says nothing of its kind), read from an empty
// working directory.
class PlaceArgument : public ::testing::TestWithParam<std::string> {};

TEST_P(PlaceArgument, ReadsIndexedPlainAndLowerCaseIssuesAndMissesOne) {
    TempDir holder, work;
    std::string place;
    if (GetParam() == "folder") {
        place = holder.path + "/My Zines";
        fs::copy(samples_dir(), place);
    } else {
        place = holder.path + "/issues.dat";
        std::vector<testing_support::Member> members;
        for (const char* name : {"LRW-1.TXT", "LRW-2.TXT", "LRW-4.TXT", "lrw-7.txt"})
            members.push_back(
                {std::string("lirrowen/") + name, read_file(samples_dir() + "/" + name)});
        testing_support::write_archive(place, testing_support::ArchiveFormat::Zip, members);
    }
    const std::vector<std::string> before = testing_support::names_under(holder.path);
    ShellRun run(work.path, "", shell_quote(place));
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    // The working directory stays where it was.
    int pid = child_of(t.pane_pid());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd"), fs::path(work.path));

    t.send_keys({"Enter"});  // issue 1 carries an index
    ASSERT_TRUE(wait_row(t, 25, "Select article/review you want to view")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 1, "Lirrowen #1"));
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();

    t.send_keys({"Down"});
    t.send_keys({"Enter"});  // issue 2 is plain: the notice, then the whole text
    ASSERT_TRUE(wait_row(t, 10, "Your copy of Lirrowen #2 does not contain the"))
        << t.screen_text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 3, "Lirrowen #2 -- plain edition")) << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();

    t.send_keys({"Down"});
    t.send_keys({"Enter"});  // issue 3 is not there, and the window says where it looked
    ASSERT_TRUE(wait_row(t, 10, "Lirrowen #3, file name LRW-3.TXT")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 11,
                        GetParam() == "folder" ? "was not found in the folder My Zines."
                                               : "was not found in the archive issues.dat."))
        << t.screen_text();
    t.send_keys({"F2"});  // closes the window; the menu drops the key
    ASSERT_TRUE(t.wait_until([&] { return !row_has(t, 10, "Lirrowen #3, file name"); }));

    for (int i = 0; i < 4; ++i) t.send_keys({"Down"});
    t.send_keys({"Enter"});  // lrw-7.txt
    ASSERT_TRUE(t.wait_for_text("Found in lower case")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 1, "Lirrowen #7"));
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu"));
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
    EXPECT_EQ(testing_support::names_under(holder.path), before);
    EXPECT_EQ(testing_support::names_under(work.path), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceArgument, ::testing::Values("folder", "zip"));

// A member that cannot be read stops the program as a damaged file would.
TEST(ReaderE2E, EncryptedMemberIsAReadError) {
    TempDir holder;
    std::string place = holder.path + "/locked.zip";
    testing_support::write_archive(place, testing_support::ArchiveFormat::Zip,
                                   {{"LRW-1.TXT", "<> secret\r\n~ hidden\r\n"}}, "password");
    ShellRun run(holder.path, "", shell_quote(place));
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    EXPECT_EQ(run.status(), "100");
    run.expect_terminal_restored();
    EXPECT_TRUE(t.wait_for_text("Runtime error 100 at MAIN/read.")) << t.screen_text();
}
