// The magazine file: line rules, index marker, menu entries, fatal stops.
#include "reader/magazine_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <vector>

#include "reader/file_access.h"
#include "reader/reader.h"
#include "tests/scratch_dir.h"
#include "tests/support/made_up_issue.h"

using namespace std::string_literals;
using reader::MagazineFile;
using reader::RuntimeError;
namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh directory of its own.
class MagazineFileTest : public testing::Test {
  protected:
    // Binary mode keeps CR, LF and Ctrl-Z bytes as given. An existing file is truncated, and the
    // temporary stream closes at the end of the statement, so all bytes are written out before a
    // reader opens the file.
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Every line of the file, read line by line; the loaders' way, lines
    // shown in place where they can be, must give the very same lines.
    static std::vector<std::string> lines_of(const std::string& name) {
        MagazineFile f, g;
        f.open(name, "TEST");
        g.open(name, "TEST");
        std::vector<std::string> out, in_place;
        std::string line;
        // The end is tested only after a line has been taken, so even an empty file yields one
        // line, the empty one.
        do {
            f.read_line(line);
            out.push_back(line);
        } while (!f.eof());
        do {
            // Each line is copied into a string of its own at once, so the comparison does not
            // depend on how long the result of next_line stays usable.
            in_place.emplace_back(g.next_line());
        } while (!g.eof());
        f.close();
        g.close();
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(in_place, out);
        return out;
    }
    // The code and place of the stop that opening name gives.
    static std::pair<int, std::string> open_error(const std::string& name) {
        // An open that succeeds gives code 0 and an empty place, which equals none of the stops
        // the callers expect, so a missing stop shows up as a mismatch.
        try {
            MagazineFile f;
            f.open(name, "LOADLINES");
        } catch (const RuntimeError& e) {
            return {e.code, e.place};
        }
        return {0, ""};
    }

    testing_support::ScratchDir m_scratch;
    // Must stay below m_scratch: members are initialised in the order of declaration, and this one
    // takes its value from the one above.
    fs::path m_dir = m_scratch.path();
};

struct LineCase {
    const char* what;
    // Built from a plain literal, the string would end at the first NUL; a case that holds a NUL
    // needs the s suffix on its literal.
    std::string bytes;
    std::vector<std::string> lines;
};

const std::string x255(255, 'x');
// One read block exactly, so that a case can place a line end to the byte by cutting a few
// characters off the front.
const std::string big = std::string(MagazineFile::kBlockSize, 'y');

TEST_F(MagazineFileTest, LinesFollowTheLineRules) {
    // Literals are split after \x1a where a hex digit follows, or the escape would swallow it. For
    // the block cases, big.substr(1) leaves one byte free in the first block: the CR fills it and
    // the LF opens the second. big.substr(2) leaves two, so the whole CR LF still fits.
    const std::vector<LineCase> cases = {
        {"empty file", "", {""}},
        {"CR LF lines then Ctrl-Z", "a\r\nb\r\nc\r\n\x1a", {"a", "b", "c"}},
        {"CR LF lines, no Ctrl-Z", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"CR alone ends a line", "a\rb\r", {"a", "b"}},
        {"LF alone is a character beside a CR", "a\nb\r\n", {"a\nb"}},
        {"LF after CR LF starts a line", "a\r\n\nb", {"a", "\nb"}},
        {"CR alone after an LF", "a\nb\rc", {"a\nb", "c"}},
        {"empty line inside", "a\r\n\r\nb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"only Ctrl-Z", "\x1a", {""}},
        {"Ctrl-Z inside a line ends the text",
         "ab\x1a"
         "cd\r\nef",
         {"ab"}},
        {"nothing after Ctrl-Z is read", "a\r\nb\x1aX\r\nY", {"a", "b"}},
        {"Ctrl-Z after a line end", "x\r\n\x1a\r\nmore", {"x"}},
        {"control characters stay", "\t\f\x01\x7f\xff\0z"s, {"\t\f\x01\x7f\xff\0z"s}},
        {"300 characters: 255 kept, rest skipped",
         std::string(300, 'x') + "\r\nnext",
         {x255, "next"}},
        {"exactly 255 then CR LF", x255 + "\r\nnext", {x255, "next"}},
        {"256 then Ctrl-Z", x255 + "x\x1a", {x255}},
        {"long last line without end", std::string(300, 'x'), {x255}},
        {"long line skip stops at Ctrl-Z", std::string(300, 'x') + "\x1azz\r\n", {x255}},
        // Line ends that straddle the 64 KiB read blocks.
        {"CR last in a block, LF first in the next",
         big.substr(1) + "\r\nnext",
         {std::string(255, 'y'), "next"}},
        {"CR LF last in a block", big.substr(2) + "\r\nnext", {std::string(255, 'y'), "next"}},
        {"Ctrl-Z first in the second block",
         big + "\x1a"
               "after",
         {std::string(255, 'y')}},
    };
    for (const LineCase& c : cases) {
        write("LRW-1.TXT", c.bytes);
        EXPECT_EQ(lines_of("LRW-1.TXT"), c.lines) << c.what;
    }
}

// No CR before the first Ctrl-Z of the first block, and an LF there: a Unix
// file, whose lines end at an LF as well; every other rule stays.
TEST_F(MagazineFileTest, UnixFilesReadLineByLine) {
    std::string head;  // more than a block of LF lines, then every line end
    std::vector<std::string> head_lines;
    // Runs until the LF lines alone exceed one block. The first block then holds LFs and no CR,
    // which makes this a Unix file, and the CRs added after head come too late to change that.
    for (int i = 0; head.size() <= MagazineFile::kBlockSize; ++i) {
        head_lines.push_back("line " + std::to_string(i));
        head += head_lines.back() + "\n";
    }
    std::vector<std::string> mixed = head_lines;
    // The lines of "a\r\nb\rc\n\rd": CR LF ends a, CR ends b and LF ends c. The next CR is not
    // paired with the LF before it, so it ends an empty line, and d runs to the end of the file.
    for (const char* l : {"a", "b", "c", "", "d"}) mixed.push_back(l);
    // In the Ctrl-Z case the only CR lies behind the Ctrl-Z and does not count, so LF still ends
    // lines. In the last case the first block has no LF, so the file is not a Unix one: the later
    // LF is a plain character in a single long line, of which 255 characters are kept.
    const std::vector<LineCase> cases = {
        {"LF lines", "one\ntwo\nthree\n", {"one", "two", "three"}},
        {"empty lines", "a\n\nb", {"a", "", "b"}},
        {"only an LF", "\n", {""}},
        {"Ctrl-Z ends the text", "a\nb\x1a\r\nc\n", {"a", "b"}},
        {"300 characters: 255 kept, rest skipped",
         std::string(300, 'x') + "\nnext",
         {x255, "next"}},
        {"CR LF once, CR alone, LF CR twice, past the first block", head + "a\r\nb\rc\n\rd", mixed},
        {"LF after a block without one",
         std::string(MagazineFile::kBlockSize, 'z') + "\nb",
         {std::string(255, 'z')}},
    };
    for (const LineCase& c : cases) {
        write("LRW-1.TXT", c.bytes);
        EXPECT_EQ(lines_of("LRW-1.TXT"), c.lines) << c.what;
    }
}

TEST_F(MagazineFileTest, ManyLinesAcrossBlocksRoundTrip) {
    std::string bytes;
    std::vector<std::string> want;
    for (int i = 1; bytes.size() < 3 * MagazineFile::kBlockSize; ++i) {
        // The changing number of dots shifts the line ends against the block edges. With at most
        // 89 dots a line stays far below 255 characters, so none is cut and the text must come
        // back whole.
        want.push_back("line " + std::to_string(i) + std::string(i % 90, '.'));
        bytes += want.back() + "\r\n";
    }
    write("LRW-1.TXT", bytes);
    EXPECT_EQ(lines_of("LRW-1.TXT"), want);
}

// The first-line test needs only the line's first characters: a huge
// first line is not read to its end (the bytes read are counted by Linux).
TEST_F(MagazineFileTest, FirstLineTestReadsOnlyTheLinesHead) {
    write("LRW-1.TXT", std::string(20u << 20, 'z') + "\r\nsecond");
    // Without an rchar entry both calls return -1, the difference is 0 and the lower bound below
    // fails. The counter covers the whole process, so the difference also includes reading
    // /proc/self/io itself; the upper bound of 1 MiB leaves room for that, yet is far below the 20
    // MiB line.
    auto bytes_read = [] {
        std::ifstream io("/proc/self/io");
        std::string key;
        long long value = 0;
        while (io >> key >> value)
            if (key == "rchar:") return value;
        return -1LL;
    };
    long long before = bytes_read();
    EXPECT_EQ(reader::read_first_line("LRW-1.TXT"), std::string(255, 'z'));
    long long read = bytes_read() - before;
    EXPECT_GE(read, 255);
    EXPECT_LT(read, 1 << 20) << "read " << read << " bytes";
}

// Past 64 MiB nothing more is read, whatever the file holds: the holes of a
// sparse 2^62-byte member are never all handed out.
TEST(MagazineFileLimit, NothingPastTheReadLimitIsRead) {
    constexpr uint64_t kLimit = MagazineFile::kReadLimit;
    // The issue is size bytes of fill followed by tail; cut tells whether something was left
    // unread beyond the limit.
    struct Case {
        const char* what;
        uint64_t size;
        char fill;
        std::string tail;
        std::vector<std::string> lines;
        bool cut;
    };
    const std::string nul255(255, '\0');
    // The last two cases sit on either side of the edge: kLimit - 2 fill bytes and CR LF make
    // exactly kLimit, so nothing is cut. A further y makes kLimit + 1, so cut is set and the y
    // never appears as a line.
    const std::vector<Case> cases = {
        {"2^62 zero bytes", uint64_t{1} << 62, '\0', "", {nul255}, true},
        {"1 TB of line, then a line end", uint64_t{1} << 40, '\0', "\r\nlast\r\n", {nul255}, true},
        {"exactly the limit", kLimit, 'x', "", {std::string(255, 'x')}, false},
        {"the limit with its line end", kLimit - 2, 'x', "\r\n", {std::string(255, 'x')}, false},
        {"one byte more", kLimit - 2, 'x', "\r\ny", {std::string(255, 'x')}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before f, so it is destroyed after the reader that draws its bytes from it.
        testing_support::MadeUpIssue issue(c.size, c.fill, c.tail);
        MagazineFile f;
        f.open(issue, "LRW-1.TXT", "LOADLINES");
        std::vector<std::string> lines;
        do {
            lines.emplace_back(f.next_line());
        } while (!f.eof());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(f.cut(), c.cut);
        // An issue of exactly the limit and a longer one differ first at byte kLimit + 1, so that
        // one byte may be asked for, but no more.
        EXPECT_LE(issue.handed_out, kLimit + 1);
        f.close();
    }
}

TEST(MagazineFormat, IndexMarker) {
    // The marker counts only as the first two characters of the line; what follows it does not
    // matter.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"<>", true},   {"<>Lirrowen #3", true}, {"<><>", true}, {" <>", false},
        {"<", false},   {"><", false},           {">", false},   {"", false},
        {"<<>", false}, {"\t<>", false},
    };
    for (const auto& [line, indexed] : cases) EXPECT_EQ(reader::is_indexed(line), indexed) << line;
}

TEST(MagazineFormat, IndexLines) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"~Title", true}, {"^Review", true},  {"~", true},   {"^", true},
        {"", false},      {" ~Title", false}, {"x~", false}, {"-Title", false},
    };
    for (const auto& [line, index] : cases) EXPECT_EQ(reader::is_index_line(line), index) << line;
}

TEST(MagazineFormat, MenuEntries) {
    // An entry is the text behind the marker, trimmed and set between two blanks, then cut to 58
    // characters. With 56 characters both blanks fit (1 + 56 + 1); with 57 the closing blank is
    // lost; of 70 the first 57 remain. Trimming takes control characters such as \x01 as well as
    // blanks, but not \x7f.
    const std::string t56(56, 'a'), t57(57, 'b'), t70 = std::string(57, 'c') + "0123456789abc";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"~ TenLetters", " TenLetters "},
        {"^\tA Review  ", " A Review "},
        {"~", "  "},
        {"~ \t ", "  "},
        {"~  inner  blanks  ", " inner  blanks "},
        {"~\x01!x!\x7f", " !x!\x7f "},
        {"~" + t56, " " + t56 + " "},
        {"~" + t57, " " + t57},
        {"~ " + t70, " " + t70.substr(0, 57)},
    };
    for (const auto& [line, entry] : cases) {
        EXPECT_EQ(reader::menu_entry(line), entry) << line;
        EXPECT_LE(reader::menu_entry(line).size(), 58u);
    }
    // The title is trimmed in the same way but gets no blanks around it.
    EXPECT_EQ(reader::index_title("^\t Title \r"), "Title");
}

TEST(MagazineFormat, ErrnoToPcCode) {
    const std::vector<std::pair<int, int>> cases = {
        {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},  {EMFILE, 4},
        {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},        {EISDIR, 5}, {ENXIO, 5},
        {ENODEV, 5}, {EIO, 100},   {ENOSPC, 100},
    };
    for (const auto& [err, code] : cases) EXPECT_EQ(reader::pc_error_code(err), code) << err;
}

TEST_F(MagazineFileTest, FailedOpensStopWithTheirCodeAndPlace) {
    // A regular file used as a folder below, which makes the system report ENOTDIR and so gives
    // code 3 instead of 2.
    write("plain", "x");
    fs::create_directory("LRW-4.TXT");
    fs::create_symlink("nowhere", "LRW-6.TXT");
    fs::create_symlink("/dev/zero", "LRW-7.TXT");
    ASSERT_EQ(mkfifo("LRW-8.TXT", 0600), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, "LRW-9.TXT");
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    using Stop = std::pair<int, std::string>;
    EXPECT_EQ(open_error("LRW-1.TXT"), Stop(2, "LOADLINES/open"));
    EXPECT_EQ(open_error("plain/LRW-1.TXT"), Stop(3, "LOADLINES/open"));
    EXPECT_EQ(open_error("LRW-4.TXT"), Stop(5, "LOADLINES/open")) << "directory";
    EXPECT_EQ(open_error("LRW-6.TXT"), Stop(2, "LOADLINES/open")) << "dangling link";
    // Opening /dev/zero succeeds by itself, so this stop has to come from looking at the kind of
    // file, not from a failed open.
    EXPECT_EQ(open_error("LRW-7.TXT"), Stop(5, "LOADLINES/open")) << "device";
    EXPECT_EQ(open_error("LRW-9.TXT"), Stop(5, "LOADLINES/open")) << "socket";

    // A FIFO with no writer would block a plain open for ever.
    auto fifo = std::async(std::launch::async, [] { return open_error("LRW-8.TXT"); });
    if (fifo.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Opening the write end releases a reader stuck in its open. Without it the destructor of
        // fifo, which waits for the async task, would hang the test instead of letting it fail. If
        // no reader is waiting, the open fails and close(-1) does nothing.
        close(open("LRW-8.TXT", O_WRONLY | O_NONBLOCK));  // let it go before failing
        FAIL() << "opening a FIFO blocked";
    }
    EXPECT_EQ(fifo.get(), Stop(5, "LOADLINES/open"));
    close(sock);
}

TEST_F(MagazineFileTest, UnreadableFileIsAccessDenied) {
    write("LRW-5.TXT", "x");
    chmod("LRW-5.TXT", 0);
    if (geteuid() != 0) {
        EXPECT_EQ(open_error("LRW-5.TXT"), std::make_pair(5, "LOADLINES/open"s));
        return;
    }
    // Root reads every file: the open is tried by a child that has given
    // root up, in a folder it may enter.
    chmod(".", 0755);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const gid_t nogroup = 65534;
        // The order matters: changing groups needs root, so setuid comes last. The && stops at the
        // first failure.
        bool dropped = setgroups(0, nullptr) == 0 && setgid(nogroup) == 0 && setuid(65534) == 0;
        // The child reports by exit code: 0 for the expected stop, 1 for another result, 2 if root
        // could not be given up. _exit skips destructors and exit handlers, which belong to the
        // parent.
        _exit(!dropped                                                          ? 2
              : open_error("LRW-5.TXT") == std::make_pair(5, "LOADLINES/open"s) ? 0
                                                                                : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not give root up";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not a stop 5 at LOADLINES/open";
}

TEST_F(MagazineFileTest, LinkToARegularFileIsReadAsThatFile) {
    write("real.txt", "<>link\r\nsecond\r\n");
    fs::create_symlink("real.txt", "LRW-2.TXT");
    EXPECT_EQ(lines_of("LRW-2.TXT"), (std::vector<std::string>{"<>link", "second"}));
}

TEST_F(MagazineFileTest, LowerCaseNameIsFoundAndRead) {
    // On a file system that tells case apart, a plain open of LRW-3.TXT would miss this file, so
    // the reader has to look for the other spelling.
    write("lrw-3.txt", "lower\r\ncase");
    EXPECT_EQ(lines_of("LRW-3.TXT"), (std::vector<std::string>{"lower", "case"}));
    EXPECT_EQ(reader::read_first_line("LRW-3.TXT"), "lower");
}

TEST_F(MagazineFileTest, FirstLineTest) {
    write("LRW-3.TXT", std::string(300, '<') + "\r\nsecond");
    EXPECT_EQ(reader::read_first_line("LRW-3.TXT"), std::string(255, '<'));
    write("LRW-4.TXT", "");
    EXPECT_EQ(reader::read_first_line("LRW-4.TXT"), "");
    try {
        // No place is passed in here, unlike with open, so the stop carries the function's own,
        // MAIN/open.
        reader::read_first_line("LRW-9.TXT");
        FAIL() << "no stop for a missing file";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 2);
        EXPECT_EQ(e.place, "MAIN/open");
        EXPECT_STREQ(e.what(), "Runtime error 002 at MAIN/open.");
    }
}

}  // namespace
