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

// A program under a shell that records the terminal's modes before and
// after and the exit status as the shell sees it ($?), then prints
// "finished" and idles so the pane (and the shell's screen) can still be
// read. By default the program is the reader, started in dir; prefix goes
// before it (env settings, limits, another user), args after it.
struct ShellRun {
    // Any command line, after setup: shell commands of its own, each ending
    // in "; " or " && ".
    struct Script {
        std::string setup, command;
    };

    explicit ShellRun(const std::string& dir, const std::string& prefix = "",
                      const std::string& args = "")
        : ShellRun(Script{"cd " + shell_quote(dir) + " && ",
                          prefix + " " + shell_quote(reader_binary()) + " " + args}) {}

    explicit ShellRun(const Script& script)
        : tmux({"/bin/sh", "-c",
                script.setup + "ulimit -c 0; stty -g > " + file("before") + "; " + script.command +
                    "; echo $? > " + file("status.tmp") + "; mv " + file("status.tmp") + " " +
                    file("status") + "; stty -g > " + file("after") +
                    "; echo finished; exec sleep 600"}) {}

    std::string file(const std::string& name) const {
        return shell_quote(status_dir.path + "/" + name);
    }
    std::string read(const std::string& name) const {
        return read_file(status_dir.path + "/" + name);
    }

    // The shell's status line once the program has ended.
    std::string status(int timeout_ms = 5000) const {
        std::string s;
        tmux.wait_until([&] { return !(s = read("status")).empty(); }, timeout_ms);
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

    // The program itself, a child of the shell.
    int program_pid() const {
        int pid = 0;
        tmux.wait_until([&] { return (pid = child_of(tmux.pane_pid())) != 0; });
        return pid;
    }

    void expect_terminal_restored() const {
        EXPECT_TRUE(tmux.wait_for_text("finished"));
        EXPECT_EQ(tmux.display("#{alternate_on}"), "0");
        EXPECT_EQ(tmux.display("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
        EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
        EXPECT_EQ(tmux.display("#{keypad_cursor_flag}"), "0");
        EXPECT_FALSE(read("before").empty());
        EXPECT_EQ(read("after"), read("before"));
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

// From the issue menu at issue 1, the plain issue 2 in the viewer: its
// notice first, closed with F2, which the viewer then ignores.
inline bool open_plain_issue(const Tmux& t) {
    t.send_keys({"Down", "Enter"});
    if (!wait_row(t, 17, "continue loading magazine")) return false;
    t.send_keys({"F2"});
    return wait_row(t, 25, "Use keypad/mouse points to scroll");
}

}  // namespace e2e
