#include "mapctl/busy_bracket.h"

namespace velmo {

void busy_bracket::enter() {
  if (raise() == 1) callbacks_.on_repaint_now.fire();
}

void busy_bracket::leave() {
  if (depth_ == 0) return;
  if (lower() == 0) callbacks_.on_invalidate.fire();
}

}  // namespace velmo
