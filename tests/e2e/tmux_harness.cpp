/*
 * Runs programs in private tmux servers and reads back their screens, so that tests see what a
 * real terminal would show. Each session goes from the constructor, which starts the server,
 * through key sending and polling waits, to the destructor, which kills it. The tmux commands pass
 * through one fork-and-exec helper that collects their output. Coloured captures are then parsed
 * into rows of cells, addressed from 1 in both directions. A second group of helpers reads /proc
 * to tell whether a process is alive, busy or waiting, and runs programs without a terminal.
 */
#include "tests/e2e/tmux_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// Runs argv and returns its standard output; standard error is dropped.
std::string run_capture(const std::vector<std::string>& argv, int* status) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDERR_FILENO);
        }
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit rather than exit: the child holds copies of the test's buffered streams and exit
        // handlers, which must not run twice.
        _exit(127);
    }
    // The parent's copy of the write end has to go before reading starts, since read reports end
    // of file only once no writer is left.
    close(fds[1]);
    std::string out;
    char buf[4096];
    // Reads to the end before waitpid: a child with more output than the pipe holds would block in
    // write and never exit. An interrupted read is retried, while end of file or another error
    // ends the loop.
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR))
            break;
    }
    close(fds[0]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    // This is the raw wait status, so callers need WIFEXITED and WEXITSTATUS to read it.
    if (status) *status = st;
    return out;
}

// The process id keeps test programs running side by side apart, the counter the sessions within
// one of them: process 1234 gets lrw-e2e-1234-0, then lrw-e2e-1234-1.
std::string next_socket() {
    static std::atomic<int> counter{0};
    return "lrw-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// The VT100 line-drawing letters as the glyphs they stand for.
std::string acs_glyph(char c) {
    switch (c) {
        case 'j':
            return "┘";
        case 'k':
            return "┐";
        case 'l':
            return "┌";
        case 'm':
            return "└";
        case 'n':
            return "┼";
        case 'q':
            return "─";
        case 't':
            return "├";
        case 'u':
            return "┤";
        case 'v':
            return "┴";
        case 'w':
            return "┬";
        case 'x':
            return "│";
        case 'a':
            return "▒";
        case '0':
            return "█";
        default:
            return std::string(1, c);
    }
}

// Applies the parameters of one SGR sequence to the running state, from left to right, so later
// codes override earlier ones. Codes without a branch below change nothing.
void apply_sgr(const std::string& params, TermCell& st) {
    std::vector<int> p;
    std::string field;
    std::istringstream in(params);
    while (std::getline(in, field, ';')) {
        // Sub-parameters (38:2::r:g:b) are read as separate numbers.
        std::istringstream sub(field);
        std::string part;
        while (std::getline(sub, part, ':')) p.push_back(part.empty() ? 0 : std::stoi(part));
    }
    // A bare ESC[m has no parameters and means the same as 0, a reset.
    if (p.empty()) p.push_back(0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        // Reads the operands of 38 or 48 and moves i past them, or they would be taken for codes
        // of their own: in 38;5;1 the 5 would switch on blinking and the 1 bold.
        auto extended = [&](int& target) {
            if (i + 2 < p.size() && p[i + 1] == 5) {
                target = p[i + 2];
                i += 2;
            } else if (i + 4 < p.size() && p[i + 1] == 2) {
                // Bit 24 marks a direct colour, so it cannot equal a palette index: 38;2;0;0;5
                // gives 0x1000005, while 38;5;5 gives 5.
                target = 0x1000000 | p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4];
                i += 4;
            }
        };
        // Basic and bright colours become palette indexes 0 to 15, so 34 gives 4 and 94 gives 12;
        // -1 stands for the terminal's default colour.
        if (v == 0) {
            TermCell fresh;
            // The character set is switched by the shift bytes 0x0E and 0x0F, not by SGR, so a
            // reset must leave it alone.
            fresh.acs = st.acs;
            st = fresh;
        } else if (v == 1)
            st.bold = true;
        else if (v == 5)
            st.blink = true;
        else if (v == 7)
            st.reverse = true;
        else if (v == 22)
            st.bold = false;
        else if (v == 25)
            st.blink = false;
        else if (v == 27)
            st.reverse = false;
        else if (v >= 30 && v <= 37)
            st.fg = v - 30;
        else if (v == 38)
            extended(st.fg);
        else if (v == 39)
            st.fg = -1;
        else if (v >= 40 && v <= 47)
            st.bg = v - 40;
        else if (v == 48)
            extended(st.bg);
        else if (v == 49)
            st.bg = -1;
        else if (v >= 90 && v <= 97)
            st.fg = v - 90 + 8;
        else if (v >= 100 && v <= 107)
            st.bg = v - 100 + 8;
    }
}

}  // namespace

const TermCell& Capture::at(int x, int y) const {
    // Positions outside the capture give this shared blank cell. Being static, it lets the
    // function return a reference in every case.
    static const TermCell blank;
    if (y < 1 || y > static_cast<int>(rows.size())) return blank;
    const auto& row = rows[y - 1];
    if (x < 1 || x > static_cast<int>(row.size())) return blank;
    return row[x - 1];
}

std::string Capture::text(int y) const {
    std::string out;
    if (y < 1 || y > static_cast<int>(rows.size())) return out;
    // Line-drawing letters come out as glyphs, so text reads alike in both character sets. Glyphs
    // take several bytes, so an offset into the result is not a column.
    for (const TermCell& c : rows[y - 1]) out += c.acs ? acs_glyph(c.ch[0]) : c.ch;
    return out;
}

Capture parse_capture(const std::string& raw, int width) {
    Capture cap;
    // Lives across newlines: attributes hold until a later sequence changes them, so a row may
    // start in the colours the previous one ended with.
    TermCell state;
    std::vector<TermCell> row;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '\n') {
            // Pads short rows with default cells, so every row has exactly width cells.
            row.resize(static_cast<std::size_t>(width));
            cap.rows.push_back(row);
            row.clear();
        } else if (c == 0x1B && i + 1 < raw.size() && raw[i + 1] == '[') {
            // Finds the final byte of the control sequence, the first in 0x40 to 0x7E. Only m, the
            // SGR, has an effect; others are skipped whole. i stops on the final byte and the
            // loop's increment steps over it.
            std::size_t j = i + 2;
            while (j < raw.size() && !(raw[j] >= 0x40 && raw[j] <= 0x7E)) ++j;
            if (j < raw.size() && raw[j] == 'm') apply_sgr(raw.substr(i + 2, j - i - 2), state);
            i = j;
        } else if (c == 0x0E) {
            state.acs = true;
        } else if (c == 0x0F) {
            state.acs = false;
        } else {
            // The lead byte gives the length of the UTF-8 character: ═ is E2 95 90, and E2 means
            // 3. i advances by 2 here and by 1 in the loop.
            int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            TermCell cell = state;
            cell.ch = raw.substr(i, static_cast<std::size_t>(len));
            i += static_cast<std::size_t>(len - 1);
            row.push_back(cell);
        }
    }
    // The last line may lack its newline.
    if (!row.empty()) {
        row.resize(static_cast<std::size_t>(width));
        cap.rows.push_back(row);
    }
    return cap;
}

Tmux::Tmux(const std::vector<std::string>& argv, const Session& s)
    : m_socket(next_socket()), m_width(s.width) {
    // Both commands go in one call, with the option first, so that it already holds when the
    // program starts, even if that program exits at once.
    std::vector<std::string> cmd = {"set-option",
                                    "-g",
                                    "remain-on-exit",
                                    s.remain_on_exit ? "on" : "off",
                                    ";",
                                    "new-session",
                                    "-d",
                                    "-x",
                                    std::to_string(s.width),
                                    "-y",
                                    std::to_string(s.height)};
    if (!s.cwd.empty()) cmd.insert(cmd.end(), {"-c", s.cwd});
    const char* home = std::getenv("HOME");
    // env -i empties the environment, so the tester's own locale and terminal settings cannot leak
    // into the program; it sees just what is listed here and below.
    cmd.insert(cmd.end(),
               {"--", "env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin",
                std::string("HOME=") + (home ? home : "/tmp"), "TERM=" + s.term, "ESCDELAY=25"});
    // As tmux sets it in every pane, so that a program can tell it runs
    // inside; a tmux client in a pane would take itself for nested.
    if (argv.empty() || argv[0] != "tmux") cmd.push_back("TMUX=" + m_socket + ",0,0");
    // An empty lang leaves LANG unset, which is not the same as setting it to nothing.
    if (!s.lang.empty()) cmd.push_back("LANG=" + s.lang);
    // Entries here come after the defaults, and env lets the later of two assignments win, so a
    // test can replace TERM, for one. argv goes last because env runs the first word that is not
    // an assignment.
    cmd.insert(cmd.end(), s.env.begin(), s.env.end());
    cmd.insert(cmd.end(), argv.begin(), argv.end());
    int status = 0;
    tmux(cmd, &status);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("tmux new-session failed");
}

// tmux leaves its socket file behind when its server is killed.
Tmux::~Tmux() {
    tmux({"kill-server"});
    const char* dir = std::getenv("TMUX_TMPDIR");
    // Rebuilds the path tmux uses for a -L socket: TMUX_TMPDIR or /tmp, then a directory named
    // after the user id.
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/tmux-" +
                       std::to_string(getuid()) + "/" + m_socket;
    unlink(path.c_str());
}

std::string Tmux::tmux(const std::vector<std::string>& args, int* status) const {
    // The socket name reaches this object's own server, and the empty configuration keeps the
    // user's key bindings and options out.
    std::vector<std::string> argv = {"tmux", "-L", m_socket, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_capture(argv, status);
}

void Tmux::send_keys(std::initializer_list<std::string> names) const {
    std::vector<std::string> args = {"send-keys"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
}

void Tmux::send_literal(const std::string& text) const {
    // With -l the text is typed as it stands: "Enter" sends five letters instead of the key.
    tmux({"send-keys", "-l", text});
}

void Tmux::send_hex(const std::string& bytes) const {
    std::vector<std::string> args = {"send-keys", "-H"};
    char buf[4];
    // The unsigned type matters: a negative char would be widened and print as ffffffe9 instead of
    // e9, overrunning the two digits that buf has room for.
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        args.push_back(buf);
    }
    tmux(args);
}

std::vector<std::string> Tmux::lines() const {
    std::vector<std::string> out;
    std::istringstream in(tmux({"capture-pane", "-p", "-N"}));
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

std::string Tmux::screen_text() const {
    return tmux({"capture-pane", "-p", "-N"});
}

Capture Tmux::capture() const {
    return parse_capture(tmux({"capture-pane", "-p", "-e", "-N"}), m_width);
}

std::string Tmux::display(const std::string& format) const {
    std::string s = tmux({"display-message", "-p", format});
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

bool Tmux::wait_until(const std::function<bool()>& pred, int timeout_ms) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The condition is tested before the clock, so it gets at least one try even with a
        // timeout of 0.
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

bool Tmux::wait_for_text(const std::string& needle, int timeout_ms) const {
    return wait_until([&] { return screen_text().find(needle) != std::string::npos; }, timeout_ms);
}

bool Tmux::wait_for_dead(int timeout_ms) const {
    // Needs a session with remain_on_exit; otherwise the pane closes with its program and there is
    // nothing left to report it dead.
    return wait_until([&] { return display("#{pane_dead}") == "1"; }, timeout_ms);
}

bool Tmux::wait_input_taken(int timeout_ms) const {
    // Opens the pane's terminal from outside to ask how many input bytes wait unread; none means
    // the program has taken them. O_NOCTTY keeps it from becoming the test's own controlling
    // terminal.
    int fd = ::open(display("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool taken = wait_until(
        [&] {
            int n = -1;
            return ioctl(fd, FIONREAD, &n) == 0 && n == 0;
        },
        timeout_ms);
    ::close(fd);
    return taken;
}

bool Tmux::wait_idle(int pid, int timeout_ms) const {
    // The order matters: a program may still sit in poll just after keys were sent, so the input
    // must be seen taken before a return to poll counts as idle. Each step has the full timeout to
    // itself.
    return wait_input_taken(timeout_ms) &&
           wait_until([&] { return waits_only_for_input(pid); }, timeout_ms);
}

bool waits_only_for_input(int pid) {
#if defined(__x86_64__)
    // The line holds the call number followed by its arguments, of which poll's third is the
    // timeout. A poll with a limit, say 0x3e8 for a second, does not count, since the program
    // would wake by itself.
    std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/syscall"));
    std::string nr, fds, nfds, timeout;
    in >> nr >> fds >> nfds >> timeout;
    // poll is 7 here; the timeout is an int: -1, sign-extended into the
    // register or not.
    return nr == "7" && (timeout == "0xffffffff" || timeout == "0xffffffffffffffff");
#else
    // Elsewhere the numbers differ: the process sleeping is the best sign.
    return process_state(pid) == 'S';
#endif
}

void Tmux::resize(int width, int height) const {
    tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
    // Later captures fit their rows to this width, so it has to follow the window.
    const_cast<Tmux*>(this)->m_width = width;
}

void Tmux::kill_pane() const {
    tmux({"kill-pane"});
}

int Tmux::pane_pid() const {
    std::string s = display("#{pane_pid}");
    // 0 stands for no pane, and process_alive takes it as not alive.
    return s.empty() ? 0 : std::atoi(s.c_str());
}

namespace {

std::string stat_line(int pid) {
    return read_file("/proc/" + std::to_string(pid) + "/stat");
}

// Fields of /proc/pid/stat after the command name, which may hold blanks.
std::vector<std::string> stat_fields(int pid) {
    std::string s = stat_line(pid);
    // Searches from the end because the name itself may hold a bracket: in "42 (a) b) S 1" the
    // last one closes the name, and the fields start with S, the state.
    std::size_t close = s.rfind(')');
    std::vector<std::string> f;
    if (close == std::string::npos) return f;
    std::istringstream in(s.substr(close + 2));
    std::string x;
    while (in >> x) f.push_back(x);
    return f;
}

}  // namespace

bool process_alive(int pid) {
    // Signal 0 delivers nothing and just checks that the process can be signalled. Ids of 0 and
    // below are kept out because kill would address process groups with them.
    if (pid <= 0 || kill(pid, 0) != 0) return false;
    std::vector<std::string> f = stat_fields(pid);
    // A zombie still answers kill until its parent reaps it, so the state decides: Z and X count
    // as gone.
    return !f.empty() && f[0] != "Z" && f[0] != "X";
}

long cpu_ticks(int pid) {
    std::vector<std::string> f = stat_fields(pid);
    // utime and stime are fields 14 and 15, the 12th and 13th after the name.
    if (f.size() < 13) return -1;
    return std::atol(f[11].c_str()) + std::atol(f[12].c_str());
}

long cpu_ticks_over(int pid, int ms) {
    // Meaningful only while the process lives, because a failed reading enters the difference as
    // -1.
    long before = cpu_ticks(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return cpu_ticks(pid) - before;
}

char process_state(int pid) {
    std::vector<std::string> f = stat_fields(pid);
    return f.empty() || f[0].empty() ? '?' : f[0][0];
}

Detached run_detached(const std::vector<std::string>& args) {
    TempDir dir;
    std::string out = dir.path + "/out", err = dir.path + "/err";
    // execv wants writable strings, so argv points into this copy, which must stay unchanged until
    // the fork.
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        // A new session has no controlling terminal, so the program cannot reach the tester's
        // through /dev/tty either.
        setsid();
        // execv does not search PATH, so the first argument must be a path to the program.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Detached r;
    // -1 means the program did not exit by itself, for example when a signal ended it.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Both files must be read before returning, as dir removes them on leaving the function.
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

int child_of(int pid) {
    std::string s =
        read_file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    // The file lists child ids separated by blanks and atoi stops at the first blank, so "812 815"
    // gives 812; no children gives 0.
    return std::atoi(s.c_str());
}

bool wait_gone(int pid, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (process_alive(pid)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened reads as an empty string, which the /proc helpers above take as
    // no such process.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TempDir::TempDir() {
    // A writable array, since mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/lrw-e2e-XXXXXX";
    const char* p = mkdtemp(tmpl);
    if (p == nullptr) throw std::runtime_error("mkdtemp failed");
    path = p;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path, ec);
}

std::string shell_quote(const std::string& s) {
    // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    return out + "'";
}

}  // namespace e2e

namespace e2e {

std::string driver_binary() {
    return LIRROWEN_TERMTEST_BINARY;
}
std::string reader_binary() {
    return LIRROWEN_BINARY;
}

// ready uses tmux, so the class has to declare tmux first. A driver that never shows its header
// leaves ready false instead of throwing, and tests assert on it.
DriverSession::DriverSession(const Session& s)
    : tmux({driver_binary()}, s), ready(tmux.wait_for_text("termtest ready")) {}

}  // namespace e2e
