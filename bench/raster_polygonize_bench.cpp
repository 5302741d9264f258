// Polygonising a working raster (every 4-connected patch of one colour to a
// polygon with its holes) against GDAL's polygoniser on the same pixels, 4-
// connected too, into an in-memory vector layer; and the crown detector
// over an orthophoto of olive trees, which has no peer.
#include <benchmark/benchmark.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdint>
#include <vector>

#include "core/recordset.h"
#include "mapctl/crown_detect.h"
#include "mapctl/polygonize_raster.h"
#include "mapctl/work_raster.h"

namespace {

constexpr double kEast = 1'650'000.0, kNorth = 4'810'000.0;

// Square blocks of `block` pixels in four colours with a lighter speck in
// every other block, so that there are patches, holes and corner contacts.
uint32_t colour_at(int32_t x, int32_t y, int32_t block) {
  static constexpr uint32_t kColours[4] = {0xFF3C5A28u, 0xFF7A8C50u, 0xFFB4BE96u, 0xFF202020u};
  const int32_t bx = x / block, by = y / block;
  if ((bx + by) % 2 == 0 && x % block == block / 2 && y % block == block / 2) return 0xFFFFFFFFu;
  return kColours[uint32_t(bx * 7 + by * 3) % 4];
}

void fill(velmo::work_raster& r, int32_t side, int32_t block) {
  r.initialise(side, side, {kEast, kNorth, kEast + side, kNorth + side});
  r.lock();
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) r.pixels().at(x, y) = colour_at(x, y, block);
  r.unlock();
}

void BM_PolygonizeWorkRaster(benchmark::State& state) {
  const int32_t side = int32_t(state.range(0));
  velmo::work_raster r;
  int64_t polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fill(r, side, 8);
    velmo::recordset rs(velmo::geometry_kind::polygon, "patches", "N int");
    state.ResumeTiming();
    polygons = velmo::polygonize_patches(r, rs);
    benchmark::DoNotOptimize(polygons);
  }
  state.counters["polygons"] = double(polygons);
}
BENCHMARK(BM_PolygonizeWorkRaster)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_GdalPolygonize(benchmark::State& state) {
  const int32_t side = int32_t(state.range(0));
  GDALAllRegister();
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDataset* raster = mem->Create("", side, side, 1, GDT_UInt32, nullptr);
  double transform[6] = {kEast, 1, 0, kNorth + side, 0, -1};
  raster->SetGeoTransform(transform);
  std::vector<uint32_t> values(size_t(side) * size_t(side));
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) values[size_t(y) * side + x] = colour_at(x, y, 8);
  if (raster->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, side, side, values.data(), side, side,
                                         GDT_UInt32, 0, 0) != CE_None) {
    state.SkipWithError("the raster could not be written");
    GDALClose(raster);
    return;
  }
  GDALDriver* vector = GetGDALDriverManager()->GetDriverByName("Memory");
  int64_t polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GDALDataset* out = vector->Create("", 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayer* layer = out->CreateLayer("patches", nullptr, wkbPolygon, nullptr);
    OGRFieldDefn field("value", OFTInteger64);
    layer->CreateField(&field);
    state.ResumeTiming();
    GDALPolygonize(raster->GetRasterBand(1), nullptr, OGRLayer::ToHandle(layer), 0, nullptr,
                   nullptr, nullptr);
    polygons = layer->GetFeatureCount();
    state.PauseTiming();
    GDALClose(out);
    state.ResumeTiming();
  }
  state.counters["polygons"] = double(polygons);
  GDALClose(raster);
}
BENCHMARK(BM_GdalPolygonize)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DetectCrowns(benchmark::State& state) {
  // Crowns of 5 pixels 9 pixels apart on a light ground.
  const int32_t side = int32_t(state.range(0));
  velmo::work_raster r;
  r.initialise(side, side, {kEast, kNorth, kEast + side, kNorth + side});
  r.lock();
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const int32_t dx = x % 9 - 4, dy = y % 9 - 4;
      r.pixels().at(x, y) = dx * dx + dy * dy <= 6 ? 0xFF283C1Eu : 0xFFB4BE96u;
    }
  r.unlock();
  size_t found = 0;
  for (auto _ : state) found = velmo::detect_crowns(r, velmo::crown_parameters{}).size();
  state.counters["crowns"] = double(found);
}
BENCHMARK(BM_DetectCrowns)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
