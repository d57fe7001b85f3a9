// The command line: options, the one PLACE, and what a PLACE may be.
#include "reader/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/scratch_dir.h"
#include "tests/support/archive_maker.h"

using reader::CommandLine;
using Action = CommandLine::Action;
namespace fs = std::filesystem;

namespace {

// Builds the argument vector a main function would get: the program name at index 0, the given
// arguments after it, and a null pointer that argc does not count. The name is inserted before any
// pointer is taken, since growing the vector can move its strings and leave earlier pointers
// dangling. Taking args by value gives each test writable strings of its own.
CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "lirrowen");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return reader::parse_command_line(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLine, OptionsAndPlace) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<std::string> place;
    };
    // The place is optional so that no argument and an empty argument stay apart: {} expects
    // nullopt, {""} expects an empty string. A long option may be cut to an unambiguous start, as
    // --he is. After "--" a leading dash no longer makes an option. Help and version drop a place
    // that came before them.
    const Case cases[] = {
        {{}, Action::Read, std::nullopt},
        {{"zines"}, Action::Read, "zines"},
        {{""}, Action::Read, ""},  // named, if badly: open_place says what is wrong
        {{"--", "-odd-name"}, Action::Read, "-odd-name"},
        {{"-h"}, Action::Help, std::nullopt},
        {{"--help"}, Action::Help, std::nullopt},
        {{"--he"}, Action::Help, std::nullopt},
        {{"-V"}, Action::Version, std::nullopt},
        {{"--version"}, Action::Version, std::nullopt},
        {{"zines", "--help"}, Action::Help, std::nullopt},
        {{"a", "b", "--version"}, Action::Version, std::nullopt},  // acts before the count
        {{"--help", "--bogus"}, Action::Help, std::nullopt},
    };
    for (const Case& c : cases) {
        CommandLine cl = parse(c.args);
        EXPECT_EQ(cl.action, c.action) << testing::PrintToString(c.args);
        EXPECT_EQ(cl.place, c.place) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, ErrorsNameTheProblemAndTheArgument) {
    // Arguments are judged from left to right, and the first option that settles the outcome wins:
    // --bogus before --help is an error here, while --help before --bogus in the test above is
    // help. In the last row the bytes 0x1B and 0x07 must come out as the printable text \033 and
    // \007, a backslash and three octal digits each.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "lirrowen: unknown option '--bogus' (see lirrowen --help)"},
        {{"-x"}, "lirrowen: unknown option '-x' (see lirrowen --help)"},
        {{"zines", "-q"}, "lirrowen: unknown option '-q' (see lirrowen --help)"},
        {{"--bogus", "--help"}, "lirrowen: unknown option '--bogus' (see lirrowen --help)"},
        {{"--version=2"}, "lirrowen: '--version=2': --version takes no argument"},
        {{"a", "b"}, "lirrowen: only one PLACE can be read, but 'b' follows 'a'"},
        // Nothing of an argument reaches the terminal as a control.
        {{"--\x1b]2;x\x07"}, "lirrowen: unknown option '--\\033]2;x\\007' (see lirrowen --help)"},
    };
    for (const auto& [args, line] : cases) {
        CommandLine cl = parse(args);
        EXPECT_EQ(cl.action, Action::Error) << line;
        EXPECT_EQ(cl.error, line);
    }
}

TEST(CommandLine, ThePrintingModes) {
    // Fields that a mode does not use are expected at their defaults: issue 0, no article, empty
    // text. Checking them in each row shows that one mode leaves nothing behind in another's
    // fields.
    struct Case {
        std::vector<std::string> args;
        Action action;
        int issue;
        std::optional<int> article;
        std::string text;
        std::optional<std::string> place;
    };
    // Article 0 differs from no article: 23.0 gives issue 23 with article 0, while 7 leaves the
    // article unset. A leading zero does not mean octal, so 07.12 is issue 7, article 12. The word
    // after --find is its text even if it starts with a dash. Help still wins after --find x, but
    // the text already read stays.
    const Case cases[] = {
        {{"--list"}, Action::List, 0, std::nullopt, "", std::nullopt},
        {{"zines", "--list"}, Action::List, 0, std::nullopt, "", "zines"},
        {{"--print", "7"}, Action::Print, 7, std::nullopt, "", std::nullopt},
        {{"--print=23.0", "z.zip"}, Action::Print, 23, 0, "", "z.zip"},
        {{"--print", "07.12"}, Action::Print, 7, 12, "", std::nullopt},
        {{"--find", "modem", "zines"}, Action::Find, 0, std::nullopt, "modem", "zines"},
        {{"--find", "-x"}, Action::Find, 0, std::nullopt, "-x", std::nullopt},
        // UTF-8 into CP437: é, ░ and the glyph of the tab.
        {{"--find", "caf\xC3\xA9\xE2\x96\x91\xE2\x97\x8B"},
         Action::Find,
         0,
         std::nullopt,
         "caf\x82\xB0\x09",
         std::nullopt},
        {{"--find", "x", "--help"}, Action::Help, 0, std::nullopt, "x", std::nullopt},
    };
    for (const Case& c : cases) {
        CommandLine cl = parse(c.args);
        // The parser's own error text is added to the message, so a row that is refused by mistake
        // shows the reason.
        EXPECT_EQ(cl.action, c.action) << testing::PrintToString(c.args) << cl.error;
        EXPECT_EQ(cl.issue, c.issue) << testing::PrintToString(c.args);
        EXPECT_EQ(cl.article, c.article) << testing::PrintToString(c.args);
        EXPECT_EQ(cl.text, c.text) << testing::PrintToString(c.args);
        EXPECT_EQ(cl.place, c.place) << testing::PrintToString(c.args);
    }
    const std::string print_use =
        "--print takes an issue number N (1 to 23) or N.M for its article M";
    // Numbers fail on range (0 and 24 lie just outside 1 to 23) or on form (7. has a dot but no
    // article). The -1 is taken as the value of --print, not as an unknown option. Three texts are
    // broken UTF-8: 0xFF never occurs in it, 0xC3 lacks its second byte, and C1 81 is an overlong
    // spelling of 0x41, the letter A. E2 84 B5 is well formed but has no CP437 byte, hence a
    // different message. Giving one mode twice is refused just like mixing two.
    const std::vector<std::pair<std::vector<std::string>, std::string>> errors = {
        {{"--print", "24"}, "lirrowen: '24': " + print_use},
        {{"--print", "0"}, "lirrowen: '0': " + print_use},
        {{"--print", "7."}, "lirrowen: '7.': " + print_use},
        {{"--print", "x"}, "lirrowen: 'x': " + print_use},
        {{"--print", "-1"}, "lirrowen: '-1': " + print_use},
        {{"--print"}, "lirrowen: --print needs an issue number"},
        {{"--find"}, "lirrowen: --find needs a text to look for"},
        {{"--find", ""}, "lirrowen: --find needs a text to look for"},
        {{"--find", "\xFF"}, "lirrowen: the text to find is not UTF-8"},
        {{"--find", "\xC3"}, "lirrowen: the text to find is not UTF-8"},
        {{"--find", "\xC1\x81"}, "lirrowen: the text to find is not UTF-8"},
        {{"--find", "a\xE2\x84\xB5"},
         "lirrowen: the text to find holds '\xE2\x84\xB5', which CP437 does not have"},
        {{"--list=x"}, "lirrowen: '--list=x': --list takes no argument"},
        {{"--list", "--find", "x"},
         "lirrowen: only one of --list, --print and --find, but --find follows --list"},
        {{"--find", "a", "--find", "b"},
         "lirrowen: only one of --list, --print and --find, but --find follows --find"},
        {{"--list", "a", "b"}, "lirrowen: only one PLACE can be read, but 'b' follows 'a'"},
    };
    for (const auto& [args, line] : errors) {
        CommandLine cl = parse(args);
        EXPECT_EQ(cl.action, Action::Error) << line;
        EXPECT_EQ(cl.error, line);
    }
}

TEST(CommandLine, HelpAndVersionTexts) {
    std::string help = reader::usage_text();
    // Searching backwards from position 0 can match only at the start, so this tests that the help
    // begins with the usage line. The parts below may stand anywhere in it.
    EXPECT_EQ(help.rfind("Usage: lirrowen [-h | --help] [-V | --version] [PLACE]\n", 0), 0u);
    for (const char* part : {"--help", "--version", "--list", "--print N[.M]", "--find TEXT",
                             "PLACE", "Keys:", "F7", "man lirrowen"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(reader::version_text(), "lirrowen " LIRROWEN_VERSION "\n");
}

TEST(CommandLine, APlaceIsAReadableFolderOrAnArchive) {
    // Nothing below names dir, yet the files are made and opened by relative names, so the test
    // depends on the working directory while dir is alive.
    testing_support::ScratchDir dir;
    fs::create_directory("zines");
    // The name is in lower case on purpose: the folder is later asked for LRW-1.TXT and must still
    // find it.
    std::ofstream("zines/lrw-1.txt", std::ios::binary) << "<> one\r\n";
    std::ofstream("LRW-1.TXT", std::ios::binary) << "plain text\r\n";
    // The .dat ending gives no hint of a ZIP, so the place has to be recognised by its content.
    testing_support::write_archive("issues.dat", testing_support::ArchiveFormat::Zip,
                                   {{"LRW-2.TXT", "from the archive\r\n"}});
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here; a place
    // check that did so would hang the test.
    ASSERT_EQ(mkfifo("fifo", 0600), 0);

    for (const char* good : {"zines", "zines/", "issues.dat", "."}) {
        reader::Place p = reader::open_place(good);
        EXPECT_NE(p.source, nullptr) << good << ": " << p.error;
        EXPECT_EQ(p.error, "");
    }
    // A folder place reads there, and by the same name rules.
    EXPECT_TRUE(reader::open_place("zines").source->exists("LRW-1.TXT"));
    // LRW-2.TXT was written only into the archive, so the folder must deny it and the archive must
    // have it.
    EXPECT_FALSE(reader::open_place("zines").source->exists("LRW-2.TXT"));
    EXPECT_TRUE(reader::open_place("issues.dat").source->exists("LRW-2.TXT"));

    // A path that cannot be looked up gives the system's own reason, and the empty name counts as
    // such a path. A regular file that is no archive adds the archive library's reason in
    // parentheses. The FIFO and the device are refused for their kind, with no such reason.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"missing", "lirrowen: cannot read 'missing': No such file or directory"},
        {"", "lirrowen: cannot read '': No such file or directory"},
        {"LRW-1.TXT",
         "lirrowen: 'LRW-1.TXT' is neither a folder nor an archive it can read (Unrecognized "
         "archive format)"},
        {"fifo", "lirrowen: 'fifo' is neither a folder nor an archive"},
        {"/dev/null", "lirrowen: '/dev/null' is neither a folder nor an archive"},
        {"x\x1b[2J.zip", "lirrowen: cannot read 'x\\033[2J.zip': No such file or directory"},
    };
    for (const auto& [place, line] : bad) {
        reader::Place p = reader::open_place(place);
        // A refused place has a null source and a filled error; a good one, above, has a source
        // and an empty error.
        EXPECT_EQ(p.source, nullptr) << place;
        EXPECT_EQ(p.error, line);
    }
}

}  // namespace
