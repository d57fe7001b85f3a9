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
    // The entry is there but holds no text (a folder, a device, a link in
    // an archive): a search over every issue passes it over.
    bool not_a_file = false;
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

// Where a source looks, as the not-found window names it.
struct PlaceName {
    enum class Kind { CurrentDirectory, Folder, Archive };
    Kind kind = Kind::CurrentDirectory;
    std::string path;  // as the user gave it; empty for the current directory
};

// The reader asks exists(), then opens the issue once for its first line and
// once more for the load. A source may keep the issue it last found ready
// between these calls (an archive does, so that all three take one pass over
// it); asking for another name lets it go.
class IssueSource {
  public:
    virtual ~IssueSource() = default;
    // True when there is an entry of that name to open (for the not-found
    // window). A source that cannot tell says true and lets open() report.
    virtual bool exists(const std::string& name) = 0;
    // The issue's bytes from its first one. Throws SourceError.
    virtual std::unique_ptr<ByteStream> open(const std::string& name) = 0;
    virtual PlaceName place() const = 0;
};

}  // namespace reader
