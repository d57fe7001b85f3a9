// Where the issues are read from: a folder of issue files, or the members of
// an archive. A source finds an issue by name and hands its bytes out in
// blocks; the magazine file cuts them into lines. Failures carry the PC
// error number, and the magazine file adds the place of the stop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace reader {

struct SourceError {
    int code;     // PC error number
    int err = 0;  // the system's errno, when the failure was the system's
};

// The bytes of one issue, front to back.
class ByteStream {
  public:
    virtual ~ByteStream() = default;
    // Up to n bytes into buf; 0 at the end. Throws SourceError.
    virtual std::size_t read(unsigned char* buf, std::size_t n) = 0;
    // Throws SourceError; the stream is closed either way.
    virtual void close() = 0;
};

class IssueSource {
  public:
    virtual ~IssueSource() = default;
    // True when there is an entry of that name to open (for the not-found
    // window). A source that cannot tell says true and lets open() report.
    virtual bool exists(const std::string& name) = 0;
    // The issue's bytes. Throws SourceError.
    virtual std::unique_ptr<ByteStream> open(const std::string& name) = 0;
};

// Files in a folder, found by ui::resolve_entry's rules: the exact name,
// else the first entry in byte order that matches regardless of case.
// An empty dir is the current directory, looked up exactly as by EXIST.
std::unique_ptr<IssueSource> folder_source(const std::string& dir);

// The current directory, shared by everything that reads without a place.
IssueSource& current_directory();

// Opens path for reading if it is a regular file (a symbolic link counts as
// what it points to); never opens a device or blocks on a FIFO. Returns the
// descriptor; throws SourceError.
int open_regular_file(const std::string& path);

}  // namespace reader
