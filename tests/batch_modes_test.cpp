// --list, --print and --find on issues of our own: their exact output, the
// messages and the exit statuses.
#include "reader/batch_modes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "reader/folder_source.h"
#include "reader/magazine_file.h"
#include "tests/scratch_dir.h"
#include "tests/support/archive_maker.h"

namespace {

using testing_support::ArchiveFormat;

const std::string kIndexed =
    "<> Lirrowen #1\r\n"
    "Front matter about modems\r\n"
    "~ First article \r\n"
    "A modem line\r\n"
    "^\tReview: Modems\t\r\n"
    "text MODEM again\r\n";
// A tab, an accented letter and a box corner, as the viewer draws them.
const std::string kPlain = "Plain issue\r\nwith\tcaf\x82 \xC9\r\n";

struct Outcome {
    std::string out;
    std::vector<std::string> errors;
    int status = -1;
};

template <typename Fn>
Outcome run(reader::IssueSource& source, Fn&& mode) {
    Outcome r;
    reader::BatchOutput out([&r](std::string_view s) {
        r.out.append(s);
        return true;
    });
    reader::BatchContext c{source, "zines", out,
                           [&r](const std::string& line) { r.errors.push_back(line); }};
    r.status = mode(c);
    // Output may still wait in the buffer when the mode returns, so r.out is complete only after
    // this.
    out.flush();
    return r;
}

struct Folder {
    Folder() {
        dir.write("LRW-1.TXT", kIndexed);
        dir.write("lrw-2.txt", kPlain);
        std::filesystem::create_directory(dir.path() / "LRW-3.TXT");  // passed over
        source = reader::folder_source(dir.path().string());
    }
    // Declared before source, so it is destroyed after it and the files outlast their reader.
    testing_support::ScratchDir dir;
    std::unique_ptr<reader::IssueSource> source;
};

TEST(BatchModes, ListsEveryArticleOfEveryIssuePresent) {
    Folder f;
    Outcome r = run(*f.source, reader::list_articles);
    // Issue 2 has no index and still gets a row, with article 0, "-" and an empty title. The
    // folder named LRW-3.TXT gives neither a row nor an error.
    EXPECT_EQ(r.out,
              "1\t1\t~\tFirst article\n"
              "1\t2\t^\tReview: Modems\n"
              "2\t0\t-\t\n");
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.status, 0);
}

TEST(BatchModes, PrintsAnIssueOrOneArticleAsTheViewerHoldsIt) {
    Folder f;
    struct Case {
        int issue;
        // Nothing asks for the whole issue, 0 for the lines before the first article. In an issue
        // without an index both give the full text.
        std::optional<int> article;
        std::string out, error;
        int status;
    };
    const Case cases[] = {
        {1, std::nullopt,
         "<> Lirrowen #1\nFront matter about modems\n~ First article \nA modem line\n"
         "^○Review: Modems○\ntext MODEM again\n",
         "", 0},
        {1, 1, "~ First article \nA modem line\n", "", 0},
        {1, 2, "^○Review: Modems○\ntext MODEM again\n", "", 0},
        {1, 0, "<> Lirrowen #1\nFront matter about modems\n", "", 0},
        {2, std::nullopt, "Plain issue\nwith○café ╔\n", "", 0},
        {2, 0, "Plain issue\nwith○café ╔\n", "", 0},
        {1, 3, "", "lirrowen: Lirrowen #1 has no article 3 (its articles are 1 to 2)", 2},
        {2, 1, "", "lirrowen: Lirrowen #2 has no index, so no article 1", 2},
        {3, std::nullopt, "", "lirrowen: LRW-3.TXT in 'zines' is not a file", 2},
        {4, std::nullopt, "", "lirrowen: there is no LRW-4.TXT in 'zines'", 2},
    };
    for (const Case& c : cases) {
        Outcome r = run(*f.source, [&](reader::BatchContext& ctx) {
            return reader::print_issue(ctx, c.issue, c.article);
        });
        EXPECT_EQ(r.out, c.out) << c.issue;
        // An empty error in the table means no message at all, not one empty message.
        EXPECT_EQ(r.errors,
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error})
            << c.issue;
        EXPECT_EQ(r.status, c.status) << c.issue;
    }
}

TEST(BatchModes, FindsLinesLetterCaseAsideLikeGrep) {
    Folder f;
    Outcome found = run(*f.source, [](auto& c) { return reader::find_lines(c, "modem"); });
    // Each row is file, line, article, title and text, parted by colons. Before the first article
    // the number is 0 and the title empty, hence the two colons in a row.
    EXPECT_EQ(found.out,
              "LRW-1.TXT:2:0::Front matter about modems\n"
              "LRW-1.TXT:4:1:First article:A modem line\n"
              "LRW-1.TXT:5:2:Review: Modems:^○Review: Modems○\n"
              "LRW-1.TXT:6:2:Review: Modems:text MODEM again\n");
    EXPECT_EQ(found.status, 0);
    // 90 hex is the capital of 82 hex in the PC character set, so letter case is set aside for
    // accented letters as well. The file is lrw-2.txt on disk, yet named in capitals in the
    // output.
    Outcome accented = run(*f.source, [](auto& c) { return reader::find_lines(c, "CAF\x90"); });
    EXPECT_EQ(accented.out, "LRW-2.TXT:2:0::with○café ╔\n");
    Outcome none = run(*f.source, [](auto& c) { return reader::find_lines(c, "wombat"); });
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(none.errors.empty());
    // As with grep, 1 says that nothing was found; 2, in the next test, says that something could
    // not be read.
    EXPECT_EQ(none.status, 1);
}

// An encrypted member cannot be read: named on standard error, and the
// status is 2 unless something was found elsewhere.
TEST(BatchModes, AnIssueThatCannotBeReadIsNamed) {
    testing_support::ScratchDir dir;
    testing_support::write_archive("plain.zip", ArchiveFormat::Zip, {{"LRW-1.TXT", kIndexed}});
    testing_support::write_archive("locked.zip", ArchiveFormat::Zip, {{"LRW-2.TXT", kPlain}},
                                   "secret");
    // A link named like an issue holds no text, and is passed over.
    testing_support::write_archive(
        "linked.tar", ArchiveFormat::Tar,
        {{"LRW-3.TXT", "LRW-1.TXT", testing_support::Member::Kind::Link}, {"LRW-1.TXT", kIndexed}});
    auto locked = reader::open_place("locked.zip").source;
    const std::string named =
        "lirrowen: cannot read LRW-2.TXT in 'zines': read error (runtime error 100)";

    Outcome none = run(*locked, [](auto& c) { return reader::find_lines(c, "modem"); });
    EXPECT_EQ(none.errors, std::vector<std::string>{named});
    EXPECT_EQ(none.status, 2);
    Outcome listed = run(*locked, reader::list_articles);
    EXPECT_EQ(listed.errors, std::vector<std::string>{named});
    EXPECT_EQ(listed.status, 2);
    Outcome printed = run(*locked, [](auto& c) { return reader::print_issue(c, 2, std::nullopt); });
    EXPECT_EQ(printed.status, 2);
    Outcome linked = run(*reader::open_place("linked.tar").source, reader::list_articles);
    EXPECT_EQ(linked.out, "1\t1\t~\tFirst article\n1\t2\t^\tReview: Modems\n");
    EXPECT_TRUE(linked.errors.empty());
}

TEST(BatchModes, TheLimitsOfTheStoreHoldHereToo) {
    testing_support::ScratchDir dir;
    // Line 1 holds the needle at characters 253 to 258, past what the store
    // keeps; lines 2 to 10001 are "line 1" to "line 10000", the last of them cut.
    std::string big = std::string(252, '.') + "needle\r\n";
    for (int i = 1; i <= 10000; ++i) big += "line " + std::to_string(i) + "\r\n";
    dir.write("LRW-5.TXT", big);
    auto source = reader::folder_source(dir.path().string());
    const std::vector<std::string> note = {
        "lirrowen: note: Lirrowen #5 is longer than this reader can hold: only its first 10000 "
        "lines and 250 articles are read"};
    struct Case {
        std::string text, out;
        int status;
    };
    const Case cases[] = {
        {"line 9999", "LRW-5.TXT:10000:0::line 9999\n", 0},
        {"line 10000", "", 1},
        {"needle", "", 1},
        {".ne", "", 1},
        {"..", "LRW-5.TXT:1:0::" + std::string(252, '.') + "n\n", 0},
    };
    for (const Case& c : cases) {
        Outcome r = run(*source, [&](auto& ctx) { return reader::find_lines(ctx, c.text); });
        EXPECT_EQ(r.out, c.out) << c.text;
        EXPECT_EQ(r.status, c.status) << c.text;
        // The note comes in every case, also when nothing is found, and leaves the status as it
        // is.
        EXPECT_EQ(r.errors, note);
    }
}

TEST(BatchModes, AReaderThatGoesAwayEndsTheOutput) {
    Folder f;
    int writes = 0;
    // writes counts up from 0, so the comparison is false at each call: the sink counts the write
    // and refuses it.
    reader::BatchOutput out([&writes](std::string_view) { return ++writes < 0; });
    reader::BatchContext c{*f.source, "", out, [](const std::string&) {}};
    EXPECT_EQ(reader::list_articles(c), 0);
    EXPECT_TRUE(out.closed());
    // No flush is called here, so the single write comes out of list_articles. After its refusal
    // nothing more is handed to the sink, and the status is still 0.
    EXPECT_EQ(writes, 1);
}

}  // namespace

namespace {

// A file that runs on past what any load reads is cut there, and said so.
TEST(BatchModes, AFilePastTheReadLimitIsNoted) {
    testing_support::ScratchDir dir;
    dir.write("LRW-6.TXT", "modem\r\n");
    std::filesystem::resize_file(dir.path() / "LRW-6.TXT", reader::MagazineFile::kReadLimit + 4096);
    auto source = reader::folder_source(dir.path().string());
    Outcome r = run(*source, [](auto& c) { return reader::find_lines(c, "modem"); });
    EXPECT_EQ(r.out, "LRW-6.TXT:1:0::modem\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{
                            "lirrowen: note: Lirrowen #6 is longer than this reader can hold: "
                            "only its first 64 MB are read"});
}

}  // namespace
