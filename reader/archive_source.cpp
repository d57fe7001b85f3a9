#include "reader/archive_source.h"

#include <unistd.h>

#include <cstring>

#include "reader/file_access.h"
#include "reader/runtime_error.h"
#include "reader/zip_directory.h"
#include "ui/files.h"

namespace reader {

namespace {

constexpr std::size_t kArchiveBlock = 64 * 1024;
// A format that keeps asking to be retried is given up on.
constexpr int kRetries = 100;
// What a first read of an issue may take (its first-line test reads one
// block) and still be given again to the load, instead of a second pass.
constexpr std::size_t kReplayLimit = 1024 * 1024;

const ArchiveLib& usable(const ArchiveLib* lib) {
    const ArchiveLib& l = lib ? *lib : archive_lib();
    if (!l.loaded()) throw ArchiveLibMissing(l);
    return l;
}

// An archive being read, with the descriptor under it, which libarchive
// reads but does not close.
struct OpenArchive {
    OpenArchive(const ArchiveLib& lib_, int fd_) : lib(lib_), fd(fd_) {}
    ~OpenArchive() {
        if (a) lib.read_free(a);
        ::close(fd);
    }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;
    const ArchiveLib& lib;
    int fd;
    struct archive* a = nullptr;
};

// Opens path as an archive. Throws SourceError; *why gets the words.
std::unique_ptr<OpenArchive> open_archive(const ArchiveLib& lib, const std::string& path,
                                          std::string* why = nullptr) {
    std::unique_ptr<OpenArchive> o;
    try {
        o = std::make_unique<OpenArchive>(lib, open_regular_file(path));
    } catch (const SourceError& e) {
        if (why) *why = std::strerror(e.err);
        throw;
    }
    o->a = lib.read_new();
    if (!o->a) throw SourceError{pc_error::kHeapOverflow};
    for (auto support : lib.support) support(o->a);
    if (lib.read_open_fd(o->a, o->fd, kArchiveBlock) != ARCHIVE_OK) {
        const char* words = lib.error_string(o->a);
        if (why) *why = words ? words : "";
        int err = lib.error_number(o->a);
        throw SourceError{err > 0 ? pc_error_code(err) : pc_error::kReadError, err > 0 ? err : 0};
    }
    return o;
}

enum class Next { Entry, Damaged, End };

// The next member's header. One that cannot be read leaves the rest of the
// archive unknown: that is damage, not the end.
Next next_entry(OpenArchive& o, archive_entry** e) {
    for (int tries = 0; tries < kRetries; ++tries) {
        switch (o.lib.read_next_header(o.a, e)) {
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

bool is_issue(const ArchiveLib& lib, archive_entry* e, const std::string& name) {
    const char* path = lib.entry_pathname(e);
    if (!path) path = lib.entry_pathname_utf8(e);
    if (!path) return false;
    const char* slash = std::strrchr(path, '/');
    return ui::name_matches(name, slash ? slash + 1 : path);
}

// An issue found in the archive, the archive positioned at its data.
struct Found {
    std::string name;
    std::unique_ptr<OpenArchive> archive;
    bool regular = true;  // a file, not a link or a folder named like the issue
    std::string replay;   // the bytes a first read took, to be given again
    bool replayed = false;
};

// Where a source keeps the issue it last found; its streams put the issue
// back there after a first read.
using Slot = std::shared_ptr<std::optional<Found>>;

Next find_member(OpenArchive& o, const std::string& name, bool* regular) {
    archive_entry* e = nullptr;
    for (;;) {
        Next n = next_entry(o, &e);
        if (n != Next::Entry) return n;
        if (is_issue(o.lib, e, name)) {
            *regular = o.lib.entry_filetype(e) == AE_IFREG;
            return Next::Entry;
        }
    }
}

class MemberStream : public ByteStream {
  public:
    MemberStream(Found found, Slot slot) : m_found(std::move(found)), m_slot(std::move(slot)) {
        m_replay = std::move(m_found.replay);
        m_recording = !m_found.replayed;
    }

    std::size_t read(unsigned char* buf, std::size_t n) override {
        if (m_replayed < m_replay.size()) {
            std::size_t k = std::min(n, m_replay.size() - m_replayed);
            std::memcpy(buf, m_replay.data() + m_replayed, k);
            m_replayed += k;
            return k;
        }
        OpenArchive& o = *m_found.archive;
        for (int tries = 0; tries < kRetries; ++tries) {
            la_ssize_t got = o.lib.read_data(o.a, buf, n);
            if (got == ARCHIVE_RETRY) continue;
            if (got < 0) break;
            record(buf, static_cast<std::size_t>(got));
            return static_cast<std::size_t>(got);
        }
        // Damaged or encrypted data, a bad checksum, a method the library lacks.
        m_recording = false;
        throw SourceError{pc_error::kReadError};
    }

    void close() override {
        if (m_recording) {
            // A first read, short enough to give again: the load reads on.
            m_found.replay = std::move(m_taken);
            m_found.replayed = true;
            *m_slot = std::move(m_found);
            return;
        }
        OpenArchive& o = *m_found.archive;
        int r = o.lib.read_close(o.a);
        m_found.archive.reset();
        if (r != ARCHIVE_OK) throw SourceError{pc_error::kReadError};
    }

  private:
    void record(const unsigned char* buf, std::size_t n) {
        if (!m_recording) return;
        if (m_taken.size() + n > kReplayLimit) {
            m_recording = false;
            m_taken = std::string();
            return;
        }
        m_taken.append(reinterpret_cast<const char*>(buf), n);
    }

    Found m_found;
    Slot m_slot;
    std::string m_replay;  // given first, from a read before
    std::size_t m_replayed = 0;
    std::string m_taken;  // what this read took, while it may be given again
    bool m_recording;
};

class ArchiveSource : public IssueSource {
  public:
    ArchiveSource(std::string path, const ArchiveLib* lib)
        : m_path(std::move(path)), m_lib(lib), m_slot(std::make_shared<std::optional<Found>>()) {}

    bool exists(const std::string& name) override {
        if (*m_slot && (*m_slot)->name == name) return true;
        m_slot->reset();
        const ArchiveLib& lib = usable(m_lib);
        try {
            auto o = open_archive(lib, m_path);
            bool regular = true;
            switch (find_member(*o, name, &regular)) {
                case Next::Entry:
                    *m_slot = Found{name, std::move(o), regular, {}, false};
                    return true;
                case Next::End:
                    return false;
                case Next::Damaged:
                    return true;  // the read will say what is wrong
            }
        } catch (const SourceError&) {
        }
        return true;
    }

    std::unique_ptr<ByteStream> open(const std::string& name) override {
        std::optional<Found> found;
        if (*m_slot && (*m_slot)->name == name) found = std::move(*m_slot);
        m_slot->reset();
        if (!found) {
            auto o = open_archive(usable(m_lib), m_path);
            bool regular = true;
            switch (find_member(*o, name, &regular)) {
                case Next::Entry:
                    found = Found{name, std::move(o), regular, {}, false};
                    break;
                case Next::End:
                    throw SourceError{pc_error::kFileNotFound};
                case Next::Damaged:
                    throw SourceError{pc_error::kReadError};
            }
        }
        // A link or a folder named like the issue holds no text.
        if (!found->regular) throw SourceError{pc_error::kAccessDenied, 0, true};
        return std::make_unique<MemberStream>(std::move(*found), m_slot);
    }

    PlaceName place() const override { return {PlaceName::Kind::Archive, m_path}; }

  private:
    std::string m_path;
    const ArchiveLib* m_lib;
    Slot m_slot;
};

// The libarchive check of the start: the format is known and the first
// member's header can be read.
std::optional<std::string> opened_problem(const std::string& path) {
    const ArchiveLib& lib = usable(nullptr);
    std::string why;
    try {
        std::unique_ptr<OpenArchive> o = open_archive(lib, path, &why);
        archive_entry* e = nullptr;
        switch (next_entry(*o, &e)) {
            case Next::Entry:
                return std::nullopt;
            case Next::End:
                return "it holds no files";
            case Next::Damaged: {
                const char* words = lib.error_string(o->a);
                return words ? words : "damaged archive";
            }
        }
    } catch (const SourceError&) {
        return why.empty() ? "not an archive" : why;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> archive_problem(const std::string& path) {
    std::optional<uint64_t> members;
    try {
        int fd = open_regular_file(path);
        members = zip_members(fd);
        ::close(fd);
    } catch (const SourceError& e) {
        return std::strerror(e.err);
    }
    if (members == uint64_t{0}) return "it holds no files";
    // A sound ZIP needs nothing more at the start, as long as the library
    // will be found when the first issue is read.
    if (members && library_file_present(kArchiveLibrary)) return std::nullopt;
    return opened_problem(path);
}

std::unique_ptr<IssueSource> archive_source(const std::string& path, const ArchiveLib* lib) {
    return std::make_unique<ArchiveSource>(path, lib);
}

}  // namespace reader
