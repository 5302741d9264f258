// A warm-cache orthophoto load of a 1920 x 1080 view at 0.5 m a pixel (20
// tiles of the image service grid, all in the cache) against FreeImage
// alone loading those tiles, cropping each to its cell, pasting them and
// writing the mosaic.
#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/raster/raster_mosaic.h"
#include "client/views/ortofoto_grid.h"
#include "client/views/ortofoto_image_service.h"
#include "client/views/ortofoto_loaders.h"
#include "core/recordset.h"
#include "mapctl/map_control.h"
#include "platform/base/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace velmo;

// The view: 960 x 540 m from a point off the grid lines, so 5 x 4 cells.
constexpr double kX1 = 2479300, kY1 = 4640490, kX2 = kX1 + 960, kY2 = kY1 - 540;

struct cache_fixture {
  platform::temp_dir dir;
  std::string data = dir.path();
  std::vector<std::string> tiles;  // in walk order
  int32_t columns = 0, rows = 0;

  cache_fixture() {
    fs::create_directories(data + "/local_orto/1");
    const double cell = 512 * 0.5;
    const ortofoto_walk w = OrtofotoWalk(kX1, kY1, kX2, kY2, cell);
    columns = w.columns;
    rows = w.rows;
    FreeImage_Initialise();
    for (int32_t c = 0; c < w.columns; ++c)
      for (int32_t r = 0; r < w.rows; ++r) {
        // Ground-like texture so the JPEG work is real.
        FIBITMAP* b = FreeImage_Allocate(513, 513, 24);
        for (unsigned y = 0; y < 513; ++y) {
          BYTE* line = FreeImage_GetScanLine(b, int(y));
          for (unsigned x = 0; x < 513; ++x) {
            const unsigned v = (x * 7 + y * 13 + unsigned(c * 31 + r * 17)) ^ (x * y);
            line[x * 3] = BYTE(60 + v % 90);
            line[x * 3 + 1] = BYTE(80 + (v >> 3) % 100);
            line[x * 3 + 2] = BYTE(50 + (v >> 5) % 80);
          }
        }
        const std::string path =
            data + "/local_orto/1/05" + OrtofotoTileName(w.first_column + c, w.first_row - r);
        FreeImage_Save(FIF_JPEG, b, path.c_str(), JPEG_QUALITYGOOD);
        FreeImage_Unload(b);
        tiles.push_back(path);
      }
    FreeImage_DeInitialise();
  }
};

cache_fixture& fixture() {
  static cache_fixture f;
  return f;
}

void BM_OrtofotoWarmCacheLoad(benchmark::State& state) {
  cache_fixture& f = fixture();
  map_control map;
  map.create_recordset("raster", "filename varchar2(150)");
  map.add_layer("0ortofoto", geometry_kind::polygon, "raster");
  map.set_column_role("0ortofoto", "filename", "raster_full_path");
  map.set_window_rect(0, 0, 1920, 1080);
  map.set_extent(kX1, kY1, kX2, kY2);
  CRasterMosaic mosaic;
  OrtofotoContext context(0, map, f.data, "");
  for (auto _ : state) {
    LoadOrtofotoImageService(context, 1, "0ortofoto", "", "", mosaic, 0);
    benchmark::DoNotOptimize(map.find_layer("0ortofoto")->count());
  }
  if (map.find_layer("0ortofoto")->count() != 1) state.SkipWithError("no mosaic loaded");
  state.counters["tiles"] = double(f.tiles.size());
}
BENCHMARK(BM_OrtofotoWarmCacheLoad)->Unit(benchmark::kMillisecond);

void BM_FreeImageTilesAlone(benchmark::State& state) {
  cache_fixture& f = fixture();
  const std::string out = f.data + "/peer_mosaic.jpg";
  FreeImage_Initialise();
  for (auto _ : state) {
    FIBITMAP* target = FreeImage_Allocate(f.columns * 512, f.rows * 512, 24);
    size_t i = 0;
    for (int32_t c = 0; c < f.columns; ++c)
      for (int32_t r = 0; r < f.rows; ++r, ++i) {
        FIBITMAP* tile = FreeImage_Load(FIF_JPEG, f.tiles[i].c_str(), 0);
        FIBITMAP* cell = FreeImage_Copy(tile, 0, 1, 512, 513);
        FreeImage_Paste(target, cell, c * 512, r * 512, 256);
        FreeImage_Unload(cell);
        FreeImage_Unload(tile);
      }
    FreeImage_Save(FIF_JPEG, target, out.c_str(), 0);
    FreeImage_Unload(target);
  }
  FreeImage_DeInitialise();
  state.counters["tiles"] = double(f.tiles.size());
}
BENCHMARK(BM_FreeImageTilesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
