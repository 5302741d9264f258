// A window whose client area is filled edge to edge by its contents: for
// frames that hold a single view placed at (0, 0) with the frame's own size,
// without the margins a dialog's layout keeps around its controls. The
// client area is either fixed at one size or given a first size that the
// window and the user may change later (a resizable template). UI thread
// only.
#pragma once

#include "platform/ui/types.h"

namespace platform::ui {

class Wnd;

// Drops the margins and spacing of the window's layout and fixes its client
// area at `client` pixels; the user cannot resize it. False when the window
// does not exist or the size is empty.
bool fix_client_size(Wnd& w, Size client);

// Drops the margins and spacing as above and sizes the client area to
// `client` pixels, held within the window's minimum size (SetMinTrackSize);
// the window stays resizable. False as above.
bool size_client(Wnd& w, Size client);

}  // namespace platform::ui
