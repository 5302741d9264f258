// The show state of a top-level window (IsZoomed, IsIconic). UI thread only.
#pragma once

namespace platform::ui {

class Wnd;

// True when the window is shown maximised.
bool IsZoomed(const Wnd& w);
// True when the window is minimised.
bool IsIconic(const Wnd& w);

}  // namespace platform::ui
