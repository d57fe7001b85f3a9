// Issues read from the members of an archive: the formats, the name rules,
// damaged and encrypted members, and that nothing is ever written.
#include "reader/archive_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "reader/magazine_file.h"
#include "reader/runtime_error.h"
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
    try {
        lines_of(source, name);
    } catch (const RuntimeError& e) {
        return {e.code, e.place};
    }
    return {0, ""};
}

class ArchiveSourceTest : public testing::Test {
  protected:
    ScratchDir m_scratch;
};

std::string format_name(const testing::TestParamInfo<ArchiveFormat>& info) {
    static const char* const names[] = {"Zip", "ZipStored", "SevenZip", "Tar", "TarGz", "Lha"};
    return names[static_cast<int>(info.param)];
}

// The same collection in each format, in a file whose name says nothing of it.
class ArchiveFormats : public ArchiveSourceTest,
                       public testing::WithParamInterface<ArchiveFormat> {};

TEST_P(ArchiveFormats, MembersAreFoundByTheirLastNamePartRegardlessOfCase) {
    const bool lha = GetParam() == ArchiveFormat::Lha;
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
    write_archive("a.zip", ArchiveFormat::Zip,
                  {{"LRW-2.TXT/", "", Kind::Folder},  // a folder's name ends in '/'
                   {"old/lrw-2.txt", "first\r\n"},
                   {"new/LRW-2.TXT", "second\r\n"}});
    auto source = reader::archive_source("a.zip");
    EXPECT_EQ(lines_of(*source, "LRW-2.TXT"), std::vector<std::string>{"first"});
}

TEST_F(ArchiveSourceTest, MemberNamesAreNeverPaths) {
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
    fs::remove("a.zip");
    EXPECT_EQ(read_error(*source, "LRW-1.TXT"), std::make_pair(2, std::string("LOADLINES/open")));
}

TEST_F(ArchiveSourceTest, OnlyArchivesAreTakenForArchives) {
    write_archive("empty.zip", ArchiveFormat::Zip, {});
    std::ofstream("LRW-1.TXT", std::ios::binary) << kIndexed;
    std::ofstream("empty.txt");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    EXPECT_EQ(reader::archive_problem("empty.zip"), std::nullopt);
    EXPECT_FALSE(reader::archive_source("empty.zip")->exists("LRW-1.TXT"));
    // A FIFO is never opened, so nothing blocks.
    for (const char* not_archive : {"LRW-1.TXT", "empty.txt", "fifo", "missing", "/dev/null"})
        EXPECT_NE(reader::archive_problem(not_archive), std::nullopt) << not_archive;
}

}  // namespace
