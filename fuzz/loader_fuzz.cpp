// The line reader and both loaders on arbitrary file contents, with heaps
// of several sizes, one of them running short in the middle of the file.
// After each load the store and the index hold their invariants and agree
// with a plain model of the line rules; after DISPOSELINES, or after a
// shortage, the heap has all its memory back.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "reader/magazine_file.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/strings.h"

using namespace ui;

namespace {

// The line rules in their plainest form: CR ends a line and an LF right
// after it is dropped, Ctrl-Z ends the text, 255 characters are kept. A file
// with no CR before the first Ctrl-Z of its first 64 KiB, and an LF there,
// has its lines end at an LF as well.
std::vector<std::string> model_lines(const std::string& bytes) {
    const std::string head = bytes.substr(0, 64 * 1024);
    const std::string text = head.substr(0, head.find('\x1a'));
    const bool unix_file =
        text.find('\r') == std::string::npos && text.find('\n') != std::string::npos;
    auto ends = [&](char c) { return c == '\r' || c == '\x1a' || (unix_file && c == '\n'); };
    std::vector<std::string> lines;
    std::size_t i = 0;
    for (;;) {
        std::string line;
        while (i < bytes.size() && !ends(bytes[i])) {
            if (line.size() < 255) line.push_back(bytes[i]);
            ++i;
        }
        if (i < bytes.size() && bytes[i] != '\x1a') {
            const bool cr = bytes[i] == '\r';
            ++i;
            if (cr && i < bytes.size() && bytes[i] == '\n') ++i;
        }
        lines.push_back(line);
        if (i >= bytes.size() || bytes[i] == '\x1a') break;
    }
    return lines;
}

void enter_scratch_dir() {
    static bool done = false;
    if (done) return;
    done = true;
    char tmpl[] = "/dev/shm/lrw-fuzz-XXXXXX";
    char tmpl2[] = "/tmp/lrw-fuzz-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) dir = mkdtemp(tmpl2);
    if (dir == nullptr || chdir(dir) != 0) fuzzing::fail("no scratch folder");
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

    const std::vector<std::string> model = model_lines(bytes);
    const std::size_t expected = std::min<std::size_t>(model.size(), reader::kMaxLines);
    if (r.TOTALLINES != expected) fuzzing::fail("the store holds another number of lines");
    for (int i = 1; i <= reader::kMaxLines; ++i) {
        if (i > r.TOTALLINES) {
            if (r.S[i] != kNullRef) fuzzing::fail("an entry past the last line is set");
            continue;
        }
        if (r.S[i] == kNullRef) continue;  // no single block held it
        std::string stored = STRINGFROMHEAP(heap, r.S[i]);
        if (stored != cut("  " + model[i - 1])) fuzzing::fail("a stored line differs");
    }
    if (indexed) {
        uint16_t width = 0, previous = 1, picks = 0;
        for (std::size_t i = 2; i <= expected; ++i)
            if (reader::is_index_line(model[i - 1]) && picks < reader::kMaxPicks) {
                ++picks;
                if (r.title_index(picks) != i) fuzzing::fail("an entry names the wrong line");
                if (r.title_prompt(picks) != model[i - 1][0]) fuzzing::fail("a wrong marker");
                if (r.title(picks) != reader::menu_entry(model[i - 1]))
                    fuzzing::fail("an entry's text differs");
                width = std::max<uint16_t>(width, static_cast<uint16_t>(r.title(picks).size()));
                if (r.title_index(picks) <= previous) fuzzing::fail("line numbers do not rise");
                previous = r.title_index(picks);
            }
        if (r.TOTALPICKS != picks) fuzzing::fail("another number of entries");
        if (r.LISTWIDTH != width) fuzzing::fail("LISTWIDTH is not the longest entry");
        if (r.UPPERLEFT != (80 - width) / 2) fuzzing::fail("UPPERLEFT does not follow LISTWIDTH");
    }
    r.DISPOSELINES();
    if (heap.free_memory() != free_before) fuzzing::fail("DISPOSELINES left memory taken");
    return 0;
}
