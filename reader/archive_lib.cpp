// libarchive is loaded when an archive is first opened, not at every start:
// it brings a dozen shared objects with it (ICU, libxml2, the compressors),
// whose loading alone tripled the time to the first frame and doubled the
// memory of a reader that never sees an archive. The functions the archive
// source calls are defined here, with libarchive's own declarations, and
// forward to the library found at run time.
#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>

namespace {

// The library's file name with its ABI version, as its package installs it.
constexpr const char* kLibrary = "libarchive.so.13";

void* library() {
    static void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename F>
F* symbol(const char* name) {
    void* h = library();
    return h != nullptr ? reinterpret_cast<F*>(dlsym(h, name)) : nullptr;
}

}  // namespace

// Each forwarder looks its function up once; without the library it gives
// what the function gives on failure.
#define LRW_FORWARD(ret, name, params, args, failed) \
    extern "C" ret name params {                     \
        static auto* f = symbol<ret params>(#name);  \
        return f != nullptr ? f args : failed;       \
    }

LRW_FORWARD(struct archive*, archive_read_new, (void), (), nullptr)
LRW_FORWARD(int, archive_read_free, (struct archive * a), (a), ARCHIVE_FATAL)
LRW_FORWARD(int, archive_read_close, (struct archive * a), (a), ARCHIVE_FATAL)
LRW_FORWARD(int, archive_read_open_fd, (struct archive * a, int fd, size_t block), (a, fd, block),
            ARCHIVE_FATAL)
LRW_FORWARD(int, archive_read_next_header, (struct archive * a, struct archive_entry** e), (a, e),
            ARCHIVE_FATAL)
LRW_FORWARD(la_ssize_t, archive_read_data, (struct archive * a, void* buf, size_t n), (a, buf, n),
            ARCHIVE_FATAL)
LRW_FORWARD(int, archive_errno, (struct archive * a), (a), 0)
LRW_FORWARD(const char*, archive_error_string, (struct archive * a), (a),
            "libarchive.so.13 could not be loaded")
LRW_FORWARD(const char*, archive_entry_pathname, (struct archive_entry * e), (e), nullptr)
LRW_FORWARD(const char*, archive_entry_pathname_utf8, (struct archive_entry * e), (e), nullptr)
LRW_FORWARD(__LA_MODE_T, archive_entry_filetype, (struct archive_entry * e), (e), 0)

#define LRW_SUPPORT(name) LRW_FORWARD(int, name, (struct archive * a), (a), ARCHIVE_FATAL)
LRW_SUPPORT(archive_read_support_format_7zip)
LRW_SUPPORT(archive_read_support_format_ar)
LRW_SUPPORT(archive_read_support_format_cab)
LRW_SUPPORT(archive_read_support_format_cpio)
LRW_SUPPORT(archive_read_support_format_iso9660)
LRW_SUPPORT(archive_read_support_format_lha)
LRW_SUPPORT(archive_read_support_format_rar)
LRW_SUPPORT(archive_read_support_format_rar5)
LRW_SUPPORT(archive_read_support_format_tar)
LRW_SUPPORT(archive_read_support_format_xar)
LRW_SUPPORT(archive_read_support_format_zip)
LRW_SUPPORT(archive_read_support_filter_bzip2)
LRW_SUPPORT(archive_read_support_filter_compress)
LRW_SUPPORT(archive_read_support_filter_gzip)
LRW_SUPPORT(archive_read_support_filter_lzma)
LRW_SUPPORT(archive_read_support_filter_xz)
LRW_SUPPORT(archive_read_support_filter_zstd)
