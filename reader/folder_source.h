// Issue files in a folder, found by ui::resolve_entry's rules: the exact
// name, else the first entry in byte order that matches regardless of case.
#pragma once

#include <memory>
#include <string>

#include "reader/issue_source.h"

namespace reader {

// The folder dir as given on the command line; an empty dir is the current
// directory, looked up exactly as by EXIST.
std::unique_ptr<IssueSource> folder_source(const std::string& dir);

// The current directory, shared by everything that reads without a place.
IssueSource& current_directory();

}  // namespace reader
