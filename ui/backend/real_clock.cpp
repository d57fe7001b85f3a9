/*
 * Reads time from, and sleeps on, the system's monotonic clock, which setting the date does not
 * move.
 */
#include "ui/backend/real_clock.h"

#include <cerrno>
#include <ctime>

namespace ui {

uint64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint64_t RealClock::now_ms() {
    return monotonic_ms();
}

void RealClock::sleep_ms(unsigned ms) {
    timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted sleep writes the time left into req, so the next round sleeps only the
    // remainder.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &req, &req) == EINTR) {
    }
}

}  // namespace ui
