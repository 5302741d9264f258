// The view: extent, window rectangle, scale, the zoom operations and the
// history of earlier views.

#include <cmath>
#include <string>

#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/numtext.h"

namespace velmo {

namespace {

constexpr double kMetresPerInch = 0.0254;

double sign_of(double v) { return v < 0 ? -1.0 : 1.0; }

bool usable(double v) { return v != 0 && std::isfinite(v); }

// The extent of a layer as zooming and positions read it.
extent layer_extent(map_layer& layer) {
  if (layer.is_selection()) return layer.pick_set()->get_extent();
  return layer.recordset()->get_extent();
}

// The record's box, or null when the layer has no such record or it has no
// box.
const double* record_box(map_layer& layer, int32_t id) {
  const recordset& rs = *layer.recordset();
  const int32_t slot = rs.slot_of(id);
  return slot < 0 ? nullptr : rs.record_at(slot)->bbox();
}

}  // namespace

void map_control::set_extent(double x1, double y1, double x2, double y2) {
  view_extent.set(x1, y1, x2, y2);
  transform.set_map(view_extent);
  map_dirty = true;
}

void map_control::set_window_rect(double x1, double y1, double x2, double y2) {
  if (x2 - x1 < 5 || y2 - y1 < 5) return;
  const extent& w = transform.window();
  const extent& m = transform.map();
  const geo_point c = m.centre();
  const double half_w = (m.x2 - m.x1) * (x2 - x1) / (w.x2 - w.x1) / 2;
  const double half_h = (m.y2 - m.y1) * (y2 - y1) / (w.y2 - w.y1) / 2;
  set_extent(c.x - half_w, c.y - half_h, c.x + half_w, c.y + half_h);
  transform.set_window({x1, y1, x2, y2});
  map_dirty = true;
}

platform::gfx::PointF map_control::map_to_window(double x, double y) const {
  return transform.map_to_window(x, y);
}

geo_point map_control::window_to_map(double px, double py) const {
  return transform.window_to_map(px, py);
}

bool map_control::compute_scale() {
  const extent& w = transform.window();
  const extent& m = transform.map();
  const double map_width = float(std::abs(m.x2 - m.x1));
  const double pixels = float(std::abs(w.x2 - w.x1));
  if (!usable(map_width) || !usable(pixels) || dpi_x <= 0) return false;
  current_scale = map_width / (pixels / dpi_x * kMetresPerInch);
  return true;
}

void map_control::window_size_at_scale(double s, double& width, double& height) const {
  const extent& w = transform.window();
  width = sign_of(width) * s * std::abs(w.x2 - w.x1) / dpi_x * kMetresPerInch;
  height = sign_of(height) * s * std::abs(w.y2 - w.y1) / dpi_y * kMetresPerInch;
}

void map_control::zoom_to_rect(double x1, double y1, double x2, double y2) {
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  double w = xmax - xmin;
  double h = -(ymax - ymin);
  if (w == 0 || h == 0) {
    w = view_extent.x2 - view_extent.x1;
    h = view_extent.y2 - view_extent.y1;
  }
  // A degenerate view cannot be fitted: nothing moves, nothing is recorded.
  if (!usable(w) || !usable(h)) return;
  const geo_point c{(xmin + xmax) / 2, (ymin + ymax) / 2};
  const extent& win = transform.window();
  const double win_w = win.x2 - win.x1;
  const double r = win_w == 0 ? 1.0 : (win.y2 - win.y1) / win_w;
  if (std::abs(h) / r >= std::abs(w)) w = std::abs(h) / r;
  else h = -std::abs(r * w);

  while (extent_history.size() >= kHistoryKept) extent_history.erase(extent_history.begin());
  extent_history.push_back(view_extent);
  set_extent(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2);

  if (options.scale_limit != 0 && win_w != 0) {
    const double shown = std::ceil(std::abs(view_extent.x2 - view_extent.x1));
    const double scale = shown / (win_w / dpi_x * kMetresPerInch);
    if (scale < options.scale_limit) {
      window_size_at_scale(options.scale_limit, w, h);
      set_extent(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2);
    }
  }
  map_dirty = true;
}

void map_control::zoom(uint8_t flags, double a, double b) {
  const extent& m = transform.map();
  geo_point c = m.centre();
  double w = m.x2 - m.x1;
  double h = -std::abs(m.y2 - m.y1);
  if (flags & 1) w *= 2, h *= 2;
  if (flags & 2) w /= 2, h /= 2;
  if (flags & 4) c = {a, b};
  if (flags & 16) c = {c.x - a, c.y - b};
  if (flags & 8) {
    if (!extent_history.empty()) {
      const extent back = extent_history.back();
      extent_history.pop_back();
      set_extent(back.x1, back.y1, back.x2, back.y2);
    }
  } else {
    zoom_to_rect(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2);
  }
  map_dirty = true;
  invalidate();
}

void map_control::zoom_to_scale(double s) {
  if (!usable(s) || s < 0) return;
  double w = view_extent.x2 - view_extent.x1;
  double h = view_extent.y2 - view_extent.y1;
  window_size_at_scale(s, w, h);
  const geo_point c = view_extent.centre();
  zoom_to_rect(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2);
  map_dirty = true;
  invalidate();
}

bool map_control::zoom_to_layer(std::string_view text) {
  const size_t semi = text.find(';');
  const std::string_view name = text.substr(0, semi);
  const std::string_view rest =
      semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
  extent e;
  if (map_layer* layer = find_layer(name)) {
    e = layer_extent(*layer);
    if (rest.starts_with("ntt:")) {
      const int32_t id = int32_t(platform::parse_int(rest.substr(4)));
      if (const double* box = record_box(*layer, id)) e.set(box[0], box[1], box[2], box[3]);
    }
  } else if (compare_nocase(name, "all") == 0) {
    bool any = false;
    for (const auto& [layer_name, slot] : layers_) {
      map_layer& l = *slot.layer;
      const bool on = l.is_selection() ? l.pick_set()->on_off : l.recordset()->on_off;
      if (!on || l.description.empty()) continue;
      const extent le = layer_extent(l);
      if (le.whole_width() == 0 || le.whole_height() == 0) continue;
      if (!any) e = le;
      else e.expand(le.x1, le.y1, le.x2, le.y2);
      any = true;
    }
  }
  const double w = e.absolute_width(), h = e.absolute_height();
  const geo_point c = e.centre();
  if (e.whole_width() > 0 && e.whole_height() > 0) {
    zoom_to_rect(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2);
    return true;
  }
  if (c.x != c.y) zoom(4, c.x, c.y);
  return false;
}

void map_control::center_on_layer(std::string_view layer_name, int32_t id) {
  map_layer* layer = find_layer(layer_name);
  if (!layer) return;
  extent e;
  if (id == 0) {
    e = layer_extent(*layer);
  } else {
    const double* box = record_box(*layer, id);
    if (!box) return;
    e.set(box[0], box[1], box[2], box[3]);
  }
  if (e.width() == 0 && e.height() == 0) return;
  const geo_point c = e.centre();
  zoom(4, c.x, c.y);
}

}  // namespace velmo
