// Finding through the real binary in tmux: a word in the viewer, with n
// and its marks, and a word across an archive of issues, one hit opened.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/reader_session.h"
#include "tests/support/archive_maker.h"

using namespace e2e;

namespace {

// A plain issue of 200 numbered lines with the word on lines 50 and 120.
std::string plain_issue() {
    std::string t;
    for (int i = 1; i <= 200; ++i) {
        t += "row " + std::to_string(i);
        if (i == 50 || i == 120) t += " the Wombat";
        t += "\r\n";
    }
    return t;
}

TEST(FindE2E, AWordInTheViewerWithNextAndItsMarks) {
    TempDir dir;
    std::ofstream(dir.path + "/LRW-1.TXT", std::ios::binary) << plain_issue();
    ShellRun run(dir.path);
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 17, "continue loading magazine")) << t.screen_text();
    t.send_keys({"F2"});
    ASSERT_TRUE(wait_row(t, 3, "row 1 ")) << t.screen_text();
    t.send_literal("/");
    ASSERT_TRUE(wait_row(t, 11, "Find in Lirrowen #1")) << t.screen_text();
    t.send_literal("WOMBAT");
    ASSERT_TRUE(wait_row(t, 12, "WOMBAT")) << t.screen_text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 3, "row 50 the Wombat")) << t.screen_text();
    // The word is marked in the pick list's highlight, white on red.
    Capture c = t.capture();
    EXPECT_EQ(c.at(16, 3).bg, 124);
    EXPECT_EQ(c.at(15, 3).bg, 19);
    t.send_literal("n");
    ASSERT_TRUE(wait_row(t, 3, "row 120 the Wombat")) << t.screen_text();
    ASSERT_TRUE(t.wait_until([&] { return t.capture().at(17, 3).bg == 124; })) << t.screen_text();
    t.send_keys({"Home"});  // the next key takes the marks away
    ASSERT_TRUE(t.wait_until([&] { return t.capture().at(17, 3).bg == 19; })) << t.screen_text();
    EXPECT_TRUE(row_has(t, 3, "row 120 the Wombat"));
    t.send_keys({"F7"});
    ASSERT_TRUE(wait_row(t, 11, "Find in Lirrowen #1")) << t.screen_text();
    t.send_literal("aardvark");
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 12, "was not found in Lirrowen #1.")) << t.screen_text();
    t.send_keys({"Escape"});  // closes the message, and then the viewer
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

TEST(FindE2E, AWordAcrossAnArchiveAndAHitOpened) {
    TempDir dir;
    std::string indexed =
        "<> Lirrowen #4\r\n~ Letters\r\nDear editor,\r\n^ Review: The Wombat Almanac\r\n"
        "A fine book on wombats.\r\n";
    testing_support::write_archive(dir.path + "/issues.zip", testing_support::ArchiveFormat::Zip,
                                   {{"LRW-1.TXT", plain_issue()}, {"LRW-4.TXT", indexed}});
    ShellRun run(dir.path, "", "issues.zip");
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"Down", "Down"});
    t.send_keys({"F7"});
    ASSERT_TRUE(wait_row(t, 11, "Find in every issue")) << t.screen_text();
    t.send_literal("wombat");
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Search Results")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 3, " wombat "));
    EXPECT_TRUE(row_has(t, 4, "#1   (no index)"));
    EXPECT_TRUE(row_has(t, 5, "#1   (no index)"));
    // The title is cut to its column; the line follows it.
    EXPECT_TRUE(row_has(t, 6, "#4   Review: The Wombat Alman  ^ Review: The Wombat Almanac"));
    EXPECT_TRUE(row_has(t, 7, "#4   Review: The Wombat Alman  A fine book on wombats."));
    t.send_keys({"Down", "Down", "Down"});
    ASSERT_TRUE(wait_row(t, 23, "Lirrowen #4, line 5")) << t.screen_text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 3, "A fine book on wombats.")) << t.screen_text();
    EXPECT_TRUE(row_has(t, 1, "Lirrowen #4"));
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Search Results")) << t.screen_text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(wait_row(t, 1, "Lirrowen Selection Menu")) << t.screen_text();
    // Back on the issue it was on.
    Capture menu = t.capture();
    EXPECT_EQ(menu.at(27, 8).bg, 124);
    t.send_keys({"Escape"});
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

// A text pasted through the terminal's bracketed paste reaches the field
// whole, past the fifteen keys a burst of typing keeps, its line end a blank.
TEST(FindE2E, APasteFillsTheFieldWhole) {
    TempDir dir;
    std::ofstream(dir.path + "/LRW-1.TXT", std::ios::binary) << plain_issue();
    ShellRun run(dir.path);
    Tmux& t = run.tmux;
    ASSERT_TRUE(reach_issue_menu(t)) << t.screen_text();
    t.send_keys({"F7"});
    ASSERT_TRUE(wait_row(t, 11, "Find in every issue")) << t.screen_text();
    t.tmux({"set-buffer", "row 120 the\nWombat, pasted whole"});
    t.tmux({"paste-buffer", "-p"});
    ASSERT_TRUE(wait_row(t, 12, "row 120 the Wombat, pasted whole")) << t.screen_text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(wait_row(t, 12, "was not found in any Lirrowen issue.")) << t.screen_text();
    t.send_keys({"Escape"});  // closes the message; the issue menu takes it
    EXPECT_EQ(run.status(), "0");
    run.expect_terminal_restored();
}

}  // namespace
