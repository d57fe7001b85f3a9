// Issue files in a folder, read with plain system calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "reader/issue_source.h"
#include "reader/magazine_file.h"
#include "ui/files.h"

namespace reader {

namespace {

[[noreturn]] void fail(int err) {
    throw SourceError{pc_error_code(err), err};
}

class FileStream : public ByteStream {
  public:
    explicit FileStream(int fd) : m_fd(fd) {}
    ~FileStream() override {
        if (m_fd >= 0) ::close(m_fd);
    }

    std::size_t read(unsigned char* buf, std::size_t n) override {
        for (;;) {
            ssize_t got = ::read(m_fd, buf, n);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) fail(errno);
        }
    }

    void close() override {
        int r = ::close(m_fd);
        int err = errno;
        m_fd = -1;
        // After EINTR the descriptor is gone on Linux and nothing was lost.
        if (r != 0 && err != EINTR) fail(err);
    }

  private:
    int m_fd;
};

class FolderSource : public IssueSource {
  public:
    explicit FolderSource(std::string dir) : m_dir(std::move(dir)) {}

    bool exists(const std::string& name) override { return resolve(name).has_value(); }

    std::unique_ptr<ByteStream> open(const std::string& name) override {
        return std::make_unique<FileStream>(
            open_regular_file(resolve(name).value_or(in_folder(name))));
    }

  private:
    // Without a folder, names are looked up as EXIST always has.
    std::optional<std::string> resolve(const std::string& name) const {
        return m_dir.empty() ? ui::resolve_entry(name) : ui::resolve_entry_in(m_dir, name);
    }
    std::string in_folder(const std::string& name) const {
        return m_dir.empty() ? name : m_dir + "/" + name;
    }

    std::string m_dir;
};

}  // namespace

int open_regular_file(const std::string& path) {
    // Look before opening, so a device is never opened at all.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(errno);
    if (!S_ISREG(st.st_mode)) fail(EACCES);

    // O_NONBLOCK keeps a FIFO swapped in after the look from blocking the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail(errno);
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EACCES;
    else if (int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        fail(err);
    }
    // An issue, or an archive of them, is read once from start to end: let
    // the system read ahead (a long line's rest, or a sparse file, otherwise
    // crawls).
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

std::unique_ptr<IssueSource> folder_source(const std::string& dir) {
    return std::make_unique<FolderSource>(dir);
}

IssueSource& current_directory() {
    static FolderSource here("");
    return here;
}

}  // namespace reader
