// Every entry point of the host's mouse and key events: moves, button
// presses and releases, keys (contract in mapctl/mouse_actions.h).

#include "mapctl/mouse_actions.h"

#include <cmath>

#include "mapctl/control_mode.h"
#include "mapctl/map_control.h"
#include "mapctl/tool_panel_layers.h"

namespace velmo {

namespace {

bool follows_mouse(int32_t mode) {
  return mode == 3 || mode == 6 || mode == 10 || mode == 15 || mode == 16 || mode == 19;
}

// Panels work in whole window pixels.
int32_t pixel_of(double v) { return static_cast<int32_t>(std::lround(v)); }

bool snaps_on_hover(int32_t mode) {
  return mode == 1 || mode == 5 || mode == 6 || mode == 7 || mode == 8 || mode == 11;
}

}  // namespace

bool map_control::mouse_move(double x, double y, const pointer_keys& keys) {
  mouse_pixel = {x, y};
  mouse_point = window_to_map(x, y);
  // The panels float over the map: they see the pointer first.
  bool repaint = tools_mouse_move(pixel_of(x), pixel_of(y));
  repaint = repaint || !drawn_points.empty() || follows_mouse(mode.mode);
  if (snaps_on_hover(mode.mode)) {
    snap_search(keys.alt);
    if (snap.found || snap.marker_shown) repaint = true;
  } else if (snap.found) {
    snap.found = false;
    repaint = true;
  }
  // The middle button or Ctrl drags the map: the anchor stays under the
  // mouse.
  const bool drag = keys.middle || keys.ctrl;
  if (panning) {
    if (!drag) {
      panning = false;
    } else {
      zoom(16, mouse_point.x - pan_anchor.x, mouse_point.y - pan_anchor.y);
      repaint = true;
    }
  } else if (drag) {
    panning = true;
    pan_anchor = mouse_point;
  }
  if (repaint) invalidate();
  return repaint;
}

bool map_control::left_button_down() {
  if (tools_button_down(pixel_of(mouse_pixel.x), pixel_of(mouse_pixel.y))) return false;
  switch (mode.mode) {
    case 2:
    case 9:
      first_point = mouse_point;
      ++mode.mode;
      break;
    case 5:
    case 18:
      vertex_search(false);
      if (!snap_hits.empty()) {
        first_point = {snap_hits.back().x, snap_hits.back().y};
        ++mode.mode;
      }
      break;
    default:
      return false;
  }
  invalidate();
  return true;
}

bool map_control::left_button_up(uint32_t& flags) {
  const auto snapped = [this] {
    if (snap.found) mouse_point = snap.point;
  };
  // A release a panel takes does nothing on the map.
  if (tools_button_up(pixel_of(mouse_pixel.x), pixel_of(mouse_pixel.y))) return false;
  bool handled = true, finished = false, report = false;
  switch (mode.mode) {
    case 1:
      snapped();
      finished = report = true;
      break;
    case 3:
      zoom_to_rect(mouse_point.x, mouse_point.y, first_point.x, first_point.y);
      flags |= kReleaseZoomed;
      finished = true;
      break;
    case 4:
    case 13: {
      map_layer* const before = current_layer;
      if (mode.mode == 13) current_layer = pick_context;
      handled = select_in_window("inv", mouse_point.x, mouse_point.y, 0, 0) > 0;
      current_layer = before;
      finished = report = true;
      break;
    }
    case 5:
      handled = false;
      break;
    case 6:
      snapped();
      if (apply_vertex_edit() > 0) flags |= kReleaseGeometryChanged;
      finished = true;
      break;
    case 7:
    case 8:
    case 11:
    case 12:
      if (drawing_refused()) {
        flags |= kReleasePointRefused;
        break;
      }
      snapped();
      drawn_points.push_back(mouse_point);
      if (mode.mode != 7 && drawn_figure_crosses(false)) {
        remove_last_drawn_point();
        flags |= kReleasePointRefused;
      }
      break;
    case 10:
      flags |= kReleaseWindowSelected;
      finished = true;
      break;
    case 14:
      first_point = mouse_point;
      mode.mode = 15;
      break;
    case 15:
      flags |= kReleaseDragFinished;
      finished = true;
      break;
    case 16:
      vertex_search(true);
      if (apply_vertex_edit() > 0) flags |= kReleaseGeometryChanged;
      finished = true;
      break;
    case 17:
      snapped();
      if (tarno_ui::tool_ppicker* picker = point_picker()) picker->add_point(mouse_point.x, mouse_point.y);
      finished = true;
      break;
    case 19:
      snapped();
      if (tarno_ui::tool_ppicker* picker = point_picker(); picker && !snap_hits.empty())
        picker->move_point(static_cast<int32_t>(snap_hits.front().id), mouse_point.x, mouse_point.y);
      snap_hits.clear();
      finished = true;
      break;
    default:  // 2, 9, 18 and modes outside 1 to 19
      handled = false;
      report = true;
      break;
  }
  if (handled) invalidate();
  if (!(flags & kReleaseZoomed)) {
    if (flags & kReleaseWindowSelected) {
      fire_window_selected(first_point.x, first_point.y, mouse_point.x, mouse_point.y);
    } else if (flags & kReleaseDragFinished) {
      fire_segment_drawn(first_point.x, first_point.y, mouse_point.x, mouse_point.y);
    }
  }
  if (flags & kReleaseGeometryChanged)
    fire_object_picked(current_layer ? current_layer->name : std::string());
  if (finished) end_action(*this);
  if (report) fire_point_entered(0, mouse_point.x, mouse_point.y);
  return handled;
}

bool map_control::right_button_up(int32_t& result, int32_t& record_id, map_layer*& layer) {
  result = kRightNothing;
  record_id = 0;
  layer = nullptr;
  bool handled = true;
  const auto store = [&](void (map_control::*create)(int32_t&, map_layer*&)) {
    (this->*create)(record_id, layer);
    if (record_id != 0) result = kRightStored;
    end_action(*this);
  };
  const auto drop = [&] {
    drawn_points.clear();
    end_action(*this);
  };
  switch (mode.mode) {
    case 2:
    case 9:
    case 14:
    case 17:
    case 18:
      mode.argument = 0;
      end_action(*this);
      break;
    case 4:
    case 13: {
      const map_layer* picked_from = mode.mode == 13 ? pick_context : current_layer;
      if (options.right_pick_clear && picked_from) clear_layers(picked_from->name + "_picked");
      break;
    }
    case 7:
      if (!mode.layer || drawn_points.size() <= 2) {
        drop();
        break;
      }
      // A closing segment that crosses the outline takes points off, and
      // drawing goes on.
      while (drawn_figure_crosses(true)) {
        remove_last_drawn_point();
        result = kRightGoesOn;
      }
      if (result != kRightGoesOn) store(&map_control::create_polygon_from_points);
      break;
    case 8:
      if (!mode.layer || drawn_points.size() < 2) {
        drop();
        break;
      }
      cut_along_line(layer);
      result = kRightCut;
      end_action(*this);
      break;
    case 11:
    case 12:
      if (!mode.layer || drawn_points.size() < 2) {
        drop();
        break;
      }
      store(mode.mode == 11 ? &map_control::create_line_from_points
                            : &map_control::create_buffer_polygon);
      break;
    default:
      handled = false;
      break;
  }
  if (handled) invalidate();
  switch (result) {
    case kRightStored:
      fire_right_click(layer->name, record_id);
      break;
    case kRightCut:
      fire_object_picked(layer->name);
      break;
    case kRightGoesOn:
      break;
    default:
      fire_point_entered(2, mouse_point.x, mouse_point.y);
      break;
  }
  return handled;
}

bool map_control::key_down(int32_t key) {
  bool handled = false;
  if (buffer_keys) {
    if (!current_layer) return false;
    double& size = current_layer->recordset()->line_buffer_size;
    if (key == kKeyPadPlus) {
      size += 0.25;
      handled = true;
    } else if (key == kKeyPadMinus) {
      size -= 0.25;
      handled = true;
    }
  }
  if (zoom_keys) {
    if (key == kKeyZoomIn) {
      zoom(2, 0, 0);
      handled = true;
    } else if (key == kKeyZoomOut) {
      zoom(1, 0, 0);
      handled = true;
    }
  }
  invalidate();
  return handled;
}

}  // namespace velmo
