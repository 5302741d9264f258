// A window whose client area has one exact size, filled edge to edge by its
// contents: for frames that hold a single view placed at (0, 0) with the
// frame's own size, without the margins a dialog's layout keeps around its
// controls. UI thread only.
#pragma once

#include "platform/ui/types.h"

namespace platform::ui {

class Wnd;

// Drops the margins and spacing of the window's layout and fixes its client
// area at `client` pixels; the user cannot resize it. False when the window
// does not exist or the size is empty.
bool fix_client_size(Wnd& w, Size client);

}  // namespace platform::ui
