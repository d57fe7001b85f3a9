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

constexpr ui::Rect kMessage{kMsgLeft, kMsgTop, kMsgRight, kMsgBottom};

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
    // The file ran on past what is read at all: its end was never seen.
    const bool past_limit = FILEVAR.cut();
    FILEVAR.close();
    if (indexed) UPPERLEFT = static_cast<uint8_t>((80 - LISTWIDTH) / 2);
    m_ui.RMWIN();
    if (cut || past_limit) cut_message(past_limit);
}

void Reader::message_window() {
    // Without room on the heap for the screen beneath (a store that filled
    // it, a heap short from the start) the reader keeps that screen itself,
    // so the window can still be removed.
    m_beneath.reset();
    if (m_ui.heap().largest_free_block() < ui::ScreenServices::rect_bytes(kMessage))
        m_beneath = m_ui.screen();
    m_ui.GROWMKWIN(kMsgLeft, kMsgTop, kMsgRight, kMsgBottom, WHITE, RED, 2);
}

void Reader::remove_message_window() {
    if (!m_beneath) {
        m_ui.RMWIN();
        return;
    }
    for (int y = kMessage.y1; y <= kMessage.y2; ++y)
        for (int x = kMessage.x1; x <= kMessage.x2; ++x) {
            const ui::Cell& c = m_beneath->at(x, y);
            m_ui.put(x, y, c.ch, c.attr);
        }
    m_ui.screen().cursor_x = m_beneath->cursor_x;
    m_ui.screen().cursor_y = m_beneath->cursor_y;
    m_beneath.reset();
}

void Reader::cut_message(bool past_limit) {
    // Only what comes from now on closes it, so it is always seen: the key
    // that closed the notice still waits for the viewer.
    const uint64_t opened = m_ui.input_mark();
    message_window();
    m_ui.WRITECENTER(12, WHITE, RED,
                     ui::cut("Lirrowen #" + FILETOREAD + " is longer than this reader can hold:"));
    m_ui.WRITECENTER(13, WHITE, RED,
                     past_limit ? "only its first " + ui::LONG2STR(MagazineFile::kReadLimit >> 20) +
                                      " MB are read."
                                : "only its first " + ui::LONG2STR(kMaxLines) + " lines and " +
                                      ui::LONG2STR(kMaxPicks) + " articles are shown.");
    m_ui.WRITECENTER(15, YELLOW, BLACK, " Press any key/mouse button to continue ");
    m_ui.wait_key_or_button_after(opened);
    if (m_ui.MOUSEPRESSED()) m_ui.DELAY(ui::kButtonPauseMs);
    remove_message_window();
}

void Reader::shortage() {
    m_ui.RMWIN();
    // The lines loaded so far give their room back before the message
    // opens: the load keeps no memory in reserve for it.
    DISPOSELINES();
    message_window();
    m_ui.WRITECENTER(12, WHITE, RED, "Not enough main memory to load magazine!");
    m_ui.WRITECENTER(14, YELLOW, BLACK, " Press any key/mouse button to continue ");
    wait_any();
    remove_message_window();
    FILEVAR.close();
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
