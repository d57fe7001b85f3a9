// What a load must give for given bytes, shared by the fuzz targets that
// load issues: the line rules in their plainest form, and a check of the
// store and the index a load left against them.
#pragma once

#include <string>
#include <vector>

#include "reader/reader.h"

namespace fuzzing {

// CR ends a line and an LF right after it is dropped, Ctrl-Z ends the
// text, 255 characters are kept. A file with no CR before the first Ctrl-Z
// of its first 64 KiB, and an LF there, has its lines end at an LF as well.
std::vector<std::string> model_lines(const std::string& bytes);

// The store (and, for an indexed load, the index) that r holds after a load
// of bytes agrees with the model; fails the run if not.
void check_store(const reader::Reader& r, const ui::Heap& heap, const std::string& bytes,
                 bool indexed);

}  // namespace fuzzing
