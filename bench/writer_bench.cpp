// The frame writer alone over a whole reading session (every frame the
// reader presents, replayed): its time, and its bytes for each terminal
// type, in the counters of the JSON.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/session_frames.h"
#include "ui/backend/terminfo_loader.h"
#include "ui/term/colours.h"
#include "ui/term/frame_writer.h"

namespace {

const std::vector<ui::Screen>& session() {
    static const std::vector<ui::Screen> frames =
        bench::reading_session_frames(std::string(LIRROWEN_SOURCE_DIR) + "/samples");
    return frames;
}

void BM_FrameWriterSession(benchmark::State& state, const char* term) {
    // The description as it is, wherever the benchmark runs.
    unsetenv("TMUX");
    unsetenv("STY");
    ui::term::TermDescription d;
    std::string error;
    if (!ui::terminfo::load(term, -1, d, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto colours =
        ui::term::colour_setup(d.colors, d.pairs, d.setaf.present() && d.setab.present(), d.name);
    const std::vector<ui::Screen>& frames = session();
    std::size_t bytes = 0;
    std::string out;
    for (auto _ : state) {
        ui::term::FrameWriter writer(d, true, colours);
        writer.set_layout(ui::term::make_layout(80, 25));
        bytes = 0;
        for (const ui::Screen& s : frames) {
            out.clear();
            writer.write({s.cells, s.blink, s.cursor_visible(), s.cursor_x, s.cursor_y}, out);
            bytes += out.size();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
    state.counters["bytes_per_session"] = benchmark::Counter(static_cast<double>(bytes));
}
BENCHMARK_CAPTURE(BM_FrameWriterSession, xterm_256color, "xterm-256color")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWriterSession, tmux_256color, "tmux-256color")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWriterSession, linux, "linux")->Unit(benchmark::kMicrosecond);

}  // namespace
