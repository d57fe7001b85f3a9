// The framed, scrolling, one-choice pick list both menus stand on. Its
// moves live in PickState; this draws it, reads keys and buttons, and puts
// back what it changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/input_services.h"
#include "ui/pick_types.h"
#include "ui/screen_services.h"

namespace ui {

class PickList {
  public:
    PickList(ScreenServices& display, InputServices& input) : m_display(display), m_input(input) {}

    void SETVERTICALPICK() { m_vertical_pick = true; }
    void ENABLEPICKMOUSE();
    bool PICKWINDOW(const PickItemFn& item, uint16_t count, int x1, int y1, int x2, int y2,
                    bool frame, const PICKCOLORARRAY& colors, const std::string& header,
                    uint16_t& choice);
    uint8_t PICKSRCH = NOPICKSRCH;
    PickHookFn PICKUSERPTR;
    bool PICKMORE = true;
    uint8_t PICKCMDNUM = PKSNONE;
    // Keys that end the list as commands of the caller's own: the first
    // gives PKSUSER0, the next PKSUSER1, up to four. None unless set.
    void set_user_keys(std::vector<uint16_t> keys) { m_user_keys = std::move(keys); }

    // Pause of every pass while the scroll bar shows.
    static constexpr unsigned kScrollBarPassMs = 100;

  private:
    ScreenServices& m_display;
    InputServices& m_input;
    bool m_vertical_pick = false;
    bool m_pick_mouse = false;
    std::vector<uint16_t> m_user_keys;
};

}  // namespace ui
