// Draws the README's pictures: runs the reader on the headless console over
// the sample issues and writes four of its screens as SVG files.
//
//   lirrowen_screenshots [--samples DIR] [--only NAME] OUTDIR
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "reader/issue_source.h"
#include "reader/reader.h"
#include "tools/svg_screen.h"
#include "ui/backend/headless.h"

namespace {

// Each step falls due well after the one before, so it meets the program waiting.
constexpr unsigned kGap = 5000;

struct Shot {
    const char* name;
    const char* title;
    ui::Screen screen;
};

int usage() {
    std::fputs("usage: lirrowen_screenshots [--samples DIR] [--only NAME] OUTDIR\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string samples = LIRROWEN_SOURCE_DIR "/samples", only, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--samples" || a == "--only") && i + 1 < argc)
            (a == "--samples" ? samples : only) = argv[++i];
        else if (out.empty() && !a.empty() && a[0] != '-')
            out = a;
        else
            return usage();
    }
    if (out.empty()) return usage();

    ui::VirtualClock clock;
    ui::HeadlessConsole con(clock, /*mouse=*/true);
    ui::Heap heap(ui::Heap::kDefaultSize);
    ui::Ui u(con, clock, heap);
    std::unique_ptr<reader::IssueSource> source = reader::folder_source(samples);
    reader::Reader r(u, *source);

    std::deque<Shot> shots;
    auto snap = [&](const char* name, const char* title) {
        shots.push_back({name, title, {}});
        Shot* s = &shots.back();
        con.then([&u, s] { s->screen = u.screen(); }, kGap);
    };
    snap("opening-screen", "lirrowen: the opening screen");
    con.key(ui::key::function(2), kGap);  // ends the opening screen; the menu drops it
    snap("issue-menu", "lirrowen: the issue menu");
    con.key(ui::key::Enter, kGap);  // issue 1 carries an index
    con.key(ui::key::Down, kGap);
    snap("article-menu", "lirrowen: an article menu");
    con.key(ui::key::Enter, kGap);
    snap("viewer", "lirrowen: the viewer");
    con.key(ui::key::Esc, kGap).key(ui::key::Esc, kGap).key(ui::key::Esc, kGap);
    try {
        r.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lirrowen_screenshots: the reader stopped: %s\n", e.what());
        return 1;
    }
    if (!con.script_done()) {
        std::fputs("lirrowen_screenshots: the reader ended before the last screen\n", stderr);
        return 1;
    }

    bool wrote = false;
    for (const Shot& s : shots) {
        if (!only.empty() && only != s.name) continue;
        std::string path = out + "/" + s.name + ".svg";
        std::ofstream f(path, std::ios::binary);
        f << tools::svg_of(s.screen, s.title);
        if (!f.flush()) {
            std::fprintf(stderr, "lirrowen_screenshots: cannot write %s\n", path.c_str());
            return 1;
        }
        wrote = true;
    }
    if (!wrote) {
        std::fprintf(stderr, "lirrowen_screenshots: no screen named %s\n", only.c_str());
        return 2;
    }
    return 0;
}
