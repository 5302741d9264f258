// Selection by a point or a window in the current layer's "_picked"
// selection layer.

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/geometry_contain.h"
#include "core/geometry_predicates.h"
#include "core/geometry_proximity.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_edit.h"

namespace velmo {

namespace {

struct select_words {
  bool bbox = false, remove = false, window = false, toggle = false, reset = false,
       internal = false, external = false;
};

select_words read_words(std::string_view text) {
  select_words w;
  for (const std::string& piece : split(text, ";\t\n\r+")) {
    const std::string word = trim(to_lower(piece));
    if (word == "bbox") w.bbox = true;
    else if (word == "rem") w.remove = true;
    else if (word == "wnd") w.window = true;
    else if (word == "inv") w.toggle = true;
    else if (word == "reset") w.reset = true;
    else if (word == "internal") w.internal = true;
    else if (word == "external") w.external = true;
    // "add" is the default on a data layer; other words are ignored.
  }
  return w;
}

}  // namespace

uint32_t map_control::select_in_window(std::string_view mode_text, double a, double b, double c,
                                       double d) {
  if (!current_layer) return 0;
  map_layer* target_layer = find_layer(current_layer->name + "_picked");
  if (!target_layer || !target_layer->pick_set()) return 0;
  if (!current_layer->is_pickable()) return 0;
  // A selection layer as current layer would need a selection of its own
  // selection; the control makes none, so it selects nothing.
  if (current_layer->is_selection()) return 0;
  pick_set& target = *target_layer->pick_set();
  const select_words w = read_words(mode_text);

  extent window;
  if (w.window) {
    window = {std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)};
  } else {
    const geo_point o = window_to_map(0, 0);
    const geo_point far = window_to_map(pick_half_box.x, pick_half_box.y);
    const double tx = std::fabs(far.x - o.x), ty = std::fabs(far.y - o.y);
    window = {a - tx, b - ty, a + tx, b + ty};
  }
  const double width = window.x2 - window.x1, height = window.y2 - window.y1;

  if (w.reset) target.clear();
  recordset& rs = *current_layer->recordset();
  std::vector<int32_t> ids;
  current_layer->ids_in_box(window, ids);
  const bool exact_polygons = rs.kind() == geometry_kind::polygon && !w.bbox;

  const auto box_test = [&](int32_t id) {
    extent box;
    if (!record_box(rs, id, box)) return false;
    if (w.internal) return box.within(window);
    if (w.external) return !box.within(window);
    return true;
  };

  uint32_t count = 0;
  int32_t last_selected = 0;
  for (const int32_t id : ids) {
    const int32_t slot = rs.slot_of(id);
    const geometry_value* g = rs.geometry_at(slot);
    bool designated = false;
    if (exact_polygons) {
      const polygon* p = g ? std::get_if<polygon>(g) : nullptr;
      if (!p) continue;
      if (!w.window) {
        designated = polygon_contains_point(*p, {a, b});
      } else if (w.internal || w.external) {
        designated = box_test(id);
      } else {
        extent box;
        designated = record_box(rs, id, box) && box.intersects(window) &&
                     polygon_intersects_rect(*p, window.x1, window.y1, window.x2, window.y2);
      }
    } else {
      designated = box_test(id);
      const vertex_list* points = g ? std::get_if<vertex_list>(g) : nullptr;
      if (designated && !w.internal && !w.external && points &&
          rs.kind() == geometry_kind::multipoint) {
        const nearest_point n = vertex_list_nearest_vertex(*points, a, b);
        designated = n.index >= 0 && std::fabs(n.point.x - a) <= width &&
                     std::fabs(n.point.y - b) <= height;
      }
    }
    if (!designated) continue;
    bool selected = false;
    if (w.toggle) {
      selected = target.toggle(id);
    } else if (w.remove) {
      target.remove_id(id);
    } else {
      selected = target.add(id);
    }
    ++count;
    if (selected) last_selected = id;
  }
  if (last_selected != 0) fire_records_selected(target_layer, last_selected);
  map_dirty = true;
  return count;
}

}  // namespace velmo
