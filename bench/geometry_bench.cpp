// Polygon clipping through the clipping kit against GEOS called directly on
// the same pairs (overlapping stars, and touching neighbours whose shared
// border has T-junctions), and point-in-polygon against GEOS's prepared
// geometry.
// The GEOS side does the same round trip as the kit: build the geometries
// from coordinates, run the operation, copy the result's coordinates out.
// GEOS 3.11 has no prepared test on bare coordinates, so its point-in-polygon
// side makes one point geometry per query.
#include <geos_c.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/geos_bench_util.h"
#include "core/geometry_contain.h"
#include "platform/clip/clip.h"

namespace {

using platform::geo_point;
using platform::polygon;
using platform::vertex_list;
using velmo_bench::copy_out;
using velmo_bench::to_geos;

// A star-shaped simple ring of n vertices around (cx, cy).
vertex_list star(std::mt19937_64& rng, double cx, double cy, int n) {
  std::uniform_real_distribution<double> radius(5.0, 10.0);
  vertex_list v;
  for (int i = 0; i < n; ++i) {
    double a = 2.0 * M_PI * i / n;
    double r = radius(rng);
    v.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}

struct pair_set {
  std::vector<polygon> a, b;
};

const pair_set& pairs() {
  static const pair_set set = [] {
    pair_set s;
    std::mt19937_64 rng(20261227);
    std::uniform_int_distribution<int> count(20, 200);
    std::uniform_real_distribution<double> shift(-8.0, 8.0);
    for (int i = 0; i < 10000; ++i) {
      const double cx = 1500000.0 + 100.0 * (i % 100), cy = 4500000.0 + 100.0 * (i / 100);
      polygon p, q;
      p.add_contour(star(rng, cx, cy, count(rng)), 0);
      q.add_contour(star(rng, cx + shift(rng), cy + shift(rng), count(rng)), 0);
      s.a.push_back(std::move(p));
      s.b.push_back(std::move(q));
    }
    return s;
  }();
  return set;
}

// Neighbouring parcels: a quadrilateral and the one across its sloping west
// border, whose own ring has three vertices on that border (T-junctions),
// so the kit takes its snap-rounding path.
const pair_set& neighbours() {
  static const pair_set set = [] {
    pair_set s;
    std::mt19937_64 rng(4600000);
    std::uniform_real_distribution<double> run(50.0, 400.0), lean(-0.5, 0.5), t(0.05, 0.95);
    for (int i = 0; i < 10000; ++i) {
      const double x0 = 1500000.0 + 1000.0 * (i % 100), y0 = 4600000.0 + 1000.0 * (i / 100);
      const double h = run(rng), w = run(rng);
      const geo_point p{x0, y0}, q{x0 + lean(rng) * h, y0 + h};
      auto at = [&](double f) { return geo_point{p.x + f * (q.x - p.x), p.y + f * (q.y - p.y)}; };
      std::vector<double> f = {t(rng), t(rng), t(rng)};
      std::sort(f.begin(), f.end());
      polygon a, b;
      a.add_contour(vertex_list{{p, {p.x + w, p.y}, {q.x + w, q.y}, q}}, 0);
      b.add_contour(vertex_list{{p, at(f[0]), at(f[1]), at(f[2]), q, {q.x - w, q.y},
                                 {p.x - w, p.y}}},
                    0);
      s.a.push_back(std::move(a));
      s.b.push_back(std::move(b));
    }
    return s;
  }();
  return set;
}

template <const pair_set& (*kPairs)()>
void BM_ClipKitIntersection(benchmark::State& state) {
  const pair_set& s = kPairs();
  polygon r;
  for (auto _ : state) {
    for (size_t i = 0; i < s.a.size(); ++i) {
      platform::clip(platform::clip_op::intersection, s.a[i], s.b[i], r, 2.220446049250313e-16);
      benchmark::DoNotOptimize(r.contour.data());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.a.size()));
}
BENCHMARK(BM_ClipKitIntersection<pairs>)->Name("BM_ClipKitIntersection")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipKitIntersection<neighbours>)
    ->Name("BM_ClipKitNeighbours")
    ->Unit(benchmark::kMillisecond);

template <const pair_set& (*kPairs)(), bool kGrid>
void BM_GeosIntersection(benchmark::State& state) {
  const pair_set& s = kPairs();
  GEOSContextHandle_t ctx = GEOS_init_r();
  std::vector<double> buf;
  for (auto _ : state) {
    for (size_t i = 0; i < s.a.size(); ++i) {
      GEOSGeometry* a = to_geos(ctx, s.a[i].contour[0]);
      GEOSGeometry* b = to_geos(ctx, s.b[i].contour[0]);
      GEOSGeometry* r = kGrid ? GEOSIntersectionPrec_r(ctx, a, b, 1.1920928955078125e-07)
                              : GEOSIntersection_r(ctx, a, b);
      benchmark::DoNotOptimize(copy_out(ctx, r, buf));
      GEOSGeom_destroy_r(ctx, r);
      GEOSGeom_destroy_r(ctx, a);
      GEOSGeom_destroy_r(ctx, b);
    }
  }
  GEOS_finish_r(ctx);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.a.size()));
}
BENCHMARK(BM_GeosIntersection<pairs, false>)
    ->Name("BM_GeosIntersection")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosIntersection<pairs, true>)
    ->Name("BM_GeosIntersectionGrid")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosIntersection<neighbours, false>)
    ->Name("BM_GeosNeighbours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosIntersection<neighbours, true>)
    ->Name("BM_GeosNeighboursGrid")
    ->Unit(benchmark::kMillisecond);

// One million query points over the box of a polygon of n vertices.
struct pip_set {
  polygon poly;
  std::vector<geo_point> points;
};

const pip_set& pip(int n) {
  static std::vector<std::unique_ptr<pip_set>> cache(512);
  if (!cache[n]) {
    auto s = std::make_unique<pip_set>();
    std::mt19937_64 rng(n);
    s->poly.add_contour(star(rng, 500000.0, 4500000.0, n), 0);
    std::uniform_real_distribution<double> d(-11.0, 11.0);
    for (int i = 0; i < 1000000; ++i) s->points.push_back({500000.0 + d(rng), 4500000.0 + d(rng)});
    cache[n] = std::move(s);
  }
  return *cache[n];
}

void BM_PolygonContainsPoint(benchmark::State& state) {
  const pip_set& s = pip(int(state.range(0)));
  for (auto _ : state) {
    int inside = 0;
    for (const geo_point& p : s.points) inside += velmo::polygon_contains_point(s.poly, p);
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.points.size()));
}
BENCHMARK(BM_PolygonContainsPoint)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_GeosPreparedContains(benchmark::State& state) {
  const pip_set& s = pip(int(state.range(0)));
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSGeometry* g = to_geos(ctx, s.poly.contour[0]);
  const GEOSPreparedGeometry* prep = GEOSPrepare_r(ctx, g);
  for (auto _ : state) {
    int inside = 0;
    for (const geo_point& p : s.points) {
      GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(ctx, p.x, p.y);
      inside += GEOSPreparedContains_r(ctx, prep, pt) == 1;
      GEOSGeom_destroy_r(ctx, pt);
    }
    benchmark::DoNotOptimize(inside);
  }
  GEOSPreparedGeom_destroy_r(ctx, prep);
  GEOSGeom_destroy_r(ctx, g);
  GEOS_finish_r(ctx);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.points.size()));
}
BENCHMARK(BM_GeosPreparedContains)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
