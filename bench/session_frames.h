// The screens of a whole reading session, as the reader presents them on
// the headless console: the opening screen passed, issue 1 opened, every
// article chosen in turn, paged with PgDn until the next one is in view (the
// last to the end of the text), left with Esc, Down to the next; then out.
// The frame writer's benchmarks replay them for each terminal type.
#pragma once

#include <string>
#include <vector>

#include "ui/screen.h"

namespace bench {

// Every frame presented, in order, reading issue 1 of the folder.
std::vector<ui::Screen> reading_session_frames(const std::string& folder);

}  // namespace bench
