// Issues kept as members of an archive (ZIP, LHA/LZH, 7-Zip, tar and the
// other formats libarchive reads), read straight from it. Nothing is
// unpacked and no file is written: a member's name is only ever compared,
// never used as a path.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "reader/archive_lib.h"
#include "reader/issue_source.h"

namespace reader {

// Why path cannot be read as an archive of issues (libarchive's or the
// system's words), or nothing when it can: its format is known, its start
// can be read and it holds at least one member. A sound ZIP is told by its
// own directory, without loading libarchive (when the library's file is
// where the loader looks); every other file is opened with libarchive.
// Throws ArchiveLibMissing when that is needed and cannot be loaded.
std::optional<std::string> archive_problem(const std::string& path);

// The members of the archive at path. A member is an issue when the part of
// its name after the last '/' is the issue's name, letter case aside; the
// first such member in archive order is the one read. A look-up streams the
// members in order; the issue it found stays ready, so that the first-line
// test and the load after it read on from there (IssueSource). lib is the
// table to read with; null means archive_lib(), loaded at the first look-up
// (ArchiveLibMissing when it cannot be).
std::unique_ptr<IssueSource> archive_source(const std::string& path,
                                            const ArchiveLib* lib = nullptr);

}  // namespace reader
