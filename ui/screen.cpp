/*
 * Reads back part of a row; with x1 above x2 the text is empty and the attribute check is true.
 */
#include "ui/screen.h"

namespace ui {

std::string Screen::row_text(int y, int x1, int x2) const {
    std::string out;
    for (int x = x1; x <= x2; ++x) out.push_back(static_cast<char>(at(x, y).ch));
    return out;
}

bool Screen::row_attr_is(int y, int x1, int x2, uint8_t attr) const {
    for (int x = x1; x <= x2; ++x)
        if (at(x, y).attr != attr) return false;
    return true;
}

}  // namespace ui
