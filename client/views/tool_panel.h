// CToolPanel: the side panel, the left pane of the main frame. An empty pane
// so far; its lists of layers, entities and blocks come with the side panel.
//
// Owned by the main frame. UI thread only.
#pragma once

#include "platform/ui/frame.h"

namespace velmo {

class CToolPanel : public platform::ui::View {};

}  // namespace velmo
