// The find window and the find's message windows, in the look of the
// reader's other windows: a growing window, double frame, white on red,
// centred rows and the yellow-on-black prompt.
#include "reader/issue_scan.h"
#include "reader/reader.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;

namespace {

constexpr int kLeft = 10, kTop = 9, kRight = 70, kBottom = 15;
constexpr int kTitleRow = 11, kPromptRow = 14;
constexpr int kFieldX = 14, kFieldY = 12;
constexpr std::size_t kFieldWidth = 53;
constexpr const char* kPrompt = " Enter to find - Esc to cancel ";

// A key that puts its character into the field: anything with a
// character code but the controls (a typed é comes as its CP437 byte).
bool is_character(uint16_t code) {
    uint8_t c = code & 0xFF;
    return c >= 32 && c != 127;
}

}  // namespace

std::optional<std::string> Reader::find_window(const std::string& title) {
    ui::Ui& u = m_ui;
    u.GROWMKWIN(kLeft, kTop, kRight, kBottom, WHITE, RED, 2);
    u.WRITECENTER(kTitleRow, WHITE, RED, title);
    u.WRITECENTER(kPromptRow, YELLOW, BLACK, kPrompt);
    u.ONCURSOR();
    // The wheel means nothing here; its notches must not reach the screen
    // below. A pasted text comes whole.
    const bool wheel = u.accept_wheel(false);
    const bool paste = u.accept_paste(true);

    // The last text is offered again: Enter takes it, a character typed
    // replaces it, Backspace clears it, Right or End keeps it to edit.
    std::string text = m_find.text;
    bool offered = !text.empty();
    auto draw = [&] {
        // The end of a long text shows, with the cursor after it.
        std::size_t shown = std::min(text.size(), kFieldWidth - 1);
        u.FASTWRITE(kFieldX, kFieldY, ui::attr(WHITE, BLUE),
                    ui::PADCH(text.substr(text.size() - shown), ' ', kFieldWidth));
        if (offered)
            for (std::size_t i = 0; i < shown; ++i)
                u.screen().at(kFieldX + static_cast<int>(i), kFieldY).attr =
                    ui::attr(BLACK, LIGHTGRAY);
        u.screen().cursor_x = kFieldX + static_cast<int>(shown);
        u.screen().cursor_y = kFieldY;
    };

    std::optional<std::string> result;
    bool idle_button = false;
    for (bool done = false; !done;) {
        draw();
        u.SHOWMOUSE();
        // Keys that wait are taken one after another before the screen is
        // shown again, so the field keeps up with the fastest typing.
        ui::InputServices::Command c = u.next_command(idle_button);
        idle_button = false;
        if (c.kind == ui::InputServices::Command::Kind::Notch) continue;
        const bool button = c.kind == ui::InputServices::Command::Kind::Buttons;
        const uint16_t code = button ? u.MOUSEKEYWORD() : c.key;
        switch (code) {
            case ui::key::Esc:
            case ui::MOUSERT:
                done = true;
                break;
            case ui::key::Enter:
                if (!text.empty()) result = text;
                done = true;
                break;
            case ui::key::Backspace:
                if (offered)
                    text.clear();
                else if (!text.empty())
                    text.pop_back();
                offered = false;
                break;
            case ui::key::Right:
            case ui::key::End:
                offered = false;
                break;
            default:
                if (is_character(code)) {
                    if (offered) text.clear();
                    offered = false;
                    // A longer text could never be found in a line the store holds.
                    if (text.size() < kHeldLineLen) text += static_cast<char>(code & 0xFF);
                } else {
                    // A button that means nothing here: news first, before it counts again.
                    idle_button = button;
                }
                break;
        }
    }
    u.HIDEMOUSE();
    if (u.MOUSEPRESSED()) u.DELAY(ui::kButtonPauseMs);
    u.RMWIN();
    u.accept_paste(paste);
    u.accept_wheel(wheel);
    return result;
}

void Reader::find_message(const std::vector<std::string>& rows) {
    const int prompt = kTitleRow + static_cast<int>(rows.size()) + 1;
    m_ui.GROWMKWIN(kLeft, kTop, kRight, prompt + 2, WHITE, RED, 2);
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_ui.WRITECENTER(kTitleRow + static_cast<int>(i), WHITE, RED, rows[i]);
    m_ui.WRITECENTER(prompt, YELLOW, BLACK, " Press any key/mouse button to continue ");
    close_on_any_key();
}

}  // namespace reader
