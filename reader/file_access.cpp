#include "reader/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "reader/issue_source.h"
#include "reader/runtime_error.h"

namespace reader {

int pc_error_code(int err) {
    switch (err) {
        case ENOENT:
            return pc_error::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return pc_error::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return pc_error::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ENXIO:
        case ENODEV:
        case ETXTBSY:
        case EAGAIN:
            return pc_error::kAccessDenied;
        default:
            return pc_error::kReadError;
    }
}

void fail_with_errno(int err) {
    throw SourceError{pc_error_code(err), err};
}

namespace {

[[noreturn]] void fail_not_a_file() {
    throw SourceError{pc_error_code(EACCES), EACCES, true};
}

}  // namespace

int open_regular_file(const std::string& path) {
    // Look before opening, so a device is never opened at all.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail_with_errno(errno);
    if (!S_ISREG(st.st_mode)) fail_not_a_file();

    // O_NONBLOCK keeps a FIFO swapped in after the look from blocking the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail_with_errno(errno);
    int err = 0;
    bool regular = true;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        regular = false;
    else if (int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
        err = errno;
    if (err != 0 || !regular) {
        ::close(fd);
        if (!regular) fail_not_a_file();
        fail_with_errno(err);
    }
    // An issue, or an archive of them, is read once from start to end: let
    // the system read ahead (a long line's rest, or a sparse file, otherwise
    // crawls).
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

}  // namespace reader
