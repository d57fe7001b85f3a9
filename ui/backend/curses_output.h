// Output to the terminal that never blocks the program. A frame goes out
// in one write() when the terminal takes it; what it does not take waits
// here and goes out once the terminal is writable again (the console polls
// for that beside its input). A terminal that stops reading for good has
// its backlog given up, so the program never stalls on it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

class TerminalOutput {
  public:
    // Past this much waiting output, a terminal is taken to have stopped
    // reading: the console gives the backlog up and draws anew later.
    static constexpr std::size_t kMaxBacklog = 64 * 1024;

    TerminalOutput() = default;
    // fd must be non-blocking.
    explicit TerminalOutput(int fd) : m_fd(fd) {}
    int fd() const { return m_fd; }

    // Queues bytes and writes what the terminal takes now.
    void send(std::string_view bytes);
    // Writes more of what waits, as much as the terminal takes now.
    void flush();
    // Writes what waits, waiting for the terminal while it reads but at
    // most budget_ms for each step; false when some had to be given up.
    bool finish(int budget_ms);
    bool pending() const { return m_at < m_buf.size(); }
    std::size_t backlog() const { return m_buf.size() - m_at; }
    // Gives up what waits; true when that cut a frame short.
    bool drop();
    // True once a write found the terminal gone.
    bool gone() const { return m_gone; }

  private:
    int m_fd = -1;
    std::string m_buf;
    std::size_t m_at = 0;
    bool m_gone = false;
};

}  // namespace ui
