// Reading a fuzzer's bytes as a stream of choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

class Bytes {
  public:
    Bytes(const uint8_t* data, std::size_t size) : m_p(data), m_end(data + size) {}
    bool empty() const { return m_p == m_end; }
    std::size_t left() const { return static_cast<std::size_t>(m_end - m_p); }
    uint8_t byte() { return empty() ? 0 : *m_p++; }
    uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
    // A number in [0, n).
    unsigned below(unsigned n) { return n == 0 ? 0 : (n <= 256 ? byte() : word()) % n; }
    std::string take(std::size_t n) {
        n = std::min(n, left());
        std::string s(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        return s;
    }

  private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

// Stops the run with a message libFuzzer reports as a crash.
[[noreturn]] void fail(const char* what);

}  // namespace fuzzing
