/*
 * Splits a file's bytes into lines by one plain walk, then holds a loaded reader against that
 * result. The check compares the line count first, then the stored strings, and for an indexed
 * load picks the entries again from the same lines. The first mismatch ends the run through fail,
 * so later checks can rely on earlier ones.
 */
#include "fuzz/load_model.h"

#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "ui/strings.h"

namespace fuzzing {

std::vector<std::string> model_lines(const std::string& bytes) {
    const std::string head = bytes.substr(0, 64 * 1024);
    // With no Ctrl-Z in the head, find gives npos and substr keeps it all.
    const std::string text = head.substr(0, head.find('\x1a'));
    const bool unix_file =
        text.find('\r') == std::string::npos && text.find('\n') != std::string::npos;
    auto ends = [&](char c) { return c == '\r' || c == '\x1a' || (unix_file && c == '\n'); };
    std::vector<std::string> lines;
    std::size_t i = 0;
    for (;;) {
        std::string line;
        while (i < bytes.size() && !ends(bytes[i])) {
            // Characters past 255 are dropped, not wrapped: 300 bytes before a CR still make one
            // line.
            if (line.size() < 255) line.push_back(bytes[i]);
            ++i;
        }
        if (i < bytes.size() && bytes[i] != '\x1a') {
            const bool cr = bytes[i] == '\r';
            ++i;
            if (cr && i < bytes.size() && bytes[i] == '\n') ++i;
        }
        lines.push_back(line);
        // Tested after the push, so empty input gives one empty line, and "a" with a closing CR
        // gives one line, not two.
        if (i >= bytes.size() || bytes[i] == '\x1a') break;
    }
    return lines;
}

void check_store(const reader::Reader& r, const ui::Heap& heap, const std::string& bytes,
                 bool indexed) {
    const std::vector<std::string> model = model_lines(bytes);
    const std::size_t expected = std::min<std::size_t>(model.size(), reader::kMaxLines);
    if (r.TOTALLINES != expected) fail("the store holds another number of lines");
    for (int i = 1; i <= reader::kMaxLines; ++i) {
        if (i > r.TOTALLINES) {
            if (r.S[i] != ui::kNullRef) fail("an entry past the last line is set");
            continue;
        }
        if (r.S[i] == ui::kNullRef) continue;  // no single block held it
        if (ui::STRINGFROMHEAP(heap, r.S[i]) != ui::cut("  " + model[i - 1]))
            fail("a stored line differs");
    }
    if (!indexed) return;
    uint16_t width = 0, previous = 1, picks = 0;
    for (std::size_t i = 2; i <= expected; ++i) {
        if (!reader::is_index_line(model[i - 1]) || picks >= reader::kMaxPicks) continue;
        ++picks;
        if (r.title_index(picks) != i) fail("an entry names the wrong line");
        if (r.title_prompt(picks) != model[i - 1][0]) fail("a wrong marker");
        if (r.title(picks) != reader::menu_entry(model[i - 1])) fail("an entry's text differs");
        width = std::max<uint16_t>(width, static_cast<uint16_t>(r.title(picks).size()));
        if (r.title_index(picks) <= previous) fail("line numbers do not rise");
        previous = r.title_index(picks);
    }
    if (r.TOTALPICKS != picks) fail("another number of entries");
    if (r.LISTWIDTH != width) fail("LISTWIDTH is not the longest entry");
    // The division rounds down: a width of 31 gives 49 / 2 = 24.
    if (r.UPPERLEFT != (80 - width) / 2) fail("UPPERLEFT does not follow LISTWIDTH");
}

}  // namespace fuzzing
