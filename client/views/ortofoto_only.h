// The orthophoto-only display: the layers that have a description, are
// shown and are not the orthophoto (a description without "Ortofoto",
// exact case) are switched off, and the next switch turns exactly those on
// again. The state is the document's; each hide forgets the names of the
// previous one.
//
// UI thread only, as the map control.
#pragma once

#include <string>
#include <vector>

namespace velmo {

class map_control;

struct ortofoto_only_state {
  bool hidden = false;
  std::vector<std::string> switched_off;  // by the last hide, in layer order
};

// Hides or shows again, then asks the map to repaint.
void ToggleOrtofoto(map_control& map, ortofoto_only_state& state);

}  // namespace velmo
