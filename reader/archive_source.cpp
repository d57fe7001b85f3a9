#include "reader/archive_source.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <cstring>

#include "reader/file_access.h"
#include "reader/runtime_error.h"
#include "ui/files.h"

namespace reader {

namespace {

constexpr std::size_t kArchiveBlock = 64 * 1024;
// A format that keeps asking to be retried is given up on.
constexpr int kRetries = 100;

struct ArchiveDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

// Formats that hold files by name. Left out: "raw" and "empty", which take
// any file; mtree, whose entries point at files on disk; and warc.
void support_formats(archive* a) {
    archive_read_support_format_7zip(a);
    archive_read_support_format_ar(a);
    archive_read_support_format_cab(a);
    archive_read_support_format_cpio(a);
    archive_read_support_format_iso9660(a);
    archive_read_support_format_lha(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_tar(a);
    archive_read_support_format_xar(a);
    archive_read_support_format_zip(a);
    // Compressed tar files; only filters built into the library, none that
    // would start another program.
    archive_read_support_filter_bzip2(a);
    archive_read_support_filter_compress(a);
    archive_read_support_filter_gzip(a);
    archive_read_support_filter_lzma(a);
    archive_read_support_filter_xz(a);
    archive_read_support_filter_zstd(a);
}

// An archive being read, with the descriptor under it, which libarchive
// reads but does not close.
struct OpenArchive {
    explicit OpenArchive(int fd_) : fd(fd_) {}
    ~OpenArchive() {
        a.reset();
        ::close(fd);
    }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;
    int fd;
    ArchivePtr a;
};

// Opens path as an archive. Throws SourceError; *why gets the words.
std::unique_ptr<OpenArchive> open_archive(const std::string& path, std::string* why = nullptr) {
    std::unique_ptr<OpenArchive> o;
    try {
        o = std::make_unique<OpenArchive>(open_regular_file(path));
    } catch (const SourceError& e) {
        if (why) *why = std::strerror(e.err);
        throw;
    }
    o->a.reset(archive_read_new());
    if (!o->a) throw SourceError{pc_error::kHeapOverflow};
    support_formats(o->a.get());
    if (archive_read_open_fd(o->a.get(), o->fd, kArchiveBlock) != ARCHIVE_OK) {
        const char* words = archive_error_string(o->a.get());
        if (why) *why = words ? words : "";
        int err = archive_errno(o->a.get());
        throw SourceError{err > 0 ? pc_error_code(err) : pc_error::kReadError, err > 0 ? err : 0};
    }
    return o;
}

std::string base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

const char* entry_name(archive_entry* e) {
    const char* name = archive_entry_pathname(e);
    return name ? name : archive_entry_pathname_utf8(e);
}

bool is_issue(archive_entry* e, const std::string& name) {
    const char* path = entry_name(e);
    return path != nullptr && ui::name_matches(name, base_name(path));
}

enum class Next { Entry, Damaged, End };

// The next member's header. One that cannot be read leaves the rest of the
// archive unknown: that is damage, not the end.
Next next_entry(archive* a, archive_entry** e) {
    for (int tries = 0; tries < kRetries; ++tries) {
        switch (archive_read_next_header(a, e)) {
            case ARCHIVE_OK:
            case ARCHIVE_WARN:
                return Next::Entry;
            case ARCHIVE_EOF:
                return Next::End;
            case ARCHIVE_RETRY:
                continue;
            default:
                return Next::Damaged;
        }
    }
    return Next::Damaged;
}

class MemberStream : public ByteStream {
  public:
    explicit MemberStream(std::unique_ptr<OpenArchive> o) : m_archive(std::move(o)) {}

    std::size_t read(unsigned char* buf, std::size_t n) override {
        for (int tries = 0; tries < kRetries; ++tries) {
            la_ssize_t got = archive_read_data(m_archive->a.get(), buf, n);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (got != ARCHIVE_RETRY) break;
        }
        // Damaged or encrypted data, a bad checksum, a method the library lacks.
        throw SourceError{pc_error::kReadError};
    }

    void close() override {
        int r = archive_read_close(m_archive->a.get());
        m_archive.reset();
        if (r != ARCHIVE_OK) throw SourceError{pc_error::kReadError};
    }

  private:
    std::unique_ptr<OpenArchive> m_archive;
};

class ArchiveSource : public IssueSource {
  public:
    explicit ArchiveSource(std::string path) : m_path(std::move(path)) {}

    bool exists(const std::string& name) override {
        try {
            std::unique_ptr<OpenArchive> o = open_archive(m_path);
            archive_entry* e = nullptr;
            for (;;) {
                switch (next_entry(o->a.get(), &e)) {
                    case Next::Entry:
                        if (is_issue(e, name)) return true;
                        break;
                    case Next::End:
                        return false;
                    case Next::Damaged:
                        return true;  // the read will say what is wrong
                }
            }
        } catch (const SourceError&) {
            return true;
        }
    }

    std::unique_ptr<ByteStream> open(const std::string& name) override {
        std::unique_ptr<OpenArchive> o = open_archive(m_path);
        archive_entry* e = nullptr;
        for (;;) {
            switch (next_entry(o->a.get(), &e)) {
                case Next::Entry:
                    if (!is_issue(e, name)) break;
                    // A link or a folder named like the issue holds no text.
                    if (archive_entry_filetype(e) != AE_IFREG)
                        throw SourceError{pc_error::kAccessDenied};
                    return std::make_unique<MemberStream>(std::move(o));
                case Next::End:
                    throw SourceError{pc_error::kFileNotFound};
                case Next::Damaged:
                    throw SourceError{pc_error::kReadError};
            }
        }
    }

    PlaceName place() const override { return {PlaceName::Kind::Archive, m_path}; }

  private:
    std::string m_path;
};

}  // namespace

std::optional<std::string> archive_problem(const std::string& path) {
    std::string why;
    try {
        std::unique_ptr<OpenArchive> o = open_archive(path, &why);
        archive_entry* e = nullptr;
        if (next_entry(o->a.get(), &e) == Next::Damaged) {
            const char* words = archive_error_string(o->a.get());
            return words ? words : "damaged archive";
        }
    } catch (const SourceError&) {
        return why.empty() ? "not an archive" : why;
    }
    return std::nullopt;
}

std::unique_ptr<IssueSource> archive_source(const std::string& path) {
    return std::make_unique<ArchiveSource>(path);
}

}  // namespace reader
