// The environment a user may start the reader in: no terminal type,
// locales that override or are missing, too few file descriptors. Each
// case gives a working reader, or one clear line on standard error and a
// non-zero exit with the terminal as it was. (Unknown and dumb terminal
// types are in term_exit_test, plain C and unset locales in term_types_test.)
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/reader_session.h"
#include "tests/e2e/tmux_harness.h"
#include "tests/support/archive_maker.h"

using namespace e2e;

namespace {

struct EnvCase {
    const char* name;
    bool needs_plain_build = false;  // the sanitizers' runtime takes descriptors of its own
    std::string before;              // shell commands run just before the program, in its subshell
    std::string error;               // empty: the reader runs; else the start of its one line
    bool unicode = true;
};

void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

std::string case_name(const ::testing::TestParamInfo<EnvCase>& info) {
    return info.param.name;
}

// The program under a shell that records its exit status and stderr, and
// the terminal modes before and after.
struct EnvRun {
    explicit EnvRun(const EnvCase& c)
        : tmux({"/bin/sh", "-c",
                "stty -g > " + file("before") + "; (exec 2> " + file("err") + "; " + c.before +
                    " exec " + shell_quote(reader_binary()) + "); echo $? > " + file("status.tmp") +
                    "; mv " + file("status.tmp") + " " + file("status") + "; stty -g > " +
                    file("after") + "; echo finished; exec sleep 600"},
               session()) {}

    static Session session() {
        Session s;
        s.cwd = std::string(LIRROWEN_SOURCE_DIR) + "/samples";
        s.lang = "";  // each case says what it wants
        return s;
    }
    std::string file(const std::string& name) const { return shell_quote(dir.path + "/" + name); }
    std::string read(const std::string& name) const { return read_file(dir.path + "/" + name); }
    std::string status() const {
        std::string s;
        tmux.wait_until([&] { return !(s = read("status")).empty(); });
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

    TempDir dir;
    Tmux tmux;
};

}  // namespace

class TermEnv : public ::testing::TestWithParam<EnvCase> {};

TEST_P(TermEnv, RunsOrSaysWhyInOneLine) {
    const EnvCase& c = GetParam();
    if (c.needs_plain_build && sanitized())
        GTEST_SKIP() << "descriptors counted without the sanitizers";
    EnvRun r(c);
    if (c.error.empty()) {
        ASSERT_TRUE(r.tmux.wait_for_text("Press any key when ready")) << r.tmux.screen_text();
        Capture cap = r.tmux.capture();
        // The picture's frame: a Unicode block, or the line-drawing set's.
        const TermCell& block = cap.at(27, 8);
        if (c.unicode)
            EXPECT_EQ(block.ch, "█");
        else
            EXPECT_TRUE(block.acs && block.ch == "0") << block.ch;
        r.tmux.send_keys({"Escape"});  // past the opening screen: the issue menu leaves
        EXPECT_EQ(r.status(), "0");
        EXPECT_EQ(r.read("err"), "");
    } else {
        EXPECT_EQ(r.status(), "1");
        std::string err = r.read("err");
        EXPECT_EQ(err.rfind("lirrowen: " + c.error, 0), 0u) << err;
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
    EXPECT_TRUE(r.tmux.wait_for_text("finished"));
    EXPECT_EQ(r.tmux.display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001");
    EXPECT_EQ(r.read("after"), r.read("before"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TermEnv,
    ::testing::Values(
        EnvCase{"TermUnset", false, "unset TERM;", "the terminal type is not set"},
        EnvCase{"TermEmpty", false, "export TERM=;", "the terminal type is not set"},
        EnvCase{"LcAllOverridesLang", false, "export LANG=C.UTF-8 LC_ALL=C;", "", false},
        EnvCase{"MissingUtf8Locale", false, "export LANG=xx_YY.UTF-8;", "", true},
        EnvCase{"MissingOtherLocale", false, "export LC_ALL=xx_YY.ISO-8859-1;", "", false},
        // Five descriptors are enough: three standard ones, two for the
        // wake-up pipe (the output's own descriptor then falls back).
        EnvCase{"FiveDescriptors", true, "export LANG=C.UTF-8; ulimit -n 5;", "", true},
        EnvCase{"FourDescriptors", true, "export LANG=C.UTF-8; ulimit -n 4;",
                "cannot set up the terminal: Too many open files"}),
    case_name);

// A description of the user's own (TERMINFO) whose parameterised strings
// take a string parameter: such a string is not used, as if missing, so the
// reader runs without colours, or refuses a cursor it cannot place.
TEST(TermEnvCrafted, AStringParameterIsNeverTakenFromANumber) {
    struct Crafted {
        const char* name;
        const char* caps;
        std::string error;
    };
    const Crafted cases[] = {
        {"colours", "setaf=%p1%s, setab=\\E[4%p1%:-3sm,", ""},
        {"cursor", "cup=%p1%s%p2%l%d,", "the terminal type \"lrw-cursor\" cannot place the cursor"},
    };
    for (const Crafted& c : cases) {
        TempDir db;
        const std::string src = db.path + "/src";
        {
            std::FILE* f = std::fopen(src.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fprintf(f, "lrw-%s|crafted,\n\t%s use=xterm-256color,\n", c.name, c.caps);
            std::fclose(f);
        }
        const std::string tic = "tic -x -o " + shell_quote(db.path) + " " + shell_quote(src);
        ASSERT_EQ(std::system((tic + " 2>/dev/null").c_str()), 0) << c.name;
        EnvCase e{c.name, false, "", "", true};
        e.before =
            "export LANG=C.UTF-8 TERMINFO=" + shell_quote(db.path) + " TERM=lrw-" + c.name + ";";
        EnvRun r(e);
        if (c.error.empty()) {
            ASSERT_TRUE(r.tmux.wait_for_text("Press any key when ready")) << r.tmux.screen_text();
            r.tmux.send_keys({"Escape"});
            EXPECT_EQ(r.status(), "0") << c.name;
            EXPECT_EQ(r.read("err"), "") << c.name;
        } else {
            EXPECT_EQ(r.status(), "1") << c.name;
            EXPECT_EQ(r.read("err"), "lirrowen: " + c.error + "\n") << c.name;
        }
        EXPECT_TRUE(r.tmux.wait_for_text("finished")) << c.name;
        EXPECT_EQ(r.read("after"), r.read("before")) << c.name;
    }
}

// Standard output a file: nothing written to it, nothing to the terminal.
TEST(TermEnvOutput, OutputToAFileIsRefused) {
    TempDir d;
    std::string out = d.path + "/out", err = d.path + "/err";
    Tmux t({"/bin/sh", "-c",
            shell_quote(reader_binary()) + " > " + shell_quote(out) + " 2> " + shell_quote(err) +
                "; echo status $?; exec sleep 600"});
    ASSERT_TRUE(t.wait_for_text("status 1"));
    EXPECT_EQ(read_file(out), "");
    EXPECT_EQ(read_file(err),
              "lirrowen: needs a terminal (standard input and output must be a terminal)\n");
    EXPECT_EQ(t.display("#{alternate_on}"), "0");
}

// The archive library is opened only where an archive is read: a reader
// on a folder never loads it, a reader on a ZIP only once it reads an issue
// (the ZIP is told by its own directory at the start), a reader on any
// other archive at the start.
TEST(TermEnvArchive, AnArchiveIsReadThroughTheLibraryOpenedThen) {
    auto maps_library = [](const Tmux& t) {
        return read_file("/proc/" + std::to_string(t.pane_pid()) + "/maps").find("libarchive") !=
               std::string::npos;
    };
    Tmux folder({reader_binary(), std::string(LIRROWEN_SOURCE_DIR) + "/samples"});
    ASSERT_TRUE(folder.wait_for_text("Press any key when ready"));
    EXPECT_FALSE(maps_library(folder));

    TempDir d;
    const std::string samples = shell_quote(std::string(LIRROWEN_SOURCE_DIR) + "/samples");
    std::string tgz = d.path + "/issues.tar.gz", zip = d.path + "/issues.zip";
    ASSERT_EQ(
        std::system(
            ("tar -C " + samples + " -czf " + shell_quote(tgz) + " LRW-1.TXT LRW-2.TXT").c_str()),
        0);
    testing_support::write_archive(
        zip, testing_support::ArchiveFormat::Zip,
        {{"LRW-1.TXT", read_file(std::string(LIRROWEN_SOURCE_DIR) + "/samples/LRW-1.TXT")}});
    for (const std::string& archive : {zip, tgz}) {
        SCOPED_TRACE(archive);
        Tmux t({reader_binary(), archive});
        ASSERT_TRUE(t.wait_for_text("Press any key when ready"));
        EXPECT_EQ(maps_library(t), archive == tgz);
        t.send_keys({"F2"});
        ASSERT_TRUE(t.wait_for_text("Lirrowen Selection Menu"));
        t.send_keys({"Enter"});  // issue 1 from the archive, with its index
        EXPECT_TRUE(t.wait_for_text("Select article/review you want to view")) << t.screen_text();
        EXPECT_TRUE(maps_library(t));
    }
}
