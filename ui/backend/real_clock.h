#pragma once

#include "ui/console.h"

namespace ui {

// Milliseconds of the monotonic clock.
uint64_t monotonic_ms();

// Monotonic time; sleeping blocks in the operating system.
class RealClock : public Clock {
  public:
    uint64_t now_ms() override;
    void sleep_ms(unsigned ms) override;
};

}  // namespace ui
