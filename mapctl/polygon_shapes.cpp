#include "mapctl/polygon_shapes.h"

#include <cmath>
#include <optional>
#include <variant>

#include "core/geometry_offset.h"
#include "mapctl/georef_transform.h"
#include "mapctl/layer_walk.h"

namespace velmo {

int32_t layer_make_rectangles(map_layer& layer, double factor) {
  recordset& rs = *layer.recordset();
  if (rs.kind() != geometry_kind::polygon) return 1;
  for (int32_t id : walk_ids(layer)) {
    const int32_t slot = rs.slot_of(id);
    if (slot < 0) continue;
    if (!rs.record_at(slot)->bbox()) rs.compute_bbox(slot);
    const double* b = rs.record_at(slot)->bbox();
    if (!b) continue;
    double x1 = b[0], y1 = b[1], x2 = b[2], y2 = b[3];
    if (factor != 1.0) {
      const double cx = (x1 + x2) * 0.5, cy = (y1 + y2) * 0.5;
      const double hw = std::fabs(x2 - x1) * factor * 0.5, hh = std::fabs(y2 - y1) * factor * 0.5;
      x1 = cx - hw, y1 = cy - hh, x2 = cx + hw, y2 = cy + hh;
    }
    polygon box;
    box.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
    replace_geometry(rs, id, std::move(box));
  }
  return 1;
}

namespace {

void map_vertices(vertex_list& v, const georef_transform& t) {
  for (geo_point& p : v.points) p = t.transform_inverse(p.x, p.y);
}

}  // namespace

void layer_transform(map_layer& layer, const georef_transform& transform) {
  recordset& rs = *layer.recordset();
  rs.suspend_notify();
  std::vector<int32_t> ids;
  if (transform.restricted) {
    if (const std::optional<extent> box = transform.point_bounds()) layer.ids_in_box(*box, ids);
  } else {
    layer.all_ids(ids);
  }
  for (int32_t id : ids) {
    if (!layer.seek(id)) continue;
    geometry_value* g = layer.current_geometry();
    if (!g) continue;
    layer.edit_current_geometry(true);
    if (auto* p = std::get_if<polygon>(g)) {
      for (vertex_list& c : p->contour) map_vertices(c, transform);
    } else if (auto* v = std::get_if<vertex_list>(g)) {
      map_vertices(*v, transform);
    } else if (auto* pt = std::get_if<geo_point>(g)) {
      *pt = transform.transform_inverse(pt->x, pt->y);
    }
    layer.edit_current_geometry(false);
  }
  rs.resume_notify();
}

void map_layer::offset_polygons(int32_t id, double distance) {
  if (recordset_->kind() != geometry_kind::polygon) return;
  std::vector<int32_t> ids;
  if (id != 0) {
    ids.push_back(id);
  } else {
    all_ids(ids);
  }
  for (int32_t each : ids) {
    if (!seek(each)) continue;
    polygon* p = std::get_if<polygon>(current_geometry());
    if (!p) continue;
    // The buffer as one valid polygon set; the record keeps its polygon
    // when the clipping kit cannot compute it.
    polygon buffer;
    if (!polygon_buffer(*p, distance, buffer)) continue;
    edit_current_geometry(true);
    *p = std::move(buffer);
    edit_current_geometry(false);
  }
}

}  // namespace velmo
