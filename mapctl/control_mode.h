// Interaction modes of the map control: entering one over the current mode
// and returning to the previous one (map_control::mode and mode_stack).
//
// set_mode (m, a): for m != 0 the current mode record is pushed with the
// mode message in force as its text (so that message is shown again when
// the new mode is left) and the new one is (m, a, the current layer, the
// same message); for m == 0
// the drawn points are forgotten and the top of the stack comes back (mode 1
// with argument 0, layer and text kept, when the stack is empty). The mode
// message becomes the record's text and the host's invalidate callback
// fires; when the vertex-marker flag (modes 5, 6 and 16) changes, the map is
// marked dirty and the callback fires again. The argument is the mode taken
// again after each completed action (0: back to the previous mode).
//
// end_action, the end step after a completed action: a mode with an
// argument becomes that mode again (layer and text stay); otherwise the
// top of the stack comes back, and mode 1 with argument 0 when the stack
// is empty. The mode message becomes the record's text; the vertex-marker
// flag follows modes 5 and 6 only, and its change marks the map dirty and
// fires the invalidate callback.
//
// Operates on the control it is given; the control's thread only.
#pragma once

#include <cstdint>

namespace velmo {

class map_control;

// The new mode number (its low byte).
int32_t set_mode(map_control& control, int32_t mode, int32_t argument);
void end_action(map_control& control);

}  // namespace velmo
