// The GEOS side of the geometry benchmarks: a polygon geometry from one of
// our rings, and the copy of a result's coordinates out, so that GEOS does
// the same round trip as the clipping kit.
#pragma once

#include <geos_c.h>

#include <vector>

#include "platform/geometry/geometry_types.h"

namespace velmo_bench {

inline GEOSGeometry* to_geos(GEOSContextHandle_t ctx, const platform::vertex_list& v) {
  std::vector<double> xy;
  xy.reserve(2 * v.points.size() + 2);
  for (const platform::geo_point& p : v.points) xy.insert(xy.end(), {p.x, p.y});
  xy.insert(xy.end(), {v.points[0].x, v.points[0].y});
  GEOSCoordSequence* seq = GEOSCoordSeq_copyFromBuffer_r(ctx, xy.data(), xy.size() / 2, 0, 0);
  return GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
}

// Copies every ring of a polygonal result out; the number of points.
inline size_t copy_out(GEOSContextHandle_t ctx, const GEOSGeometry* g, std::vector<double>& buf) {
  size_t total = 0;
  const int type = GEOSGeomTypeId_r(ctx, g);
  if (type == GEOS_POLYGON) {
    const int holes = GEOSGetNumInteriorRings_r(ctx, g);
    for (int i = -1; i < holes; ++i) {
      const GEOSGeometry* ring =
          i < 0 ? GEOSGetExteriorRing_r(ctx, g) : GEOSGetInteriorRingN_r(ctx, g, i);
      const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx, ring);
      unsigned int n = 0;
      GEOSCoordSeq_getSize_r(ctx, seq, &n);
      buf.resize(2 * n);
      if (n) GEOSCoordSeq_copyToBuffer_r(ctx, seq, buf.data(), 0, 0);
      total += n;
    }
  } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    for (int i = 0; i < GEOSGetNumGeometries_r(ctx, g); ++i)
      total += copy_out(ctx, GEOSGetGeometryN_r(ctx, g, i), buf);
  }
  return total;
}

}  // namespace velmo_bench
