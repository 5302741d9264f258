#include "mapctl/control_mode.h"

#include "mapctl/map_control.h"

namespace velmo {

int32_t set_mode(map_control& control, int32_t mode, int32_t argument) {
  mode_record& current = control.mode;
  if (mode != 0) {
    control.mode_stack.push_back(current);
    current = mode_record{mode, argument, control.current_layer, current.text};
  } else {
    control.drawn_points.clear();
    if (!control.mode_stack.empty()) {
      current = control.mode_stack.back();
      control.mode_stack.pop_back();
    } else {
      current.mode = 1;
      current.argument = 0;
    }
  }
  control.invalidate();
  return current.mode & 0xFF;
}

}  // namespace velmo
