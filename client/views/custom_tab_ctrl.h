// CCustomTabCtrl: the owner-drawn tab strip of the side panel and the
// editing tool window is the platform's tab strip under that name. Its
// style value 4 (navigation buttons only while the tabs do not fit) is how
// the platform's strip always behaves; TCS_BOTTOM puts the tabs along the
// bottom edge, as the published control draws them. The parent gets
// TCN_SELCHANGE when the user picks another tab. UI thread only.
#pragma once

#include "platform/ui/controls.h"

namespace velmo {

using CCustomTabCtrl = platform::ui::TabCtrl;

}  // namespace velmo
