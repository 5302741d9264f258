// Setting and firing the host's callback slots.

#include "mapctl/map_control.h"

namespace velmo {

void map_control::set_invalidate_callback(callback_slot<>::function fn, void* user) {
  host_callbacks.on_invalidate.set(fn, user);
}
void map_control::set_repaint_now_callback(callback_slot<>::function fn, void* user) {
  host_callbacks.on_repaint_now.set(fn, user);
}
void map_control::set_window_selected_callback(
    callback_slot<double, double, double, double>::function fn, void* user) {
  host_callbacks.on_window_selected.set(fn, user);
}
void map_control::set_right_click_callback(callback_slot<std::string, int32_t>::function fn,
                                           void* user) {
  host_callbacks.on_right_click.set(fn, user);
}
void map_control::set_object_picked_callback(callback_slot<std::string>::function fn, void* user) {
  host_callbacks.on_object_picked.set(fn, user);
}
void map_control::set_point_entered_callback(callback_slot<int32_t, double, double>::function fn,
                                             void* user) {
  host_callbacks.on_point_entered.set(fn, user);
}
void map_control::set_segment_drawn_callback(
    callback_slot<double, double, double, double>::function fn, void* user) {
  host_callbacks.on_segment_drawn.set(fn, user);
}

void map_control::invalidate() const { host_callbacks.on_invalidate.fire(); }
void map_control::repaint_now() const { host_callbacks.on_repaint_now.fire(); }
void map_control::fire_window_selected(double x1, double y1, double x2, double y2) const {
  host_callbacks.on_window_selected.fire(x1, y1, x2, y2);
}
void map_control::fire_right_click(const std::string& layer_name, int32_t record_id) const {
  host_callbacks.on_right_click.fire(layer_name, record_id);
}
void map_control::fire_object_picked(const std::string& layer_name) const {
  host_callbacks.on_object_picked.fire(layer_name);
}
void map_control::fire_point_entered(int32_t code, double x, double y) const {
  host_callbacks.on_point_entered.fire(code, x, y);
}
void map_control::fire_segment_drawn(double x1, double y1, double x2, double y2) const {
  host_callbacks.on_segment_drawn.fire(x1, y1, x2, y2);
}
void map_control::fire_records_selected(map_layer* layer, int32_t last_id) const {
  host_callbacks.on_records_selected.fire(layer, last_id);
}
void map_control::fire_env_changed(map_layer* layer) const {
  host_callbacks.on_env_changed.fire(layer);
}
void map_control::fire_layer_config(map_layer* layer) const {
  host_callbacks.on_layer_config.fire(layer);
}

void map_control::on_layer_changed(void* control) {
  static_cast<map_control*>(control)->map_dirty = true;
}

void map_control::tool_repaint_now(void* control) {
  static_cast<map_control*>(control)->repaint_now();
}

}  // namespace velmo
