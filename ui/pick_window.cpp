#include "ui/ui.h"

namespace ui {

// placeholder until the pick list lands
bool Ui::PICKWINDOW(const PickItemFn&, uint16_t, int, int, int, int, bool, const PICKCOLORARRAY&,
                    const std::string&, uint16_t&) {
    return false;
}

}  // namespace ui
