// EXIST and the entry it finds, in a scratch directory.
#include "ui/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/scratch_dir.h"

using namespace ui;
namespace fs = std::filesystem;

namespace {

class ScratchDir : public ::testing::Test {
  protected:
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }

    testing_support::ScratchDir m_scratch;
    fs::path m_path = m_scratch.path();
};

TEST_F(ScratchDir, EntriesOfAnyKindCount) {
    touch("LRW-1.TXT");
    touch(".HIDDEN");
    fs::create_directory("LRW-2.TXT");
    touch("RO.TXT");
    fs::permissions("RO.TXT", fs::perms::owner_read, fs::perm_options::replace);
    fs::create_symlink("NOWHERE", "LINK.TXT");  // a dangling link is still an entry

    for (const char* name : {"LRW-1.TXT", ".HIDDEN", "LRW-2.TXT", "RO.TXT", "LINK.TXT"})
        EXPECT_TRUE(EXIST(name)) << name;
    for (const char* name : {"LRW-3.TXT", "", "LRW-1.TX", "LRW-1.TXT.BAK"})
        EXPECT_FALSE(EXIST(name)) << name;
}

TEST_F(ScratchDir, AnEntryDifferingOnlyInCaseIsFoundAndIsTheOneReturned) {
    touch("lrw-7.txt");
    EXPECT_TRUE(EXIST("LRW-7.TXT"));
    EXPECT_EQ(resolve_entry("LRW-7.TXT"), "lrw-7.txt");
    // The returned name opens the file.
    EXPECT_TRUE(std::ifstream(*resolve_entry("LRW-7.TXT")).good());

    // An exact match wins over case variants; among variants the first in byte order.
    touch("Lrw-8.Txt");
    touch("lrw-8.txt");
    EXPECT_EQ(resolve_entry("LRW-8.TXT"), "Lrw-8.Txt");
    touch("LRW-8.TXT");
    EXPECT_EQ(resolve_entry("LRW-8.TXT"), "LRW-8.TXT");
}

TEST_F(ScratchDir, NamesWithADirectoryAndWildcards) {
    fs::create_directory("issues");
    touch("issues/lrw-12.txt");
    EXPECT_EQ(resolve_entry("issues/LRW-12.TXT"), "issues/lrw-12.txt");
    EXPECT_EQ(resolve_entry(m_path.string() + "/ISSUES"), m_path.string() + "/issues");
    EXPECT_FALSE(EXIST("missing/LRW-12.TXT"));

    EXPECT_TRUE(EXIST("ISSUES/LRW-*.TXT"));
    EXPECT_TRUE(EXIST("issues/lrw-1?.txt"));
    EXPECT_FALSE(EXIST("issues/lrw-1?"));
    EXPECT_FALSE(EXIST("issues/*.doc"));
    EXPECT_TRUE(EXIST("*"));

    // Brackets are ordinary characters, not a set.
    touch("a[1].txt");
    EXPECT_TRUE(EXIST("A[1].TXT"));
    touch("b1.txt");
    EXPECT_FALSE(EXIST("B[1].TXT"));
}

TEST_F(ScratchDir, AFailedSearchIsFalse) {
    fs::create_directory("locked");
    touch("locked/LRW-1.TXT");
    fs::permissions("locked", fs::perms::none, fs::perm_options::replace);
    if (geteuid() != 0) {  // root reads any directory
        EXPECT_FALSE(EXIST("locked/lrw-1.txt"));
    }
    touch("plain");
    EXPECT_FALSE(EXIST("PLAIN/inner"));  // a path through a file
}

}  // namespace
