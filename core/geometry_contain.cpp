#include "core/geometry_contain.h"

#include "core/geometry_measures.h"
#include "core/geometry_proximity.h"
#include "platform/clip/clip_ring.h"

namespace velmo {

bool contour_contains_point(const vertex_list& contour, const geo_point& p) {
  return platform::ring_crossing_test(contour.points.data(), contour.points.size(), p.x, p.y);
}

bool contour_contains_all(const vertex_list& contour, const vertex_list& points) {
  for (const geo_point& p : points.points)
    if (!contour_contains_point(contour, p)) return false;
  return true;
}

bool polygon_contains_point(const polygon& p, const geo_point& pt) {
  int counter = 0;
  for (int32_t i = 0; i < p.count(); ++i)
    if (contour_contains_point(p.contour[i], pt)) counter += p.hole[i] == 0 ? 1 : -1;
  return counter != 0;
}

vertex_list points_inside_polygon(const polygon& p, const vertex_list& points) {
  vertex_list out;
  out.points.reserve(points.points.size());
  for (const geo_point& q : points.points)
    if (polygon_contains_point(p, q)) out.points.push_back(q);
  return out;
}

geo_point polygon_label_point(const polygon& p, bool want_inside, const extent* box,
                              double step) {
  const geo_point centre = box ? box->centre() : polygon_bbox(p).centre();
  if (!want_inside || polygon_contains_point(p, centre)) return centre;
  const geo_point edge = polygon_nearest_edge_point(p, centre.x, centre.y).point;
  if (step > 0) {
    const geo_point around[4] = {{edge.x - step, edge.y},
                                 {edge.x + step, edge.y},
                                 {edge.x, edge.y - step},
                                 {edge.x, edge.y + step}};
    for (const geo_point& q : around)
      if (polygon_contains_point(p, q)) return q;
  }
  return edge;
}

}  // namespace velmo
