// A key through the real terminal backend, in process: the key's bytes go
// into a pseudo-terminal, the console reads and decodes them, the reader
// answers, the frame is encoded and written, and its bytes are read back
// from the other end. One viewer key (Down and Up in turn) and one move in
// the issue menu, on TERM=xterm-256color, 80x25, UTF-8.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "bench/full_store.h"
#include "reader/reader.h"
#include "ui/backend/headless.h"
#include "ui/backend/terminal_console.h"

namespace {

struct Done {};

// The console a reader runs on here: the real one on a pseudo-terminal,
// given the next key whenever the reader waits for one.
class PtyKeys : public ui::Console {
  public:
    PtyKeys() {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        if (openpty(&m_master, &m_slave, nullptr, nullptr, &ws) != 0)
            throw std::runtime_error("openpty failed");
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        ui::TerminalOptions o;
        o.in_fd = o.out_fd = m_slave;
        o.term = "xterm-256color";
        o.utf8 = 1;
        m_real = std::make_unique<ui::TerminalConsole>(o);
    }
    ~PtyKeys() override {
        m_real->shutdown();
        drain();
        ::close(m_master);
        ::close(m_slave);
    }

    void queue(const std::string& key) { m_keys.push_back(key); }
    std::size_t bytes_read() const { return m_bytes; }

    void present(const ui::Screen& s, const ui::Pointer& p) override {
        m_real->present(s, p);
        drain();
    }
    void wait_input(int timeout_ms, std::vector<ui::InputEvent>& out) override {
        drain();
        if (timeout_ms != 0) {
            if (m_keys.empty()) throw Done{};
            const std::string& k = m_keys.front();
            if (::write(m_master, k.data(), k.size()) != static_cast<ssize_t>(k.size()))
                throw std::runtime_error("key not written");
            m_keys.pop_front();
        }
        m_real->wait_input(timeout_ms, out);
    }
    bool mouse_available() const override { return m_real->mouse_available(); }

  private:
    void drain() {
        char buf[65536];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0) m_bytes += static_cast<std::size_t>(n);
    }
    int m_master = -1, m_slave = -1;
    std::unique_ptr<ui::TerminalConsole> m_real;
    std::deque<std::string> m_keys;
    std::size_t m_bytes = 0;
};

constexpr int kKeys = 200;
const std::string kDown = "\x1bOB", kUp = "\x1bOA";
// Right button, pressed and let go: leaves both screens as Esc does, without
// the escape delay a lone Esc waits for.
const std::string kLeave = "\x1b[<2;40;12M\x1b[<2;40;12m";

void report(benchmark::State& state, std::size_t bytes, std::size_t keys) {
    state.SetItemsProcessed(static_cast<int64_t>(keys));
    state.counters["bytes_per_key"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(keys));
    state.counters["us_per_key"] =
        benchmark::Counter(static_cast<double>(keys) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs a screen over and over on kKeys keys, Down and Up in turns of
// `turn` keys each (so that every key moves), then the way out.
template <class Screen>
void run_keys(benchmark::State& state, PtyKeys& con, int turn, Screen screen) {
    std::size_t keys = 0, bytes = 0;
    for (auto _ : state) {
        for (int k = 0; k < kKeys; ++k) con.queue(k % (2 * turn) < turn ? kDown : kUp);
        con.queue(kLeave);
        std::size_t before = con.bytes_read();
        try {
            screen();
        } catch (const Done&) {
        }
        keys += kKeys;
        bytes += con.bytes_read() - before;
    }
    report(state, bytes, keys);
}

void BM_TerminalViewerKey(benchmark::State& state) {
    PtyKeys con;
    ui::VirtualClock clock;
    ui::Heap heap;
    ui::Ui u(con, clock, heap);
    reader::Reader r(u);
    fill_store(r, heap);
    // Runs shorter than a page, so that every key scrolls.
    run_keys(state, con, 20, [&] {
        r.STARTLINE = 1;
        r.DISPLAYPICK();
    });
}
BENCHMARK(BM_TerminalViewerKey)->Unit(benchmark::kMillisecond);

void BM_TerminalMenuMove(benchmark::State& state) {
    PtyKeys con;
    ui::VirtualClock clock;
    ui::Heap heap;
    ui::Ui u(con, clock, heap);
    reader::Reader r(u);
    run_keys(state, con, 22, [&] { r.LRWPICK(); });
}
BENCHMARK(BM_TerminalMenuMove)->Unit(benchmark::kMillisecond);

}  // namespace
