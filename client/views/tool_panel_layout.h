// Where the side panel's controls go (CToolPanel::RecalcPanelLayout), from
// the block toolbar's client height `b` and width `w`, the panel's client
// width `pw` and height `ph` and the tab strip's client height `th`, all in
// pixels: the block list fills the space between the block toolbar and the
// shown tab's toolbar, the tab's list is 200 pixels high and ends 2 pixels
// above the tab strip, which runs along the bottom edge. A panel too small
// gives the block list a negative height, which the window takes as empty.
// Plain arithmetic; any thread.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

namespace velmo {

struct panel_layout {
  platform::ui::Rect block_list;
  platform::ui::Rect tab_toolbar;  // each of the four tab toolbars
  platform::ui::Rect tab_list;     // each of the four tab lists
  platform::ui::Rect tabs;
};

panel_layout compute_panel_layout(int32_t b, int32_t w, int32_t pw, int32_t ph, int32_t th);

}  // namespace velmo
