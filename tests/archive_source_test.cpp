// Issues read from the members of an archive: the formats, the name rules,
// damaged and encrypted members, and that nothing is ever written.
#include "reader/archive_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "reader/magazine_file.h"
#include "reader/runtime_error.h"
#include "reader/zip_directory.h"
#include "tests/scratch_dir.h"
#include "tests/support/archive_maker.h"

using namespace testing_support;
using reader::MagazineFile;
using reader::RuntimeError;
namespace fs = std::filesystem;

namespace {

using Kind = Member::Kind;

const std::string kIndexed = "<> Lirrowen #1\r\n~ First\r\ntext\r\n";
const std::string kLower = "Found in lower case\r\nsecond\r\n";

// Every line of an issue, read the way the loaders read it.
std::vector<std::string> lines_of(reader::IssueSource& source, const std::string& name) {
    MagazineFile f;
    // "LOADLINES" comes back as the first half of a stop's place: LOADLINES/open when the member
    // cannot be opened, LOADLINES/read when its data fails.
    f.open(source, name, "LOADLINES");
    std::vector<std::string> out;
    std::string line;
    do {
        f.read_line(line);
        out.push_back(line);
    } while (!f.eof());
    f.close();
    return out;
}

// The stop a whole read of name gives, or {0, ""}.
std::pair<int, std::string> read_error(reader::IssueSource& source, const std::string& name) {
    // The lines are dropped; only whether the read stops matters. Code 0 stands for a read that
    // came to the end, and an exception that is no RuntimeError passes on to the test.
    try {
        lines_of(source, name);
    } catch (const RuntimeError& e) {
        return {e.code, e.place};
    }
    return {0, ""};
}

// The bytes this process has taken in through read calls since it started, from the rchar counter
// of Linux. Data served from the page cache counts too, so a second read of the same file shows
// up. The tests use the difference of two calls. It is -1 when the counter cannot be read.
long long bytes_read() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

class ArchiveSourceTest : public testing::Test {
  protected:
    ScratchDir m_scratch;
};

// The suffix of each test's name. The table is indexed by the enumerator's number, so it has to
// keep the order of ArchiveFormat, and a new format needs a name here or the index runs past the
// end.
std::string format_name(const testing::TestParamInfo<ArchiveFormat>& info) {
    static const char* const names[] = {"Zip", "ZipStored", "SevenZip", "Tar", "TarGz", "Lha"};
    return names[static_cast<int>(info.param)];
}

// The same collection in each format, in a file whose name says nothing of it.
class ArchiveFormats : public ArchiveSourceTest,
                       public testing::WithParamInterface<ArchiveFormat> {};

TEST_P(ArchiveFormats, MembersAreFoundByTheirLastNamePartRegardlessOfCase) {
    const bool lha = GetParam() == ArchiveFormat::Lha;
    // Two members that must be found, one inside folders (except in the LHA archive) and one in
    // lower case, and two that come close. A match on part of a name would take LRW-3.TXT.BAK for
    // issue 3 and XLRW-4.TXT for issue 4.
    std::vector<Member> members = {{lha ? "LRW-1.TXT" : "lirrowen/issues/LRW-1.TXT", kIndexed},
                                   {"lrw-7.txt", kLower},
                                   {"LRW-3.TXT.BAK", "old\r\n"},
                                   {"XLRW-4.TXT", "other\r\n"}};
    write_archive("collection.dat", GetParam(), members);
    ASSERT_EQ(reader::archive_problem("collection.dat"), std::nullopt);
    auto source = reader::archive_source("collection.dat");

    EXPECT_TRUE(source->exists("LRW-1.TXT"));
    EXPECT_TRUE(source->exists("LRW-7.TXT"));
    for (const char* missing : {"LRW-3.TXT", "LRW-4.TXT", "LRW-2.TXT"})
        EXPECT_FALSE(source->exists(missing)) << missing;
    EXPECT_EQ(lines_of(*source, "LRW-1.TXT"),
              (std::vector<std::string>{"<> Lirrowen #1", "~ First", "text"}));
    EXPECT_EQ(lines_of(*source, "LRW-7.TXT"),
              (std::vector<std::string>{"Found in lower case", "second"}));
    EXPECT_EQ(reader::read_first_line(*source, "LRW-1.TXT"), "<> Lirrowen #1");
    // A member that is not there stops a read as a missing file does.
    EXPECT_EQ(read_error(*source, "LRW-3.TXT"), std::make_pair(2, std::string("LOADLINES/open")));
    EXPECT_EQ(names_under(m_scratch.path()), std::vector<std::string>{"collection.dat"});
}

INSTANTIATE_TEST_SUITE_P(Formats, ArchiveFormats,
                         testing::Values(ArchiveFormat::Zip, ArchiveFormat::ZipStored,
                                         ArchiveFormat::SevenZip, ArchiveFormat::Tar,
                                         ArchiveFormat::TarGz, ArchiveFormat::Lha),
                         format_name);

TEST_F(ArchiveSourceTest, TheFirstMatchInArchiveOrderWins) {
    // The folder stands first but has nothing after its last slash, so it does not match. Of the
    // two files the lower-case one comes first: a rule that preferred the exact spelling would
    // give "second".
    write_archive("a.zip", ArchiveFormat::Zip,
                  {{"LRW-2.TXT/", "", Kind::Folder},  // a folder's name ends in '/'
                   {"old/lrw-2.txt", "first\r\n"},
                   {"new/LRW-2.TXT", "second\r\n"}});
    auto source = reader::archive_source("a.zip");
    EXPECT_EQ(lines_of(*source, "LRW-2.TXT"), std::vector<std::string>{"first"});
}

TEST_F(ArchiveSourceTest, MemberNamesAreNeverPaths) {
    // The archive sits one level down so that "../LRW-1.TXT", were it unpacked as a path, would
    // land in the scratch directory, where the listing at the end would show it.
    fs::create_directory("inner");
    fs::current_path("inner");
    write_archive("a.tar", ArchiveFormat::Tar,
                  {{"../LRW-1.TXT", "up\r\n"}, {"/tmp/LRW-2.TXT", "absolute\r\n"}});
    auto source = reader::archive_source("a.tar");
    EXPECT_EQ(lines_of(*source, "LRW-1.TXT"), std::vector<std::string>{"up"});
    EXPECT_EQ(lines_of(*source, "LRW-2.TXT"), std::vector<std::string>{"absolute"});
    fs::current_path("..");
    EXPECT_EQ(names_under(m_scratch.path()), (std::vector<std::string>{"inner", "inner/a.tar"}));
}

TEST_F(ArchiveSourceTest, LinkNamedLikeTheIssueIsAccessDenied) {
    write_archive("a.tar", ArchiveFormat::Tar, {{"LRW-5.TXT", "LRW-6.TXT", Kind::Link}});
    auto source = reader::archive_source("a.tar");
    EXPECT_TRUE(source->exists("LRW-5.TXT"));
    // The link counts as present, yet opening it stops with code 5 and not with the 2 of an absent
    // member, so a caller can tell the two apart.
    EXPECT_EQ(read_error(*source, "LRW-5.TXT"), std::make_pair(5, std::string("LOADLINES/open")));
}

// A member the library cannot read is a read error where the reading was.
TEST_F(ArchiveSourceTest, DamagedAndEncryptedMembersAreReadErrors) {
    // Deflated data with bytes changed half way.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\r\n";
    write_archive("damaged.zip", ArchiveFormat::Zip, {{"LRW-1.TXT", text}});
    {
        std::fstream f("damaged.zip", std::ios::in | std::ios::out | std::ios::binary);
        // A third of the way in lies past the member's header and before the directory at the end,
        // so the member is still found and the damage shows when its data is read. The stream is
        // opened for input as well because output alone would empty the file.
        f.seekp(fs::file_size("damaged.zip") / 3);
        f.write("\xDE\xAD\xBE\xEF\xDE\xAD\xBE\xEF", 8);
    }
    // Stored data that reads well but fails its checksum at the very end,
    // past the first block the first-line test reads.
    std::string big(3 * MagazineFile::kBlockSize, 'x');
    write_archive("crc.zip", ArchiveFormat::ZipStored, {{"LRW-1.TXT", "first\r\n" + big}});
    {
        std::ifstream in("crc.zip", std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        in.close();
        // Stored data stands in the file as it is, so the last run of 16 x begins 16 bytes before
        // the member's data ends. Changing one byte there leaves all lengths right and only the
        // checksum wrong.
        auto at = bytes.rfind(std::string(16, 'x'));
        ASSERT_NE(at, std::string::npos);
        bytes[at] = 'y';
        std::ofstream("crc.zip", std::ios::binary) << bytes;
    }
    write_archive("locked.zip", ArchiveFormat::Zip, {{"LRW-1.TXT", "secret\r\n"}}, "pass");

    auto damaged = reader::archive_source("damaged.zip");
    EXPECT_EQ(read_error(*damaged, "LRW-1.TXT"),
              std::make_pair(100, std::string("LOADLINES/read")));

    auto crc = reader::archive_source("crc.zip");
    EXPECT_EQ(reader::read_first_line(*crc, "LRW-1.TXT"), "first");
    EXPECT_EQ(read_error(*crc, "LRW-1.TXT"), std::make_pair(100, std::string("LOADLINES/read")));

    auto locked = reader::archive_source("locked.zip");
    // ZIP encryption covers a member's data and not its name, so the look-up succeeds and the stop
    // comes at the reading.
    EXPECT_TRUE(locked->exists("LRW-1.TXT"));
    try {
        reader::read_first_line(*locked, "LRW-1.TXT");
        ADD_FAILURE() << "an encrypted member was read";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 100);
        EXPECT_EQ(e.place, "MAIN/read");
    }
}

TEST_F(ArchiveSourceTest, AnArchiveGoneAfterTheStartStopsAtOpen) {
    write_archive("a.zip", ArchiveFormat::Zip, {{"LRW-1.TXT", "x\r\n"}});
    auto source = reader::archive_source("a.zip");
    // On Linux a file removed while open can still be read through its descriptor. Code 2 at open
    // therefore shows that the source opens the archive by name when a member is wanted.
    fs::remove("a.zip");
    EXPECT_EQ(read_error(*source, "LRW-1.TXT"), std::make_pair(2, std::string("LOADLINES/open")));
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Appends the low n bytes of v, lowest first: 44 in 8 bytes is 2C hex and seven zeros. Higher
// bytes of v are dropped, and n may be at most 8.
void put_le(std::string& out, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The ZIP at path with its end record made the ZIP64 way, as a ZIP of more
// than 65535 members or 4 GiB has it.
void make_zip64(const std::string& path) {
    std::string z = file_bytes(path);
    // The end record is the last 22 bytes only when there is no archive comment, so this helper
    // takes ZIPs without one. The assertion leaves make_zip64 alone; the test that called it goes
    // on.
    ASSERT_EQ(z.compare(z.size() - 22, 4, "PK\x05\x06"), 0);
    auto le = [&](std::size_t at, int n) {
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(z[at + i]);
        return v;
    };
    const std::size_t end = z.size() - 22;
    const uint64_t entries = le(end + 10, 2), size = le(end + 12, 4), offset = le(end + 16, 4);
    // The ZIP64 end record, 56 bytes in all. Its size field says 44, leaving out the 4 bytes of
    // signature and the 8 of the field itself. The second count of entries falls at byte 32, the
    // directory's size at 40 and its offset at 48, where zip_members reads them.
    std::string tail = "PK\x06\x06";
    put_le(tail, 44, 8);
    put_le(tail, 45, 2), put_le(tail, 45, 2), put_le(tail, 0, 4), put_le(tail, 0, 4);
    put_le(tail, entries, 8), put_le(tail, entries, 8), put_le(tail, size, 8);
    put_le(tail, offset, 8);
    // The locator, 20 bytes, has to stand directly before the ordinary end record, since
    // zip_members looks exactly that far back. It points at end, where the ZIP64 record has taken
    // the old record's place.
    tail += "PK\x06\x07";
    put_le(tail, 0, 4), put_le(tail, end, 8), put_le(tail, 1, 4);
    tail += "PK\x05\x06";
    put_le(tail, 0, 4), put_le(tail, 0xFFFF, 2), put_le(tail, 0xFFFF, 2);
    put_le(tail, 0xFFFFFFFF, 4), put_le(tail, 0xFFFFFFFF, 4), put_le(tail, 0, 2);
    std::ofstream(path, std::ios::binary) << z.substr(0, end) + tail;
}

std::optional<uint64_t> members_of(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    auto n = reader::zip_members(fd);
    ::close(fd);
    return n;
}

// A ZIP is told by its own directory, as libarchive finds it.
TEST_F(ArchiveSourceTest, ZipDirectoryCountsTheMembers) {
    const std::vector<Member> three = {
        {"LRW-1.TXT", kIndexed}, {"a", "x"}, {"b/", "", Kind::Folder}};
    write_archive("three.zip", ArchiveFormat::Zip, three);
    write_archive("empty.zip", ArchiveFormat::Zip, {});
    write_archive("wide.zip", ArchiveFormat::Zip, three);
    make_zip64("wide.zip");
    std::string z = file_bytes("three.zip");
    // An archive comment after the end record.
    std::string commented = z;
    // The second last byte is the low half of the comment length, now 5 for "hello". Left at 0,
    // the end record would not reach the end of the file and zip_members would give nothing.
    commented[commented.size() - 2] = 5;
    std::ofstream("commented.zip", std::ios::binary) << commented + "hello";
    std::ofstream("cut.zip", std::ios::binary) << z.substr(0, z.size() / 2);
    // The directory at the end is whole, but the file begins with MZ and not with a ZIP signature,
    // so zip_members gives nothing.
    std::ofstream("stub.zip", std::ios::binary) << "MZ program stub" + z;
    write_archive("a.tar", ArchiveFormat::Tar, three);

    using N = std::optional<uint64_t>;
    const std::vector<std::pair<const char*, N>> cases = {
        {"three.zip", 3}, {"empty.zip", 0},  {"wide.zip", 3}, {"commented.zip", 3},
        {"cut.zip", N{}}, {"stub.zip", N{}}, {"a.tar", N{}},
    };
    for (const auto& [name, want] : cases) {
        EXPECT_EQ(members_of(name), want) << name;
        // An empty optional compares less than any number, so this leaves out the files that give
        // no count as well as the empty ZIP, which has no member to read.
        if (want > uint64_t{0}) {
            // libarchive reads what the look took for a ZIP.
            EXPECT_EQ(reader::archive_problem(name), std::nullopt) << name;
            EXPECT_EQ(reader::read_first_line(*reader::archive_source(name), "LRW-1.TXT"),
                      "<> Lirrowen #1")
                << name;
        }
    }
}

// A place that cannot be read, or that holds no member at all, is refused
// at the start.
TEST_F(ArchiveSourceTest, OnlyArchivesWithMembersAreTaken) {
    write_archive("empty.zip", ArchiveFormat::Zip, {});
    write_archive("empty.tar", ArchiveFormat::Tar, {});
    write_archive("empty.tar.gz", ArchiveFormat::TarGz, {});
    write_archive("one.tar.gz", ArchiveFormat::TarGz, {{"LRW-1.TXT", kIndexed}});
    write_archive("full.zip", ArchiveFormat::Zip, {{"LRW-1.TXT", kIndexed}});
    std::string zip = file_bytes("full.zip");
    std::ofstream("cut.zip", std::ios::binary) << zip.substr(0, 20);  // in the first header
    // A tar archive ends with blocks of zeros, so a file of nothing else reads as a tar without
    // members.
    std::ofstream("zeros", std::ios::binary) << std::string(4096, '\0');
    std::ofstream("LRW-1.TXT", std::ios::binary) << kIndexed;
    std::ofstream("empty.txt");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);

    for (const char* good : {"one.tar.gz", "full.zip"})
        EXPECT_EQ(reader::archive_problem(good), std::nullopt) << good;
    for (const char* empty : {"empty.zip", "empty.tar", "empty.tar.gz", "zeros"})
        EXPECT_EQ(reader::archive_problem(empty), "it holds no files") << empty;
    // A FIFO is never opened, so nothing blocks.
    for (const char* not_archive :
         {"cut.zip", "LRW-1.TXT", "empty.txt", "fifo", "missing", "/dev/null"})
        EXPECT_NE(reader::archive_problem(not_archive), std::nullopt) << not_archive;
}

// The archive is read once for the look-up, the first-line test and the
// load of an issue (the bytes read are counted by Linux).
TEST_F(ArchiveSourceTest, AnIssueIsFoundTestedAndLoadedInOnePass) {
    std::mt19937 rng(7);
    std::string noise(4u << 20, '\0');  // does not shrink, so every pass reads it all
    for (char& c : noise) c = static_cast<char>(rng());
    std::string issue = kIndexed;
    while (issue.size() < 3 * MagazineFile::kBlockSize) issue += "more text of the issue\r\n";
    write_archive("a.tar.gz", ArchiveFormat::TarGz, {{"noise", noise}, {"LRW-1.TXT", issue}});
    const auto size = static_cast<long long>(fs::file_size("a.tar.gz"));
    auto source = reader::archive_source("a.tar.gz");
    // An answer of no needs the whole archive to be gone through, and that pass is made before the
    // counting begins.
    ASSERT_TRUE(source->exists("LRW-9.TXT") == false);

    long long before = bytes_read();
    ASSERT_TRUE(source->exists("LRW-1.TXT"));
    EXPECT_EQ(reader::read_first_line(*source, "LRW-1.TXT"), "<> Lirrowen #1");
    std::vector<std::string> lines = lines_of(*source, "LRW-1.TXT");
    long long read = bytes_read() - before;
    EXPECT_EQ(lines.size(), std::count(issue.begin(), issue.end(), '\n'));
    EXPECT_EQ(lines[1], "~ First");
    // One pass costs about size and two about twice that; the limit halfway between tells them
    // apart and leaves room for small reads besides.
    EXPECT_LT(read, size + size / 2)
        << "read " << read << " bytes of a " << size << "-byte archive";

    // The next look-up starts afresh.
    before = bytes_read();
    // The load before used up the pass the look-up had begun, so this one reads the archive again.
    // A source that kept the text in memory would fail the check that follows.
    EXPECT_EQ(lines_of(*source, "LRW-1.TXT"), lines);
    EXPECT_GT(bytes_read() - before, size / 2);
}

// libarchive is a table of functions loaded once; one that cannot be
// loaded says so, with where the library comes from.
TEST(ArchiveLib, LoadsOnceAndSaysWhyItCannot) {
    const reader::ArchiveLib& lib = reader::archive_lib();
    ASSERT_TRUE(lib.loaded()) << lib.error;
    EXPECT_EQ(&reader::archive_lib(), &lib);
    EXPECT_NE(lib.read_new, nullptr);
    EXPECT_NE(lib.entry_filetype, nullptr);
    EXPECT_EQ(lib.support.size(), 17u);
    EXPECT_EQ(std::count(lib.support.begin(), lib.support.end(), nullptr), 0);
    EXPECT_TRUE(reader::library_file_present(reader::kArchiveLibrary));

    const char* absent = "libarchive-absent.so.13";
    EXPECT_FALSE(reader::library_file_present(absent));
    reader::ArchiveLib missing = reader::load_archive_lib(absent);
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error.find(absent), std::string::npos) << missing.error;
    std::string line = reader::ArchiveLibMissing(missing).what();
    EXPECT_EQ(line.rfind("lirrowen: ", 0), 0u) << line;
    // The file asked for was libarchive-absent.so.13, so libarchive13 can come only from the
    // advice on where to get the library.
    EXPECT_NE(line.find("libarchive13"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;

    testing_support::ScratchDir scratch;
    write_archive("a.zip", ArchiveFormat::Zip, {{"LRW-1.TXT", kIndexed}});
    // The archive is sound and making the source throws nothing; the table without functions is
    // first needed when a member is asked for, and both ways of asking throw.
    auto source = reader::archive_source("a.zip", &missing);
    EXPECT_THROW(source->exists("LRW-1.TXT"), reader::ArchiveLibMissing);
    EXPECT_THROW(source->open("LRW-1.TXT"), reader::ArchiveLibMissing);
}

}  // namespace
