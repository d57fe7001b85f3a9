#include "reader/zip_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace reader {

namespace {

constexpr std::size_t kEndRecord = 22;       // the end of central directory record
constexpr std::size_t kMaxComment = 0xFFFF;  // the archive comment after it
constexpr std::size_t kZip64End = 56;        // the ZIP64 end record
constexpr std::size_t kZip64Locator = 20;    // the record that points at it

uint64_t le(const unsigned char* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

bool read_at(int fd, uint64_t at, unsigned char* buf, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd, buf + done, n - done, static_cast<off_t>(at + done));
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool signature(const unsigned char* p, char a, char b) {
    return p[0] == 'P' && p[1] == 'K' && p[2] == a && p[3] == b;
}

}  // namespace

std::optional<uint64_t> zip_members(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kEndRecord)) return std::nullopt;
    const auto size = static_cast<uint64_t>(st.st_size);
    unsigned char head[4];
    // A member's header first, or the end record alone for an empty ZIP.
    if (!read_at(fd, 0, head, 4) || !(signature(head, 3, 4) || signature(head, 5, 6)))
        return std::nullopt;

    // The end record is the last one whose comment runs exactly to the end.
    const std::size_t tail_len =
        static_cast<std::size_t>(std::min<uint64_t>(size, kEndRecord + kMaxComment));
    std::string tail(tail_len, '\0');
    auto* t = reinterpret_cast<unsigned char*>(tail.data());
    if (!read_at(fd, size - tail_len, t, tail_len)) return std::nullopt;
    std::optional<std::size_t> at;
    for (std::size_t i = tail_len - kEndRecord + 1; i-- > 0;) {
        if (signature(t + i, 5, 6) && i + kEndRecord + le(t + i + 20, 2) == tail_len) {
            at = i;
            break;
        }
    }
    if (!at) return std::nullopt;
    const unsigned char* end = t + *at;
    uint64_t end_offset = size - tail_len + *at;
    uint64_t entries = le(end + 10, 2), dir_size = le(end + 12, 4), dir_offset = le(end + 16, 4);
    if (entries == 0xFFFF || dir_size == 0xFFFFFFFF || dir_offset == 0xFFFFFFFF) {
        unsigned char loc[kZip64Locator], rec[kZip64End];
        if (end_offset < kZip64Locator ||
            !read_at(fd, end_offset - kZip64Locator, loc, sizeof loc) || !signature(loc, 6, 7))
            return std::nullopt;
        uint64_t rec_offset = le(loc + 8, 8);
        if (rec_offset > end_offset || !read_at(fd, rec_offset, rec, sizeof rec) ||
            !signature(rec, 6, 6))
            return std::nullopt;
        entries = le(rec + 32, 8), dir_size = le(rec + 40, 8), dir_offset = le(rec + 48, 8);
        end_offset = rec_offset;
    }
    // The directory lies whole before the end record, and starts as one.
    if (dir_offset > end_offset || dir_size > end_offset - dir_offset) return std::nullopt;
    if (entries == 0) return dir_size == 0 ? std::optional<uint64_t>(0) : std::nullopt;
    unsigned char first[4];
    if (!read_at(fd, dir_offset, first, 4) || !signature(first, 1, 2)) return std::nullopt;
    return entries;
}

}  // namespace reader
