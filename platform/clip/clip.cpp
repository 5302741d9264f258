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

}  // namespace

bool clip(clip_op op, const polygon& subject, const polygon& clip_polygon,
          polygon& result, double tolerance) {
  result.clear();
  const double grid = std::isfinite(tolerance) && tolerance >= clip_tolerance_floor
                          ? tolerance
                          : clip_tolerance_floor;
  const std::vector<clip_detail::ring> a = clip_detail::usable_rings(subject, grid);
  const std::vector<clip_detail::ring> b = clip_detail::usable_rings(clip_polygon, grid);
  if (a.empty() && b.empty()) return true;
  if (op == clip_op::intersection && (a.empty() || b.empty())) return true;
  if (op == clip_op::difference && a.empty()) return true;

  GEOSContextHandle_t ctx = clip_detail::geos_context();
  geom_ptr ga = clip_detail::region_geometry(a);
  geom_ptr gb = clip_detail::region_geometry(b);
  if (!ga || !gb) return false;

  // Inputs already lie on the grid, so the plain overlay keeps their
  // vertices as they are; it fails only on robustness trouble, and then the
  // snap-rounding overlay on the same grid answers.
  geom_ptr r;
  switch (op) {
    case clip_op::difference:
      r.reset(GEOSDifference_r(ctx, ga.get(), gb.get()));
      if (!r) r.reset(GEOSDifferencePrec_r(ctx, ga.get(), gb.get(), grid));
      break;
    case clip_op::intersection:
      r.reset(GEOSIntersection_r(ctx, ga.get(), gb.get()));
      if (!r) r.reset(GEOSIntersectionPrec_r(ctx, ga.get(), gb.get(), grid));
      break;
    case clip_op::exclusive_or:
      r.reset(GEOSSymDifference_r(ctx, ga.get(), gb.get()));
      if (!r) r.reset(GEOSSymDifferencePrec_r(ctx, ga.get(), gb.get(), grid));
      break;
    case clip_op::unite:
      r.reset(GEOSUnion_r(ctx, ga.get(), gb.get()));
      if (!r) r.reset(GEOSUnionPrec_r(ctx, ga.get(), gb.get(), grid));
      break;
    default:
      return false;
  }
  if (!r) return false;
  add_result_polygons(ctx, r.get(), result);
  return true;
}

}  // namespace platform
