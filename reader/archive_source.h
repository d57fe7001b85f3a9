// Issues kept as members of an archive (ZIP, LHA/LZH, 7-Zip, tar and the
// other formats below), read straight from it through libarchive. Nothing is
// unpacked and no file is written: a member's name is only ever compared,
// never used as a path.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "reader/issue_source.h"

namespace reader {

// Why path cannot be read as an archive (libarchive's or the system's
// words), or nothing when it can: its format is known and its first entry,
// if any, can be read.
std::optional<std::string> archive_problem(const std::string& path);

// The members of the archive at path. A member is an issue when the part of
// its name after the last '/' is the issue's name, letter case aside; the
// first such member in archive order is the one read. Every look-up and
// every read opens the archive anew and streams its members in order.
std::unique_ptr<IssueSource> archive_source(const std::string& path);

}  // namespace reader
