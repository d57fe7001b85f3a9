// A ZIP file's own directory at its end, read without libarchive: the start
// can tell a sound ZIP and the members it lists before the library is
// loaded, as fast as a folder starts.
#pragma once

#include <cstdint>
#include <optional>

namespace reader {

// The number of members the ZIP file open at fd lists in its directory, or
// nothing when fd holds no ZIP whose directory is found whole at its end
// (another format, a ZIP cut short, or one behind a program stub).
std::optional<uint64_t> zip_members(int fd);

}  // namespace reader
