// The save preparation's division (layer_intersection_divide: each soil
// piece replaced by its part in each parcel) against a GEOS division of the
// same polygons with prepared predicates: an STRtree of the parcels, each
// parcel prepared once, a piece its parcel covers kept whole, one that only
// touches skipped (as is a parcel whose box meets the piece's without
// area), the overlay only for pieces across a border. Parcels of
// 40 x 40 m with five vertices a side on the national grid, three soil
// strips in each (their corners on the parcel's border between its
// vertices), and one strip in three across the border to the east
// neighbour. Arg: parcels (500, 3,500, 33,500: 1,500 to 100,500 soil
// pieces and more). Report BM_LayerIntersectionDivide /
// BM_GeosPreparedDivision; both copy the pieces' coordinates out, ours
// also writes them into the layer with the values and the R-tree.
#include <geos_c.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "bench/geos_bench_util.h"
#include "mapctl/map_control.h"
#include "mapctl/spatial_ops.h"

namespace {

using velmo::polygon;
using velmo::vertex_list;
using velmo_bench::copy_out;
using velmo_bench::to_geos;

constexpr double kEast = 2479000, kNorth = 4639600, kSide = 40;
constexpr int kColumns = 100;

vertex_list strip(double x1, double y1, double x2, double y2) {
  vertex_list ring;
  for (int i = 0; i < 5; ++i) ring.points.push_back({x1 + (x2 - x1) * i / 5, y1});
  for (int i = 0; i < 5; ++i) ring.points.push_back({x2, y1 + (y2 - y1) * i / 5});
  for (int i = 0; i < 5; ++i) ring.points.push_back({x2 - (x2 - x1) * i / 5, y2});
  for (int i = 0; i < 5; ++i) ring.points.push_back({x1, y2 - (y2 - y1) * i / 5});
  return ring;
}

polygon one(vertex_list v) {
  polygon p;
  p.add_contour(std::move(v), 0);
  return p;
}

struct box {
  double minx = HUGE_VAL, miny = HUGE_VAL, maxx = -HUGE_VAL, maxy = -HUGE_VAL;
};

box box_of(const polygon& p) {
  box b;
  for (const vertex_list& c : p.contour)
    for (const velmo::geo_point& q : c.points) {
      b.minx = std::min(b.minx, q.x), b.maxx = std::max(b.maxx, q.x);
      b.miny = std::min(b.miny, q.y), b.maxy = std::max(b.maxy, q.y);
    }
  return b;
}

struct sheet {
  std::vector<polygon> parcels, soil;
};

sheet make_sheet(int parcels) {
  sheet s;
  for (int n = 0; n < parcels; ++n) {
    const double x = kEast + kSide * (n % kColumns), y = kNorth + kSide * (n / kColumns);
    s.parcels.push_back(one(strip(x, y, x + kSide, y + kSide)));
    for (int k = 0; k < 3; ++k)
      s.soil.push_back(one(strip(x + kSide * k / 3, y, x + kSide * (k + 1) / 3, y + kSide)));
    if (n % 3 == 0) s.soil.push_back(one(strip(x + 30, y + 10, x + 50, y + 30)));
  }
  return s;
}

const sheet& sheet_of(int parcels) {
  static std::map<int, sheet> sheets;
  auto it = sheets.find(parcels);
  if (it == sheets.end()) it = sheets.emplace(parcels, make_sheet(parcels)).first;
  return it->second;
}

void BM_LayerIntersectionDivide(benchmark::State& state) {
  const sheet& s = sheet_of(static_cast<int>(state.range(0)));
  velmo::map_control ctl;
  velmo::map_layer* parcels = ctl.add_layer("parcels", velmo::geometry_kind::polygon);
  for (const polygon& p : s.parcels) parcels->recordset()->add_geometry(p, 0);
  velmo::map_layer* soil = ctl.add_layer("soil", velmo::geometry_kind::polygon);
  std::vector<double> buf;
  size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    soil->clear();
    for (const polygon& p : s.soil) soil->recordset()->add_geometry(p, 0);
    state.ResumeTiming();
    velmo::layer_intersection_divide(*soil, *parcels, velmo::kDefaultClipTolerance);
    size_t points = 0;
    for (soil->first(); !soil->eof(); soil->next())
      if (const polygon* p = std::get_if<polygon>(soil->current_geometry()))
        for (const vertex_list& c : p->contour) points += c.points.size();
    benchmark::DoNotOptimize(points);
    pieces = static_cast<size_t>(soil->count());
  }
  state.counters["soil"] = double(s.soil.size());
  state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_LayerIntersectionDivide)
    ->Arg(500)
    ->Arg(3500)
    ->Arg(33500)
    ->Unit(benchmark::kMillisecond);

void BM_GeosPreparedDivision(benchmark::State& state) {
  const sheet& s = sheet_of(static_cast<int>(state.range(0)));
  GEOSContextHandle_t ctx = GEOS_init_r();
  // The parcels and their tree stand, as the parcel layer and its R-tree do.
  std::vector<GEOSGeometry*> parcels;
  std::vector<box> boxes;
  for (const polygon& p : s.parcels) boxes.push_back(box_of(p));
  GEOSSTRtree* tree = GEOSSTRtree_create_r(ctx, 10);
  for (size_t i = 0; i < s.parcels.size(); ++i) {
    parcels.push_back(to_geos(ctx, s.parcels[i].contour[0]));
    GEOSSTRtree_insert_r(ctx, tree, parcels.back(), reinterpret_cast<void*>(i));
  }
  // The first query builds the tree: before the timing.
  GEOSSTRtree_query_r(ctx, tree, parcels.front(), [](void*, void*) {}, nullptr);
  std::vector<double> buf;
  size_t pieces = 0;
  struct query {
    GEOSContextHandle_t ctx;
    const GEOSGeometry* piece;
    const std::vector<GEOSGeometry*>* parcels;
    std::vector<const GEOSPreparedGeometry*>* prepared;
    const std::vector<box>* boxes;
    box piece_box;
    std::vector<double>* buf;
    size_t points = 0, pieces = 0;
  };
  for (auto _ : state) {
    std::vector<const GEOSPreparedGeometry*> prepared(parcels.size(), nullptr);
    query q{ctx, nullptr, &parcels, &prepared, &boxes, {}, &buf};
    for (const polygon& p : s.soil) {
      GEOSGeometry* piece = to_geos(ctx, p.contour[0]);
      q.piece = piece;
      q.piece_box = box_of(p);
      GEOSSTRtree_query_r(
          ctx, tree, piece,
          [](void* item, void* user) {
            auto* qq = static_cast<query*>(user);
            const size_t i = reinterpret_cast<size_t>(item);
            // Boxes that meet without area: no area in common.
            const box& b = (*qq->boxes)[i];
            if (!(b.minx < qq->piece_box.maxx && qq->piece_box.minx < b.maxx &&
                  b.miny < qq->piece_box.maxy && qq->piece_box.miny < b.maxy))
              return;
            const GEOSPreparedGeometry*& pg = (*qq->prepared)[i];
            if (!pg) pg = GEOSPrepare_r(qq->ctx, (*qq->parcels)[i]);
            if (!GEOSPreparedIntersects_r(qq->ctx, pg, qq->piece)) return;
            if (GEOSPreparedCovers_r(qq->ctx, pg, qq->piece)) {
              qq->points += copy_out(qq->ctx, qq->piece, *qq->buf);
              ++qq->pieces;
              return;
            }
            if (GEOSPreparedTouches_r(qq->ctx, pg, qq->piece)) return;
            GEOSGeometry* cut = GEOSIntersection_r(qq->ctx, (*qq->parcels)[i], qq->piece);
            if (cut && !GEOSisEmpty_r(qq->ctx, cut)) {
              qq->points += copy_out(qq->ctx, cut, *qq->buf);
              ++qq->pieces;
            }
            if (cut) GEOSGeom_destroy_r(qq->ctx, cut);
          },
          &q);
      GEOSGeom_destroy_r(ctx, piece);
    }
    for (const GEOSPreparedGeometry* pg : prepared)
      if (pg) GEOSPreparedGeom_destroy_r(ctx, pg);
    benchmark::DoNotOptimize(q.points);
    pieces = q.pieces;
  }
  GEOSSTRtree_destroy_r(ctx, tree);
  for (GEOSGeometry* g : parcels) GEOSGeom_destroy_r(ctx, g);
  GEOS_finish_r(ctx);
  state.counters["soil"] = double(s.soil.size());
  state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_GeosPreparedDivision)->Arg(500)->Arg(3500)->Arg(33500)->Unit(benchmark::kMillisecond);

}  // namespace
