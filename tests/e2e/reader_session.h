// The reader run for real in tmux, and the steps its tests share: where
// the sample issues are, a run under a shell that keeps its exit status,
// reading rows and clicking cells.
#pragma once

#include <string>

#include "tests/e2e/tmux_harness.h"

namespace e2e {

// True in a build under AddressSanitizer, where the reader runs sanitized too.
inline bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

inline std::string samples_dir() {
    return std::string(LIRROWEN_SOURCE_DIR) + "/samples";
}

// The reader under a shell that records the terminal's modes before and
// after and the exit status, then idles so the pane (and the shell's screen)
// can still be read. prefix goes before the program (env settings, limits,
// another user), args after it.
struct ShellRun {
    explicit ShellRun(const std::string& dir, const std::string& prefix = "",
                      const std::string& args = "")
        : tmux({"/bin/sh", "-c",
                "cd " + shell_quote(dir) + " && stty -g > " + file("before") + "; " + prefix + " " +
                    shell_quote(reader_binary()) + " " + args + "; echo $? > " +
                    file("status.tmp") + "; mv " + file("status.tmp") + " " + file("status") +
                    "; stty -g > " + file("after") + "; echo finished; exec sleep 600"}) {}

    std::string file(const std::string& name) const {
        return shell_quote(status_dir.path + "/" + name);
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
        EXPECT_EQ(tmux.display("#{keypad_cursor_flag}"), "0");
        std::string before = read_file(status_dir.path + "/before");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(read_file(status_dir.path + "/after"), before);
    }

    TempDir status_dir;  // before tmux: the shell writes into it
    Tmux tmux;
};

inline bool row_has(const Tmux& t, int y, const std::string& text) {
    auto lines = t.lines();
    return y >= 1 && y <= static_cast<int>(lines.size()) &&
           lines[y - 1].find(text) != std::string::npos;
}

inline bool wait_row(const Tmux& t, int y, const std::string& text, int timeout_ms = 5000) {
    return t.wait_until([&] { return row_has(t, y, text); }, timeout_ms);
}

// A left click at a 1-based cell, press and release in one write, as the
// SGR reports the reader asked the terminal for.
inline void click(const Tmux& t, int x, int y) {
    std::string at = std::to_string(x) + ";" + std::to_string(y);
    t.send_literal("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
}

// Past the opening screen. Its key stays for the issue menu, which takes F2
// for nothing.
inline bool reach_issue_menu(const Tmux& t) {
    if (!wait_row(t, 25, "Press any key when ready")) return false;
    t.send_keys({"F2"});
    return wait_row(t, 1, "Lirrowen Selection Menu");
}

}  // namespace e2e
