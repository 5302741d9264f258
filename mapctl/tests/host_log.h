// Records the host's repaint-now and invalidate calls of a map control, each
// with the value of a counter of the control at the time ("repaint@1"): the
// busy depth, or another count of running work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapctl/map_control.h"

namespace velmo::testing {

struct host_log {
  const int32_t* counter = nullptr;
  std::vector<std::string> calls;
  void install(map_control& c) { install(c, c.busy_depth); }
  void install(map_control& c, const int32_t& watched) {
    counter = &watched;
    c.set_repaint_now_callback(
        [](void* u) {
          auto* l = static_cast<host_log*>(u);
          l->calls.push_back("repaint@" + std::to_string(*l->counter));
        },
        this);
    c.set_invalidate_callback(
        [](void* u) {
          auto* l = static_cast<host_log*>(u);
          l->calls.push_back("invalidate@" + std::to_string(*l->counter));
        },
        this);
  }
};

}  // namespace velmo::testing
