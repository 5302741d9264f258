#include "platform/clip/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/clip/clip_ring.h"
#include "platform/clip/geos_context.h"
#include "platform/clip/geos_region.h"

namespace platform {
namespace {

using clip_detail::geom_ptr;

// Appends one result ring: closing point dropped, slivers and rings of two
// vertices or fewer left out, outer rings counter-clockwise, holes clockwise.
void add_result_ring(GEOSContextHandle_t ctx, const GEOSGeometry* lr, bool is_hole,
                     polygon& out) {
  const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx, lr);
  unsigned int size = 0;
  if (!seq || !GEOSCoordSeq_getSize_r(ctx, seq, &size) || size < 2) return;
  vertex_list ring;
  ring.points.resize(size);
  if (!GEOSCoordSeq_copyToBuffer_r(ctx, seq, &ring.points[0].x, 0, 0)) return;
  if (ring.points.back() == ring.points.front()) ring.points.pop_back();
  if (ring.points.size() <= 2) return;
  if (ring_trapezoid_area(ring.points.data(), ring.points.size()) < clip_min_area) return;
  const bool ccw = ring_signed_area2(ring.points.data(), ring.points.size()) > 0;
  if (ccw == is_hole) std::reverse(ring.points.begin(), ring.points.end());
  out.add_contour(std::move(ring), is_hole ? 1 : 0);
}

void add_result_polygons(GEOSContextHandle_t ctx, const GEOSGeometry* g, polygon& out) {
  const int type = GEOSGeomTypeId_r(ctx, g);
  if (type == GEOS_POLYGON) {
    if (GEOSisEmpty_r(ctx, g) == 1) return;
    polygon one;
    add_result_ring(ctx, GEOSGetExteriorRing_r(ctx, g), false, one);
    if (one.empty()) return;  // holes of a dropped outer ring are smaller still
    const int holes = GEOSGetNumInteriorRings_r(ctx, g);
    for (int i = 0; i < holes; ++i)
      add_result_ring(ctx, GEOSGetInteriorRingN_r(ctx, g, i), true, one);
    for (int32_t i = 0; i < one.count(); ++i)
      out.add_contour(std::move(one.contour[i]), one.hole[i]);
  } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(ctx, g);
    for (int i = 0; i < n; ++i) add_result_polygons(ctx, GEOSGetGeometryN_r(ctx, g, i), out);
  }
  // Points and lines (touches) carry no area and are left out.
}

// The operation by GEOS: on `fixed`, the snap-rounding overlay on the grid;
// otherwise the plain overlay, with the snap-rounding one as its fallback.
// Null when GEOS fails or the operation is unknown.
GEOSGeometry* overlay(GEOSContextHandle_t ctx, clip_op op, const GEOSGeometry* a,
                      const GEOSGeometry* b, double grid, bool fixed) {
  GEOSGeometry* r = nullptr;
  switch (op) {
    case clip_op::difference:
      if (!fixed) r = GEOSDifference_r(ctx, a, b);
      return r ? r : GEOSDifferencePrec_r(ctx, a, b, grid);
    case clip_op::intersection:
      if (!fixed) r = GEOSIntersection_r(ctx, a, b);
      return r ? r : GEOSIntersectionPrec_r(ctx, a, b, grid);
    case clip_op::exclusive_or:
      if (!fixed) r = GEOSSymDifference_r(ctx, a, b);
      return r ? r : GEOSSymDifferencePrec_r(ctx, a, b, grid);
    case clip_op::unite:
      if (!fixed) r = GEOSUnion_r(ctx, a, b);
      return r ? r : GEOSUnionPrec_r(ctx, a, b, grid);
  }
  return nullptr;
}

}  // namespace

bool clip(clip_op op, const polygon& subject, const polygon& clip_polygon,
          polygon& result, double tolerance) {
  result.clear();
  const double grid = std::isfinite(tolerance) && tolerance >= clip_tolerance_floor
                          ? tolerance
                          : clip_tolerance_floor;
  std::vector<clip_detail::ring> a = clip_detail::usable_rings(subject, grid);
  std::vector<clip_detail::ring> b = clip_detail::usable_rings(clip_polygon, grid);
  if (a.empty() && b.empty()) return true;
  if (op == clip_op::intersection && (a.empty() || b.empty())) return true;
  if (op == clip_op::difference && a.empty()) return true;

  // Inputs on the grid keep their vertices through the plain overlay. But
  // where a vertex of one side lies on an edge of the other (a T-junction on
  // a shared border), rounding it moved it off that edge and the plain
  // overlay would find a sliver there. Then the snap-rounding overlay works
  // from the coordinates as given: it nodes every edge through the grid cell
  // of any vertex near it, so shared borders stay shared.
  const bool fixed = clip_detail::borders_touch(a, b, 2 * grid);
  if (fixed) {
    a = clip_detail::usable_rings(subject, 0);
    b = clip_detail::usable_rings(clip_polygon, 0);
  }
  GEOSContextHandle_t ctx = clip_detail::geos_context();
  geom_ptr ga = clip_detail::region_geometry(a);
  geom_ptr gb = clip_detail::region_geometry(b);
  if (!ga || !gb) return false;
  geom_ptr r(overlay(ctx, op, ga.get(), gb.get(), grid, fixed));
  if (!r) return false;
  add_result_polygons(ctx, r.get(), result);
  return true;
}

namespace {

struct prepared_deleter {
  void operator()(const GEOSPreparedGeometry* p) const {
    GEOSPreparedGeom_destroy_r(clip_detail::geos_context(), p);
  }
};

struct ring_box {
  double minx = HUGE_VAL, miny = HUGE_VAL, maxx = -HUGE_VAL, maxy = -HUGE_VAL;
};

ring_box box_of(const std::vector<clip_detail::ring>& rings) {
  ring_box b;
  for (const clip_detail::ring& r : rings)
    for (const geo_point& q : r) {
      b.minx = std::min(b.minx, q.x), b.maxx = std::max(b.maxx, q.x);
      b.miny = std::min(b.miny, q.y), b.maxy = std::max(b.maxy, q.y);
    }
  return b;
}

}  // namespace

struct clip_intersector::state {
  polygon clip_polygon;
  double tolerance = 0, grid = 0;
  std::vector<clip_detail::ring> rings;  // on the grid
  ring_box box;
  geom_ptr geometry;  // made at the first subject that needs it
  std::unique_ptr<const GEOSPreparedGeometry, prepared_deleter> prepared;
  bool failed = false;
};

clip_intersector::clip_intersector(const polygon& clip_polygon, double tolerance)
    : s_(std::make_unique<state>()) {
  s_->clip_polygon = clip_polygon;
  s_->tolerance = tolerance;
  s_->grid = std::isfinite(tolerance) && tolerance >= clip_tolerance_floor ? tolerance
                                                                             : clip_tolerance_floor;
  s_->rings = clip_detail::usable_rings(clip_polygon, s_->grid);
  s_->box = box_of(s_->rings);
}

clip_intersector::~clip_intersector() = default;

bool clip_intersector::intersect(const polygon& subject, polygon& result) {
  result.clear();
  state& s = *s_;
  if (s.rings.empty()) return true;
  // Boxes that meet in a line or a point or not at all: no area in common.
  // The subject's own box will do: rounding to the grid never makes boxes
  // that only touch overlap.
  ring_box b;
  for (const vertex_list& c : subject.contour)
    for (const geo_point& q : c.points)
      if (std::isfinite(q.x) && std::isfinite(q.y)) {
        b.minx = std::min(b.minx, q.x), b.maxx = std::max(b.maxx, q.x);
        b.miny = std::min(b.miny, q.y), b.maxy = std::max(b.maxy, q.y);
      }
  if (!(b.minx < s.box.maxx && s.box.minx < b.maxx && b.miny < s.box.maxy && s.box.miny < b.maxy))
    return true;
  const std::vector<clip_detail::ring> a = clip_detail::usable_rings(subject, s.grid);
  if (a.empty()) return true;
  GEOSContextHandle_t ctx = clip_detail::geos_context();
  if (!s.prepared && !s.failed) {
    s.geometry = clip_detail::region_geometry(s.rings);
    if (s.geometry) s.prepared.reset(GEOSPrepare_r(ctx, s.geometry.get()));
    s.failed = !s.prepared;
  }
  geom_ptr ga = s.failed ? nullptr : clip_detail::region_geometry(a);
  if (ga) {
    // The predicates judge the subject on the grid, as the overlay reads it
    // where no vertex of one lies on an edge of the other; anything they
    // leave open goes through the overlay.
    const char meets = GEOSPreparedIntersects_r(ctx, s.prepared.get(), ga.get());
    if (meets == 0) return true;
    if (meets == 1 && GEOSPreparedCovers_r(ctx, s.prepared.get(), ga.get()) == 1) {
      add_result_polygons(ctx, ga.get(), result);
      return true;
    }
    if (meets == 1 && GEOSPreparedTouches_r(ctx, s.prepared.get(), ga.get()) == 1) return true;
    // The overlay as clip runs it, on the geometries already made, unless
    // a vertex on the other's edge asks for the coordinates as given.
    if (!clip_detail::borders_touch(a, s.rings, 2 * s.grid)) {
      geom_ptr r(overlay(ctx, clip_op::intersection, ga.get(), s.geometry.get(), s.grid, false));
      if (!r) return false;
      add_result_polygons(ctx, r.get(), result);
      return true;
    }
  }
  return clip(clip_op::intersection, subject, s.clip_polygon, result, s.tolerance);
}

bool clip_unite_all(const std::vector<polygon>& parts, polygon& result, double tolerance) {
  result.clear();
  const double grid = std::isfinite(tolerance) && tolerance >= clip_tolerance_floor
                          ? tolerance
                          : clip_tolerance_floor;
  GEOSContextHandle_t ctx = clip_detail::geos_context();
  std::vector<GEOSGeometry*> members;
  members.reserve(parts.size());
  bool ok = true;
  for (const polygon& part : parts) {
    const std::vector<clip_detail::ring> rings = clip_detail::usable_rings(part, grid);
    if (rings.empty()) continue;
    geom_ptr g = clip_detail::region_geometry(rings);
    if (!g) {
      ok = false;
      break;
    }
    members.push_back(g.release());
  }
  if (!ok) {
    for (GEOSGeometry* g : members) GEOSGeom_destroy_r(ctx, g);
    return false;
  }
  if (members.empty()) return true;
  // The collection owns its members from here on.
  geom_ptr all(GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, members.data(),
                                           unsigned(members.size())));
  if (!all) {
    for (GEOSGeometry* g : members) GEOSGeom_destroy_r(ctx, g);
    return false;
  }
  geom_ptr r(GEOSUnaryUnion_r(ctx, all.get()));
  if (!r) r.reset(GEOSUnaryUnionPrec_r(ctx, all.get(), grid));
  if (!r) return false;
  add_result_polygons(ctx, r.get(), result);
  return true;
}

bool clip_buffer(const polygon& p, double distance, double mitre_limit, polygon& result) {
  result.clear();
  const std::vector<clip_detail::ring> rings = clip_detail::usable_rings(p, 0);
  if (rings.empty()) return true;
  GEOSContextHandle_t ctx = clip_detail::geos_context();
  geom_ptr g = clip_detail::region_geometry(rings);
  if (!g) return false;
  const int join = mitre_limit > 0 ? GEOSBUF_JOIN_MITRE : GEOSBUF_JOIN_BEVEL;
  geom_ptr r(GEOSBufferWithStyle_r(ctx, g.get(), distance, 8, GEOSBUF_CAP_FLAT, join,
                                   mitre_limit > 0 ? mitre_limit : 1.0));
  if (!r) return false;
  add_result_polygons(ctx, r.get(), result);
  return true;
}

}  // namespace platform
