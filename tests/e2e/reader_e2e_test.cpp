// The reader end to end through the real binary in tmux: the sample issues
// read with keys and the mouse, and the fatal stops a user can meet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/tmux_harness.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

std::string samples_dir() {
    return std::string(LIRROWEN_SOURCE_DIR) + "/samples";
}

// The reader under a shell that records its exit status, then idles so the
// pane (and the shell's screen) can still be read.
struct ShellRun {
    explicit ShellRun(const std::string& dir)
        : tmux({"/bin/sh", "-c",
                "cd " + shell_quote(dir) + " && " + shell_quote(reader_binary()) + "; echo $? > " +
                    shell_quote(status_dir.path + "/status.tmp") + "; mv " +
                    shell_quote(status_dir.path + "/status.tmp") + " " +
                    shell_quote(status_dir.path + "/status") + "; echo finished; exec sleep 600"}) {
    }

    std::string status(int timeout_ms = 5000) const {
        std::string s;
        tmux.wait_until([&] { return !(s = read_file(status_dir.path + "/status")).empty(); },
                        timeout_ms);
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

    void expect_terminal_restored() const {
        EXPECT_TRUE(tmux.wait_for_text("finished"));
        EXPECT_EQ(tmux.display("#{alternate_on}"), "0");
        EXPECT_EQ(tmux.display("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
        EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
    }

    TempDir status_dir;
    Tmux tmux;
};

bool row_has(const Tmux& t, int y, const std::string& text) {
    auto lines = t.lines();
    return y >= 1 && y <= static_cast<int>(lines.size()) &&
           lines[y - 1].find(text) != std::string::npos;
}

bool wait_row(const Tmux& t, int y, const std::string& text, int timeout_ms = 5000) {
    return t.wait_until([&] { return row_has(t, y, text); }, timeout_ms);
}

// A left click at a 1-based cell, press and release in one write, as the
// SGR reports the reader asked the terminal for.
void click(const Tmux& t, int x, int y) {
    std::string at = std::to_string(x) + ";" + std::to_string(y);
    t.send_literal("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
}

// Past the opening screen. Its key stays for the issue menu, which takes F2
// for nothing.
bool reach_issue_menu(const Tmux& t) {
    if (!wait_row(t, 25, "Press any key when ready")) return false;
    t.send_keys({"F2"});
    return wait_row(t, 1, "Lirrowen Selection Menu");
}

}  // namespace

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
    } else {
        if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
        std::ofstream(name) << "<> locked\r\n";
        chmod(name.c_str(), 0);
    }
    ShellRun run(dir.path);
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    EXPECT_EQ(run.status(), "5");
    run.expect_terminal_restored();
    EXPECT_TRUE(t.wait_for_text("Runtime error 005 at ")) << t.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Entries, FatalStop, ::testing::Values("directory", "fifo", "unreadable"));
