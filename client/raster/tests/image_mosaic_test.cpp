// The tile mosaic and the image routines under it, over small lossless
// tile images (PNG), so that every pasted pixel can be compared.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/raster/image_mosaic.h"
#include "core/files.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

using rgb = std::array<uint8_t, 3>;

class TileMosaic : public ::testing::Test {
 protected:
  // A w x h 24-bit tile whose pixel (x, y) from the top-left is
  // (base + x, base + y, base).
  std::string tile(const std::string& name, int w, int h, uint8_t base) {
    FIBITMAP* img = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        RGBQUAD q{};
        q.rgbRed = uint8_t(base + x);
        q.rgbGreen = uint8_t(base + y);
        q.rgbBlue = base;
        FreeImage_SetPixelColor(img, unsigned(x), unsigned(h - 1 - y), &q);
      }
    const std::string path = dir.file(name);
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, img, path.c_str(), 0));
    FreeImage_Unload(img);
    return path;
  }
  rgb pixel(FIBITMAP* img, int x, int y) {
    rgb v{};
    EXPECT_TRUE(image_pixel(img, x, y, v.data())) << x << "," << y;
    return v;
  }
  platform::temp_dir dir;
};

TEST_F(TileMosaic, TilesArePastedCroppedAtTheirCells) {
  // Tiles of 4 x 4 in 2 rows of 2 columns: a full tile at (0, 0), an
  // oversize one at (1, 0) cut to its cell, a small one at (0, 1) pasted
  // as it is with the rest of its cell left black, none at (1, 1).
  const std::vector<MosaicTile> tiles = {
      {tile("full.png", 4, 4, 10), 0, 0},
      {tile("big.png", 6, 6, 100), 1, 0},
      {tile("small.png", 2, 3, 200), 0, 1},
  };
  const std::string out = dir.file("mosaico.png");
  ASSERT_EQ(BuildTileMosaic(4, 4, 2, 2, tiles, "", out), 0);
  image_ptr m = LoadImageFile(out);
  ASSERT_TRUE(m);
  EXPECT_EQ(image_width(m.get()), 8);
  EXPECT_EQ(image_height(m.get()), 8);
  struct Probe {
    int x, y;
    rgb want;
  } probes[] = {
      {0, 0, {10, 10, 10}},    {3, 3, {13, 13, 10}},     // the full tile, unchanged
      {4, 0, {100, 100, 100}}, {7, 3, {103, 103, 100}},  // the big one's top-left 4 x 4
      {4, 4, {0, 0, 0}},                                 // not into the cell below it
      {0, 4, {200, 200, 200}}, {1, 6, {201, 202, 200}},  // the small one
      {2, 4, {0, 0, 0}},       {0, 7, {0, 0, 0}},        // the rest of its cell
      {7, 7, {0, 0, 0}},                                 // the empty cell
  };
  for (const Probe& p : probes) EXPECT_EQ(pixel(m.get(), p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(TileMosaic, TilesGoOverABaseImage) {
  const std::string base = tile("base.png", 8, 4, 50);
  const std::string out = dir.file("over.png");
  ASSERT_EQ(BuildTileMosaic(4, 4, 1, 2, {{tile("t.png", 4, 4, 10), 1, 0}}, base, out), 0);
  image_ptr m = LoadImageFile(out);
  ASSERT_TRUE(m);
  EXPECT_EQ(pixel(m.get(), 0, 0), (rgb{50, 50, 50})) << "the base where no tile lands";
  EXPECT_EQ(pixel(m.get(), 5, 2), (rgb{11, 12, 10}));
}

TEST_F(TileMosaic, ResultCodes) {
  const std::string good = tile("good.png", 4, 4, 10);
  const std::string missing = dir.file("missing.png");
  struct Case {
    const char* what;
    std::vector<MosaicTile> tiles;
    std::string base;
    std::string output;
    int32_t code;
  } cases[] = {
      {"no tiles", {}, "", "a.png", -2},
      {"first tile missing", {{missing, 0, 0}, {good, 1, 0}}, "", "b.png", -1},
      {"base image missing", {{good, 0, 0}}, missing, "c.png", -3},
      {"no format for the output", {{good, 0, 0}}, "", "d.unknown", -4},
      {"third tile missing",
       {{good, 0, 0}, {good, 1, 0}, {missing, 0, 1}, {good, 1, 1}},
       "",
       "e.png",
       3},
      {"third tile outside the image", {{good, 0, 0}, {good, 1, 0}, {good, 2, 0}}, "", "f.png", 3},
      {"all tiles", {{good, 0, 0}, {good, 1, 0}, {good, 0, 1}, {good, 1, 1}}, "", "g.jpg", 0},
  };
  for (const Case& c : cases) {
    const std::string out = dir.file(c.output);
    EXPECT_EQ(BuildTileMosaic(4, 4, 2, 2, c.tiles, c.base, out), c.code) << c.what;
    EXPECT_EQ(file_exists(out), c.code == 0) << c.what;
  }
  image_ptr jpeg = LoadImageFile(dir.file("g.jpg"));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(image_width(jpeg.get()), 8);
}

TEST_F(TileMosaic, ImageRoutines) {
  const std::string png = tile("r.png", 6, 5, 20);
  // The format is read from the content when the name misleads.
  const std::string renamed = dir.file("r.jpg");
  ASSERT_TRUE(copy_file(png, renamed, true));
  image_ptr whole = LoadImageFile(renamed);
  ASSERT_TRUE(whole);
  EXPECT_EQ(image_width(whole.get()), 6);
  EXPECT_EQ(pixel(whole.get(), 5, 4), (rgb{25, 24, 20}));
  EXPECT_FALSE(LoadImageFile(dir.file("none.png")));

  struct Crop {
    int max_w, max_h, w, h;
  } crops[] = {{4, 3, 4, 3}, {10, 10, 6, 5}, {6, 2, 6, 2}};
  for (const Crop& c : crops) {
    image_ptr part = LoadImageCropped(png, c.max_w, c.max_h);
    ASSERT_TRUE(part) << c.max_w << " x " << c.max_h;
    EXPECT_EQ(image_width(part.get()), c.w);
    EXPECT_EQ(image_height(part.get()), c.h);
    EXPECT_EQ(pixel(part.get(), c.w - 1, c.h - 1),
              (rgb{uint8_t(20 + c.w - 1), uint8_t(20 + c.h - 1), 20}));
  }
  EXPECT_FALSE(SaveImageFile(nullptr, dir.file("x.png")));
  EXPECT_FALSE(SaveImageFile(whole.get(), dir.file("x.unknown")));
  EXPECT_TRUE(SaveImageFile(whole.get(), dir.file("x.bmp")));
  EXPECT_EQ(image_bpp(LoadImageFile(dir.file("x.bmp")).get()), 24);
}

}  // namespace
}  // namespace velmo
