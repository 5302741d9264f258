#include "platform/clip/geos_region.h"

#include <cmath>

#include "platform/clip/clip_ring.h"

namespace platform::clip_detail {
namespace {

bool odd_cover(const std::vector<ring>& rings, double x, double y) {
  bool odd = false;
  for (const ring& r : rings)
    if (ring_crossing_test(r.data(), r.size(), x, y)) odd = !odd;
  return odd;
}

// The ring's points with the first repeated at the end.
GEOSCoordSequence* closed_coords(GEOSContextHandle_t ctx, const ring& r) {
  std::vector<double> xy;
  xy.reserve(2 * (r.size() + 1));
  for (const geo_point& p : r) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  xy.push_back(r.front().x);
  xy.push_back(r.front().y);
  return GEOSCoordSeq_copyFromBuffer_r(ctx, xy.data(), r.size() + 1, 0, 0);
}

GEOSGeometry* make_linear_ring(GEOSContextHandle_t ctx, const ring& r) {
  GEOSCoordSequence* seq = closed_coords(ctx, r);
  return seq ? GEOSGeom_createLinearRing_r(ctx, seq) : nullptr;
}

// Rings at even nesting depth become shells, each ring at odd depth a hole
// of the ring at the depth above that contains it. Null when the nesting is
// not clean (a ring has no parent) or GEOS fails; the caller checks
// validity, which also catches rings that cross or touch along edges.
geom_ptr nested_geometry(GEOSContextHandle_t ctx, const std::vector<ring>& rings) {
  const size_t n = rings.size();
  std::vector<int> depth(n, 0);
  std::vector<std::vector<size_t>> containers(n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      if (i != j && ring_crossing_test(rings[j].data(), rings[j].size(),
                                       rings[i][0].x, rings[i][0].y)) {
        ++depth[i];
        containers[i].push_back(j);
      }
  std::vector<std::vector<size_t>> holes(n);
  for (size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 == 0) continue;
    size_t parent = n;
    for (size_t j : containers[i])
      if (depth[j] == depth[i] - 1) parent = j;
    if (parent == n) return nullptr;
    holes[parent].push_back(i);
  }
  std::vector<GEOSGeometry*> polys;
  auto release = [&] {
    for (GEOSGeometry* g : polys) GEOSGeom_destroy_r(ctx, g);
  };
  for (size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 != 0) continue;
    GEOSGeometry* shell = make_linear_ring(ctx, rings[i]);
    if (!shell) return release(), nullptr;
    std::vector<GEOSGeometry*> inner;
    for (size_t h : holes[i]) {
      GEOSGeometry* g = make_linear_ring(ctx, rings[h]);
      if (!g) {
        for (GEOSGeometry* x : inner) GEOSGeom_destroy_r(ctx, x);
        GEOSGeom_destroy_r(ctx, shell);
        return release(), nullptr;
      }
      inner.push_back(g);
    }
    GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx, shell, inner.data(),
                                                  static_cast<unsigned>(inner.size()));
    if (!poly) return release(), nullptr;
    polys.push_back(poly);
  }
  if (polys.size() == 1) return geom_ptr(polys[0]);
  GEOSGeometry* multi = GEOSGeom_createCollection_r(
      ctx, GEOS_MULTIPOLYGON, polys.data(), static_cast<unsigned>(polys.size()));
  if (!multi) return release(), nullptr;
  return geom_ptr(multi);
}

// General case: node all rings as lines, polygonise the faces, keep the
// faces that an odd number of rings cover, and dissolve them.
geom_ptr faces_geometry(GEOSContextHandle_t ctx, const std::vector<ring>& rings) {
  std::vector<GEOSGeometry*> lines;
  for (const ring& r : rings) {
    GEOSCoordSequence* seq = closed_coords(ctx, r);
    if (!seq) continue;
    if (GEOSGeometry* ls = GEOSGeom_createLineString_r(ctx, seq)) lines.push_back(ls);
  }
  geom_ptr multi(GEOSGeom_createCollection_r(ctx, GEOS_MULTILINESTRING, lines.data(),
                                             static_cast<unsigned>(lines.size())));
  if (!multi) {
    for (GEOSGeometry* g : lines) GEOSGeom_destroy_r(ctx, g);
    return nullptr;
  }
  geom_ptr noded(GEOSUnaryUnion_r(ctx, multi.get()));
  if (!noded) return nullptr;
  const GEOSGeometry* noded_raw = noded.get();
  geom_ptr faces(GEOSPolygonize_r(ctx, &noded_raw, 1));
  if (!faces) return nullptr;
  std::vector<GEOSGeometry*> kept;
  const int nfaces = GEOSGetNumGeometries_r(ctx, faces.get());
  for (int i = 0; i < nfaces; ++i) {
    const GEOSGeometry* face = GEOSGetGeometryN_r(ctx, faces.get(), i);
    geom_ptr inside(GEOSPointOnSurface_r(ctx, face));
    double x = 0, y = 0;
    if (!inside || !GEOSGeomGetX_r(ctx, inside.get(), &x) ||
        !GEOSGeomGetY_r(ctx, inside.get(), &y))
      continue;
    if (odd_cover(rings, x, y)) kept.push_back(GEOSGeom_clone_r(ctx, face));
  }
  geom_ptr collection(GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, kept.data(),
                                                  static_cast<unsigned>(kept.size())));
  if (!collection) {
    for (GEOSGeometry* g : kept) GEOSGeom_destroy_r(ctx, g);
    return nullptr;
  }
  return geom_ptr(GEOSUnaryUnion_r(ctx, collection.get()));
}

}  // namespace

std::vector<ring> usable_rings(const polygon& p) {
  std::vector<ring> out;
  for (const vertex_list& c : p.contour) {
    ring r;
    r.reserve(c.points.size());
    for (const geo_point& q : c.points) {
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
      if (!r.empty() && r.back() == q) continue;
      r.push_back(q);
    }
    while (r.size() > 1 && r.back() == r.front()) r.pop_back();
    if (r.size() < 3) continue;
    out.push_back(std::move(r));
  }
  return out;
}

geom_ptr region_geometry(const std::vector<ring>& rings) {
  GEOSContextHandle_t ctx = geos_context();
  if (rings.empty()) return geom_ptr(GEOSGeom_createEmptyPolygon_r(ctx));
  if (geom_ptr g = nested_geometry(ctx, rings); g && GEOSisValid_r(ctx, g.get()) == 1)
    return g;
  return faces_geometry(ctx, rings);
}

}  // namespace platform::clip_detail
