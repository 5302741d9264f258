#include "terrain3d/frame_open.h"

namespace terrain3d {

bool open_frame(platform::ui::Dialog& frame, platform::ui::Wnd& view, platform::ui::Point at,
                platform::ui::Wnd* owner) {
  if (!frame.Create(owner, false) || !view.IsWindow()) {
    view.DestroyWindow();
    frame.DestroyWindow();
    return false;
  }
  // Not above every window: the main program's dialogs and the charts
  // (owned by the 3D frame) must come over it.
  frame.SetPosition(at);
  frame.ShowWindow(true);
  return true;
}

}  // namespace terrain3d
