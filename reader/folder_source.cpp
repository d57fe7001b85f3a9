// Issue files in a folder, read with plain system calls.
#include "reader/folder_source.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "reader/file_access.h"
#include "ui/files.h"

namespace reader {

namespace {

// Owns the descriptor it is given: the destructor closes it when close() was not called, as when
// an exception unwinds past a load.
class FileStream : public ByteStream {
  public:
    explicit FileStream(int fd) : m_fd(fd) {}
    ~FileStream() override {
        if (m_fd >= 0) ::close(m_fd);
    }

    std::size_t read(unsigned char* buf, std::size_t n) override {
        for (;;) {
            // A signal that interrupts the read before any byte came only repeats it; a short
            // count goes back as it is, and 0 means the end.
            ssize_t got = ::read(m_fd, buf, n);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) fail_with_errno(errno);
        }
    }

    void close() override {
        int r = ::close(m_fd);
        // Saved at once, since later calls may change errno.
        int err = errno;
        // Cleared before a failure is reported, so the destructor cannot close the same number
        // again after the system has given it to another file.
        m_fd = -1;
        // After EINTR the descriptor is gone on Linux and nothing was lost.
        if (r != 0 && err != EINTR) fail_with_errno(err);
    }

  private:
    int m_fd;
};

class FolderSource : public IssueSource {
  public:
    explicit FolderSource(std::string dir) : m_dir(std::move(dir)) {}

    bool exists(const std::string& name) override { return resolve(name).has_value(); }

    std::unique_ptr<ByteStream> open(const std::string& name) override {
        // With no matching entry the plain path is tried all the same, so a missing issue is
        // reported by the open itself.
        return std::make_unique<FileStream>(
            open_regular_file(resolve(name).value_or(in_folder(name))));
    }

    PlaceName place() const override {
        if (m_dir.empty()) return {};
        return {PlaceName::Kind::Folder, m_dir};
    }

  private:
    // Without a folder, names are looked up as EXIST always has.
    std::optional<std::string> resolve(const std::string& name) const {
        return m_dir.empty() ? ui::resolve_entry(name) : ui::resolve_entry_in(m_dir, name);
    }
    std::string in_folder(const std::string& name) const {
        // Folder "issues" and name "LRW-7.TXT" give "issues/LRW-7.TXT".
        return m_dir.empty() ? name : m_dir + "/" + name;
    }

    std::string m_dir;
};

}  // namespace

std::unique_ptr<IssueSource> folder_source(const std::string& dir) {
    return std::make_unique<FolderSource>(dir);
}

IssueSource& current_directory() {
    // Built on the first call and shared from then on; callers borrow it.
    static FolderSource here("");
    return here;
}

}  // namespace reader
