// The line store full to its last line, for the benchmarks of the viewer.
#pragma once

#include <string>

#include "reader/reader.h"

inline void fill_store(reader::Reader& r, ui::Heap& heap) {
    r.TOTALLINES = reader::kMaxLines;
    for (int i = 1; i <= reader::kMaxLines; ++i)
        r.S[i] = ui::STRINGTOHEAP(heap, "  line " + std::to_string(i) + std::string(70, '.'));
    r.FILETOREAD = "1";
}
