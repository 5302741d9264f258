// The image service loader against the served demo: where each tile comes
// from, what the server is asked, where the mosaic lands, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/raster/image_mosaic.h"
#include "client/raster/raster_mosaic.h"
#include "client/views/ortofoto_grid.h"
#include "client/views/ortofoto_image_service.h"
#include "client/views/ortofoto_only.h"
#include "client/views/tests/ortofoto_fixture.h"
#include "core/files.h"
#include "platform/base/fs.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::le32;
namespace fs = std::filesystem;

std::string f64(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}

const std::string m(1, '\x01');  // a value follows

// One cell of 256 m at 0.5 m a pixel: column 5778 from 2,479,168, row 4453
// from 4,639,968; the tile image reaches 256.5 m from there.
constexpr double kCellLeft = 2479168, kCellBottom = 4639968;
constexpr int32_t kColumn = 5778, kRow = 4453;

class ImageService : public testing::ortofoto_session {
 protected:
  // A view inside that one cell, at 0.5 m a pixel.
  void one_cell_view() {
    view(kCellLeft + 40, kCellBottom + 140, kCellLeft + 140, kCellBottom + 40, 200, 200);
  }
  void load(OrtofotoContext& c, int32_t raster_id, const std::string& coverage = "",
            const std::string& ecw = "", int32_t slot = 0, const char* layer = "0ortofoto") {
    LoadOrtofotoImageService(c, raster_id, layer, coverage, ecw, mosaic, slot);
  }
  CRasterMosaic mosaic;
};

TEST_F(ImageService, EachSlotKindAsksItsServiceWithItsBytes) {
  const std::string rect = m + f64(kCellLeft) + m + f64(kCellBottom + 256.5) + m +
                           f64(kCellLeft + 256.5) + m + f64(kCellBottom);
  const std::string tail = m + le32(513) + m + le32(513) + m + le32(80);
  struct Case {
    const char* what;
    int32_t raster_id;
    const char* coverage;
    const char* service;
    int32_t kind;
    std::string params;
    const char* cache_folder;  // under local_orto/
  } cases[] = {
      {"a raster id", 1, "", "id_raster", 5, rect + m + le32(1) + rect + tail, "1"},
      {"the latest raster", 0, "", "ultimo_raster", 5, rect + rect + tail, "0"},
      {"a coverage", 1, "cov_ortofoto_2023", "cov_ortofoto_2023", 12, rect + tail,
       "cov_ortofoto_2023"},
  };
  one_cell_view();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::temp_dir folder;
    OrtofotoContext ctx = context("", folder.path());
    load(ctx, c.raster_id, c.coverage);
    const auto sent = g->requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].service, c.service);
    EXPECT_EQ(sent[0].kind, c.kind);
    EXPECT_EQ(sent[0].params, c.params);
    const std::string tile = folder.file(std::string("local_orto/") + c.cache_folder + "/05" +
                                         OrtofotoTileName(kColumn, kRow));
    EXPECT_TRUE(IsJpegOfSize(tile, 513, 513)) << tile;
    const auto placed = records();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].file,
              folder.file(std::string("local_orto/") + c.cache_folder + "/mosaico.jpg"));

    // The same view again: every tile is in the cache.
    load(ctx, c.raster_id, c.coverage);
    EXPECT_TRUE(g->requests().empty());
    EXPECT_EQ(records().size(), 1u) << "the layer holds the new mosaic only";
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ImageService, ServerBytesCountOnlyAsATileSizedJpeg) {
  one_cell_view();
  for (const char* coverage : {"cov_rotto", "cov_storto"}) {
    SCOPED_TRACE(coverage);
    platform::temp_dir folder;
    OrtofotoContext ctx = context("", folder.path());
    load(ctx, 0, coverage);
    EXPECT_EQ(g->requests().size(), 1u);
    EXPECT_FALSE(file_exists(folder.file(std::string("local_orto/") + coverage + "/05" +
                                         OrtofotoTileName(kColumn, kRow))));
    EXPECT_TRUE(records().empty());
  }
  EXPECT_TRUE(boxes.empty());
}

// A walk stopped by a server error in the middle of a column: the mosaic
// keeps the column's whole height, the tile not had left blank.
TEST_F(ImageService, AStoppedWalkKeepsTheRowRange) {
  // Column 5778, rows 4453 to 4451; row 4451's request fails.
  view(kCellLeft + 40, kCellBottom + 250, kCellLeft + 140, kCellBottom - 500, 200, 1500);
  OrtofotoContext ctx = context();
  load(ctx, 0, "cov_interrotto");
  EXPECT_EQ(g->requests().size(), 3u);
  EXPECT_EQ(boxes.size(), 1u) << "the server's error";
  const auto placed = records();
  ASSERT_EQ(placed.size(), 1u);
  const double want[4] = {kCellLeft, kCellBottom - 512, kCellLeft + 256, kCellBottom + 256};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(placed[0].box[i], want[i]) << i;
  testing::rgb_image img;
  ASSERT_TRUE(testing::read_rgb(placed[0].file, img));
  EXPECT_EQ(img.width, 512);
  EXPECT_EQ(img.height, 1536);
  EXPECT_GT(testing::mean_level(img, 20, 600, 400, 300), 60);
  EXPECT_LT(testing::mean_level(img, 20, 1100, 400, 300), 5) << "blank";
}

TEST_F(ImageService, LocalStoreThenCacheThenRasterFilesThenServer) {
  one_cell_view();
  const std::string name = OrtofotoTileName(kColumn, kRow);
  const testing::gfx::Color red(220, 30, 30), blue(30, 30, 220);
  struct Case {
    const char* what;
    bool local, cached;
    const char* ecw;
    int requests;
    int want;  // 0 red (local), 1 blue (cache), 2 the demo picture
  } cases[] = {
      {"local store over the cache", true, true, "", 0, 0},
      {"the cache", false, true, "", 0, 1},
      {"the slot's raster files, never the server", false, false, "Y", 0, 2},
      {"the server", false, false, "", 1, 2},
  };
  ASSERT_TRUE(LoadEcwLibrary(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::temp_dir folder, local;
    OrtofotoContext ctx = context(local.path(), folder.path());
    const bool ecw = std::string(c.ecw) == "Y";
    const ortofoto_folders f = OrtofotoFolders(ctx, OrtofotoKey("", 1), ecw, 2);
    const std::string local_tile = OrtofotoLocalTilePath(f.local, "05", name);
    fs::create_directories(fs::path(local_tile).parent_path());
    fs::create_directories(f.cache);
    if (c.local) testing::write_plain_jpeg(local_tile, 513, 513, red);
    if (c.cached)
      testing::write_plain_jpeg(OrtofotoCacheTilePath(f.cache, "05", name), 513, 513, blue);
    ClearRasterFiles(mosaic);
    if (ecw) AddRasterFile(mosaic, demo_tiff(1));
    load(ctx, 1, "", c.ecw, 2);
    EXPECT_EQ(int(g->requests().size()), c.requests);
    const auto placed = records();
    ASSERT_EQ(placed.size(), 1u);
    testing::rgb_image img;
    ASSERT_TRUE(testing::read_rgb(placed[0].file, img));
    EXPECT_EQ(img.width, 512);
    EXPECT_EQ(img.height, 512);
    const uint8_t* p = img.at(256, 256);
    switch (c.want) {
      case 0:
        EXPECT_GT(p[0], 180);
        EXPECT_LT(p[2], 80);
        break;
      case 1:
        EXPECT_LT(p[0], 80);
        EXPECT_GT(p[2], 180);
        break;
      default:
        // The demo's fields, neither plain colour nor white.
        EXPECT_LT(testing::mean_level(img, 0, 0, 512, 512), 200);
    }
    if (ecw) {
      EXPECT_TRUE(IsJpegOfSize(folder.file("ecw/2/05" + name), 513, 513));
    }
  }
}

// The mosaic of a 3 x 3-tile view against the demo's own GeoTIFF: each
// tile's picture lies within a pixel of where the file has it.
TEST_F(ImageService, TilesLandWhereTheirGroundIs) {
  // Columns 5778..5780 and rows 4453..4451 of 256 m: the sheet's west part.
  const double x1 = kCellLeft, y1 = kCellBottom + 256, x2 = x1 + 768, y2 = y1 - 768;
  view(x1, y1, x2, y2, 1536, 1536);
  OrtofotoContext ctx = context();
  load(ctx, 1);
  EXPECT_EQ(g->requests().size(), 9u);
  const auto placed = records();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_DOUBLE_EQ(placed[0].box[0], x1);
  EXPECT_DOUBLE_EQ(placed[0].box[1], y2);
  EXPECT_DOUBLE_EQ(placed[0].box[2], x2);
  EXPECT_DOUBLE_EQ(placed[0].box[3], y1);
  testing::rgb_image got, want;
  ASSERT_TRUE(testing::read_rgb(placed[0].file, got));
  ASSERT_EQ(got.width, 1536);
  ASSERT_EQ(got.height, 1536);

  // The file's part under the view, at its own 0.5 m a pixel.
  platform::raster_image tiff;
  platform::raster_placement at;
  ASSERT_TRUE(tiff.open(demo_tiff(1), {"GTiff"}));
  ASSERT_TRUE(tiff.placement(at));
  const int32_t fx = int32_t(std::lround((x1 - at.origin_x) / at.pixel_x));
  const int32_t fy = int32_t(std::lround((y1 - at.origin_y) / at.pixel_y));
  const int32_t rows_in_file = std::min<int32_t>(1536, tiff.height() - fy);
  ASSERT_GT(rows_in_file, 1000);
  ASSERT_TRUE(
      testing::read_rgb(demo_tiff(1), want, fx, fy, 1536, rows_in_file, 1536, rows_in_file));

  // Per tile, the shift that matches the file best.
  for (int ty = 0; ty < 3; ++ty)
    for (int tx = 0; tx < 3; ++tx) {
      const int x0 = tx * 512 + 8, y0 = ty * 512 + 8, side = 496;
      if (y0 + side + 4 > rows_in_file) continue;
      double best = 1e18;
      int bdx = 99, bdy = 99;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          if (x0 + dx < 0 || x0 + side + dx > 1536 || y0 + dy < 0) continue;
          double sad = 0;
          for (int y = y0; y < y0 + side; y += 2)
            for (int x = x0; x < x0 + side; x += 2) {
              const uint8_t* a = got.at(x, y);
              const uint8_t* b = want.at(x + dx, y + dy);
              sad += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            }
          if (sad < best) {
            best = sad;
            bdx = dx;
            bdy = dy;
          }
        }
      EXPECT_LE(std::abs(bdx), 1) << "tile " << tx << "," << ty;
      EXPECT_LE(std::abs(bdy), 1) << "tile " << tx << "," << ty;
    }
}

// White is what the server draws where no file of the flight lies (or did
// while its folder was missing): such a tile is shown as missing and never
// kept, and one found in the cache is asked for again.
TEST_F(ImageService, WhiteTilesAreNotKeptNorTakenFromTheCache) {
  constexpr double kAway = 400 * 256.0;  // 400 cells west: no sheet of the demo
  struct Case {
    const char* what;
    double shift;
    int32_t column;
    bool white_in_cache;
    bool kept;
    size_t records;
  } cases[] = {
      {"a white tile in the cache is asked for again", 0, kColumn, true, true, 1},
      {"the server's white tile of ground without files", kAway, kColumn - 400, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::temp_dir folder;
    OrtofotoContext ctx = context("", folder.path());
    const ortofoto_folders f = OrtofotoFolders(ctx, OrtofotoKey("", 1), false, 0);
    const std::string cached =
        OrtofotoCacheTilePath(f.cache, "05", OrtofotoTileName(c.column, kRow));
    fs::create_directories(fs::path(cached).parent_path());
    if (c.white_in_cache) {
      testing::write_plain_jpeg(cached, 513, 513, testing::gfx::Color(255, 255, 255));
      ASSERT_TRUE(IsWhiteImage(cached));
    }
    view(kCellLeft - c.shift + 40, kCellBottom + 140, kCellLeft - c.shift + 140, kCellBottom + 40,
         200, 200);
    load(ctx, 1);
    EXPECT_EQ(g->requests().size(), 1u);
    EXPECT_EQ(file_exists(cached), c.kept);
    if (c.kept) {
      EXPECT_FALSE(IsWhiteImage(cached));
    }
    EXPECT_EQ(records().size(), c.records);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ImageService, RefusalsErrorsAndMissingLayers) {
  OrtofotoContext ctx = context();
  struct Case {
    const char* what;
    double width;
    int32_t raster_id;
    const char* layer;
    size_t requests, boxes, records;
  } cases[] = {
      {"a view of 10000 loads", 10000, 1, "0ortofoto", 2, 0, 1},
      {"10000.5 is refused", 10000.5, 1, "0ortofoto", 0, 1, 0},
      {"a server error stops the walk", 10000, 3, "0ortofoto", 1, 1, 0},
      {"a layer the control lacks", 600, 1, "nessuno", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map.clear_layers("0ortofoto");
    boxes.clear();
    // 10 m a pixel: level "lo", cells of 8192 m, two across, one high.
    const double x1 = 2475000, y1 = 4640100;
    view(x1, y1, x1 + c.width, y1 - 50, 1000, 5);
    load(ctx, c.raster_id, "", "", 0, c.layer);
    EXPECT_EQ(g->requests().size(), c.requests);
    EXPECT_EQ(boxes.size(), c.boxes);
    EXPECT_EQ(records().size(), c.records);
  }
  const std::string refusal =
      "Attenzione|L'ortofoto non \xE8 caricabile poich\xE9 supera l'estensione massima richiesta";
  boxes.clear();
  view(2475000, 4640100, 2485000.5, 4640050, 1000, 100);
  load(ctx, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], refusal);
}

TEST_F(ImageService, PurgesTakeOnlyTheirFoldersJpegs) {
  const std::string root = data.path() + "/";
  for (const char* f : {"ecw/2/sub", "ecw/1", "local_orto/0", "local_orto/1"})
    fs::create_directories(root + f);
  const char* files[] = {"ecw/2/a.jpg",       "ecw/2/b.txt",        "ecw/2/sub/c.jpg",
                         "ecw/1/d.jpg",       "local_orto/0/e.jpg", "local_orto/0/f.JPG.txt",
                         "local_orto/1/g.jpg"};
  for (const char* f : files) ASSERT_TRUE(platform::write_file_atomic(root + f, "x", 0644));
  PurgeEcwCache(data.path(), 2);
  PurgeEcwCache(data.path(), 3);  // made, empty
  PurgeLatestRasterCache(data.path());
  const bool kept[] = {false, true, true, true, false, true, true};
  for (size_t i = 0; i < std::size(files); ++i)
    EXPECT_EQ(fs::exists(root + files[i]), kept[i]) << files[i];
  EXPECT_TRUE(fs::is_directory(root + "ecw/3"));
}

TEST_F(ImageService, OrthophotoOnlySwitchAndBack) {
  struct Layer {
    const char* name;
    const char* env;
    bool on_hidden;  // shown while only the orthophoto is
  } layers[] = {
      {"a_part", "descr:Particelle;on_off:on", false},
      {"b_nodescr", "on_off:on", true},
      {"c_orto", "descr:Ortofoto 2021;on_off:on", true},
      {"d_lower", "descr:ortofoto locale;on_off:on", false},
      {"e_off", "descr:Suolo;on_off:off", false},
  };
  for (const Layer& l : layers) {
    map.add_layer(l.name, geometry_kind::polygon);
    map.set_env(l.name, l.env);
  }
  auto on = [&](const char* name) { return map.get_env(name, "on_off") == "on"; };
  ortofoto_only_state state;
  for (int round = 0; round < 2; ++round) {
    ToggleOrtofoto(map, state);
    EXPECT_TRUE(state.hidden);
    for (const Layer& l : layers) EXPECT_EQ(on(l.name), l.on_hidden) << l.name << " " << round;
    ToggleOrtofoto(map, state);
    EXPECT_FALSE(state.hidden);
    for (const Layer& l : layers)
      EXPECT_EQ(on(l.name), std::string(l.env).find("on_off:on") != std::string::npos)
          << l.name << " restored, " << round;
  }
  EXPECT_EQ(state.switched_off, (std::vector<std::string>{"a_part", "d_lower"}));
}

}  // namespace
}  // namespace velmo
