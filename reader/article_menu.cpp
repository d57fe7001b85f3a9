/*
 * Shows the index entries of one issue as a pick list and turns CHOICE into STARTLINE, or sets it
 * to 0 when the list was left or failed. The list gets two callbacks: one returns the text of
 * entry n, the other paints that entry's kind on row 23. CHOICE is handed to the list and read
 * back once it ends.
 */
#include "reader/reader.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;

namespace {
constexpr const char* kArticleKind = " Article, list, or other points of interest ";
constexpr const char* kReviewKind = " Book or magazine review or description ";
}  // namespace

std::string Reader::TITLEPICKLIST(uint16_t n) {
    m_ui.WAITFORBUTTONRELEASE = false;
    return title(n);
}

void Reader::TITLEPROMPT(uint16_t n) {
    // The whole row is repainted first: the two texts differ in length and an unknown marker
    // writes an empty one, so the last entry's words would otherwise show through.
    m_ui.FILLSCREEN(1, 23, 80, 23, BLACK, CYAN, kBackgroundChar);
    char marker = title_prompt(n);
    // The index only ever stores the two markers; anything else shows no kind.
    const char* text = marker == '~' ? kArticleKind : marker == '^' ? kReviewKind : "";
    m_ui.WRITECENTER(23, YELLOW, BLACK, text);
}

void Reader::TITLEPICK() {
    m_ui.PICKSRCH = ui::STRINGPICKSRCH;
    m_ui.SETVERTICALPICK();
    m_ui.ENABLEPICKMOUSE();
    m_ui.CLEARTEXT(1, 23, 80, 23, BLACK, BLACK);
    m_ui.WRITEAT(1, 1, WHITE, RED, ui::CENTER(ui::cut("Lirrowen #" + FILETOREAD), 80));
    m_ui.WRITEAT(1, 25, BLACK, YELLOW, ui::CENTER("Select article/review you want to view", 80));

    m_ui.PICKUSERPTR = [this](uint16_t n) { TITLEPROMPT(n); };
    bool ok =
        m_ui.PICKWINDOW([this](uint16_t n) { return TITLEPICKLIST(n); }, TOTALPICKS, UPPERLEFT, 3,
                        UPPERLEFT + LISTWIDTH + 1, 21, true, PICKCOLORS1, "", CHOICE);
    if (!ok) m_ui.write_line("Unable to execute PickWindow");

    // A failed list chose nothing: back to the issue menu.
    if (!ok || m_ui.PICKCMDNUM == ui::PKSEXIT)
        STARTLINE = 0;
    else
        STARTLINE = title_index(CHOICE);

    m_ui.FILLSCREEN(1, 23, 80, 23, BLACK, CYAN, kBackgroundChar);
    if (m_ui.MOUSEINSTALLED) m_ui.DELAY(ui::kButtonPauseMs);
}

}  // namespace reader
