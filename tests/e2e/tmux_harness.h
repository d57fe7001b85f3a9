// Runs a program in a pseudo-terminal under a private tmux server and reads
// back what the terminal shows: text, colours and attributes per cell, and
// the terminal's modes as tmux reports them. Every wait polls with an
// overall timeout; nothing relies on a bare sleep.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {

// One cell as the terminal shows it. Colours: -1 the terminal's default,
// 0-255 a palette entry, 0x1000000 | rgb a direct colour.
struct TermCell {
    std::string ch = " ";  // UTF-8; with acs, the line-drawing letter
    int fg = -1, bg = -1;
    bool bold = false, blink = false, reverse = false;
    bool acs = false;  // drawn from the terminal's line-drawing set
};

struct Capture {
    std::vector<std::vector<TermCell>> rows;
    // Cell at 1-based column x, row y (a blank default cell when outside).
    const TermCell& at(int x, int y) const;
    // Row y (1-based) as UTF-8 text.
    std::string text(int y) const;
};

// Parses `capture-pane -p -e` output: SGR state carries across lines.
Capture parse_capture(const std::string& raw, int width);

struct Session {
    int width = 80, height = 25;
    std::string term = "tmux-256color";
    std::string lang = "C.UTF-8";  // empty: LANG not set
    std::vector<std::string> env;  // further NAME=value settings
    std::string cwd;               // working directory of the program
    bool remain_on_exit = true;    // keep the pane (and its last screen) when the program ends
};

class Tmux {
  public:
    // Starts argv in a new session with a clean environment (PATH, HOME,
    // TERM, LANG, ESCDELAY=25 and the session's env).
    Tmux(const std::vector<std::string>& argv, const Session& session = {});
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    // Runs a tmux command on this server; returns its standard output.
    std::string tmux(const std::vector<std::string>& args, int* status = nullptr) const;

    void send_keys(std::initializer_list<std::string> names) const;
    void send_literal(const std::string& text) const;
    void send_hex(const std::string& bytes) const;  // raw bytes into the pane's input

    std::vector<std::string> lines() const;  // the screen as text, one string a row
    std::string screen_text() const;         // rows joined with newlines
    Capture capture() const;                 // with colours
    std::string display(const std::string& format) const;

    // Polls every 15 ms until pred holds or timeout_ms passes.
    bool wait_until(const std::function<bool()>& pred, int timeout_ms = 5000) const;
    bool wait_for_text(const std::string& needle, int timeout_ms = 5000) const;
    bool wait_for_dead(int timeout_ms = 5000) const;
    // Waits until the program has read everything sent to it so far.
    bool wait_input_taken(int timeout_ms = 5000) const;
    // Waits until process pid has read everything sent to it and waits for
    // nothing but input: whatever that input did is done.
    bool wait_idle(int pid, int timeout_ms = 5000) const;

    void resize(int width, int height) const;
    void kill_pane() const;
    int pane_pid() const;
    int width() const { return m_width; }
    // The server's socket name, for a client of its own (tmux -L).
    const std::string& socket() const { return m_socket; }

  private:
    std::string m_socket;
    int m_width;
};

// Process helpers for the tests.
bool process_alive(int pid);  // exists and is not a zombie
long cpu_ticks(int pid);      // user + system time in clock ticks, -1 if gone
// The clock ticks pid spends over the next ms milliseconds.
long cpu_ticks_over(int pid, int ms);
char process_state(int pid);  // R, S, T, Z...; '?' if gone
// Blocked in poll() with no timeout: waiting for input and for nothing else.
bool waits_only_for_input(int pid);
int child_of(int pid);  // the first child process, 0 if none
bool wait_gone(int pid, int timeout_ms);

// A run of a program with standard input from /dev/null, both outputs to
// files and no controlling terminal at all.
struct Detached {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string out, err;
};
Detached run_detached(const std::vector<std::string>& argv);

std::string read_file(const std::string& path);
// A fresh empty directory under /tmp, removed by the caller's TempDir.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string path;
};

// Quotes text for /bin/sh.
std::string shell_quote(const std::string& s);

}  // namespace e2e

namespace e2e {

// The programs under test.
std::string driver_binary();
std::string reader_binary();

// Starts the test driver and waits until it has drawn its screen.
struct DriverSession {
    explicit DriverSession(const Session& s = {});
    Tmux tmux;
    bool ready;
};

}  // namespace e2e
