// What every issue source needs of the system: the PC error number of a
// failure, and a plain file opened for reading without ever opening a
// device or blocking on a FIFO.
#pragma once

#include <string>

namespace reader {

// The PC error number for an errno value; anything without a closer match is
// a read error.
int pc_error_code(int err);

// Throws the SourceError of an errno value.
[[noreturn]] void fail_with_errno(int err);

// Opens path for reading if it is a regular file (a symbolic link counts as
// what it points to); never opens a device or blocks on a FIFO. Returns the
// descriptor; throws SourceError.
int open_regular_file(const std::string& path);

}  // namespace reader
