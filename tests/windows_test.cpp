// The window stack: saves into the heap, restores, the full stack and the
// lack of memory, and windows that grow open frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "ui/backend/headless.h"
#include "ui/ui.h"

using namespace ui;

namespace {

// Keeps every screen shown, so the frames of a growing window can be looked at.
struct RecordingConsole : HeadlessConsole {
    using HeadlessConsole::HeadlessConsole;
    void present(const Screen& screen, const Pointer& pointer) override {
        HeadlessConsole::present(screen, pointer);
        frames.push_back(screen);
    }
    std::vector<Screen> frames;
};

struct Fixture {
    explicit Fixture(std::size_t heap_size = 64 * 1024) : heap(heap_size) {
        // A background in which every cell differs, so a wrong restore shows.
        for (int i = 0; i < kCols * kRows; ++i)
            u.screen().cells[i] = Cell{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 7)};
    }
    VirtualClock clock;
    RecordingConsole con{clock};
    Heap heap;
    Ui u{con, clock, heap};
};

TEST(Windows, RemovingWindowsPutsBackCellsAndCursorInReverseOrder) {
    Fixture f;
    Screen& s = f.u.screen();
    s.cursor_x = 7;
    s.cursor_y = 9;
    s.cursor_start = 6;
    s.cursor_end = 7;
    const Screen start = s;

    f.u.MKWIN(10, 5, 50, 15, 15, 4, 2);
    EXPECT_EQ(s.at(10, 5).ch, 201);
    EXPECT_EQ(s.at(30, 10), (Cell{32, 0x4F}));
    s.cursor_x = 20;
    s.cursor_y = 20;
    s.cursor_start = 0x20;  // hidden inside the first window
    const Screen first = s;

    f.u.MKWIN(40, 10, 70, 20, 0, 14, 1);  // overlaps the first
    EXPECT_EQ(f.u.window_depth(), 2u);
    EXPECT_LT(f.heap.free_memory(), f.heap.capacity());
    s.cursor_x = 1;

    f.u.RMWIN();
    EXPECT_EQ(s.cells, first.cells);
    EXPECT_EQ(s.cursor_x, 20);
    EXPECT_EQ(s.cursor_start, 0x20);
    f.u.RMWIN();
    EXPECT_EQ(s.cells, start.cells);
    EXPECT_EQ(s.cursor_x, 7);
    EXPECT_EQ(s.cursor_y, 9);
    EXPECT_EQ(s.cursor_start, 6);
    EXPECT_EQ(s.cursor_end, 7);
    // The saved copies went back to the heap.
    EXPECT_EQ(f.heap.free_memory(), f.heap.capacity());
    EXPECT_EQ(f.heap.largest_free_block(), f.heap.capacity());
}

TEST(Windows, RemovingWithAnEmptyStackChangesNothing) {
    Fixture f;
    f.u.screen().cursor_x = 33;
    const Screen before = f.u.screen();
    f.u.RMWIN();
    EXPECT_EQ(f.u.screen().cells, before.cells);
    EXPECT_EQ(f.u.screen().cursor_x, 33);
    EXPECT_EQ(f.u.window_depth(), 0u);
}

TEST(Windows, AnEleventhWindowIsDrawnButNotSaved) {
    Fixture f;
    Screen& s = f.u.screen();
    Screen before_tenth;
    for (int i = 1; i <= MAX_WINDOWS; ++i) {
        if (i == MAX_WINDOWS) before_tenth = s;
        f.u.MKWIN(i, i, 40 + i, 10 + i, 15, 4, 2);
    }
    ASSERT_EQ(f.u.window_depth(), 10u);
    std::size_t free_before = f.heap.free_memory();

    f.u.MKWIN(12, 12, 48, 18, 0, 2, 1);  // inside the tenth window's area
    EXPECT_EQ(s.at(12, 12), (Cell{218, 0x20}));
    EXPECT_EQ(f.u.window_depth(), 10u);
    EXPECT_EQ(f.heap.free_memory(), free_before);

    // The next RMWIN restores what lay under the tenth, eleventh included.
    f.u.RMWIN();
    EXPECT_EQ(s.cells, before_tenth.cells);
    EXPECT_EQ(f.u.window_depth(), 9u);
}

TEST(Windows, WithoutMemoryForTheCopyTheWindowIsDrawnAndTheOneBelowPops) {
    // Room for one 10x5 copy (100 bytes) and not for a second.
    Fixture f(150);
    Screen& s = f.u.screen();
    const Screen start = s;
    f.u.MKWIN(1, 1, 10, 5, 15, 4, 2);
    ASSERT_EQ(f.u.window_depth(), 1u);
    EXPECT_EQ(f.heap.free_memory(), 50u);
    const Screen first = s;

    f.u.GROWMKWIN(5, 3, 14, 7, 15, 1, 2);
    EXPECT_EQ(s.at(5, 3).ch, 201);
    EXPECT_EQ(s.at(14, 7).ch, 188);
    EXPECT_NE(s.cells, first.cells);
    EXPECT_EQ(f.u.window_depth(), 1u);
    EXPECT_EQ(f.heap.free_memory(), 50u);

    f.u.RMWIN();  // the first window goes; the unsaved one's cells outside it stay
    EXPECT_EQ(f.u.window_depth(), 0u);
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 10; ++x) ASSERT_EQ(s.at(x, y), start.at(x, y));
    EXPECT_EQ(s.at(14, 7).ch, 188);
    EXPECT_EQ(f.heap.free_memory(), 150u);
}

// A frame drawn as FBOX on (l, t, r, b) in white on red, double lines.
void expect_frame(const Screen& s, int l, int t, int r, int b, const std::string& where) {
    EXPECT_EQ(s.at(l, t), (Cell{201, 0x4F})) << where;
    EXPECT_EQ(s.at(r, t), (Cell{187, 0x4F})) << where;
    EXPECT_EQ(s.at(l, b), (Cell{200, 0x4F})) << where;
    EXPECT_EQ(s.at(r, b), (Cell{188, 0x4F})) << where;
    if (r - l >= 2 && b - t >= 2) {
        EXPECT_EQ(s.at(l + 1, t + 1), (Cell{32, 0x4F})) << where;
    }
}

TEST(Windows, GrowingWindowFramesStepOutwardFromTheMiddle) {
    struct Case {
        int x1, y1, x2, y2;
        int l, t, r, b;  // first frame
        int step;
        unsigned pauses;
    };
    const Case cases[] = {
        // A message window: wide, grows by one column per frame; the left
        // edge has the longest way (39 to 10).
        {10, 8, 70, 17, 39, 11, 42, 14, 1, 29},
        // Square on the screen cells: twice the height exceeds the width.
        {30, 3, 50, 23, 39, 12, 42, 15, 2, 9},
        // Twice the height equal to the width still grows by one.
        {1, 1, 20, 10, 9, 4, 12, 7, 1, 8},
        // Narrower than four columns: the first frame spans the full width.
        {10, 5, 12, 20, 10, 11, 12, 14, 2, 6},
        // Too small to grow: one frame, one pause.
        {10, 5, 12, 7, 10, 5, 12, 7, 2, 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::string where = "window " + std::to_string(c.x1) + "," + std::to_string(c.y1);
        f.u.GROWMKWIN(c.x1, c.y1, c.x2, c.y2, 15, 4, 2);
        EXPECT_EQ(f.clock.sleeps(), c.pauses) << where;
        EXPECT_EQ(f.clock.slept_total(), c.pauses * Ui::kGrowFrameMs) << where;
        // Each pause shows the frame drawn just before it.
        ASSERT_EQ(f.con.frames.size(), c.pauses) << where;
        for (unsigned i = 0; i < c.pauses; ++i) {
            int k = static_cast<int>(i);
            int l = std::max(c.l - c.step * k, c.x1), r = std::min(c.r + c.step * k, c.x2);
            int t = std::max(c.t - k, c.y1), b = std::min(c.b + k, c.y2);
            expect_frame(f.con.frames[i], l, t, r, b, where + " frame " + std::to_string(i));
        }
        // The frame before the last pause has not yet reached every edge.
        if (c.pauses > 1) {
            const Screen& last = f.con.frames.back();
            EXPECT_FALSE(last.at(c.x1, c.y1).ch == 201 && last.at(c.x2, c.y2).ch == 188) << where;
        }
    }
}

TEST(Windows, GrownWindowEndsIdenticalToMkwin) {
    Fixture grown, made;
    grown.u.GROWMKWIN(3, 8, 77, 19, 15, 4, 2);
    made.u.MKWIN(3, 8, 77, 19, 15, 4, 2);
    EXPECT_EQ(grown.u.screen().cells, made.u.screen().cells);
    EXPECT_EQ(grown.u.window_depth(), 1u);
    EXPECT_EQ(grown.heap.free_memory(), made.heap.free_memory());
    // The area was saved before the first frame, so removal restores it whole.
    Fixture fresh;
    grown.u.RMWIN();
    EXPECT_EQ(grown.u.screen().cells, fresh.u.screen().cells);
}

}  // namespace
