#pragma once

#include "ui/console.h"

namespace ui {

// Monotonic time; sleeping blocks in the operating system.
class RealClock : public Clock {
  public:
    uint64_t now_ms() override;
    void sleep_ms(unsigned ms) override;
};

}  // namespace ui
