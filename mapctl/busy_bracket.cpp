#include "mapctl/busy_bracket.h"

#include "mapctl/map_control.h"

namespace velmo {

busy_bracket::busy_bracket(map_control& control) : control_(control) {
  if (++control_.busy_depth == 1) control_.repaint_now();
}

busy_bracket::~busy_bracket() {
  --control_.busy_depth;
  control_.map_outdated = true;
  if (control_.busy_depth == 0) control_.invalidate();
}

void repaint_before_blocking(map_control& control) {
  if (++control.busy_depth == 1) control.repaint_now();
  --control.busy_depth;
}

}  // namespace velmo
