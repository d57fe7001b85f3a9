#include "reader/archive_lib.h"

#include <dlfcn.h>
#include <unistd.h>

#include "reader/names.h"

namespace reader {

namespace {

// Formats that hold files by name. Left out: "raw" and "empty", which take
// any file; mtree, whose entries point at files on disk; and warc. Then the
// compressions of tar files built into the library, none that would start
// another program.
constexpr const char* kSupport[] = {
    "archive_read_support_format_7zip",     "archive_read_support_format_ar",
    "archive_read_support_format_cab",      "archive_read_support_format_cpio",
    "archive_read_support_format_iso9660",  "archive_read_support_format_lha",
    "archive_read_support_format_rar",      "archive_read_support_format_rar5",
    "archive_read_support_format_tar",      "archive_read_support_format_xar",
    "archive_read_support_format_zip",      "archive_read_support_filter_bzip2",
    "archive_read_support_filter_compress", "archive_read_support_filter_gzip",
    "archive_read_support_filter_lzma",     "archive_read_support_filter_xz",
    "archive_read_support_filter_zstd",
};

template <typename F>
void look_up(void* handle, const char* name, F& into, std::string& error) {
    into = reinterpret_cast<F>(dlsym(handle, name));
    if (into == nullptr && error.empty()) error = std::string(name) + " is missing from it";
}

}  // namespace

ArchiveLib load_archive_lib(const char* file) {
    ArchiveLib lib;
    lib.file = file;
    // Every function is bound now, so a broken library fails here and not
    // in the middle of reading an issue. It stays loaded for the run.
    void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char* why = dlerror();
        lib.error = why ? why : "cannot be loaded";
        return lib;
    }
    std::string& e = lib.error;
    look_up(h, "archive_read_new", lib.read_new, e);
    look_up(h, "archive_read_free", lib.read_free, e);
    look_up(h, "archive_read_close", lib.read_close, e);
    look_up(h, "archive_read_open_fd", lib.read_open_fd, e);
    look_up(h, "archive_read_next_header", lib.read_next_header, e);
    look_up(h, "archive_read_data", lib.read_data, e);
    look_up(h, "archive_errno", lib.error_number, e);
    look_up(h, "archive_error_string", lib.error_string, e);
    look_up(h, "archive_entry_pathname", lib.entry_pathname, e);
    look_up(h, "archive_entry_pathname_utf8", lib.entry_pathname_utf8, e);
    look_up(h, "archive_entry_filetype", lib.entry_filetype, e);
    for (const char* name : kSupport) {
        int (*f)(struct archive*) = nullptr;
        look_up(h, name, f, e);
        lib.support.push_back(f);
    }
    if (!e.empty()) e = std::string(file) + ": " + e;
    return lib;
}

const ArchiveLib& archive_lib() {
    static const ArchiveLib lib = load_archive_lib(kArchiveLibrary);
    return lib;
}

bool library_file_present(const char* file) {
    void* self = dlopen(nullptr, RTLD_LAZY);
    if (self == nullptr) return false;
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0 || size.dls_size < sizeof(Dl_serinfo))
        return false;
    std::vector<unsigned char> buf(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buf.data());
    *info = size;
    if (dlinfo(self, RTLD_DI_SERINFO, info) != 0) return false;
    for (unsigned i = 0; i < info->dls_cnt; ++i) {
        std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + file;
        if (::access(path.c_str(), R_OK) == 0) return true;
    }
    return false;
}

ArchiveLibMissing::ArchiveLibMissing(const ArchiveLib& lib)
    : std::runtime_error("lirrowen: reading an archive needs " + lib.file + ", which " +
                         "cannot be loaded (" + escaped(lib.error) +
                         "); on Debian it comes with the package libarchive13") {}

}  // namespace reader
