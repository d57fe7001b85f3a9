// The PLACE of the command line: a folder, or an archive recognised by its
// content. It is settled before the terminal is touched, so a place that
// cannot be read costs the user one line on standard error and nothing else.
#pragma once

#include <memory>
#include <string>

#include "reader/issue_source.h"

namespace reader {

// Where the issues of place are read. Without a source, error holds the
// line for standard error (without newline), names in it escaped.
struct Place {
    std::unique_ptr<IssueSource> source;
    std::string error;
};
Place open_place(const std::string& place);

}  // namespace reader
