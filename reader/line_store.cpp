// The line store and its two loaders: every line of the issue goes into its
// own heap string with two blanks in front; an indexed issue also fills the
// article index. A load that runs short of memory undoes itself.
#include <algorithm>

#include "reader/magazine_file.h"
#include "reader/reader.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;

namespace {

constexpr const char* kScanning = "Scanning Lirrowen #";

// The shortage and cut-issue message window.
constexpr int kMsgLeft = 10, kMsgTop = 10, kMsgRight = 70, kMsgBottom = 16;

std::size_t message_save_bytes() {
    return ui::ScreenServices::rect_bytes(ui::Rect{kMsgLeft, kMsgTop, kMsgRight, kMsgBottom});
}

// Gives a held block back however the load ends, a fatal stop included.
struct HeldBlock {
    ui::Heap& heap;
    ui::HeapRef& ref;
    std::size_t size;
    ~HeldBlock() {
        heap.release(ref, size);
        ref = ui::kNullRef;
    }
};

}  // namespace

void Reader::LOADTITLEARRAY() {
    TOTALPICKS = 0;
    LISTWIDTH = 0;
    TOTALLINES = 0;
    m_ui.MKWIN(20, 12, 60, 16, WHITE, RED, 2);
    m_ui.WRITECENTER(14, WHITE, RED, ui::join(kScanning, FILETOREAD));
    // On the terminal before the first line is read, which may take a while.
    m_ui.present();
    load(true);
}

void Reader::LOADLINES() {
    TOTALLINES = 0;
    m_ui.GROWMKWIN(20, 12, 60, 16, WHITE, RED, 2);
    m_ui.WRITECENTER(14, WHITE, RED, ui::join(kScanning, FILETOREAD));
    m_ui.present();
    load(false);
}

void Reader::load(bool indexed) {
    ui::Heap& heap = m_ui.heap();
    // A full store leaves too little for the shortage message to save the
    // screen beneath it, and an unsaved window could not be removed again.
    m_shortage_reserve = heap.allocate(message_save_bytes());
    HeldBlock reserve{heap, m_shortage_reserve, message_save_bytes()};

    FILEVAR.open(m_source, file_name(), indexed ? "LOADTITLEARRAY" : "LOADLINES");
    bool cut = false;  // lines or index entries were left out
    for (;;) {
        if (heap.free_memory() < kMemoryThreshold) {
            shortage();
            return;
        }
        ++TOTALLINES;
        // The line goes from the file's buffer straight into the store; only
        // an index line is also taken into INPUT, to make its title.
        std::string_view line = FILEVAR.next_line();
        S[TOTALLINES] = ui::STRINGTOHEAP(heap, "  ", line);
        const bool entry_line = indexed && is_index_line(line);
        // Index lines past the last entry stay plain text.
        if (entry_line && TOTALPICKS == kMaxPicks) cut = true;
        if (entry_line && TOTALPICKS < kMaxPicks) {
            INPUT.assign(line);
            ++TOTALPICKS;
            set_title_prompt(TOTALPICKS, INPUT[0]);
            std::string entry = menu_entry(INPUT);
            INPUT = index_title(INPUT);
            set_title(TOTALPICKS, entry);
            set_title_index(TOTALPICKS, TOTALLINES);
            LISTWIDTH = std::max<uint16_t>(LISTWIDTH, static_cast<uint16_t>(entry.size()));
        }
        if (FILEVAR.eof()) break;
        // The store ends at line 10000; the rest of the file is not loaded.
        if (TOTALLINES == kMaxLines) {
            cut = true;
            break;
        }
    }
    FILEVAR.close();
    if (indexed) UPPERLEFT = static_cast<uint8_t>((80 - LISTWIDTH) / 2);
    m_ui.RMWIN();
    if (cut) {
        // The message saves the screen beneath it in the reserve's place.
        heap.release(m_shortage_reserve, message_save_bytes());
        m_shortage_reserve = ui::kNullRef;
        cut_message();
    }
}

void Reader::cut_message() {
    m_ui.GROWMKWIN(kMsgLeft, kMsgTop, kMsgRight, kMsgBottom, WHITE, RED, 2);
    m_ui.WRITECENTER(12, WHITE, RED,
                     ui::cut("Lirrowen #" + FILETOREAD + " is longer than this reader can hold:"));
    m_ui.WRITECENTER(13, WHITE, RED,
                     "only its first " + ui::LONG2STR(kMaxLines) + " lines and " +
                         ui::LONG2STR(kMaxPicks) + " articles are shown.");
    m_ui.WRITECENTER(15, YELLOW, BLACK, " Press any key/mouse button to continue ");
    close_on_any_key();
}

void Reader::shortage() {
    m_ui.RMWIN();
    m_ui.heap().release(m_shortage_reserve, message_save_bytes());
    m_shortage_reserve = ui::kNullRef;
    m_ui.GROWMKWIN(kMsgLeft, kMsgTop, kMsgRight, kMsgBottom, WHITE, RED, 2);
    m_ui.WRITECENTER(12, WHITE, RED, "Not enough main memory to load magazine!");
    m_ui.WRITECENTER(14, YELLOW, BLACK, " Press any key/mouse button to continue ");
    wait_any();
    m_ui.RMWIN();
    FILEVAR.close();
    DISPOSELINES();
    if (m_ui.MOUSEPRESSED()) m_ui.DELAY(ui::kButtonPauseMs);
    NOTENOUGHMEMORY = true;
}

void Reader::DISPOSELINES() {
    for (K = 1; K <= TOTALLINES && K <= kMaxLines; ++K) {
        ui::DISPOSESTRING(m_ui.heap(), S[K]);
        S[K] = ui::kNullRef;
    }
}

}  // namespace reader
