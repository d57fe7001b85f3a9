#include "reader/viewer.h"

#include <utility>
#include <vector>

#include "reader/reader.h"
#include "ui/keys.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;

namespace {

constexpr const char* kMouseStatus =
    " Use keypad/mouse points to scroll - Esc/right mouse button to exit ";
constexpr const char* kKeyStatus = " Use keypad to scroll - Esc to exit ";

// The arrow cells sit on the frame's right column, in place of the corners.
constexpr int kArrowX = 79;
constexpr int kUpArrowY = 2;
constexpr int kDownArrowY = 24;

// Keeps a full last page: the top never goes past the line that puts the
// text's last line on the bottom row.
uint16_t clamp_to_last_page(uint32_t top, uint16_t total) {
    if (top + (kViewRows - 1) > total) top = total - (kViewRows - 1);
    return static_cast<uint16_t>(top);
}

}  // namespace

bool viewer_accepts(uint16_t code) {
    switch (code) {
        case ui::key::Up:
        case ui::key::Down:
        case ui::key::PgUp:
        case ui::key::PgDn:
        case ui::key::CtrlPgUp:
        case ui::key::CtrlPgDn:
        case ui::key::Home:
        case ui::key::Esc:
        case ui::MOUSERT:
            return true;
        default:
            return false;
    }
}

uint16_t viewer_wheel(uint16_t top, uint16_t total, int notch) {
    for (int i = 0; i < kWheelLines; ++i)
        top = viewer_step(top, total, notch < 0 ? ui::key::Up : ui::key::Down);
    return top;
}

uint16_t viewer_step(uint16_t top, uint16_t total, uint16_t code) {
    // A text that fits on one page never moves down.
    const bool scrolls = total > kViewRows;
    switch (code) {
        case ui::key::Up:
            return top > 1 ? static_cast<uint16_t>(top - 1) : top;
        case ui::key::Down:
            return scrolls ? clamp_to_last_page(top + 1u, total) : top;
        case ui::key::PgUp:
            return top > kViewRows ? static_cast<uint16_t>(top - kViewRows) : 1;
        case ui::key::PgDn:
            return scrolls ? clamp_to_last_page(top + uint32_t{kViewRows}, total) : top;
        case ui::key::CtrlPgUp:
            return 1;
        case ui::key::CtrlPgDn:
            return scrolls ? static_cast<uint16_t>(total - (kViewRows - 1)) : top;
        default:
            return top;
    }
}

void Reader::DISPLAYPICK() {
    ui::Ui& u = m_ui;

    u.WRITEAT(1, 1, WHITE, RED, ui::CENTER("Lirrowen #" + FILETOREAD, 80));
    u.FBOX(2, 2, 79, 24, YELLOW, BLUE, 1);
    // Double horizontal lines on a single-line box.
    u.WRITEAT(2, 2, YELLOW, BLUE, ui::byte(213) + ui::REPLICATE(76, ui::byte(205)) + ui::byte(184));
    u.WRITEAT(2, 24, YELLOW, BLUE,
              ui::byte(212) + ui::REPLICATE(76, ui::byte(205)) + ui::byte(190));
    if (u.MOUSEINSTALLED)
        u.WRITECENTER(25, BLACK, YELLOW, kMouseStatus);
    else
        u.WRITECENTER(25, BLACK, LIGHTGREEN, kKeyStatus);

    uint16_t top = STARTLINE;
    std::string text;  // one buffer for every row of every page
    auto draw_text = [&] {
        for (int r = 0; r < kViewRows; ++r) {
            uint32_t n = uint32_t{top} + static_cast<uint32_t>(r);
            text.assign(n <= TOTALLINES ? line_view(static_cast<uint16_t>(n)) : std::string_view());
            text.resize(kViewWidth, ' ');  // cut at the frame, or padded to it
            u.WRITEAT(3, 3 + r, WHITE, BLUE, text);
        }
    };
    draw_text();
    viewer_find_start();
    bool marked = viewer_find_marks(top);

    if (u.MOUSEINSTALLED) {
        u.WRITEAT(kArrowX, kUpArrowY, YELLOW, BLUE, std::string(1, ui::byte(24)));
        u.WRITEAT(kArrowX, kDownArrowY, YELLOW, BLUE, std::string(1, ui::byte(25)));
    }
    // Buttons are reported the moment they go down and on every poll while
    // held, which is what makes a held arrow repeat.
    u.WAITFORBUTTONRELEASE = false;

    // The wheel scrolls too, three lines a notch.
    u.accept_wheel(true);
    uint16_t code = 0;
    do {
        u.SHOWMOUSE();
        std::vector<int> notches;
        // An ignored button still held would be reported again at once:
        // then wait for something new before looking again.
        bool idle_button = false;
        for (;;) {
            ui::InputServices::Command c = u.next_command(idle_button);
            if (c.kind == ui::InputServices::Command::Kind::Notch) {
                notches = std::move(c.notches);
                code = 0;
                break;
            }
            const bool button = c.kind == ui::InputServices::Command::Kind::Buttons;
            code = button ? u.MOUSEKEYWORD() : c.key;
            if (code == ui::MOUSELFT && u.MOUSEWHEREX() == kArrowX) {
                if (u.MOUSEWHEREY() == kUpArrowY) {
                    code = ui::key::Up;
                    u.DELAY(kArrowRepeatMs);
                } else if (u.MOUSEWHEREY() == kDownArrowY) {
                    code = ui::key::Down;
                    u.DELAY(kArrowRepeatMs);
                }
            }
            if (viewer_accepts(code) || finds_in_viewer(code)) break;
            // Any key after a find takes its marks away.
            if (marked && code != 0) break;
            idle_button = button;
        }
        u.HIDEMOUSE();
        // A flick of the wheel is one move: all its notches, one redraw.
        if (finds_in_viewer(code)) {
            top = viewer_find(code, top);
        } else if (!notches.empty()) {
            for (int notch : notches) top = viewer_wheel(top, TOTALLINES, notch);
        } else {
            top = viewer_step(top, TOTALLINES, code);
        }
        draw_text();
        marked = viewer_find_marks(top);
    } while (code != ui::key::Esc && code != ui::MOUSERT);
    u.accept_wheel(false);

    // A button still down would reach whatever reads input next; give it time to come up.
    if (u.MOUSEPRESSED()) u.DELAY(ui::kButtonPauseMs);
    paint_background();
}

}  // namespace reader
