// Reading a 10000-line issue: the line reader alone, and a whole plain load
// into the line store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "reader/magazine_file.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"

namespace fs = std::filesystem;

namespace {

// Each benchmark builds its own scratch issue before timing starts, and the issue's destructor
// deletes the folder afterwards. One benchmark times open, line reads and close through a path;
// the other makes the folder current, because the load finds its file by issue number, and times
// load and disposal together. Both report kLines items per pass.
constexpr int kLines = 10000;

// A scratch directory holding LRW-1.TXT: CR LF lines of 0 to 255 characters,
// most of them short, as an issue's prose would be.
class IssueFile {
  public:
    IssueFile() {
        char tmpl[] = "/tmp/lrw-bench-XXXXXX";
        m_dir = mkdtemp(tmpl);
        // The fixed seed gives both benchmarks, and every run, the same bytes, so their figures
        // compare.
        std::mt19937 rng(437);
        std::string bytes;
        for (int i = 0; i < kLines; ++i) {
            int r = static_cast<int>(rng() % 100);
            // Of r's 100 values, 0 to 69 give lengths 0 to 79, 70 to 89 give 80 to 159, and the
            // rest 160 to 255.
            std::size_t len = r < 70 ? rng() % 80 : r < 90 ? 80 + rng() % 80 : 160 + rng() % 96;
            std::string line(len, 'a');
            // Codes 32 to 126 only: a stray CR or Ctrl-Z inside a line would change the line count
            // or end the text early.
            for (char& c : line) c = static_cast<char>(' ' + rng() % 95);
            bytes += line;
            bytes += "\r\n";
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything opens it.
        std::ofstream(m_dir / "LRW-1.TXT", std::ios::binary) << bytes;
        m_size = bytes.size();
    }
    ~IssueFile() { fs::remove_all(m_dir); }
    std::string path() const { return (m_dir / "LRW-1.TXT").string(); }
    const fs::path& dir() const { return m_dir; }
    std::size_t size() const { return m_size; }

  private:
    fs::path m_dir;
    std::size_t m_size = 0;
};

void BM_ReadLines(benchmark::State& state) {
    IssueFile issue;
    std::string line;
    for (auto _ : state) {
        reader::MagazineFile file;
        file.open(issue.path(), "BENCH");
        int n = 0;
        do {
            file.read_line(line);
            ++n;
        } while (!file.eof());
        file.close();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * issue.size()));
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

void BM_LoadLines(benchmark::State& state) {
    IssueFile issue;
    fs::path old = fs::current_path();
    fs::current_path(issue.dir());
    ui::VirtualClock clock;
    ui::HeadlessConsole con(clock);
    ui::Heap heap;
    ui::Ui u(con, clock, heap);
    reader::Reader r(u);
    r.FILETOREAD = std::to_string(1);
    for (auto _ : state) {
        r.LOADLINES();
        benchmark::DoNotOptimize(r.TOTALLINES);
        // Gives the lines back on each pass, so that the next load starts with the store's memory
        // free; its cost is part of the measured time.
        r.DISPOSELINES();
    }
    // Must come before issue is destroyed, or the process would be left in a deleted directory.
    fs::current_path(old);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadLines)->Unit(benchmark::kMillisecond);

}  // namespace
