#include "reader/magazine_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "reader/limits.h"
#include "reader/runtime_error.h"
#include "ui/files.h"
#include "ui/strings.h"

namespace reader {

namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kCtrlZ = 26;

}  // namespace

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

MagazineFile::MagazineFile() = default;

MagazineFile::~MagazineFile() {
    if (m_fd >= 0) ::close(m_fd);
}

void MagazineFile::fail(int err, const char* operation) const {
    throw RuntimeError(pc_error_code(err), m_place + "/" + operation);
}

void MagazineFile::open(const std::string& name, const std::string& procedure) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_place = procedure;
    m_pos = m_len = 0;
    m_at_end = false;
    if (!m_buf) m_buf = std::make_unique<unsigned char[]>(kBlockSize);

    const std::string path = ui::resolve_entry(name).value_or(name);
    // Look before opening, so a device is never opened at all; a symbolic
    // link counts as what it points to.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(errno, "open");
    if (!S_ISREG(st.st_mode)) fail(EACCES, "open");

    // O_NONBLOCK keeps a FIFO swapped in after the look from blocking the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail(errno, "open");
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
        fail(err, "open");
    }
    m_fd = fd;
}

bool MagazineFile::fill(const char* operation) {
    if (m_pos < m_len) return true;
    if (m_at_end || m_fd < 0) return false;
    for (;;) {
        ssize_t n = ::read(m_fd, m_buf.get(), kBlockSize);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, operation);
        }
        m_pos = 0;
        m_len = static_cast<std::size_t>(n);
        if (n == 0) m_at_end = true;
        return n > 0;
    }
}

void MagazineFile::read_line(std::string& line) {
    line.clear();
    // Take characters up to a CR or Ctrl-Z, the end of the file, or 255.
    while (line.size() < kMaxLine && fill("read")) {
        const unsigned char* b = m_buf.get() + m_pos;
        std::size_t n = std::min(m_len - m_pos, kMaxLine - line.size());
        std::size_t i = 0;
        while (i < n && b[i] != kCr && b[i] != kCtrlZ) ++i;
        line.append(reinterpret_cast<const char*>(b), i);
        m_pos += i;
        if (i < n) break;
    }
    // Skip the rest of the line and its CR (and an LF right after it), but
    // never a Ctrl-Z: that stays to mark the end of the text.
    while (fill("read")) {
        const unsigned char* b = m_buf.get() + m_pos;
        std::size_t n = m_len - m_pos;
        std::size_t i = 0;
        while (i < n && b[i] != kCr && b[i] != kCtrlZ) ++i;
        m_pos += i;
        if (i == n) continue;
        if (b[i] == kCtrlZ) return;
        ++m_pos;
        if (fill("read") && m_buf[m_pos] == kLf) ++m_pos;
        return;
    }
}

bool MagazineFile::eof() {
    if (!fill("eof")) return true;
    return m_buf[m_pos] == kCtrlZ;
}

void MagazineFile::close() {
    if (m_fd < 0) return;
    int r = ::close(m_fd);
    int err = errno;
    m_fd = -1;
    m_pos = m_len = 0;
    m_at_end = false;
    // After EINTR the descriptor is gone on Linux and nothing was lost.
    if (r != 0 && err != EINTR) fail(err, "close");
}

bool is_indexed(const std::string& first_line) {
    return first_line.size() >= 2 && first_line[0] == '<' && first_line[1] == '>';
}

bool is_index_line(const std::string& line) {
    return !line.empty() && (line[0] == '~' || line[0] == '^');
}

std::string index_title(const std::string& line) {
    return line.empty() ? std::string() : ui::TRIM(line.substr(1));
}

std::string menu_entry(const std::string& line) {
    return ui::cut(" " + index_title(line) + " ", kTitleLen);
}

std::string read_first_line(const std::string& name) {
    MagazineFile file;
    file.open(name, "MAIN");
    std::string line;
    file.read_line(line);
    file.close();
    return line;
}

}  // namespace reader
