// The drawn mouse pointer: where it stands, whether it shows, the area it
// is kept in and how it is laid over its cell. One object owns all of it;
// the input services move it and the screen services draw it.
#pragma once

#include <algorithm>

#include "ui/console.h"
#include "ui/screen.h"

namespace ui {

class MousePointer {
  public:
    // What is laid over the cells when the screen is shown. Nothing until
    // the device has reported a mouse: a terminal may have none to point
    // with although it could report one.
    Pointer overlay() const {
        Pointer p = m_pointer;
        p.visible = p.visible && m_seen;
        return p;
    }

    void show(bool on) { m_pointer.visible = on; }
    bool shown() const { return m_pointer.visible; }
    void set_masks(uint16_t screen_mask, uint16_t pointer_mask) {
        m_pointer.screen_mask = screen_mask;
        m_pointer.pointer_mask = pointer_mask;
    }
    int x() const { return m_pointer.x; }
    int y() const { return m_pointer.y; }

    // A report from the device: the pointer is where the user put it, shown
    // on the nearest cell of its area (a terminal cannot hold it inside).
    void report(int x, int y) {
        m_seen = true;
        place(x, y);
    }
    // The device has a mouse, though it reported where none listened.
    void mark_seen() { m_seen = true; }
    // Moves the drawn pointer without a report (restoring an area).
    void place(int x, int y) {
        m_pointer.x = std::clamp(x, m_confine.x1, m_confine.x2);
        m_pointer.y = std::clamp(y, m_confine.y1, m_confine.y2);
    }
    // Keeps the pointer inside r; outside it, it goes to the first cell.
    void confine(const Rect& r) {
        m_confine = Rect{std::max(1, r.x1), std::max(1, r.y1), std::min(kCols, r.x2),
                         std::min(kRows, r.y2)};
        if (!m_confine.contains(m_pointer.x, m_pointer.y)) {
            m_pointer.x = m_confine.x1;
            m_pointer.y = m_confine.y1;
        }
    }
    Rect confinement() const { return m_confine; }

  private:
    Pointer m_pointer{false, kCols / 2, kRows / 2};
    bool m_seen = false;
    Rect m_confine{1, 1, kCols, kRows};
};

}  // namespace ui
