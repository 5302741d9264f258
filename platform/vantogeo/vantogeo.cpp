#include "platform/vantogeo/vantogeo.h"

#include <geos_c.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "core/ntt_geometry.h"
#include "platform/vantogeo/region_info.h"

struct vantogeo_result {
  GEOSGeometry* region = nullptr;
  intptr_t value = 0;
};

namespace platform::vantogeo {
namespace {

using velmo::ntt_geometry;
using velmo::ntt_part;
using velmo::ntt_point;

// One engine context for the library, used under the lock only.
struct engine {
  std::mutex lock;
  GEOSContextHandle_t ctx = GEOS_init_r();
  ~engine() { GEOS_finish_r(ctx); }
};

engine& the_engine() {
  static engine e;
  return e;
}

GEOSGeometry* ring_polygon(GEOSContextHandle_t ctx, const ntt_point* pts, int32_t n) {
  std::vector<double> xy;
  xy.reserve(size_t(n + 1) * 2);
  for (int32_t i = 0; i < n; ++i) {
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return nullptr;
    xy.push_back(pts[i].x);
    xy.push_back(pts[i].y);
  }
  if (n >= 2 && pts[n - 1].x == pts[0].x && pts[n - 1].y == pts[0].y) {
    --n;
    xy.resize(size_t(n) * 2);
  }
  if (n < 3) return nullptr;
  xy.push_back(pts[0].x);
  xy.push_back(pts[0].y);
  GEOSCoordSequence* seq =
      GEOSCoordSeq_copyFromBuffer_r(ctx, xy.data(), unsigned(n + 1), 0, 0);
  if (!seq) return nullptr;
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(ctx, seq);
  if (!shell) return nullptr;
  GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx, shell, nullptr, 0);
  if (!poly) return nullptr;
  GEOSGeometry* valid = GEOSMakeValid_r(ctx, poly);
  GEOSGeom_destroy_r(ctx, poly);
  return valid;
}

// Union of the given pieces (consumed); an empty polygon when none.
GEOSGeometry* union_of(GEOSContextHandle_t ctx, std::vector<GEOSGeometry*>& pieces) {
  GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, pieces.data(),
                                                  unsigned(pieces.size()));
  pieces.clear();
  if (!all) return nullptr;
  GEOSGeometry* u = GEOSUnaryUnion_r(ctx, all);
  GEOSGeom_destroy_r(ctx, all);
  return u;
}

GEOSGeometry* record_region(GEOSContextHandle_t ctx, const ntt_geometry& g) {
  if (g.kind != velmo::NTT_KIND_POLYGON || g.part_count < 0 || g.point_count < 0) return nullptr;
  if (g.part_count > 0 && (!g.parts || !g.points)) return nullptr;
  std::vector<GEOSGeometry*> outer, holes;
  auto drop = [&](std::vector<GEOSGeometry*>& v) {
    for (GEOSGeometry* p : v) GEOSGeom_destroy_r(ctx, p);
    v.clear();
  };
  for (int32_t i = 0; i < g.part_count; ++i) {
    const ntt_part& part = g.parts[i];
    if (part.first < 0 || part.count < 0 || int64_t(part.first) + part.count > g.point_count) {
      drop(outer);
      drop(holes);
      return nullptr;
    }
    GEOSGeometry* p = ring_polygon(ctx, g.points + part.first, part.count);
    if (p) (part.kind == velmo::NTT_PART_HOLE ? holes : outer).push_back(p);
  }
  GEOSGeometry* out = union_of(ctx, outer);
  GEOSGeometry* cut = union_of(ctx, holes);
  GEOSGeometry* region = out && cut ? GEOSDifference_r(ctx, out, cut) : nullptr;
  if (out) GEOSGeom_destroy_r(ctx, out);
  if (cut) GEOSGeom_destroy_r(ctx, cut);
  return region;
}

double ring_area(GEOSContextHandle_t ctx, const GEOSGeometry* ring) {
  GEOSGeometry* shell = GEOSGeom_clone_r(ctx, ring);
  GEOSGeometry* p = shell ? GEOSGeom_createPolygon_r(ctx, shell, nullptr, 0) : nullptr;
  double a = 0.0;
  if (p) GEOSArea_r(ctx, p, &a);
  if (p) GEOSGeom_destroy_r(ctx, p);
  return a;
}

// `region` with every hole of area below `min_area` filled; null on failure.
GEOSGeometry* fill_small_holes(GEOSContextHandle_t ctx, const GEOSGeometry* region,
                               double min_area) {
  std::vector<GEOSGeometry*> pieces;
  const int n = GEOSGetNumGeometries_r(ctx, region);
  for (int i = 0; i < n; ++i) {
    const GEOSGeometry* piece = GEOSGetGeometryN_r(ctx, region, i);
    if (GEOSGeomTypeId_r(ctx, piece) != GEOS_POLYGON) continue;  // stray lines or points
    std::vector<GEOSGeometry*> kept;
    const int holes = GEOSGetNumInteriorRings_r(ctx, piece);
    for (int k = 0; k < holes; ++k) {
      const GEOSGeometry* ring = GEOSGetInteriorRingN_r(ctx, piece, k);
      if (ring_area(ctx, ring) >= min_area) kept.push_back(GEOSGeom_clone_r(ctx, ring));
    }
    GEOSGeometry* shell = GEOSGeom_clone_r(ctx, GEOSGetExteriorRing_r(ctx, piece));
    pieces.push_back(GEOSGeom_createPolygon_r(ctx, shell, kept.data(), unsigned(kept.size())));
  }
  return GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, pieces.data(),
                                     unsigned(pieces.size()));
}

}  // namespace

region_info describe(const vantogeo_result* h) {
  region_info info;
  if (!h || !h->region) return info;
  engine& e = the_engine();
  std::lock_guard<std::mutex> hold(e.lock);
  GEOSArea_r(e.ctx, h->region, &info.area);
  const int n = GEOSGetNumGeometries_r(e.ctx, h->region);
  for (int i = 0; i < n; ++i) {
    const GEOSGeometry* piece = GEOSGetGeometryN_r(e.ctx, h->region, i);
    if (GEOSGeomTypeId_r(e.ctx, piece) != GEOS_POLYGON || GEOSisEmpty_r(e.ctx, piece)) continue;
    ++info.polygons;
    info.holes += GEOSGetNumInteriorRings_r(e.ctx, piece);
  }
  return info;
}

bool covers(const vantogeo_result* h, double x, double y) {
  if (!h || !h->region) return false;
  engine& e = the_engine();
  std::lock_guard<std::mutex> hold(e.lock);
  GEOSGeometry* p = GEOSGeom_createPointFromXY_r(e.ctx, x, y);
  const bool in = p && GEOSCovers_r(e.ctx, h->region, p) == 1;
  if (p) GEOSGeom_destroy_r(e.ctx, p);
  return in;
}

intptr_t value_of(const vantogeo_result* h) { return h ? h->value : 0; }

}  // namespace platform::vantogeo

using platform::vantogeo::the_engine;

extern "C" {

__attribute__((visibility("default"))) vantogeo_result* boolean_operation(intptr_t first,
                                                                          intptr_t second,
                                                                          int32_t flag) {
  const auto* record = reinterpret_cast<const velmo::ntt_geometry*>(flag ? first : second);
  if (!record) return nullptr;
  auto& e = the_engine();
  std::lock_guard<std::mutex> hold(e.lock);
  GEOSGeometry* region = platform::vantogeo::record_region(e.ctx, *record);
  if (!region) return nullptr;
  return new vantogeo_result{region, flag ? second : first};
}

__attribute__((visibility("default"))) int32_t boolean_unisci_poligoni(vantogeo_result* first,
                                                                       vantogeo_result* second,
                                                                       double tolerance,
                                                                       double min_hole_area) {
  if (!first || !first->region || !second || !second->region) return 0;
  auto& e = the_engine();
  std::lock_guard<std::mutex> hold(e.lock);
  GEOSGeometry* u = tolerance > 0 ? GEOSUnionPrec_r(e.ctx, first->region, second->region, tolerance)
                                  : GEOSUnion_r(e.ctx, first->region, second->region);
  if (!u) return 0;
  GEOSGeometry* filled = platform::vantogeo::fill_small_holes(e.ctx, u, min_hole_area);
  GEOSGeom_destroy_r(e.ctx, u);
  if (!filled) return 0;
  GEOSGeom_destroy_r(e.ctx, first->region);
  first->region = filled;
  return 1;
}

__attribute__((visibility("default"))) void freeopresult(vantogeo_result* result) {
  if (!result) return;
  {
    auto& e = the_engine();
    std::lock_guard<std::mutex> hold(e.lock);
    if (result->region) GEOSGeom_destroy_r(e.ctx, result->region);
  }
  delete result;
}

}  // extern "C"
