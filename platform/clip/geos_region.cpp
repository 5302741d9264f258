#include "platform/clip/geos_region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
// of the ring at the depth above that contains it. Only for rings that
// neither cross nor touch; null when GEOS fails.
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

double orient(const geo_point& a, const geo_point& b, const geo_point& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// c lies on segment a-b (c known to be collinear with it).
bool on_segment(const geo_point& a, const geo_point& b, const geo_point& c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

bool segments_meet(const geo_point& p1, const geo_point& p2, const geo_point& q1,
                   const geo_point& q2) {
  const double o1 = orient(p1, p2, q1), o2 = orient(p1, p2, q2);
  const double o3 = orient(q1, q2, p1), o4 = orient(q1, q2, p2);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
    return true;
  return (o1 == 0 && on_segment(p1, p2, q1)) || (o2 == 0 && on_segment(p1, p2, q2)) ||
         (o3 == 0 && on_segment(q1, q2, p1)) || (o4 == 0 && on_segment(q1, q2, p2));
}

struct edge_ref {
  double min_x, max_x, min_y, max_y;
  uint32_t ring, index;
};

const geo_point& edge_end(const ring& g, uint32_t i) { return g[i + 1 == g.size() ? 0 : i + 1]; }

// c is within `reach` of edge e, running from a to b, without being one of
// its ends.
bool near_segment(const edge_ref& e, const geo_point& a, const geo_point& b, const geo_point& c,
                  double reach) {
  if (c.x < e.min_x || c.x > e.max_x || c.y < e.min_y || c.y > e.max_y) return false;
  if (c == a || c == b) return false;
  const double dx = b.x - a.x, dy = b.y - a.y, wx = c.x - a.x, wy = c.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Off the edge's line by more than reach: the usual case, without a division.
  const double across = dx * wy - dy * wx;
  if (across * across > reach * reach * len2) return false;
  const double t = len2 > 0 ? std::clamp((wx * dx + wy * dy) / len2, 0.0, 1.0) : 0.0;
  const double ex = wx - t * dx, ey = wy - t * dy;
  return ex * ex + ey * ey <= reach * reach;
}

struct box {
  double min_x = INFINITY, max_x = -INFINITY, min_y = INFINITY, max_y = -INFINITY;
};

box bounds(const std::vector<ring>& rings) {
  box b;
  for (const ring& r : rings)
    for (const geo_point& p : r) {
      b.min_x = std::min(b.min_x, p.x);
      b.max_x = std::max(b.max_x, p.x);
      b.min_y = std::min(b.min_y, p.y);
      b.max_y = std::max(b.max_y, p.y);
    }
  return b;
}

// The edges of the rings whose boxes, grown by `reach`, meet `within`;
// numbered from ring `base` on.
void add_edges(const std::vector<ring>& rings, uint32_t base, double reach, const box& within,
               std::vector<edge_ref>& edges) {
  for (uint32_t r = 0; r < rings.size(); ++r)
    for (uint32_t i = 0; i < rings[r].size(); ++i) {
      const geo_point& p = rings[r][i];
      const geo_point& q = edge_end(rings[r], i);
      const edge_ref e{std::min(p.x, q.x) - reach, std::max(p.x, q.x) + reach,
                       std::min(p.y, q.y) - reach, std::max(p.y, q.y) + reach, base + r, i};
      if (e.max_x >= within.min_x && e.min_x <= within.max_x && e.max_y >= within.min_y &&
          e.min_y <= within.max_y)
        edges.push_back(e);
    }
}

// Calls meet(e, o) for every two edges whose boxes overlap and is true as
// soon as one call is; with `across`, only for edges of rings on different
// sides of `first_other` (rings numbered below it against those from it on).
// A sweep along x keeps, per side, the edges whose x ranges overlap the
// current one.
template <class Meet>
bool any_pair_meets(std::vector<edge_ref>& edges, bool across, uint32_t first_other, Meet meet) {
  std::sort(edges.begin(), edges.end(),
            [](const edge_ref& x, const edge_ref& y) { return x.min_x < y.min_x; });
  std::vector<const edge_ref*> active[2];
  for (const edge_ref& e : edges) {
    const int side = across && e.ring >= first_other ? 1 : 0;
    std::vector<const edge_ref*>& met = active[across ? 1 - side : 0];
    size_t keep = 0;
    for (const edge_ref* o : met)
      if (o->max_x >= e.min_x) met[keep++] = o;
    met.resize(keep);
    for (const edge_ref* o : met)
      if (o->max_y >= e.min_y && o->min_y <= e.max_y && meet(e, *o)) return true;
    active[side].push_back(&e);
  }
  return false;
}

// True when no two edges of the rings meet, except consecutive edges of one
// ring at their shared vertex: every ring is simple and no two rings touch,
// so nesting alone decides shells and holes.
bool cleanly_nested(const std::vector<ring>& rings) {
  std::vector<edge_ref> edges;
  add_edges(rings, 0, 0.0, box{-INFINITY, INFINITY, -INFINITY, INFINITY}, edges);
  return !any_pair_meets(edges, false, 0, [&](const edge_ref& e, const edge_ref& o) {
    const ring& g = rings[e.ring];
    const geo_point& p1 = g[e.index];
    const geo_point& p2 = edge_end(g, e.index);
    const ring& h = rings[o.ring];
    const geo_point& q1 = h[o.index];
    const geo_point& q2 = edge_end(h, o.index);
    if (o.ring == e.ring) {
      const uint32_t n = static_cast<uint32_t>(g.size());
      const bool next = (e.index + 1) % n == o.index;  // e ends where o starts
      const bool prev = (o.index + 1) % n == e.index;  // o ends where e starts
      if (next || prev) {
        // Consecutive edges meet only at the shared vertex unless they fold
        // back along each other; a ring of 3 points is both at once.
        const geo_point& far_o = next ? q2 : q1;
        const geo_point& far_e = next ? p1 : p2;
        return (orient(p1, p2, far_o) == 0 && on_segment(p1, p2, far_o)) ||
               (orient(q1, q2, far_e) == 0 && on_segment(q1, q2, far_e));
      }
    }
    return segments_meet(p1, p2, q1, q2);
  });
}

}  // namespace

bool borders_touch(const std::vector<ring>& a, const std::vector<ring>& b, double reach) {
  // Ring numbers of b follow those of a.
  const uint32_t first_b = static_cast<uint32_t>(a.size());
  std::vector<edge_ref> edges;
  // Only edges that reach into the other side's box can be near it.
  add_edges(a, 0, reach, bounds(b), edges);
  add_edges(b, first_b, reach, bounds(a), edges);
  auto ring_of = [&](uint32_t r) -> const ring& { return r < first_b ? a[r] : b[r - first_b]; };
  return any_pair_meets(edges, true, first_b, [&](const edge_ref& e, const edge_ref& o) {
    const ring& g = ring_of(e.ring);
    const geo_point& p1 = g[e.index];
    const geo_point& p2 = edge_end(g, e.index);
    const ring& h = ring_of(o.ring);
    const geo_point& q1 = h[o.index];
    const geo_point& q2 = edge_end(h, o.index);
    return near_segment(e, p1, p2, q1, reach) || near_segment(e, p1, p2, q2, reach) ||
           near_segment(o, q1, q2, p1, reach) || near_segment(o, q1, q2, p2, reach);
  });
}

namespace {

double snap(double v, double grid) {
  if (grid == 0) return v;
  const double k = v / grid;
  // Beyond 2^52 grid steps the double is already coarser than the grid.
  return std::fabs(k) < 4503599627370496.0 ? std::nearbyint(k) * grid : v;
}

}  // namespace

std::vector<ring> usable_rings(const polygon& p, double grid) {
  std::vector<ring> out;
  for (const vertex_list& c : p.contour) {
    ring r;
    r.reserve(c.points.size());
    for (geo_point q : c.points) {
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
      q = {snap(q.x, grid), snap(q.y, grid)};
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
  if (cleanly_nested(rings))
    if (geom_ptr g = nested_geometry(ctx, rings)) return g;
  return faces_geometry(ctx, rings);
}

}  // namespace platform::clip_detail
