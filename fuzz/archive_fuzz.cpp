// The archive source on archives of every format libarchive reads, with
// the loaders behind it. The fuzzer's bytes are the archive, after one that
// picks the issue. Of a place the reader accepts, each issue either loads
// as the member's own bytes say, or stops with the error a plain read of
// the member meets; the look-up agrees with the read, and the windows and
// the heap come back as they were.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/load_model.h"
#include "reader/archive_source.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"

using namespace ui;

namespace {

// More than any issue the store can hold; a longer member is only loaded.
constexpr std::size_t kPlainLimit = 4 * 1024 * 1024;

// The archive as a file in memory, named through /proc: no folder to clean up.
class MemoryFile {
  public:
    explicit MemoryFile(const std::string& bytes) : m_fd(memfd_create("lrw-archive", MFD_CLOEXEC)) {
        if (m_fd < 0) fuzzing::fail("no memory file");
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) fuzzing::fail("the memory file took no bytes");
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

  private:
    int m_fd;
};

// The member as the source hands it out, read to its end.
struct Plain {
    int code = 0;       // the PC error the read stopped with, 0 for none
    std::string bytes;  // what came before the end or the error
    bool whole = true;  // false: longer than kPlainLimit, not read to its end
};

Plain plain_read(reader::IssueSource& src, const std::string& name) {
    Plain p;
    try {
        std::unique_ptr<reader::ByteStream> s = src.open(name);
        unsigned char buf[4096];
        for (;;) {
            std::size_t n = s->read(buf, sizeof buf);
            if (n == 0) break;
            p.bytes.append(reinterpret_cast<const char*>(buf), n);
            if (p.bytes.size() > kPlainLimit) {
                p.whole = false;
                break;
            }
        }
        s->close();
    } catch (const reader::SourceError& e) {
        p.code = e.code;
    }
    return p;
}

// A load ends before the bytes do: at a Ctrl-Z, or once the store is full.
bool load_ends_within(const std::string& bytes) {
    return bytes.find('\x1a') != std::string::npos ||
           static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')) >=
               reader::kMaxLines;
}

const char* const kIssues[] = {"1", "2", "7", "23"};

// libarchive is not instrumented, so libFuzzer would take archives of
// every format for one and keep a single one. These counters show it the
// archive's leading bytes (its format or filter) and what became of it.
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t g_kind[512];

void count_kind(const std::string& bytes, unsigned outcome) {
    unsigned h = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 4); ++i)
        h = h * 31 + static_cast<unsigned char>(bytes[i]);
    ++g_kind[h % 256];
    ++g_kind[256 + outcome % 256];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzing::Bytes in(data, size);
    const std::string issue = kIssues[in.below(sizeof kIssues / sizeof kIssues[0])];
    const std::string bytes = in.take(in.left());
    MemoryFile file(bytes);
    // A place that cannot be read is refused at start.
    if (reader::archive_problem(file.path())) return 0;
    std::unique_ptr<reader::IssueSource> src = reader::archive_source(file.path());

    VirtualClock clock;
    HeadlessConsole con(clock);
    Heap heap;
    Ui u(con, clock, heap);
    reader::Reader r(u, *src);
    r.FILETOREAD = issue;
    const std::string name = r.file_name();
    const bool exists = src->exists(name);
    const Plain plain = plain_read(*src, name);
    const int c = plain.code;
    count_kind(bytes, (exists ? 1u : 0u) +
                          2u * (c == 0     ? 0u
                                : c < 100  ? 1u + c % 8
                                : c == 100 ? 9u
                                           : 10u) +
                          (plain.bytes.empty() ? 0u : 32u));
    if (!exists && plain.code != reader::pc_error::kFileNotFound)
        fuzzing::fail("an issue that is not there could be opened");
    if (!exists) return 0;  // the not-found window

    r.TITLEARRAY = heap.allocate(reader::kTitleArrayBytes);
    r.TITLEARRAYINDEX = heap.allocate(reader::kTitleIndexBytes);
    r.TITLEARRAYPROMPT = heap.allocate(reader::kTitlePromptBytes);
    for (int i = 0; i < 4; ++i) con.key(key::function(2), 1000);  // for any message
    const std::size_t free_before = heap.free_memory();
    bool indexed = false;
    std::string first;
    try {
        r.INPUT = first = reader::read_first_line(*src, name);
        indexed = reader::is_indexed(r.INPUT);
        if (indexed)
            r.LOADTITLEARRAY();
        else
            r.LOADLINES();
    } catch (const reader::RuntimeError& e) {
        if (plain.code == 0) fuzzing::fail("a load stopped where a plain read did not");
        if (e.code != plain.code) fuzzing::fail("a load stopped with another error");
        if (r.FILEVAR.is_open()) fuzzing::fail("a stopped load left the member open");
        return 0;
    }
    if (u.window_depth() != 0) fuzzing::fail("a load left a window open");
    if (r.FILEVAR.is_open()) fuzzing::fail("a load left the member open");
    if (plain.code != 0 && !load_ends_within(plain.bytes))
        fuzzing::fail("a load went past a member that could not be read");
    if (r.NOTENOUGHMEMORY) {
        if (heap.free_memory() != free_before) fuzzing::fail("a shortage kept memory");
        return 0;
    }
    if (plain.whole) {
        if (plain.code == 0 && first != fuzzing::model_lines(plain.bytes)[0])
            fuzzing::fail("the first-line test read another first line");
        fuzzing::check_store(r, heap, plain.bytes, indexed);
    }
    r.DISPOSELINES();
    if (heap.free_memory() != free_before) fuzzing::fail("DISPOSELINES left memory taken");
    return 0;
}
