// The text-mode services the reader is built on, under their old names:
// the screen and window services, the keyboard, mouse and pause services,
// and the pick list. Each is a class of its own; Ui only puts the three
// together over one console, clock and heap.
#pragma once

#include "ui/colours.h"
#include "ui/console.h"
#include "ui/heap.h"
#include "ui/input_services.h"
#include "ui/keys.h"
#include "ui/pick_list.h"
#include "ui/screen.h"
#include "ui/screen_services.h"

namespace ui {

class Ui : public ScreenServices, public InputServices, public PickList {
  public:
    Ui(Console& console, Clock& clock, Heap& heap)
        : ScreenServices(console, clock, heap),
          InputServices(console, clock, *this),
          PickList(*this, *this) {}
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;
};

}  // namespace ui
