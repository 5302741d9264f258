// The table of host callbacks through which the map control tells its host
// what happened: eleven slots, each a function and an opaque user-data
// pointer that the function receives first. A slot whose function is null
// is skipped, so a host installs only what it wants.
//
//   slot  name                 arguments after the user data
//   0     on_invalidate        none
//   1     on_repaint_now       none
//   2     on_window_selected   x1, y1, x2, y2 (map units)
//   3     on_right_click       layer name (a copy), new record id
//   4     on_object_picked     layer name (a copy)
//   5     on_point_entered     button code (0 left, 2 right), x, y
//   6     on_layer_progress    progress counter value, total, done
//   7     on_segment_drawn     x1, y1, x2, y2 (map units)
//   8     on_records_selected  selection layer, id of the last record added
//   9     on_env_changed       layer
//   10    on_layer_config      layer
//
// Layer names are passed by value so that a callback may remove the layer
// it is told about. Ownership: the table holds no ownership; a host clears
// the slots that point at itself before it goes away. Thread-safety: fired
// synchronously on the user-interface thread inside control operations.
#pragma once

#include <cstdint>
#include <string>

namespace velmo {

class map_layer;

// One slot: a function taking the user data first, then Args.
template <class... Args>
struct callback_slot {
  using function = void (*)(void* user, Args...);

  function fn = nullptr;
  void* user = nullptr;

  void set(function f, void* u) {
    fn = f;
    user = u;
  }
  // Calls the function when one is installed.
  void fire(Args... args) const {
    if (fn) fn(user, args...);
  }
};

// The progress report of long layer operations (slot 6), which every layer
// receives a copy of when it is made.
using progress_callback = void (*)(void* user, int32_t progress, int32_t total, int32_t done);

struct host_callback_table {
  callback_slot<> on_invalidate;                                      // 0
  callback_slot<> on_repaint_now;                                     // 1
  callback_slot<double, double, double, double> on_window_selected;  // 2
  callback_slot<std::string, int32_t> on_right_click;                 // 3
  callback_slot<std::string> on_object_picked;                        // 4
  callback_slot<int32_t, double, double> on_point_entered;            // 5
  callback_slot<int32_t, int32_t, int32_t> on_layer_progress;         // 6
  callback_slot<double, double, double, double> on_segment_drawn;    // 7
  callback_slot<map_layer*, int32_t> on_records_selected;             // 8
  callback_slot<map_layer*> on_env_changed;                           // 9
  callback_slot<map_layer*> on_layer_config;                          // 10
};

}  // namespace velmo
