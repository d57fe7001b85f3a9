#include <cstring>

#include "reader/reader.h"
#include "reader/settings.h"
#include "ui/backend/headless.h"
#include "ui/files.h"
#include "ui/strings.h"

namespace reader {

using ui::Heap;
using ui::HeapRef;
using ui::kNullRef;

// ---- The article index in its heap blocks ----

std::string Reader::title(uint16_t i) const {
    const uint8_t* p = m_ui.heap().data(TITLEARRAY) + (i - 1) * (kTitleLen + 1);
    return std::string(reinterpret_cast<const char*>(p + 1), std::min<int>(p[0], kTitleLen));
}

void Reader::set_title(uint16_t i, const std::string& s) {
    uint8_t* p = m_ui.heap().data(TITLEARRAY) + (i - 1) * (kTitleLen + 1);
    std::string t = ui::cut(s, kTitleLen);
    p[0] = static_cast<uint8_t>(t.size());
    std::memcpy(p + 1, t.data(), t.size());
}

uint16_t Reader::title_index(uint16_t i) const {
    const uint8_t* p = m_ui.heap().data(TITLEARRAYINDEX) + (i - 1) * 2;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Reader::set_title_index(uint16_t i, uint16_t v) {
    uint8_t* p = m_ui.heap().data(TITLEARRAYINDEX) + (i - 1) * 2;
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

char Reader::title_prompt(uint16_t i) const {
    return static_cast<char>(m_ui.heap().data(TITLEARRAYPROMPT)[i - 1]);
}

void Reader::set_title_prompt(uint16_t i, char c) {
    m_ui.heap().data(TITLEARRAYPROMPT)[i - 1] = static_cast<uint8_t>(c);
}

std::string Reader::line(uint16_t i) const {
    if (i < 1 || i > TOTALLINES || i > kMaxLines) return {};
    return ui::STRINGFROMHEAP(m_ui.heap(), S[i]);
}

int Reader::run() { return 0; }

int run_reader(ui::Console& console, ui::Clock& clock, std::size_t heap_size) {
    Heap heap(heap_size);
    ui::Ui u(console, clock, heap);
    Reader r(u);
    return r.run();
}

}  // namespace reader
