// F7 in the issue menu: a text found in every issue of the place being
// read, each issue read as the loaders read it and under their scanning
// window, Esc stopping the search; then the hits in a pick list, each of
// which opens its issue's viewer on the line, marked.
#include <array>

#include "reader/issue_scan.h"
#include "reader/reader.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;

namespace {

// Lines read between two looks at the keyboard for Esc.
constexpr uint16_t kLinesPerLook = 512;
constexpr int kListLeft = 2, kListTop = 3, kListRight = 79, kListBottom = 21;
constexpr std::size_t kMessageWidth = 57;

// The words for a stop while an issue was read.
std::string problem(int code) {
    switch (code) {
        case pc_error::kAccessDenied:
            return "access denied";
        case pc_error::kTooManyOpenFiles:
            return "too many open files";
        case pc_error::kHeapOverflow:
            return "not enough memory";
        default:
            return "read error";
    }
}

}  // namespace

struct Reader::Search {
    std::vector<Hit> hits;
    std::size_t more = 0;
    std::vector<std::string> unreadable;  // a message row for each
    bool stopped = false;
    int stopped_at = 0;  // the issue being searched when Esc came
};

// Reads every issue and gathers the lines that hold the text; a key or
// button looked at between blocks of lines, Esc or the right button ends it.
void Reader::search_every_issue(const Matcher& m, Search& found) {
    ui::Ui& u = m_ui;
    // The prompt row says how to stop while the search runs, then is put back.
    std::array<ui::Cell, ui::kCols> prompt;
    for (int x = 1; x <= ui::kCols; ++x) prompt[x - 1] = u.screen().at(x, 25);
    u.WRITEAT(1, 25, BLACK, YELLOW, ui::CENTER("Searching every issue - Esc to stop", 80));
    u.MKWIN(20, 12, 60, 16, WHITE, RED, 2);
    auto stop_asked = [&] {
        while (u.KEYPRESSED())
            if (u.READKEYWORD() == ui::key::Esc) return true;
        return u.MOUSEPRESSED() && u.MOUSEKEYWORD() == ui::MOUSERT;
    };
    IssueScan scan;
    for (int n = 1; n <= kIssues && !found.stopped; ++n) {
        // The scanning window's words, as a load shows them.
        u.CLEARTEXT(21, 14, 59, 14, WHITE, RED);
        u.WRITECENTER(14, WHITE, RED, "Scanning Lirrowen #" + ui::LONG2STR(n));
        u.present();
        try {
            if (scan.open(m_source, issue_file_name(n), "FIND") != IssueScan::Open::Ready) continue;
            while (scan.next()) {
                if (scan.number() % kLinesPerLook == 0 && stop_asked()) {
                    found.stopped = true;
                    found.stopped_at = n;
                    break;
                }
                if (!m.matches(scan.text())) continue;
                if (found.hits.size() == kMaxHits) {
                    ++found.more;
                    continue;
                }
                std::size_t at = m.find(scan.text());
                found.hits.push_back(Hit{n,
                                         {scan.number(), static_cast<uint16_t>(at)},
                                         scan.article().title,
                                         scan.indexed(),
                                         std::string(scan.text())});
            }
            scan.close();
        } catch (const RuntimeError& e) {
            found.unreadable.push_back(ui::cut(
                "Lirrowen #" + ui::LONG2STR(n) + " could not be read: " + problem(e.code) + ".",
                kMessageWidth));
        }
        if (!found.stopped && stop_asked()) {
            found.stopped = true;
            found.stopped_at = n;
        }
    }
    u.RMWIN();
    for (int x = 1; x <= ui::kCols; ++x) u.screen().at(x, 25) = prompt[x - 1];
}

void Reader::find_in_every_issue() {
    std::optional<std::string> text = find_window("Find in every issue");
    if (!text) return;
    m_find.text = *text;
    const Matcher m(*text);
    Search found;
    search_every_issue(m, found);
    if (!found.unreadable.empty()) find_message(found.unreadable);
    if (found.hits.empty()) {
        if (!found.stopped)
            find_message(not_found_rows(*text, "any Lirrowen issue", kMessageWidth));
        return;
    }

    std::vector<std::string> entries =
        hit_entries(found.hits, found.more, m, kListRight - kListLeft - 1);
    // A list that Esc cut short says so on its last line.
    if (found.stopped)
        entries.push_back(" ... the search was stopped at Lirrowen #" +
                          ui::LONG2STR(found.stopped_at));
    m_ui.PICKSRCH = ui::STRINGPICKSRCH;
    m_ui.SETVERTICALPICK();
    m_ui.ENABLEPICKMOUSE();
    uint16_t choice = 1;
    for (;;) {
        paint_background();
        m_ui.WRITEAT(1, 1, WHITE, RED, ui::CENTER("Lirrowen Search Results", 80));
        m_ui.WRITEAT(1, 25, BLACK, YELLOW, ui::CENTER("Select the line you want to view", 80));
        // Row 23 tells where the highlighted hit stands.
        m_ui.PICKUSERPTR = [&](uint16_t n) {
            m_ui.FILLSCREEN(1, 23, 80, 23, BLACK, CYAN, kBackgroundChar);
            if (n > found.hits.size()) return;
            const Hit& h = found.hits[n - 1];
            m_ui.WRITECENTER(
                23, YELLOW, BLACK,
                " Lirrowen #" + ui::LONG2STR(h.issue) + ", line " + ui::LONG2STR(h.at.line) + " ");
        };
        bool ok = m_ui.PICKWINDOW(
            [&](uint16_t n) {
                m_ui.WAITFORBUTTONRELEASE = false;
                return entries[n - 1];
            },
            static_cast<uint16_t>(entries.size()), kListLeft, kListTop, kListRight, kListBottom,
            true, PICKCOLORS1, ui::cut(" " + *text + " ", 60), choice);
        m_ui.FILLSCREEN(1, 23, 80, 23, BLACK, CYAN, kBackgroundChar);
        if (!ok || m_ui.PICKCMDNUM == ui::PKSEXIT) break;
        // The last lines only tell of what was left out.
        if (choice <= found.hits.size()) open_hit(found.hits[choice - 1]);
    }
    m_ui.PICKUSERPTR = nullptr;
    if (m_ui.MOUSEINSTALLED) m_ui.DELAY(ui::kButtonPauseMs);
}

// The hit's issue loaded as the reading loop loads it, without the notice
// (the viewer follows at once), and its viewer on the hit's line.
void Reader::open_hit(const Hit& hit) {
    const std::string kept = FILETOREAD;
    FILETOREAD = ui::LONG2STR(hit.issue);
    // The issue may have gone since the search.
    if (!m_source.exists(file_name())) {
        not_found_window();
        FILETOREAD = kept;
        return;
    }
    INPUT = read_first_line(m_source, file_name());
    if (is_indexed(INPUT))
        LOADTITLEARRAY();
    else
        LOADLINES();
    if (NOTENOUGHMEMORY) {
        NOTENOUGHMEMORY = false;
    } else {
        // The issue may have changed since the search.
        uint16_t line = std::min(hit.at.line, TOTALLINES);
        if (line == hit.at.line) m_find.opening = hit.at;
        STARTLINE = top_for_line(line, TOTALLINES);
        DISPLAYPICK();
        DISPOSELINES();
    }
    FILETOREAD = kept;
}

}  // namespace reader
