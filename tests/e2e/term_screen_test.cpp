// The reader under GNU screen, run inside tmux: screen holds a lone Esc
// back while its program has mouse reports on, so there the reader asks for
// none and Esc at the issue menu ends it as anywhere else.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/tmux_harness.h"

using namespace e2e;

TEST(TermScreen, EscAtTheIssueMenuEndsTheReader) {
    ASSERT_EQ(std::system("command -v screen > /dev/null"), 0) << "GNU screen is not installed";
    TempDir dir;
    // A screen of its own that ends with its terminal instead of detaching,
    // its sockets in a folder of the test's.
    const std::string rc = dir.path + "/screenrc", sockets = dir.path + "/sockets";
    std::system(("printf 'autodetach off\\nstartup_message off\\n' > " + shell_quote(rc) +
                 "; mkdir -m 700 " + shell_quote(sockets))
                    .c_str());
    Session s;
    s.cwd = std::string(LIRROWEN_SOURCE_DIR) + "/samples";
    s.term = "xterm-256color";
    s.env = {"SCREENDIR=" + sockets};
    Tmux t({"screen", "-c", rc, reader_binary()}, s);
    ASSERT_TRUE(t.wait_for_text("Press any key when ready")) << t.screen_text();
    t.send_keys({"F2"});
    ASSERT_TRUE(t.wait_for_text("Lirrowen Selection Menu")) << t.screen_text();
    // screen passes a program's mouse modes on to its own terminal.
    EXPECT_EQ(t.display("#{mouse_any_flag}"), "0");
    ASSERT_TRUE(t.wait_input_taken());
    t.send_keys({"Escape"});
    EXPECT_TRUE(t.wait_for_dead()) << t.screen_text();
}
