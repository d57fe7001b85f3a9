// Both loaders on issues of 1000, 5000 and 10000 lines of 253 characters
// (10000 of them is the largest issue the store takes whole), beside the
// limit any loader has: reading the same file and finding its line ends.
// The per-size figures show whether a load stays linear in the lines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "reader/magazine_file.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLineLen = 253;
// One index line in 40 gives the full 250 entries at 10000 lines.
constexpr int kIndexEvery = 40;

// The scratch folder with every issue the benchmarks read, made on first
// use and removed when the program ends.
class Issues {
  public:
    static Issues& get() {
        static Issues issues;
        return issues;
    }
    ~Issues() { fs::remove_all(m_dir); }

    // The issue number (FILETOREAD) of a file of `lines` lines.
    int number(int lines, bool indexed) {
        auto key = std::make_pair(lines, indexed);
        auto it = m_numbers.find(key);
        if (it != m_numbers.end()) return it->second;
        int n = static_cast<int>(m_numbers.size()) + 1;
        write(n, lines, indexed);
        m_numbers[key] = n;
        return n;
    }
    const fs::path& dir() const { return m_dir; }
    std::string path(int n) const {
        return (m_dir / ("LRW-" + std::to_string(n) + ".TXT")).string();
    }

  private:
    Issues() {
        char tmpl[] = "/tmp/lrw-loaders-XXXXXX";
        m_dir = mkdtemp(tmpl);
    }

    void write(int n, int lines, bool indexed) const {
        std::mt19937 rng(static_cast<unsigned>(lines));
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(lines) * (kLineLen + 2));
        for (int i = 1; i <= lines; ++i) {
            std::string line(kLineLen, ' ');
            // Printable ASCII and CP437's upper half; never a control code,
            // so no Ctrl-Z ends the text early.
            for (char& c : line) {
                unsigned r = rng() % 190;
                c = static_cast<char>(r < 95 ? 32 + r : 128 + (r - 95));
            }
            // Index lines only where they are meant to be.
            if (line[0] == '~' || line[0] == '^' || line[0] == '<') line[0] = 'x';
            if (indexed && i == 1) line.replace(0, 2, "<>");
            if (indexed && i > 1 && i % kIndexEvery == 0) line[0] = i % 3 ? '~' : '^';
            bytes += line;
            bytes += "\r\n";
        }
        std::ofstream(path(n), std::ios::binary) << bytes;
    }

    fs::path m_dir;
    std::map<std::pair<int, bool>, int> m_numbers;
};

// The loaders open their file by name in the current directory.
class InFolder {
  public:
    explicit InFolder(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(m_old); }

  private:
    fs::path m_old;
};

void run_load(benchmark::State& state, bool indexed) {
    const int lines = static_cast<int>(state.range(0));
    Issues& issues = Issues::get();
    const int number = issues.number(lines, indexed);
    InFolder in(issues.dir());

    ui::VirtualClock clock;
    ui::HeadlessConsole con(clock);
    ui::Heap heap;
    ui::Ui u(con, clock, heap);
    reader::Reader r(u);
    // What start-up reserves for the article index.
    r.TITLEARRAY = heap.allocate(reader::kTitleArrayBytes);
    r.TITLEARRAYINDEX = heap.allocate(reader::kTitleIndexBytes);
    r.TITLEARRAYPROMPT = heap.allocate(reader::kTitlePromptBytes);
    r.FILETOREAD = std::to_string(number);

    for (auto _ : state) {
        if (indexed)
            r.LOADTITLEARRAY();
        else
            r.LOADLINES();
        state.PauseTiming();
        if (r.NOTENOUGHMEMORY || r.TOTALLINES != lines) {
            state.SkipWithError("the load did not take the whole issue");
            break;
        }
        r.DISPOSELINES();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(fs::file_size(issues.path(number))));
}

void BM_LOADLINES(benchmark::State& state) {
    run_load(state, false);
}

void BM_LOADTITLEARRAY(benchmark::State& state) {
    run_load(state, true);
}

// The limit: the same file read in blocks of the loaders' size, and every
// line end found with memchr.
void BM_ReadMemchr(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Issues& issues = Issues::get();
    const std::string path = issues.path(issues.number(lines, false));
    std::string buf(reader::MagazineFile::kBlockSize, '\0');
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the issue");
            break;
        }
        long ends = 0;
        for (;;) {
            ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n <= 0) break;
            const char* p = buf.data();
            const char* end = p + n;
            while ((p = static_cast<const char*>(std::memchr(p, '\r', end - p))) != nullptr) {
                ++ends;
                ++p;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(ends);
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// The floor of any load into memory: the limit above, and every line (its
// first 253 characters) copied into an arena one after another, as the
// store's heap takes them. The copies leave the cache: this is memory work
// that the limit above never does.
void BM_ReadMemchrCopy(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Issues& issues = Issues::get();
    const std::string path = issues.path(issues.number(lines, false));
    std::string buf(reader::MagazineFile::kBlockSize, '\0');
    std::vector<char> arena(static_cast<std::size_t>(lines) * 256 + 256);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the issue");
            break;
        }
        char* to = arena.data();
        for (;;) {
            ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n <= 0) break;
            const char* p = buf.data();
            const char* end = p + n;
            while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', end - p))) {
                std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(cr - p), 253);
                std::memcpy(to, p, len);
                to += len + 3;
                p = cr + 1;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(arena.data());
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("lines")->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ReadMemchr)->Apply(sizes);
BENCHMARK(BM_ReadMemchrCopy)->Apply(sizes);
BENCHMARK(BM_LOADLINES)->Apply(sizes);
BENCHMARK(BM_LOADTITLEARRAY)->Apply(sizes);

}  // namespace
