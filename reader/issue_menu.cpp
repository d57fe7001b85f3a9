#include <cstring>

#include "reader/reader.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;

// LRWARRAY is a heap block of 50 strings of at most 30 characters, each a
// length byte and 30 character bytes.

std::string Reader::LRWPICKLIST(uint16_t n) {
    // Buttons repeat while held in this menu.
    m_ui.WAITFORBUTTONRELEASE = false;
    const uint8_t* p = m_ui.heap().data(LRWARRAY) + (n - 1) * (kLrwEntryLen + 1);
    return std::string(reinterpret_cast<const char*>(p + 1),
                       std::min<std::size_t>(p[0], kLrwEntryLen));
}

void Reader::DUMMYPROMPT(uint16_t) {}

void Reader::LRWPICK() {
    ui::Heap& heap = m_ui.heap();
    LRWARRAY = heap.allocate(kLrwArrayBytes);
    if (LRWARRAY == ui::kNullRef) throw RuntimeError(203, "LRWPICK/LRWARRAY");

    m_ui.PICKSRCH = ui::STRINGPICKSRCH;
    m_ui.SETVERTICALPICK();
    m_ui.ENABLEPICKMOUSE();

    for (int n = 1; n <= kIssues; ++n) {
        std::string entry = ui::cut(" Lirrowen #" + ui::LONG2STR(n) + " ", kLrwEntryLen);
        uint8_t* p = heap.data(LRWARRAY) + (n - 1) * (kLrwEntryLen + 1);
        p[0] = static_cast<uint8_t>(entry.size());
        std::memcpy(p + 1, entry.data(), entry.size());
    }
    bool ok = false;
    for (;;) {
        LISTWIDTH = 30;
        UPPERLEFT = static_cast<uint8_t>((80 - LISTWIDTH) / 2);

        m_ui.WRITEAT(1, 1, WHITE, RED, ui::CENTER("Lirrowen Selection Menu", 80));
        m_ui.WRITEAT(1, 25, BLACK, YELLOW, ui::CENTER("Select the magazine you want to view", 80));

        // The cells as the list last drew them, so that the menu still shows
        // under the find window.
        decltype(ui::Screen::cells) drawn{};
        m_ui.PICKUSERPTR = [this, &drawn](uint16_t n) {
            DUMMYPROMPT(n);
            drawn = m_ui.screen().cells;
        };
        // F7 finds in every issue; the menu then comes back on the same entry.
        m_ui.set_user_keys({ui::key::function(7)});
        ok = m_ui.PICKWINDOW([this](uint16_t n) { return LRWPICKLIST(n); }, kIssues, UPPERLEFT, 5,
                             UPPERLEFT + LISTWIDTH + 1, 21, true, PICKCOLORS1, "", CHOICE);
        m_ui.set_user_keys({});
        if (!ok || m_ui.PICKCMDNUM != ui::PKSUSER0) break;
        m_ui.screen().cells = drawn;
        find_in_every_issue();
    }
    if (!ok) m_ui.write_line("Unable to execute PickWindow");

    // A failed list sets no command; leaving is the only safe reading of it.
    if (!ok || m_ui.PICKCMDNUM == ui::PKSEXIT)
        CHOICE = 0;
    else
        FILETOREAD = ui::LONG2STR(CHOICE);

    heap.release(LRWARRAY, kLrwArrayBytes);
    LRWARRAY = ui::kNullRef;
}

}  // namespace reader
