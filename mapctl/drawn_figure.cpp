// The figure drawn point by point in the drawing modes: the crossing test,
// the undo of a click, the refusal of editing, and storing the figure as a
// line, a polygon or a buffered line, or cutting the layer along it.

#include <cmath>
#include <variant>

#include "core/geometry_offset.h"
#include "core/geometry_segments.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_compose.h"
#include "mapctl/spatial_ops.h"

namespace velmo {

namespace {

// Half the width of the strip a cutting line cuts with.
constexpr double kCutHalfWidth = 0.0002;

// A recordset holds one kind of geometry: a figure of another kind would
// be a record that no painter or operation of the layer could read.
bool stores_kind(const map_layer* layer, geometry_kind kind) {
  return layer && layer->recordset()->kind() == kind;
}

bool same_point(const geo_point& a, const geo_point& b) {
  return std::fabs(a.x - b.x) <= geo_box_slack && std::fabs(a.y - b.y) <= geo_box_slack;
}

// Whether the segment from pts[end - 1] to pts[end] crosses an earlier
// segment that does not share its ends; *tested counts the segments tried.
bool segment_crosses_earlier(const std::vector<geo_point>& pts, size_t end, int32_t& tested) {
  const geo_point& s1 = pts[end - 1];
  const geo_point& s2 = pts[end];
  tested = 0;
  for (size_t k = 0; k + 1 <= end - 1; ++k) {
    const geo_point& a = pts[k];
    const geo_point& b = pts[k + 1];
    if (same_point(b, s1) || same_point(a, s2)) continue;
    ++tested;
    if (segment_intersection(a, b, s1, s2).within) return true;
  }
  return false;
}

}  // namespace

bool map_control::drawn_figure_crosses(bool closing) {
  if (drawn_points.size() <= 3) return false;
  if (closing) drawn_points.push_back(drawn_points.front());
  bool crosses = false;
  // Closing: every segment of the closed figure, from the closing one back.
  for (size_t end = drawn_points.size() - 1; end >= 1; --end) {
    int32_t tested = 0;
    crosses = segment_crosses_earlier(drawn_points, end, tested);
    if (crosses || !closing || tested == 0) break;
  }
  if (closing) remove_last_drawn_point();
  return crosses;
}

int32_t map_control::remove_last_drawn_point() {
  if (!drawn_points.empty()) drawn_points.pop_back();
  invalidate();
  return int32_t(drawn_points.size());
}

bool map_control::drawing_refused() {
  if (!mode.layer) return false;
  const recordset& rs = *mode.layer->recordset();
  if (rs.lock_edit) return true;
  compute_scale();
  return rs.edit_scale_max > 0 && current_scale > rs.edit_scale_max;
}

void map_control::create_line_from_points(int32_t& record_id, map_layer*& layer) {
  record_id = 0;
  if (stores_kind(mode.layer, geometry_kind::line) && drawn_points.size() > 1) {
    recordset& rs = *mode.layer->recordset();
    record_id = rs.add_geometry(vertex_list{drawn_points}, 0);
    layer = mode.layer;
    map_dirty = true;
  }
  drawn_points.clear();
}

namespace {

// Stores a drawn polygon by the layer's drawing cut mode: 1 less what the
// layer covers, 2 cutting what it covers, otherwise whole. The new id, or
// 0 when the cut left nothing.
int32_t store_drawn_polygon(recordset& rs, const polygon& drawn) {
  polygon stored = drawn;
  if (rs.drawing_polygon_cut == 1) {
    rs.polygon_minus_records(drawn, 0, stored);
  } else if (rs.drawing_polygon_cut == 2) {
    rs.subtract_polygon(drawn);
  }
  if (stored.empty()) return 0;
  return rs.add_geometry(stored, 0);
}

}  // namespace

void map_control::create_polygon_from_points(int32_t& record_id, map_layer*& layer) {
  record_id = 0;
  if (stores_kind(mode.layer, geometry_kind::polygon) && drawn_points.size() >= 3) {
    polygon drawn;
    drawn.add_contour(vertex_list{drawn_points}, 0);
    record_id = store_drawn_polygon(*mode.layer->recordset(), drawn);
    layer = mode.layer;
    map_dirty = true;
  }
  drawn_points.clear();
}

void map_control::create_buffer_polygon(int32_t& record_id, map_layer*& layer) {
  record_id = 0;
  if (stores_kind(mode.layer, geometry_kind::polygon) && drawn_points.size() >= 2) {
    // The buffer is the current layer's; the mode layer's without one.
    const map_layer* sizing = current_layer ? current_layer : mode.layer;
    polygon buffer;
    line_buffer(vertex_list{drawn_points}, buffer, sizing->recordset()->line_buffer_size);
    record_id = store_drawn_polygon(*mode.layer->recordset(), buffer);
    layer = mode.layer;
    map_dirty = true;
  }
  drawn_points.clear();
}

void map_control::cut_along_line(map_layer*& layer) {
  if (mode.layer && drawn_points.size() >= 2) {
    std::vector<polygon> strips;
    for (size_t i = 0; i + 1 < drawn_points.size(); ++i) {
      const geo_point& a = drawn_points[i];
      const geo_point& b = drawn_points[i + 1];
      if (same_point(a, b)) continue;
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const double nx = -(b.y - a.y) / length * kCutHalfWidth;
      const double ny = (b.x - a.x) / length * kCutHalfWidth;
      polygon quad;
      quad.add_contour(vertex_list{{{a.x + nx, a.y + ny},
                                    {b.x + nx, b.y + ny},
                                    {b.x - nx, b.y - ny},
                                    {a.x - nx, a.y - ny}}},
                       0);
      strips.push_back(std::move(quad));
    }
    const polygon strip = unite_polygons(std::move(strips), kDefaultClipTolerance);
    if (!strip.empty()) {
      const std::vector<pick_set*> views = pick_sets_over(*mode.layer->recordset());
      layer_split_by_polygon(*mode.layer, strip, views);
    }
    layer = mode.layer;
    map_dirty = true;
  }
  drawn_points.clear();
}

}  // namespace velmo
