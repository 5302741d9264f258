// A map control in a 400 x 300 pixel window on the national grid, a
// recorder of every host callback the mouse handlers fire, and the host's
// side of the events: each button event moves the mouse to its point
// first, as the host window does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"

namespace velmo::testing {

// The south-west corner of the fixture's view.
inline constexpr double kEast = 1650000.0, kNorth = 4810000.0;

// The point (dx, dy) metres from that corner.
inline geo_point at(double dx, double dy) { return {kEast + dx, kNorth + dy}; }

struct fired {
  std::string slot;  // "window", "right_click", "picked", "point", "segment", "selected"
  std::string layer;
  int32_t code = 0;  // point code, record id, last selected id
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class mouse_session {
 public:
  explicit mouse_session(map_control& ctl) : ctl(ctl) {
    ctl.set_window_rect(0, 0, 400, 300);
    show(kEast - 100, kNorth - 100, kEast + 300, kNorth + 200);
    ctl.set_invalidate_callback(&mouse_session::on_invalidate, this);
    ctl.set_window_selected_callback(&mouse_session::on_window, this);
    ctl.set_right_click_callback(&mouse_session::on_right_click, this);
    ctl.set_object_picked_callback(&mouse_session::on_picked, this);
    ctl.set_point_entered_callback(&mouse_session::on_point, this);
    ctl.set_segment_drawn_callback(&mouse_session::on_segment, this);
    ctl.host_callbacks.on_records_selected.set(&mouse_session::on_selected, this);
  }

  // Shows the map rectangle (west, south)-(east, north) in the window.
  void show(double west, double south, double east, double north) {
    ctl.set_extent(west, north, east, south);
    ctl.compute_scale();
  }

  void move(geo_point p, pointer_keys keys = {}) {
    const auto w = ctl.map_to_window(p.x, p.y);
    ctl.mouse_move(w.x, w.y, keys);
  }
  // Press and release at the point; the release's flags.
  uint32_t left_click(geo_point p, pointer_keys keys = {}) {
    move(p, keys);
    ctl.left_button_down();
    return left_up(p, keys);
  }
  uint32_t left_up(geo_point p, pointer_keys keys = {}) {
    move(p, keys);
    uint32_t flags = 0;
    ctl.left_button_up(flags);
    return flags;
  }
  // The right release's result; its id and layer stay in the session.
  int32_t right_click(geo_point p) {
    move(p);
    int32_t result = 0;
    ctl.right_button_up(result, right_id, right_layer);
    return result;
  }
  // Clicks every point, then the right button at the last one.
  int32_t draw(const std::vector<geo_point>& points) {
    for (const geo_point& p : points) left_click(p);
    return right_click(points.back());
  }

  map_control& ctl;
  std::vector<fired> events;
  int invalidations = 0;
  int32_t right_id = 0;
  map_layer* right_layer = nullptr;

 private:
  static mouse_session& self(void* s) { return *static_cast<mouse_session*>(s); }
  static void on_invalidate(void* s) { ++self(s).invalidations; }
  static void on_window(void* s, double a, double b, double c, double d) {
    self(s).events.push_back({"window", "", 0, a, b, c, d});
  }
  static void on_right_click(void* s, std::string layer, int32_t id) {
    self(s).events.push_back({"right_click", std::move(layer), id});
  }
  static void on_picked(void* s, std::string layer) {
    self(s).events.push_back({"picked", std::move(layer)});
  }
  static void on_point(void* s, int32_t code, double x, double y) {
    self(s).events.push_back({"point", "", code, x, y});
  }
  static void on_segment(void* s, double a, double b, double c, double d) {
    self(s).events.push_back({"segment", "", 0, a, b, c, d});
  }
  static void on_selected(void* s, map_layer* layer, int32_t id) {
    self(s).events.push_back({"selected", layer ? layer->name : "", id});
  }
};

// The slots fired, in order.
inline std::vector<std::string> slots_of(const std::vector<fired>& events) {
  std::vector<std::string> names;
  for (const fired& e : events) names.push_back(e.slot);
  return names;
}

}  // namespace velmo::testing
