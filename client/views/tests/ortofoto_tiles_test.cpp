// The tile pyramid loader against the served demo's 2018 flight (a tile
// set over sheet 1 on the raster connection).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/raster/image_mosaic.h"
#include "client/raster/tile_pyramid.h"
#include "client/views/ortofoto_grid.h"
#include "client/views/ortofoto_tiles.h"
#include "client/views/tests/ortofoto_fixture.h"
#include "core/bin_store.h"
#include "core/files.h"
#include "server/server_connection.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::le32;

const std::string kTileSet = "\\\\raster\\volo2018";

class Tiles : public testing::ortofoto_session {
 protected:
  void SetUp() override {
    ortofoto_session::SetUp();
    server_session* r = map.add_server("127.0.0.1", g->port, "gis");
    r->name = "gis_r";
    r->set_buffer_path(raster_records.path());
    ASSERT_EQ(r->open(), open_opened);
    ASSERT_EQ(r->load_settings("raster", "USER=demo;PASS=demo;TAG=gis_r"), login_ok);
    raster = r->find_connection("gis_r");
    ASSERT_NE(raster, nullptr);
    g->requests();
  }
  // Level 1 (tiles of 500 m): columns 2958, 2959 from 2,479,000, rows
  // 2280 (from 4,640,000) and 2279; `west` adds column 2957, west of the
  // sheet, where the flight has no picture.
  void sheet_view(bool west = false) {
    const double x1 = west ? 2478600 : 2479100;
    view(x1, 4640300, 2479900, 4639700, int32_t((2479900 - x1) / 1.25), 480);
  }
  bool load(server_connection* connection, const std::string& tile_set = kTileSet) {
    message.clear();
    CTilePyramid pyramid(tile_set, true, 0.5);
    OrtofotoContext ctx = context();
    return LoadOrtofotoTiles(connection, pyramid, ctx, tile_set, "0ortofoto", message);
  }
  // The (column, row) of each tile request, in order.
  std::vector<std::pair<int32_t, int32_t>> asked() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : g->requests()) {
      EXPECT_EQ(r.service, "get_foto_tile");
      EXPECT_EQ(r.kind, 17);
      // 01 u16 n path, 01 column, 01 row, 01 level
      const size_t n = kTileSet.size();
      EXPECT_EQ(r.params.substr(0, 3 + n), "\x01" + testing::le16(uint16_t(n)) + kTileSet);
      EXPECT_EQ(r.params.size(), 3 + n + 15);
      if (r.params.size() != 3 + n + 15) continue;
      EXPECT_EQ(r.params.substr(3 + n + 10, 5), "\x01" + le32(1)) << "level 1";
      out.push_back({int32_t(testing::le32_at(r.params, 3 + n + 1)),
                     int32_t(testing::le32_at(r.params, 3 + n + 6))});
    }
    return out;
  }
  platform::temp_dir raster_records;
  server_connection* raster = nullptr;
  std::string message;
};

TEST_F(Tiles, WalkOrderMosaicRowsAndASecondLoad) {
  sheet_view();
  ASSERT_TRUE(load(raster));
  EXPECT_EQ(asked(), (std::vector<std::pair<int32_t, int32_t>>{
                         {2958, 2280}, {2958, 2279}, {2959, 2280}, {2959, 2279}}));
  const std::string folder = PyramidTileFolder(data.path(), kTileSet);
  for (const char* t : {"1_2958_2280.jpg", "1_2958_2279.jpg", "1_2959_2280.jpg", "1_2959_2279.jpg"})
    EXPECT_TRUE(IsJpegOfSize(folder + t, 500, 500)) << t;
  const auto placed = records();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].file, folder + "mosaico.jpg");
  const double want[4] = {2479000, 4639500, 2480000, 4640500};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(placed[0].box[i], want[i]) << i;

  // Row 2280 reaches past the sheet's north edge (4,640,400): its top fifth
  // is white, so it must be the mosaic's upper row.
  testing::rgb_image img;
  ASSERT_TRUE(testing::read_rgb(placed[0].file, img));
  ASSERT_EQ(img.width, 1000);
  ASSERT_EQ(img.height, 1000);
  EXPECT_GT(testing::mean_level(img, 10, 10, 480, 80), 245);
  EXPECT_LT(testing::mean_level(img, 10, 510, 480, 80), 230);

  ASSERT_TRUE(load(raster));
  EXPECT_TRUE(asked().empty()) << "every tile is cached";
  EXPECT_EQ(records().size(), 1u);
}

TEST_F(Tiles, AMissingBorderTileKeepsTheExtent) {
  sheet_view(true);
  ASSERT_TRUE(load(raster));
  EXPECT_EQ(asked().size(), 6u);
  const std::string folder = PyramidTileFolder(data.path(), kTileSet);
  EXPECT_FALSE(file_exists(folder + "1_2957_2280.jpg"));
  const auto placed = records();
  ASSERT_EQ(placed.size(), 1u);
  const double want[4] = {2478500, 4639500, 2480000, 4640500};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(placed[0].box[i], want[i]) << i;
  testing::rgb_image img;
  ASSERT_TRUE(testing::read_rgb(placed[0].file, img));
  EXPECT_EQ(img.width, 1500);
  // The mosaic's empty ground (black) where the tile is missing; the
  // flight's picture from the next column on.
  EXPECT_LT(testing::mean_level(img, 10, 600, 480, 300), 5) << "the missing tile is left empty";
  const double next = testing::mean_level(img, 510, 600, 480, 300);
  EXPECT_GT(next, 20);
  EXPECT_LT(next, 240);
}

TEST_F(Tiles, WithoutConnectionOrTilesNothingButTrue) {
  sheet_view();
  // No connection and an empty folder: true, an empty layer.
  EXPECT_TRUE(load(nullptr));
  EXPECT_TRUE(message.empty());
  EXPECT_TRUE(asked().empty());
  EXPECT_TRUE(records().empty());
  // An unknown tile set: the server's errors are counted, never shown.
  EXPECT_TRUE(load(raster, "\\\\raster\\nessuno"));
  EXPECT_EQ(g->requests().size(), 4u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(records().empty());
  // Each flight its own folder.
  EXPECT_NE(PyramidTileFolder(data.path(), kTileSet),
            PyramidTileFolder(data.path(), "\\\\raster\\nessuno"));
  EXPECT_TRUE(is_directory(PyramidTileFolder(data.path(), "\\\\raster\\nessuno")));
}

TEST_F(Tiles, ViewsOver64000AreRefusedWithTheText) {
  struct Case {
    double width;
    bool loads;
  } cases[] = {{64000, true}, {64000.5, false}};
  for (const Case& c : cases) {
    // Far from the flight: nothing to fetch but the refusal.
    view(1600000, 4100000, 1600000 + c.width, 4099000, 1000, 20);
    EXPECT_EQ(load(nullptr), c.loads) << c.width;
    EXPECT_EQ(message.empty(), c.loads) << c.width;
    if (!c.loads) {
      EXPECT_EQ(message,
                "L'ortofoto non \xE8 caricabile poich\xE9 supera l'estensione massima richiesta");
    }
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Tiles, ATileRequestsBytes) {
  bin_store reply(0);
  OrtofotoContext ctx = context();
  EXPECT_EQ(FetchFotoTile(*raster, ctx, -2, 5, 3, kTileSet, reply), 0);
  const auto sent = g->requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params, "\x01" + testing::le16(uint16_t(kTileSet.size())) + kTileSet + "\x01" +
                                le32(uint32_t(-2)) + "\x01" + le32(5) + "\x01" + le32(3));
  EXPECT_LE(reply.size(), 10u) << "no picture there";
}

}  // namespace
}  // namespace velmo
