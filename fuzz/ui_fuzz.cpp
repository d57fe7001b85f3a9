// The pick list and the viewer on random streams of keys, mouse and wheel
// events, over random entry and line counts. The highlight stays within the
// list, no cell outside the list's window (or the viewer's frame) changes,
// the window stack and the heap come back to where they were, and the run
// ends: the release of every button and an Esc at the end always leave.
#include <array>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/strings.h"
#include "ui/ui.h"

using namespace ui;

namespace {

const uint16_t kKeys[] = {
    key::Up,        key::Down,      key::Left,      key::Right,     key::PgUp,
    key::PgDn,      key::Home,      key::End,       key::CtrlPgUp,  key::CtrlPgDn,
    key::Enter,     key::Esc,       key::F1,        key::Tab,       key::Unknown,
    key::ctrl('Q'), key::ctrl('R'), key::ctrl('C'), key::ctrl('E'), key::ctrl('X'),
};

// Events from the fuzzer's bytes, then every button up and an Esc long
// after, which leaves any of these screens (twice: after Ctrl+Q the first
// one only completes the two-key command).
void script(fuzzing::Bytes& in, HeadlessConsole& con) {
    unsigned n = in.below(60);
    for (unsigned i = 0; i < n && !in.empty(); ++i) {
        unsigned after = in.below(4) == 0 ? in.below(400) : in.below(3);
        int x = 1 + static_cast<int>(in.below(80)), y = 1 + static_cast<int>(in.below(25));
        switch (in.below(6)) {
            case 0:
                con.key(kKeys[in.below(sizeof kKeys / sizeof kKeys[0])], after);
                break;
            case 1:
                con.key(key::from_char(static_cast<uint8_t>(32 + in.below(95))), after);
                break;
            case 2:
                con.key(in.word(), after);
                break;
            case 3:
                con.mouse(static_cast<uint8_t>(in.below(8)), x, y, after);
                break;
            case 4:
                con.mouse(0, x, y, after);
                break;
            default:
                con.wheel(in.below(2) ? 1 : -1, x, y, after);
                break;
        }
    }
    con.mouse(0, 40, 12, 1000).key(key::Esc, 100000).key(key::Esc, 100000);
}

struct World {
    explicit World(bool mouse) : con(clock, mouse), heap(1 << 20), u(con, clock, heap) {
        u.FILLSCREEN(1, 1, 80, 25, BLACK, CYAN, 176);
        u.ENABLEEVENTHANDLING();
        u.SOFTMOUSECURSOR(0xFFFF, 0x7700);
    }
    VirtualClock clock;
    HeadlessConsole con;
    Heap heap;
    Ui u;
};

void pick_list(fuzzing::Bytes& in) {
    World w(in.byte() & 1);
    uint16_t count = static_cast<uint16_t>(in.below(301));
    int x1 = 1 + static_cast<int>(in.below(70)), y1 = 1 + static_cast<int>(in.below(22));
    int x2 = std::min(80, x1 + 2 + static_cast<int>(in.below(60)));
    int y2 = std::min(25, y1 + 2 + static_cast<int>(in.below(24)));
    bool frame = in.byte() & 1;
    std::vector<std::string> entries;
    for (uint16_t i = 0; i < count; ++i) entries.push_back(in.take(in.below(8)) + " entry");
    w.u.PICKSRCH = in.byte() & 1 ? STRINGPICKSRCH : NOPICKSRCH;
    w.u.SETVERTICALPICK();
    w.u.ENABLEPICKMOUSE();
    script(in, w.con);

    const Screen before = w.u.screen();
    const std::size_t free_before = w.heap.free_memory();
    const std::size_t depth = w.u.window_depth();
    const Rect win{x1, y1, x2, y2};
    w.con.on_present = [&](const Screen& s) {
        for (int y = 1; y <= kRows; ++y)
            for (int x = 1; x <= kCols; ++x)
                if (!win.contains(x, y) && !(s.at(x, y) == before.at(x, y)))
                    fuzzing::fail("the list changed a cell outside its window");
    };
    uint16_t choice = static_cast<uint16_t>(in.below(400));
    bool ran = false;
    try {
        ran = w.u.PICKWINDOW([&](uint16_t n) { return entries.at(n - 1); }, count, x1, y1, x2, y2,
                             frame, reader::PICKCOLORS1, "", choice);
    } catch (const ScriptExhausted&) {
        fuzzing::fail("the list did not end on Esc");
    }
    if (ran && (choice < 1 || choice > count)) fuzzing::fail("the choice lies outside the list");
    if (!ran && count > 0) fuzzing::fail("a list with entries and room did not run");
    if (!(w.u.screen().cells == before.cells)) fuzzing::fail("the screen was not put back");
    if (w.heap.free_memory() != free_before) fuzzing::fail("the list kept heap memory");
    if (w.u.window_depth() != depth) fuzzing::fail("the window stack changed");
}

void viewer(fuzzing::Bytes& in) {
    World w(in.byte() & 1);
    reader::Reader r(w.u);
    // Mostly short texts, now and then up to the largest the store holds.
    unsigned most = in.below(8) == 0 ? reader::kMaxLines : 300;
    r.TOTALLINES = static_cast<uint16_t>(1 + in.below(most));
    r.STARTLINE = static_cast<uint16_t>(1 + in.below(r.TOTALLINES));
    r.FILETOREAD = "9";
    // Every line names its number, so the top line can be read off the screen.
    for (uint16_t i = 1; i <= r.TOTALLINES; ++i) r.S[i] = STRINGTOHEAP(w.heap, "  L" + LONG2STR(i));
    script(in, w.con);

    const Screen before = w.u.screen();
    const std::size_t free_before = w.heap.free_memory();
    w.con.on_present = [&](const Screen& s) {
        std::string top = s.row_text(3, 3, 12);
        if (top.rfind("  L", 0) != 0) fuzzing::fail("the first text row shows no line");
        long t = std::strtol(top.c_str() + 3, nullptr, 10);
        if (t < 1 || t > r.TOTALLINES) fuzzing::fail("the top line lies outside the text");
        for (int y = 2; y <= 24; ++y)
            if (!(s.at(1, y) == before.at(1, y)) || !(s.at(80, y) == before.at(80, y)))
                fuzzing::fail("the viewer changed a cell beside its frame");
    };
    try {
        r.DISPLAYPICK();
    } catch (const ScriptExhausted&) {
        fuzzing::fail("the viewer did not end on Esc");
    }
    for (const Cell& c : w.u.screen().cells)
        if (c.ch != 176 || c.attr != 0x30) fuzzing::fail("the viewer left no background");
    if (w.heap.free_memory() != free_before) fuzzing::fail("the viewer kept heap memory");
    if (w.u.WAITFORBUTTONRELEASE) fuzzing::fail("the viewer left buttons waiting for release");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzing::Bytes in(data, size);
    if (in.byte() & 1)
        viewer(in);
    else
        pick_list(in);
    return 0;
}
