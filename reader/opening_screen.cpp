/*
 * Paints the opening screen from top to bottom and then waits for a key or button. The title band
 * comes first, then the picture, cell by cell from two parallel tables, then a credit block on
 * either side and the prompt on the last row. Nothing is cleared at the end; start_up does that
 * once this returns.
 */
#include <string_view>

#include "reader/picture.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "ui/strings.h"

namespace reader {

using namespace ui::colours;

namespace {

constexpr const char* kMagazineName = "Lirrowen";
constexpr std::size_t kLeftBlockWidth = 17;
constexpr std::size_t kRightBlockWidth = 18;

// A longer name would run over the picture or off the screen.
static_assert(std::string_view(settings::kProgrammer).size() <= kLeftBlockWidth);
// The left block fills columns 3 to 19, the picture 21 to 59 and the right block 60 to 77.
static_assert(std::string_view(settings::kEditor).size() <= kRightBlockWidth);

}  // namespace

void Reader::OPENINGSCREEN() {
    ui::Ui& u = m_ui;
    u.CLRSCR();

    u.CLEARTEXT(1, 1, 80, 3, BLUE, BLUE);
    u.WRITECENTER(2, YELLOW, BLUE, letter_spaced_title(kMagazineName, kIssues));

    for (int k = 0; k < kPictureCells; ++k) {
        // Cells run row by row: k = 40 gives column 22, row 8.
        u.FASTWRITE(kPictureLeft + k % kPictureCols, kPictureTop + k / kPictureCols,
                    PICTUREATTRS[k], std::string(1, static_cast<char>(PICTURECHARS[k])));
    }

    const std::string left[] = {ui::CENTER("Programming", kLeftBlockWidth),
                                ui::CENTER("by", kLeftBlockWidth),
                                ui::CENTER(settings::kProgrammer, kLeftBlockWidth)};
    const std::string right[] = {ui::CENTER("Edited", kRightBlockWidth),
                                 ui::CENTER("by", kRightBlockWidth),
                                 ui::CENTER(settings::kEditor, kRightBlockWidth)};
    for (int i = 0; i < 3; ++i) u.WRITEAT(3, 10 + i, WHITE, GREEN, left[i]);
    for (int i = 0; i < 3; ++i) u.WRITEAT(60, 10 + i, WHITE, RED, right[i]);

    u.WRITECENTER(25, BLACK, YELLOW, " Press any key when ready ");

    // The key that ends this screen is the issue menu's first key.
    wait_any();
}

}  // namespace reader
