// A road of calls that stops at the first server that does not answer:
// map_control::hold_unanswered set for the life of the object, then
// restored. The map control must outlive it. UI thread only.
#pragma once

#include "mapctl/map_control.h"

namespace velmo {

class unanswered_hold {
 public:
  explicit unanswered_hold(map_control& map) : map_(map), saved_(map.hold_unanswered) {
    map.hold_unanswered = true;
  }
  ~unanswered_hold() { map_.hold_unanswered = saved_; }
  unanswered_hold(const unanswered_hold&) = delete;
  unanswered_hold& operator=(const unanswered_hold&) = delete;

 private:
  map_control& map_;
  bool saved_;
};

}  // namespace velmo
