// Small archives for the tests, written with libarchive, and LHA archives
// (which libarchive only reads) put together by hand from stored members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Member {
    std::string name;
    std::string bytes;
    enum class Kind { File, Folder, Link } kind = Kind::File;
    // A file's bytes written this many times over (a ZIP of such a member is
    // deflated at the fastest level).
    uint64_t repeat = 1;
    // A tar member of this size, sparse: holes, then the bytes at its end.
    uint64_t sparse_size = 0;
};

enum class ArchiveFormat { Zip, ZipStored, SevenZip, Tar, TarGz, Lha };

// Writes members to path in that format; a passphrase makes a ZIP's
// members encrypted. Throws std::runtime_error when libarchive fails.
void write_archive(const std::string& path, ArchiveFormat format,
                   const std::vector<Member>& members, const std::string& passphrase = "");

// The names in a folder and below it, relative to it and sorted: what a
// test compares to show that reading an archive unpacked nothing.
std::vector<std::string> names_under(const std::string& dir);

}  // namespace testing_support
