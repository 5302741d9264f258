// The orthophoto grid's pure parts: resolution levels, tile names, keys and
// folders, the tile walk and the pyramid's names.
#include <gtest/gtest.h>

#include <string>

#include "client/views/ortofoto_grid.h"
#include "client/views/ortofoto_loaders.h"
#include "core/hashes.h"
#include "mapctl/map_control.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

TEST(OrtofotoGrid, LevelsTakeTheLowerBoundStrictly) {
  struct Case {
    double r, res;
    const char* name;
  } cases[] = {
      {0.3, 0.5, "05"},     {0.5, 0.5, "05"},     {0.7, 0.5, "05"},
      {0.70001, 1.0, "hi"}, {1.0, 1.0, "hi"},     {1.5, 4.0, "mi"},
      {4.0, 4.0, "mi"},     {4.0001, 16.0, "lo"}, {250, 16.0, "lo"},
  };
  for (const Case& c : cases) {
    const ortofoto_level l = OrtofotoLevelFor(c.r);
    EXPECT_EQ(l.resolution, c.res) << c.r;
    EXPECT_EQ(l.name, c.name) << c.r;
  }
}

TEST(OrtofotoGrid, NamesAndFoldersOfATile) {
  platform::temp_dir data;
  map_control map;
  const std::string root = data.path() + "/";
  struct Case {
    const char* what;
    std::string local_root, coverage;
    int32_t raster_id, column, row;
    bool ecw;
    int32_t slot;
    std::string cache_tile, local_tile;
  } cases[] = {
      {"raster id, no local store", "", "", 7, 5916, 4474, false, 0,
       root + "local_orto/7/hi0591604474.jpg", root + "local_orto/7/hi/0591/hi0591604474.jpg"},
      {"coverage in a local store", "/dati/orto", "cov_ortofoto_2023", 7, 12, 345, false, 0,
       root + "local_orto/cov_ortofoto_2023/hi0001200345.jpg",
       "/dati/orto/cov_ortofoto_2023/hi/0001/hi0001200345.jpg"},
      {"latest raster", "", "", 0, 100000, 3, false, 0, root + "local_orto/0/hi10000000003.jpg",
       root + "local_orto/0/hi/1000/hi10000000003.jpg"},
      {"ECW mark: the slot's folder", "", "/dati/ecw/2019", 0, 5916, 4474, true, 2,
       root + "ecw/2/hi0591604474.jpg",
       root + "local_orto/" + md5_hex("/dati/ecw/2019") + "/hi/0591/hi0591604474.jpg"},
      {"a key that climbs out is hashed", "/dati/orto", "..", 3, 1, 2, false, 0,
       root + "local_orto/" + md5_hex("..") + "/hi0000100002.jpg",
       "/dati/orto/" + md5_hex("..") + "/hi/0000/hi0000100002.jpg"},
      {"a key with a separator is hashed", "", "..\\x", 3, -3, 2, false, 0,
       root + "local_orto/" + md5_hex("..\\x") + "/hi-000300002.jpg",
       root + "local_orto/" + md5_hex("..\\x") + "/hi/-000/hi-000300002.jpg"},
  };
  for (const Case& c : cases) {
    OrtofotoContext context(1, map, data.path(), c.local_root);
    const ortofoto_folders f =
        OrtofotoFolders(context, OrtofotoKey(c.coverage, c.raster_id), c.ecw, c.slot);
    const std::string name = OrtofotoTileName(c.column, c.row);
    EXPECT_EQ(OrtofotoCacheTilePath(f.cache, "hi", name), c.cache_tile) << c.what;
    EXPECT_EQ(OrtofotoLocalTilePath(f.local, "hi", name), c.local_tile) << c.what;
  }
}

TEST(OrtofotoGrid, KeyFoldersKeepOnlyPlainNames) {
  struct Case {
    const char* key;
    bool kept;
  } cases[] = {{"cov_infrarosso-2022.v2", true},
               {"12", true},
               {".", false},
               {"..", false},
               {"", false},
               {"a/b", false},
               {"a b", false},
               {"C:", false},
               {"volo\xE8", false}};
  for (const Case& c : cases)
    EXPECT_EQ(OrtofotoKeyFolder(c.key), c.kept ? std::string(c.key) : md5_hex(c.key)) << c.key;
}

TEST(OrtofotoGrid, TheWalkCoversTheViewFromTheTopLeftTile) {
  // Cells of 256 m: column 5775 starts at 2,478,400, row 4474 at 4,645,344.
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    int32_t first_column, columns, first_row, rows;
  } cases[] = {
      {"three cells exactly", 2478400, 4646112, 2479168, 4645344, 5775, 3, 4476, 3},
      {"a hair more on each side", 2478399.9, 4646112.1, 2479168.1, 4645343.9, 5774, 5, 4477, 5},
      {"inside one cell", 2478410, 4645500, 2478500, 4645400, 5775, 1, 4474, 1},
  };
  for (const Case& c : cases) {
    const ortofoto_walk w = OrtofotoWalk(c.x1, c.y1, c.x2, c.y2, 256);
    EXPECT_EQ(w.first_column, c.first_column) << c.what;
    EXPECT_EQ(w.columns, c.columns) << c.what;
    EXPECT_EQ(w.first_row, c.first_row) << c.what;
    EXPECT_EQ(w.rows, c.rows) << c.what;
    EXPECT_EQ(w.x0, kOrtofotoOriginX + c.first_column * 256.0) << c.what;
    EXPECT_EQ(w.y0, kOrtofotoOriginY + (c.first_row + 1) * 256.0) << c.what;
  }
}

TEST(OrtofotoGrid, PyramidNamesKeepTheirSignsAndFlightsTheirFolders) {
  EXPECT_EQ(PyramidTileName(3, -2, 5), "3_-2_5.jpg");
  EXPECT_EQ(PyramidTileName(0, 5916, -1), "0_5916_-1.jpg");
  const std::string a = PyramidTileFolder("/d/", "\\\\raster\\volo2018");
  const std::string b = PyramidTileFolder("/d", "\\\\raster\\volo2021");
  EXPECT_EQ(a, "/d/wop/" + md5_hex("\\\\raster\\volo2018") + "/");
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace velmo
