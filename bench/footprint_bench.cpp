// One olive-grove footprint call (all its attempts, on a raster of its own)
// against GEOS uniting the buffered links of the same grove at the first
// attempt's radius, the vector way to the same band shape.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <vector>

#include "core/ntt_geometry.h"
#include "olivegrove/tarnooliar.h"

extern "C" int32_t oli_get_ntt_ingombro(velmo::oli_buffer*, double*, double, double, double,
                                        double, const velmo::oli_trees*, int32_t,
                                        velmo::ntt_geometry**, int32_t*, double*, double,
                                        int32_t);
extern "C" void oli_free_mem_ntt(velmo::ntt_geometry*);

namespace {

// A grove of rows x columns trees 6 m apart on the national grid.
std::vector<velmo::ntt_point> grove(int rows, int columns) {
  std::vector<velmo::ntt_point> t;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) t.push_back({1'700'000.0 + 6 * c, 4'500'000.0 + 6 * r});
  return t;
}

// 25, 400 and 2,400 trees.
void groves(benchmark::internal::Benchmark* b) { b->Args({5, 5})->Args({20, 20})->Args({48, 50}); }

void BM_FootprintCall(benchmark::State& state) {
  const auto trees = grove(int(state.range(0)), int(state.range(1)));
  const velmo::oli_trees input{int32_t(trees.size()), trees.data()};
  for (auto _ : state) {
    double radius = 10, area = 0;
    int32_t isolated = 0;
    velmo::ntt_geometry* g = nullptr;
    benchmark::DoNotOptimize(oli_get_ntt_ingombro(nullptr, &radius, 10, 100, 100, 20, &input, 0,
                                                  &g, &isolated, &area, 5, 9999999));
    oli_free_mem_ntt(g);
  }
}
BENCHMARK(BM_FootprintCall)->Apply(groves)->Unit(benchmark::kMillisecond);

void BM_GeosBufferedLinksUnion(benchmark::State& state) {
  const auto trees = grove(int(state.range(0)), int(state.range(1)));
  GEOSContextHandle_t ctx = GEOS_init_r();
  for (auto _ : state) {
    std::vector<GEOSGeometry*> bands;
    for (size_t i = 0; i < trees.size(); ++i)
      for (size_t j = i + 1; j < trees.size(); ++j) {
        const double dx = trees[i].x - trees[j].x, dy = trees[i].y - trees[j].y;
        if (dx * dx + dy * dy >= 400) continue;
        const double xy[4] = {trees[i].x, trees[i].y, trees[j].x, trees[j].y};
        GEOSGeometry* line =
            GEOSGeom_createLineString_r(ctx, GEOSCoordSeq_copyFromBuffer_r(ctx, xy, 2, 0, 0));
        bands.push_back(GEOSBuffer_r(ctx, line, 10, 8));
        GEOSGeom_destroy_r(ctx, line);
      }
    GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, bands.data(),
                                                    unsigned(bands.size()));
    GEOSGeometry* u = GEOSUnaryUnion_r(ctx, all);
    benchmark::DoNotOptimize(u);
    GEOSGeom_destroy_r(ctx, u);
    GEOSGeom_destroy_r(ctx, all);
  }
  GEOS_finish_r(ctx);
}
BENCHMARK(BM_GeosBufferedLinksUnion)->Apply(groves)->Unit(benchmark::kMillisecond);

}  // namespace
