// Work per key on the two busiest screens, on the headless backend: a page
// of the viewer redrawn from a full line store, and a pass of a scrolling
// pick list.
#include <benchmark/benchmark.h>

#include "bench/full_store.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"

namespace {

void BM_ViewerPageDown(benchmark::State& state) {
    constexpr int kKeys = 400;
    ui::VirtualClock clock;
    ui::HeadlessConsole con(clock);
    ui::Heap heap;
    ui::Ui u(con, clock, heap);
    reader::Reader r(u);
    fill_store(r, heap);
    for (auto _ : state) {
        r.STARTLINE = 1;
        // A key a millisecond: at most 15 keys wait, the rest would be lost.
        for (int k = 0; k < kKeys; ++k) con.key(k % 2 ? ui::key::PgUp : ui::key::PgDn, 1);
        con.key(ui::key::Esc, 1);
        r.DISPLAYPICK();
    }
    state.SetItemsProcessed(state.iterations() * (kKeys + 1));
}
BENCHMARK(BM_ViewerPageDown)->Unit(benchmark::kMillisecond);

void BM_PickListStep(benchmark::State& state) {
    constexpr int kKeys = 400;
    ui::VirtualClock clock;
    ui::HeadlessConsole con(clock);
    ui::Heap heap;
    ui::Ui u(con, clock, heap);
    u.SETVERTICALPICK();
    u.PICKSRCH = ui::STRINGPICKSRCH;
    auto item = [](uint16_t n) { return " Entry number " + std::to_string(n) + " "; };
    for (auto _ : state) {
        for (int k = 0; k < kKeys; ++k) con.key(k % 40 < 20 ? ui::key::Down : ui::key::Up, 1);
        con.key(ui::key::Esc, 1);
        uint16_t choice = 1;
        u.PICKWINDOW(item, 250, 10, 3, 70, 21, true, reader::PICKCOLORS1, "", choice);
        benchmark::DoNotOptimize(choice);
    }
    state.SetItemsProcessed(state.iterations() * (kKeys + 1));
}
BENCHMARK(BM_PickListStep)->Unit(benchmark::kMillisecond);

}  // namespace
