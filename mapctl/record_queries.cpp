#include "mapctl/record_queries.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/geometry_proximity.h"
#include "core/record_filter.h"

namespace velmo {

namespace {

// Walks the layer's loop and puts its current record back afterwards.
template <class Visit>
void walk_keeping_current(map_layer& layer, Visit visit) {
  const int32_t kept = layer.current_id();
  for (layer.first(); !layer.eof(); layer.next()) visit();
  layer.seek(kept);  // 0 names no record: the loop stays at its end
}

bool passes(const map_layer& layer, const record_filter* filter) {
  if (!filter) return true;
  const record* r = layer.current_record();
  return r && !filter->rejects(*r, layer.current_geometry(), layer.recordset()->kind());
}

double squared(double dx, double dy) { return dx * dx + dy * dy; }

}  // namespace

int32_t layer_select_matching(map_layer& layer, const record_filter& filter,
                              std::set<int32_t>& ids) {
  int32_t passed = 0;
  walk_keeping_current(layer, [&] {
    if (!passes(layer, &filter)) return;
    ids.insert(layer.current_id());
    ++passed;
  });
  return passed;
}

int32_t map_layer::collect_long_values(std::string_view field, const record_filter* filter,
                                       std::set<int32_t>& values) {
  if (count() == 0) return 0;
  int32_t passed = 0;
  walk_keeping_current(*this, [&] {
    if (!passes(*this, filter)) return;
    values.insert(get_long(field));
    ++passed;
  });
  return passed;
}

int32_t map_layer::find_snap_points(const extent& box, bool all_vertices,
                                    std::vector<snap_candidate>& found) const {
  const double d = std::max(std::fabs(box.x2 - box.x1), std::fabs(box.y2 - box.y1));
  const double d2 = d * d;
  const geo_point c{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
  std::vector<int32_t> ids;
  ids_in_box(box, ids);
  const size_t before = found.size();
  for (const int32_t id : ids) {
    const int32_t slot = recordset_->slot_of(id);
    const geometry_value* g = slot < 0 ? nullptr : recordset_->geometry_at(slot);
    if (!g) continue;
    snap_candidate s;
    s.id = uint32_t(id);
    if (const geo_point* pt = std::get_if<geo_point>(g)) {
      // All-vertices mode takes the point and adds nothing.
      if (all_vertices) continue;
      s.kind = 1;
      s.x = pt->x;
      s.y = pt->y;
      s.distance2 = squared(pt->x - c.x, pt->y - c.y);
      found.push_back(s);
      continue;
    }
    const polygon* p = std::get_if<polygon>(g);
    if (!p) continue;
    if (all_vertices) {
      for (int32_t k = 0; k < p->count(); ++k) {
        const vertex_list& ring = p->contour[size_t(k)];
        for (int32_t i = 0; i < ring.count(); ++i) {
          const geo_point& v = ring[size_t(i)];
          const float distance = float(std::sqrt(squared(v.x - c.x, v.y - c.y)));
          if (distance < float(d)) found.push_back({s.id, 1, k, i, v.x, v.y, 0.0});
        }
      }
      continue;
    }
    const nearest_point v = polygon_nearest_vertex(*p, c.x, c.y);
    if (v.contour >= 0 && squared(v.point.x - c.x, v.point.y - c.y) <= d2) {
      found.push_back({s.id, 1, v.contour, v.index, v.point.x, v.point.y, 0.0});
      continue;
    }
    const nearest_point e = polygon_nearest_edge_point(*p, c.x, c.y);
    if (e.contour >= 0 && squared(e.point.x - c.x, e.point.y - c.y) <= d2)
      found.push_back({s.id, 2, e.contour, e.index, e.point.x, e.point.y, 0.0});
  }
  return int32_t(found.size() - before);
}

}  // namespace velmo
