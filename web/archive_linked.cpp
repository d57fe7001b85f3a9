// In the page libarchive is linked in, not opened at run time: its table
// holds the linked functions, and it is always there.
#include <archive.h>
#include <archive_entry.h>

#include "reader/archive_lib.h"
#include "reader/names.h"

namespace reader {

namespace {

// Fills the table with addresses the linker resolves, so no step here can fail at run time. The
// support list mixes container formats with compression filters because libarchive enables them
// separately: a gzipped tar needs both the tar and the gzip entry.
ArchiveLib linked() {
    ArchiveLib lib;
    lib.file = "libarchive";
    lib.read_new = &archive_read_new;
    lib.read_free = &archive_read_free;
    lib.read_close = &archive_read_close;
    lib.read_open_fd = &archive_read_open_fd;
    lib.read_next_header = &archive_read_next_header;
    lib.read_data = &archive_read_data;
    lib.error_number = &archive_errno;
    lib.error_string = &archive_error_string;
    lib.entry_pathname = &archive_entry_pathname;
    lib.entry_pathname_utf8 = &archive_entry_pathname_utf8;
    lib.entry_filetype = &archive_entry_filetype;
    // The same formats and compressions as the terminal's reader reads.
    lib.support = {
        &archive_read_support_format_7zip,     &archive_read_support_format_ar,
        &archive_read_support_format_cab,      &archive_read_support_format_cpio,
        &archive_read_support_format_iso9660,  &archive_read_support_format_lha,
        &archive_read_support_format_rar,      &archive_read_support_format_rar5,
        &archive_read_support_format_tar,      &archive_read_support_format_xar,
        &archive_read_support_format_zip,      &archive_read_support_filter_bzip2,
        &archive_read_support_filter_compress, &archive_read_support_filter_gzip,
        &archive_read_support_filter_lzma,     &archive_read_support_filter_xz,
        &archive_read_support_filter_zstd,
    };
    return lib;
}

}  // namespace

// The name asked for is ignored; each call builds a new table and returns it by value.
ArchiveLib load_archive_lib(const char*) {
    return linked();
}

// Built on the first call and kept until the program ends, so callers may hold the reference; C++
// makes that first initialisation happen once even with several threads.
const ArchiveLib& archive_lib() {
    static const ArchiveLib lib = linked();
    return lib;
}

// True for whatever name is given, since no file has to be found.
bool library_file_present(const char*) {
    return true;
}

// Puts the table's file and error fields into the message, the error text passing through escaped
// first.
ArchiveLibMissing::ArchiveLibMissing(const ArchiveLib& lib)
    : std::runtime_error("lirrowen: reading an archive needs " + lib.file + " (" +
                         escaped(lib.error) + ")") {}

}  // namespace reader
