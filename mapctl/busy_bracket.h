// The map control's busy depth, shared by the layer commands and the
// service calls: while the control works it tells its host once to show
// the wait state (repaint now) and, when all work is done, to redraw
// (invalidate).
//
// enter() adds 1 and fires the host's repaint-now callback when the depth
// has become 1; leave() subtracts 1 (never below 0) and fires invalidate
// when it has become 0. raise() and lower() move the depth alone, for a
// caller that decides itself what to fire (a service call repaints only
// before the first request of a batch and raises the depth just around
// that call, so a callback that sends a request does not repaint again).
//
// Borrows the control's callback table. The control's thread only.
#pragma once

#include <cstdint>

#include "mapctl/host_callbacks.h"

namespace velmo {

class busy_bracket {
 public:
  explicit busy_bracket(const host_callback_table& callbacks) : callbacks_(callbacks) {}

  void enter();
  void leave();
  // The depth after the change.
  int32_t raise() { return ++depth_; }
  int32_t lower() { return depth_ > 0 ? --depth_ : 0; }
  int32_t depth() const { return depth_; }

 private:
  const host_callback_table& callbacks_;
  int32_t depth_ = 0;
};

}  // namespace velmo
