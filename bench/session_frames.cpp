#include "bench/session_frames.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "reader/issue_source.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/keys.h"

namespace bench {

namespace {

// The index lines of an issue, where its articles begin, as far as a row
// of the viewer shows them.
std::vector<std::string> headings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    bool first = true;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\r', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!first && !line.empty() && (line[0] == '~' || line[0] == '^'))
            out.push_back(line.substr(0, 40));
        first = false;
        at = end + 2;
    }
    return out;
}

bool row_has(const ui::Screen& s, int y, const std::string& text) {
    return s.row_text(y).find(text) != std::string::npos;
}

}  // namespace

std::vector<ui::Screen> reading_session_frames(const std::string& folder) {
    const std::vector<std::string> heads = headings(folder + "/LRW-1.TXT");
    ui::VirtualClock clock;
    ui::HeadlessConsole con(clock, true);
    std::vector<ui::Screen> frames;
    con.on_present = [&](const ui::Screen& s) { frames.push_back(s); };
    auto source = reader::folder_source(folder);

    // The user's next key, chosen from what the screen shows each time the
    // reader waits; a screen on its way to the next one is waited out.
    enum class At { Start, IssueMenu, ArticleMenu, Viewer, Leaving, Quitting };
    At at = At::Start;
    std::size_t article = 0;
    std::string top;  // the viewer's first row before the last PgDn
    std::function<void()> step = [&] {
        const ui::Screen& s = con.last_presented();
        auto next = [&](At then, uint16_t key) {
            at = then;
            con.key(key, 1).then(step);
        };
        const bool menu = row_has(s, 25, "Select article/review");
        const bool issues = row_has(s, 1, "Lirrowen Selection Menu");
        switch (at) {
            case At::Start:
                if (row_has(s, 25, "Press any key when ready"))
                    return next(At::IssueMenu, ui::key::function(2));
                break;
            case At::IssueMenu:
                if (issues) return next(At::ArticleMenu, ui::key::Enter);
                break;
            case At::ArticleMenu:
                if (menu) {
                    top.clear();
                    return next(At::Viewer, ui::key::Enter);
                }
                break;
            case At::Viewer:
                if (row_has(s, 25, "to exit")) {
                    // Read when the next article is in view, or at the end
                    // of the text, where PgDn changes nothing.
                    bool in_view = false;
                    for (int y = 3; y <= 23 && article + 1 < heads.size(); ++y)
                        in_view = in_view || row_has(s, y, heads[article + 1]);
                    bool end = s.row_text(3) == top;
                    top = s.row_text(3);
                    if (!in_view && !end) return next(At::Viewer, ui::key::PgDn);
                    ++article;
                    return next(At::Leaving, ui::key::Esc);
                }
                break;
            case At::Leaving:
                if (menu) {
                    if (article < heads.size()) return next(At::ArticleMenu, ui::key::Down);
                    return next(At::Quitting, ui::key::Esc);
                }
                break;
            case At::Quitting:
                if (issues) {
                    con.key(ui::key::Esc, 1);
                    return;
                }
                break;
        }
        con.then(step, 10);
    };
    con.then(step);
    reader::run_reader(con, clock, *source);
    return frames;
}

}  // namespace bench
