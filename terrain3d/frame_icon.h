// Icon 128, ours: a terrain mesh with a red parcel on it under a night sky,
// 32 x 32 pixels with transparent corners. It is the window icon of the
// library's frames (the 3D window and the chart windows), which the desktop
// shows in their captions, the task list and for a minimised window.
// set_frame_icon draws and registers it once per process and gives it to
// the frame's top-level window; UI thread only.
#pragma once

#include <cstdint>

namespace platform::ui {
class Wnd;
}

namespace terrain3d {

inline constexpr int32_t kFrameIcon = 128;

// False when the frame has no window or the icon could not be made.
bool set_frame_icon(platform::ui::Wnd& frame);

}  // namespace terrain3d
