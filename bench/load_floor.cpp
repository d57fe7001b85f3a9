// The floor of the reader's real load, run as a program of its own so that
// it pays what the reader pays: a fresh process, a heap whose pages are
// made as they are first touched, the file read in 64 KiB blocks, every CR
// found with memchr and each line's first 253 characters copied into the
// heap one after another, with room for a length byte and two blanks.
// Usage: load_floor FILE (the bench times it from open to close).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_floor FILE\n");
        return 2;
    }
    constexpr std::size_t kHeap = 4u << 20, kBlock = 64u << 10;
    auto* heap = static_cast<char*>(std::calloc(kHeap, 1));
    static char block[kBlock];
    int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0 || heap == nullptr) return 1;
    char* to = heap;
    long lines = 0;
    for (;;) {
        ssize_t n = ::read(fd, block, kBlock);
        if (n <= 0) break;
        const char* p = block;
        const char* end = block + n;
        while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', end - p))) {
            std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(cr - p), 253);
            if (to + len + 3 > heap + kHeap) break;
            to[0] = static_cast<char>(len + 2);
            std::memcpy(to + 3, p, len);
            to += len + 3;
            p = cr + 1;
            ++lines;
        }
    }
    ::close(fd);
    // The lines are used, so no copy can be left out.
    std::printf("%ld %d\n", lines, heap[(lines * 7) % kHeap]);
    return 0;
}
