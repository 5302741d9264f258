#include "mapctl/control_mode.h"

#include "mapctl/map_control.h"

namespace velmo {

namespace {

bool is_vertex_mode(int32_t mode) { return mode == 5 || mode == 6 || mode == 16; }

void set_vertex_mode(map_control& control, bool on) {
  if (on == control.vertex_mode) return;
  control.vertex_mode = on;
  control.map_dirty = true;
  control.invalidate();
}

// The top of the stack comes back; with nothing stacked, mode 1 without
// argument (layer and text kept).
void pop_mode(map_control& control) {
  mode_record& current = control.mode;
  if (!control.mode_stack.empty()) {
    current = control.mode_stack.back();
    control.mode_stack.pop_back();
  } else {
    current.mode = 1;
    current.argument = 0;
  }
}

}  // namespace

int32_t set_mode(map_control& control, int32_t mode, int32_t argument) {
  mode_record& current = control.mode;
  if (mode != 0) {
    // The kind-0 message shown now comes back when the new mode is left,
    // also when it was set after the current mode began.
    current.text = control.mode_message;
    control.mode_stack.push_back(current);
    current = mode_record{mode, argument, control.current_layer, control.mode_message};
  } else {
    control.drawn_points.clear();
    pop_mode(control);
  }
  // The message in force when a mode was entered comes back when it is left.
  control.mode_message = current.text;
  control.invalidate();
  set_vertex_mode(control, is_vertex_mode(current.mode));
  return current.mode & 0xFF;
}

void end_action(map_control& control) {
  mode_record& current = control.mode;
  if (current.argument != 0) {
    current.mode = current.argument;
  } else {
    pop_mode(control);
  }
  control.mode_message = current.text;
  // Mode 16 shows no markers once its action is done.
  set_vertex_mode(control, current.mode == 5 || current.mode == 6);
}

}  // namespace velmo
