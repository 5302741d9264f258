// The screen's dots per inch: 96 when no GUI application exists or when it
// runs on the offscreen platform (tests), otherwise the primary screen's
// logical resolution. Call from the GUI thread.
#pragma once

namespace platform::gfx {

double screen_dpi_x();
double screen_dpi_y();

}  // namespace platform::gfx
