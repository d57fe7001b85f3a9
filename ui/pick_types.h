// The plain types of the pick list: its commands, its colours by role and
// the search modes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ui {

// Pick list commands (PKTYPE).
enum PKTYPE : uint8_t {
    PKSNONE = 0,
    PKSALPHA = 1,
    PKSUP = 2,
    PKSDOWN = 3,
    PKSPGUP = 4,
    PKSPGDN = 5,
    PKSLEFT = 6,
    PKSRIGHT = 7,
    PKSEXIT = 8,
    PKSSELECT = 9,
    PKSHELP = 10,
    PKSHOME = 11,
    PKSEND = 12,
    PKSPROBE = 13,
    PKSUSER0 = 14,
    PKSUSER1 = 15,
    PKSUSER2 = 16,
    PKSUSER3 = 17,
};

constexpr uint8_t NOPICKSRCH = 0;
constexpr uint8_t STRINGPICKSRCH = 1;

// Attribute bytes of a pick list by role.
struct PICKCOLORARRAY {
    uint8_t WINDOWATTR, FRAMEATTR, HEADERATTR, SELECTATTR, ALTNORMAL, ALTHIGH, UNPICKABLEATTR;
};

// The text of entry n; the hook called with the highlighted entry.
using PickItemFn = std::function<std::string(uint16_t)>;
using PickHookFn = std::function<void(uint16_t)>;

}  // namespace ui
