// The line reader and both loaders on arbitrary file contents, with heaps
// of several sizes, one of them running short in the middle of the file.
// After each load the store and the index hold their invariants and agree
// with a plain model of the line rules; after DISPOSELINES, or after a
// shortage, the heap has all its memory back.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/load_model.h"
#include "reader/magazine_file.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/strings.h"

using namespace ui;

namespace {

// Each process loads from a folder of its own in memory, removed again at
// its exit: a long run in many jobs leaves nothing behind.
std::string g_scratch;

void remove_scratch() {
    if (g_scratch.empty()) return;
    ::unlink((g_scratch + "/LRW-1.TXT").c_str());
    ::rmdir(g_scratch.c_str());
}

void enter_scratch_dir() {
    if (!g_scratch.empty()) return;
    char tmpl[] = "/dev/shm/lrw-fuzz-XXXXXX";
    char tmpl2[] = "/tmp/lrw-fuzz-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) dir = mkdtemp(tmpl2);
    if (dir == nullptr || chdir(dir) != 0) fuzzing::fail("no scratch folder");
    g_scratch = dir;
    std::atexit(remove_scratch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    enter_scratch_dir();
    fuzzing::Bytes in(data, size);
    const uint8_t mode = in.byte();
    const bool indexed = mode & 1;
    const std::size_t arrays =
        reader::kTitleArrayBytes + reader::kTitleIndexBytes + reader::kTitlePromptBytes;
    // Room for the arrays, the windows' saved screens, then little or plenty.
    // The full heap now and then (the largest issue needs most of it), else
    // one that holds a few hundred lines, or one that runs short early.
    const std::size_t heaps[] = {Heap::kDefaultSize, 512 * 1024, arrays + 6000 + in.below(4000),
                                 arrays + 1500 + in.below(40000)};
    const unsigned pick = (mode >> 1) % 8;
    const std::size_t heap_size = heaps[pick == 0 ? 0 : pick < 4 ? 1 : pick < 6 ? 2 : 3];
    // The index loader only ever reads a file whose first line is marked.
    const std::string bytes = (indexed ? "<>" : "") + in.take(in.left());
    std::ofstream("LRW-1.TXT", std::ios::binary | std::ios::trunc) << bytes;

    VirtualClock clock;
    HeadlessConsole con(clock);
    Heap heap(heap_size);
    Ui u(con, clock, heap);
    reader::Reader r(u);
    r.TITLEARRAY = heap.allocate(reader::kTitleArrayBytes);
    r.TITLEARRAYINDEX = heap.allocate(reader::kTitleIndexBytes);
    r.TITLEARRAYPROMPT = heap.allocate(reader::kTitlePromptBytes);
    r.FILETOREAD = "1";
    // Keys for any message a load shows.
    for (int i = 0; i < 4; ++i) con.key(key::function(2), 1000);
    const std::size_t free_before = heap.free_memory();

    if (indexed)
        r.LOADTITLEARRAY();
    else
        r.LOADLINES();
    if (u.window_depth() != 0) fuzzing::fail("a load left a window open");
    if (r.FILEVAR.is_open()) fuzzing::fail("a load left the file open");

    if (r.NOTENOUGHMEMORY) {
        if (heap.free_memory() != free_before) fuzzing::fail("a shortage kept memory");
        for (int i = 1; i <= reader::kMaxLines; ++i)
            if (r.S[i] != kNullRef) fuzzing::fail("a shortage kept a line");
        return 0;
    }

    fuzzing::check_store(r, heap, bytes, indexed);
    r.DISPOSELINES();
    if (heap.free_memory() != free_before) fuzzing::fail("DISPOSELINES left memory taken");
    return 0;
}
