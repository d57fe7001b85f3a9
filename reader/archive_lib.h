// libarchive is opened when an archive is first read, not at every start: it
// brings a dozen shared objects with it (ICU, libxml2, the compressors),
// whose loading alone tripled the time to the first frame and doubled the
// memory of a reader that never sees an archive. Its functions are looked up
// once into a table; nothing here is defined under the library's own names,
// so a program that links the library as well (the tests do) gets the same
// functions either way.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace reader {

// The library's file name with its ABI version, as Debian's libarchive13
// installs it.
inline constexpr const char* kArchiveLibrary = "libarchive.so.13";

struct ArchiveLib {
    // Why the library could not be used, in the dynamic loader's words;
    // empty when every function below was found.
    std::string error;
    std::string file;  // the library's file name

    decltype(&::archive_read_new) read_new = nullptr;
    decltype(&::archive_read_free) read_free = nullptr;
    decltype(&::archive_read_close) read_close = nullptr;
    decltype(&::archive_read_open_fd) read_open_fd = nullptr;
    decltype(&::archive_read_next_header) read_next_header = nullptr;
    decltype(&::archive_read_data) read_data = nullptr;
    decltype(&::archive_errno) error_number = nullptr;
    decltype(&::archive_error_string) error_string = nullptr;
    decltype(&::archive_entry_pathname) entry_pathname = nullptr;
    decltype(&::archive_entry_pathname_utf8) entry_pathname_utf8 = nullptr;
    decltype(&::archive_entry_filetype) entry_filetype = nullptr;
    // archive_read_support_format_* and _filter_* for every format read.
    std::vector<int (*)(struct archive*)> support;

    bool loaded() const { return error.empty(); }
};

// Opens the library file and looks every function up in it.
ArchiveLib load_archive_lib(const char* file);

// kArchiveLibrary's table, loaded on the first call and kept for the run.
const ArchiveLib& archive_lib();

// True when a file of that name lies in a folder the dynamic loader
// searches for the program (LD_LIBRARY_PATH, the system's folders): a look
// that loads nothing. A library found in the loader's cache alone is not
// seen, so false only means "load it to know".
bool library_file_present(const char* file);

// A reader that needs the library and cannot load it stops with this:
// one line that says so and where the library comes from.
struct ArchiveLibMissing : std::runtime_error {
    explicit ArchiveLibMissing(const ArchiveLib& lib);
};

}  // namespace reader
