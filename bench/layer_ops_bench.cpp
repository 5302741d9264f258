// The map control's spatial set operations against GEOS called directly on
// the same polygons: the union of 2,000 adjacent parcels (GEOS: unary
// union) and the intersection of 10,000 parcels with 100 drawn polygons
// (GEOS: an STRtree of the drawn polygons, the intersection with every
// candidate and the union of the pieces of a parcel when it has several).
// The parcels are the test sheet: shared borders, T-junctions, national-grid
// coordinates. The GEOS side builds its geometries from coordinates and
// copies the results out, as the kit does; ours also keeps the layer's
// R-tree, boxes and removals up to date.
#include <geos_c.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/geos_bench_util.h"
#include "mapctl/map_control.h"
#include "mapctl/spatial_ops.h"
#include "mapctl/tests/parcel_grid.h"

namespace {

using velmo::geo_point;
using velmo::polygon;
using velmo::vertex_list;
using velmo_bench::copy_out;
using velmo_bench::to_geos;

const std::vector<polygon>& union_parcels() {
  static const std::vector<polygon> p = velmo::testing::parcel_grid(40, 40, 11, 2000);
  return p;
}

const std::vector<polygon>& sheet_parcels() {
  static const std::vector<polygon> p = velmo::testing::parcel_grid(90, 90, 12, 10000);
  return p;
}

// 100 drawn star-shaped polygons of 12 vertices, 60 to 160 m across,
// scattered over the sheet.
const std::vector<polygon>& drawn_polygons() {
  static const std::vector<polygon> d = [] {
    std::vector<polygon> out;
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> ux(0, 90 * velmo::testing::kParcelWidth),
        uy(0, 90 * velmo::testing::kParcelHeight), radius(30, 80);
    for (int i = 0; i < 100; ++i) {
      const double cx = velmo::testing::kParcelEast + ux(rng),
                   cy = velmo::testing::kParcelNorth + uy(rng);
      vertex_list v;
      for (int k = 0; k < 12; ++k) {
        const double a = 2 * M_PI * k / 12, r = radius(rng);
        v.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
      }
      polygon p;
      p.add_contour(std::move(v), 0);
      out.push_back(std::move(p));
    }
    return out;
  }();
  return d;
}

velmo::map_layer* load(velmo::map_control& ctl, const char* name,
                       const std::vector<polygon>& polygons) {
  velmo::map_layer* layer = ctl.add_layer(name, velmo::geometry_kind::polygon);
  layer->clear();
  for (const polygon& p : polygons) layer->recordset()->add_geometry(p, 0);
  return layer;
}

void BM_LayerUnionAll(benchmark::State& state) {
  velmo::map_control ctl;
  load(ctl, "parcels", union_parcels());
  velmo::map_layer* out = load(ctl, "merged", {});
  for (auto _ : state) {
    ctl.spatial_operation("parcels", "merged", "type:union_all");
    state.PauseTiming();
    if (out->count() != 1) state.SkipWithError("no single union");
    out->clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(union_parcels().size()));
}
BENCHMARK(BM_LayerUnionAll)->Unit(benchmark::kMillisecond);

void BM_GeosUnaryUnion(benchmark::State& state) {
  GEOSContextHandle_t ctx = GEOS_init_r();
  std::vector<double> buf;
  const std::vector<polygon>& parcels = union_parcels();
  for (auto _ : state) {
    std::vector<GEOSGeometry*> parts;
    for (const polygon& p : parcels) parts.push_back(to_geos(ctx, p.contour[0]));
    GEOSGeometry* all =
        GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, parts.data(), unsigned(parts.size()));
    GEOSGeometry* u = GEOSUnaryUnion_r(ctx, all);
    benchmark::DoNotOptimize(copy_out(ctx, u, buf));
    GEOSGeom_destroy_r(ctx, u);
    GEOSGeom_destroy_r(ctx, all);
  }
  GEOS_finish_r(ctx);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(parcels.size()));
}
BENCHMARK(BM_GeosUnaryUnion)->Unit(benchmark::kMillisecond);

void BM_LayerIntersection(benchmark::State& state) {
  velmo::map_control ctl;
  load(ctl, "drawn", drawn_polygons());
  for (auto _ : state) {
    state.PauseTiming();
    load(ctl, "parcels", sheet_parcels());
    state.ResumeTiming();
    ctl.spatial_operation("parcels", "drawn", "type:intersection");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sheet_parcels().size()));
}
BENCHMARK(BM_LayerIntersection)->Unit(benchmark::kMillisecond);

void BM_GeosStrtreeIntersection(benchmark::State& state) {
  GEOSContextHandle_t ctx = GEOS_init_r();
  std::vector<double> buf;
  const std::vector<polygon>& parcels = sheet_parcels();
  const std::vector<polygon>& drawn = drawn_polygons();
  struct query {
    GEOSContextHandle_t ctx;
    const GEOSGeometry* parcel;
    std::vector<GEOSGeometry*> pieces;
  };
  for (auto _ : state) {
    std::vector<GEOSGeometry*> clips;
    GEOSSTRtree* tree = GEOSSTRtree_create_r(ctx, 10);
    for (const polygon& p : drawn) {
      clips.push_back(to_geos(ctx, p.contour[0]));
      GEOSSTRtree_insert_r(ctx, tree, clips.back(), clips.back());
    }
    size_t kept = 0;
    for (const polygon& p : parcels) {
      query q{ctx, to_geos(ctx, p.contour[0]), {}};
      GEOSSTRtree_query_r(
          ctx, tree, q.parcel,
          [](void* item, void* user) {
            auto* qq = static_cast<query*>(user);
            GEOSGeometry* piece =
                GEOSIntersection_r(qq->ctx, qq->parcel, static_cast<GEOSGeometry*>(item));
            if (GEOSisEmpty_r(qq->ctx, piece)) {
              GEOSGeom_destroy_r(qq->ctx, piece);
            } else {
              qq->pieces.push_back(piece);
            }
          },
          &q);
      GEOSGeometry* result = nullptr;
      if (q.pieces.size() == 1) {
        result = q.pieces[0];
      } else if (q.pieces.size() > 1) {
        GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION,
                                                        q.pieces.data(), unsigned(q.pieces.size()));
        result = GEOSUnaryUnion_r(ctx, all);
        GEOSGeom_destroy_r(ctx, all);
      }
      if (result) {
        kept += copy_out(ctx, result, buf);
        GEOSGeom_destroy_r(ctx, result);
      }
      GEOSGeom_destroy_r(ctx, const_cast<GEOSGeometry*>(q.parcel));
    }
    benchmark::DoNotOptimize(kept);
    GEOSSTRtree_destroy_r(ctx, tree);
    for (GEOSGeometry* g : clips) GEOSGeom_destroy_r(ctx, g);
  }
  GEOS_finish_r(ctx);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(parcels.size()));
}
BENCHMARK(BM_GeosStrtreeIntersection)->Unit(benchmark::kMillisecond);

}  // namespace
