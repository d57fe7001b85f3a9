/*
 * Drives one session: run_reader builds the heap, the Ui and a Reader, then run calls start_up,
 * repeats reading_step until it returns false, and calls shut_down. A step takes the issue chosen
 * in the menu, reads its first line and, depending on that line, either alternates between article
 * menu and viewer or shows the whole text once. The article index lives in three heap blocks that
 * start_up allocates and shut_down releases, so its accessors work only between those two calls.
 */
#include <cstring>
#include <new>
#include <optional>

#include "reader/magazine_file.h"
#include "reader/names.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;
using ui::Heap;
using ui::HeapRef;
using ui::kNullRef;

// ---- The article index in its heap blocks ----

std::string Reader::title(uint16_t i) const {
    // Entries are kTitleLen + 1 bytes apart, a length byte and then the text, so entry 3 starts at
    // 2 * (kTitleLen + 1). An i of 0 would point before the block.
    const uint8_t* p = m_ui.heap().data(TITLEARRAY) + (i - 1) * (kTitleLen + 1);
    // The cap keeps a length byte above kTitleLen from reading into the next entry.
    return std::string(reinterpret_cast<const char*>(p + 1), std::min<int>(p[0], kTitleLen));
}

void Reader::set_title(uint16_t i, const std::string& s) {
    uint8_t* p = m_ui.heap().data(TITLEARRAY) + (i - 1) * (kTitleLen + 1);
    // The cut comes before the copy because memcpy checks no bounds. Bytes left over from a longer
    // title stay behind, but the length byte hides them.
    std::string t = ui::cut(s, kTitleLen);
    p[0] = static_cast<uint8_t>(t.size());
    std::memcpy(p + 1, t.data(), t.size());
}

uint16_t Reader::title_index(uint16_t i) const {
    const uint8_t* p = m_ui.heap().data(TITLEARRAYINDEX) + (i - 1) * 2;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Stored low byte first whatever the machine's byte order: 258 becomes 2, 1 and title_index reads
// back 2 + 256.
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
    return std::string(line_view(i));
}

std::string_view Reader::line_view(uint16_t i) const {
    // The range tests come before S[i] is read, as S ends at kMaxLines. The view returned below
    // points into the heap block, so it must not be used after the line is released.
    if (i < 1 || i > TOTALLINES || i > kMaxLines || S[i] == ui::kNullRef) return {};
    const uint8_t* p = m_ui.heap().data(S[i]);
    return {reinterpret_cast<const char*>(p + 1), p[0]};
}

// ---- Start-up, the reading loop and shut-down ----

int Reader::run() {
    start_up();
    while (reading_step()) {
    }
    shut_down();
    return 0;
}

void Reader::start_up() {
    m_ui.ENABLEEVENTHANDLING();
    // The pointer keeps its character and shows its cell's colours inverted.
    m_ui.SOFTMOUSECURSOR(0xFFFF, 0x7700);
    m_ui.SETCRTBORDER(ui::attr(BLACK, BLACK));
    m_ui.SETBLINK(false);
    OPENINGSCREEN();
    m_ui.CLRSCR();
    Heap& heap = m_ui.heap();
    TITLEARRAY = heap.allocate(kTitleArrayBytes);
    // Each block is checked at once and a failure names it, so later code can use the three
    // references without testing them.
    if (TITLEARRAY == kNullRef) throw RuntimeError(203, "MAIN/TITLEARRAY");
    TITLEARRAYINDEX = heap.allocate(kTitleIndexBytes);
    if (TITLEARRAYINDEX == kNullRef) throw RuntimeError(203, "MAIN/TITLEARRAYINDEX");
    TITLEARRAYPROMPT = heap.allocate(kTitlePromptBytes);
    if (TITLEARRAYPROMPT == kNullRef) throw RuntimeError(203, "MAIN/TITLEARRAYPROMPT");
    paint_background();
}

void Reader::shut_down() {
    m_ui.ONCURSOR();
    m_ui.CLRSCR();
    Heap& heap = m_ui.heap();
    // Released with the same sizes as they were allocated, in the reverse order.
    heap.release(TITLEARRAYPROMPT, kTitlePromptBytes);
    heap.release(TITLEARRAYINDEX, kTitleIndexBytes);
    heap.release(TITLEARRAY, kTitleArrayBytes);
    TITLEARRAYPROMPT = TITLEARRAYINDEX = TITLEARRAY = kNullRef;
    m_ui.SETBLINK(true);
    m_ui.present();
}

bool Reader::reading_step() {
    LRWPICK();
    // Cleared after the menu and before any load, or a shortage in an earlier step would end this
    // one too.
    NOTENOUGHMEMORY = false;
    // Leaving the issue menu is the one way to end the loop in run; a missing file or a shortage
    // returns true and so leads back to the menu.
    if (CHOICE == 0) return false;
    if (!m_source.exists(file_name())) {
        not_found_window();
        return true;
    }
    // The file is closed again before either load opens it anew.
    INPUT = read_first_line(m_source, file_name());
    if (is_indexed(INPUT)) {
        LOADTITLEARRAY();
        if (NOTENOUGHMEMORY) return true;
        CHOICE = 0;
        for (;;) {
            paint_background();
            TITLEPICK();
            // A start line of 0 means the article menu was left. Until then the loaded lines are
            // kept, so going from article to article needs no new load.
            if (STARTLINE == 0) break;
            DISPLAYPICK();
        }
        DISPOSELINES();
        return true;
    }
    notice_window();
    LOADLINES();
    if (NOTENOUGHMEMORY) return true;
    // No article menu has set a start line here, so the viewer begins at the first one.
    STARTLINE = 1;
    DISPLAYPICK();
    DISPOSELINES();
    return true;
}

// ---- The background, the any-key wait and the two message windows ----

void Reader::paint_background() {
    m_ui.FILLSCREEN(1, 1, 80, 25, BLACK, CYAN, kBackgroundChar);
}

void Reader::wait_any() {
    // A key that ends the wait stays queued for whoever reads the keyboard next.
    m_ui.wait_key_or_button();
}

void Reader::close_on_any_key() {
    wait_any();
    // The pause gives a pressed button time to come up before the next screen looks at the mouse.
    if (m_ui.MOUSEPRESSED()) m_ui.DELAY(ui::kButtonPauseMs);
    m_ui.RMWIN();
}

void Reader::not_found_window() {
    const std::string& n = FILETOREAD;
    m_ui.GROWMKWIN(10, 8, 70, 17, WHITE, RED, 2);
    m_ui.WRITECENTER(10, WHITE, RED, ui::cut("Lirrowen #" + n + ", file name LRW-" + n + ".TXT"));
    // The place's name can be of any length; 57 characters fit between the window's columns 10 and
    // 70.
    m_ui.WRITECENTER(11, WHITE, RED, not_found_in(m_source.place(), 57));
    m_ui.WRITECENTER(12, WHITE, RED, ui::cut("A copy of Lirrowen #" + n + " can be downloaded"));
    m_ui.WRITECENTER(13, WHITE, RED,
                     ui::cut(std::string("from the home BBS, ") + settings::kBbsName + ", at " +
                             settings::kBbsNumber + " HST."));
    m_ui.WRITECENTER(15, YELLOW, BLACK, " Press any key/mouse button to continue ");
    close_on_any_key();
}

void Reader::notice_window() {
    const std::string& n = FILETOREAD;
    m_ui.GROWMKWIN(3, 8, 77, 19, WHITE, RED, 2);
    m_ui.WRITECENTER(10, WHITE, RED,
                     ui::cut("Your copy of Lirrowen #" + n + " does not contain the"));
    m_ui.WRITECENTER(11, WHITE, RED,
                     "indexes necessary to compile a menu of articles/reviews to select from.");
    m_ui.WRITECENTER(12, WHITE, RED,
                     "This reader will merely allow you to scroll through the entire");
    m_ui.WRITECENTER(13, WHITE, RED,
                     "magazine without being able to select individual articles/reviews to");
    m_ui.WRITECENTER(14, WHITE, RED, "read. Updated copies of the Lirrowen magazines can be");
    m_ui.WRITECENTER(15, WHITE, RED,
                     ui::cut(std::string("downloaded from the home BBS, ") + settings::kBbsName +
                             ", at " + settings::kBbsNumber + " HST."));
    m_ui.WRITECENTER(17, YELLOW, BLACK,
                     " Press any key/mouse button to continue loading magazine ");
    close_on_any_key();
}

int run_reader(ui::Console& console, ui::Clock& clock, IssueSource& source, std::size_t heap_size) {
    // A heap the system will not supply is the PC's heap overflow at start.
    std::optional<Heap> memory;
    try {
        // Only the heap's construction is inside the try, so a bad_alloc thrown later is not
        // reported as a heap failure at start.
        memory.emplace(heap_size);
    } catch (const std::bad_alloc&) {
        throw RuntimeError(pc_error::kHeapOverflow, "MAIN/HEAP");
    }
    Heap& heap = *memory;
    // Heap, Ui and Reader are made in this order and destroyed in reverse, so each outlives the
    // one that refers to it.
    ui::Ui u(console, clock, heap);
    Reader r(u, source);
    return r.run();
}

}  // namespace reader
