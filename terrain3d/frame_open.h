// Opening a viewer frame that holds one view: the frame is built modeless
// (its OnInitDialog makes the view), placed at `at` and shown, owned by
// `owner` when given (kept above it by the desktop), never above every
// window. When the frame or its view could not be made, both are
// destroyed and the result is false. UI thread only.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/types.h"

namespace terrain3d {

bool open_frame(platform::ui::Dialog& frame, platform::ui::Wnd& view, platform::ui::Point at,
                platform::ui::Wnd* owner);

}  // namespace terrain3d
