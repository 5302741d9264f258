#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/raster/raster.h"

namespace platform {
namespace {

// A 40 x 30 image at half a metre a pixel near E 2,480,000 N 4,640,000,
// each pixel's red its column, green its row.
std::string write_sample(temp_dir& dir) {
  const std::string path = dir.file("sample.tif");
  geotiff_writer w;
  raster_placement p{2480000.0, 0.5, 0, 4640015.0, 0, -0.5};
  EXPECT_TRUE(w.create(path, 40, 30, p, "EPSG:3004"));
  std::vector<uint8_t> line(40 * 3);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      line[x * 3] = uint8_t(x);
      line[x * 3 + 1] = uint8_t(y);
      line[x * 3 + 2] = 200;
    }
    EXPECT_TRUE(w.write_line(y, line));
  }
  EXPECT_FALSE(w.write_line(30, line));
  EXPECT_TRUE(w.finish());
  return path;
}

TEST(Raster, WrittenGeoTiffReadsBackAtItsPlace) {
  temp_dir dir;
  raster_image img;
  ASSERT_TRUE(img.open(write_sample(dir)));
  EXPECT_EQ(img.width(), 40);
  EXPECT_EQ(img.height(), 30);
  EXPECT_EQ(img.bands(), 3);
  raster_placement p;
  ASSERT_TRUE(img.placement(p));
  EXPECT_EQ(p.origin_x, 2480000.0);
  EXPECT_EQ(p.origin_y, 4640015.0);
  EXPECT_EQ(p.pixel_x, 0.5);
  EXPECT_EQ(p.pixel_y, -0.5);
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(img.read_line(7, rgb));
  ASSERT_EQ(rgb.size(), 120u);
  EXPECT_EQ(rgb[5 * 3], 5);
  EXPECT_EQ(rgb[5 * 3 + 1], 7);
  EXPECT_EQ(rgb[5 * 3 + 2], 200);
}

TEST(Raster, ViewWindowsScaleAndClip) {
  temp_dir dir;
  raster_image img;
  ASSERT_TRUE(img.open(write_sample(dir)));
  std::vector<uint8_t> rgb;
  // Columns 10..29, rows 4..23 at half size: output pixel i is column 10 + 2i
  // or its right neighbour, line j row 4 + 2j + 1 (nearest resampling).
  ASSERT_TRUE(img.set_view(10, 4, 20, 20, 10, 10));
  ASSERT_TRUE(img.read_line(3, rgb));
  ASSERT_EQ(rgb.size(), 30u);
  EXPECT_GE(rgb[0], 10);
  EXPECT_LE(rgb[0], 11);
  EXPECT_EQ(rgb[1], 11);  // the centre of rows 10 and 11
  EXPECT_GE(rgb[9 * 3], 28);
  EXPECT_LE(rgb[9 * 3], 29);
  EXPECT_FALSE(img.read_line(10, rgb));
  // A window beyond the image is cut to it; one wholly outside is refused.
  ASSERT_TRUE(img.set_view(30, 20, 50, 50, 10, 10));
  ASSERT_TRUE(img.read_line(0, rgb));
  EXPECT_EQ(rgb[0], 30);
  EXPECT_EQ(rgb[1], 20);
  EXPECT_FALSE(img.set_view(40, 0, 5, 5, 5, 5));
  EXPECT_FALSE(img.set_view(0, 0, 5, 5, 0, 5));
}

TEST(Raster, NotARasterIsRefused) {
  temp_dir dir;
  raster_image img;
  EXPECT_FALSE(img.open(dir.file("missing.tif")));
  EXPECT_FALSE(img.is_open());
  EXPECT_EQ(img.width(), 0);
  std::vector<uint8_t> rgb;
  EXPECT_FALSE(img.read_line(0, rgb));
}

TEST(Raster, BandLinesOfOneAndFourBandImages) {
  // Each band b of pixel x holds 10 * b + x.
  for (int32_t bands : {1, 4}) {
    temp_dir dir;
    const std::string path = dir.file("bands.tif");
    geotiff_writer w;
    ASSERT_TRUE(w.create(path, 6, 2, {2480000.0, 1, 0, 4640002.0, 0, -1}, "", bands)) << bands;
    std::vector<uint8_t> line(size_t(6 * bands));
    for (int x = 0; x < 6; ++x)
      for (int b = 0; b < bands; ++b) line[size_t(x * bands + b)] = uint8_t(10 * b + x);
    ASSERT_TRUE(w.write_line(0, line));
    ASSERT_TRUE(w.write_line(1, line));
    ASSERT_TRUE(w.finish());

    raster_image img;
    ASSERT_TRUE(img.open(path));
    ASSERT_EQ(img.bands(), bands);
    std::vector<uint8_t> bil;
    const int32_t wanted = std::min(bands, 3);
    ASSERT_TRUE(img.read_band_line(1, wanted, bil)) << bands;
    ASSERT_EQ(bil.size(), size_t(6 * wanted));
    for (int b = 0; b < wanted; ++b)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(bil[size_t(b * 6 + x)], 10 * b + x) << bands << " band " << b << " x " << x;
    EXPECT_FALSE(img.read_band_line(0, bands + 1, bil)) << "more bands than the image has";
    EXPECT_FALSE(img.read_band_line(2, 1, bil)) << "past the view";
  }
}

TEST(Raster, OpeningCanBeLimitedToNamedFormats) {
  temp_dir dir;
  const std::string path = write_sample(dir);
  EXPECT_TRUE(raster_reads_format("GTiff"));
  EXPECT_FALSE(raster_reads_format("NoSuchFormat"));
  struct Case {
    std::vector<std::string> formats;
    bool opens;
  } cases[] = {
      {{"GTiff"}, true},
      {{"PNG", "GTiff"}, true},
      {{"PNG"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    raster_image img;
    EXPECT_EQ(img.open(path, c.formats), c.opens) << c.formats.size();
    EXPECT_EQ(img.is_open(), c.opens);
    if (c.opens) {
      EXPECT_EQ(img.view_width(), 40);
    }
  }
}

TEST(Raster, JpegBytesDecodeToTheImageAtTheirQuality) {
  temp_dir dir;
  // Left half red, right half blue, 64 x 32.
  std::vector<uint8_t> rgb(64 * 32 * 3);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &rgb[size_t(y * 64 + x) * 3];
      p[0] = x < 32 ? 220 : 10;
      p[2] = x < 32 ? 10 : 220;
    }
  std::string low, high;
  ASSERT_TRUE(encode_jpeg(rgb, 64, 32, 0, low));  // taken as 10
  ASSERT_TRUE(encode_jpeg(rgb, 64, 32, 100, high));
  EXPECT_LT(low.size(), high.size());
  ASSERT_GE(high.size(), 4u);
  EXPECT_EQ(uint8_t(high[0]), 0xFF);  // SOI
  EXPECT_EQ(uint8_t(high[1]), 0xD8);
  EXPECT_EQ(uint8_t(high[high.size() - 2]), 0xFF);  // EOI
  EXPECT_EQ(uint8_t(high.back()), 0xD9);
  ASSERT_TRUE(write_file_atomic(dir.file("t.jpg"), high, 0644));
  raster_image img;
  ASSERT_TRUE(img.open(dir.file("t.jpg"), {"JPEG"}));
  EXPECT_EQ(img.width(), 64);
  EXPECT_EQ(img.height(), 32);
  std::vector<uint8_t> line;
  ASSERT_TRUE(img.read_line(16, line));
  EXPECT_NEAR(line[8 * 3], 220, 12);
  EXPECT_NEAR(line[8 * 3 + 2], 10, 12);
  EXPECT_NEAR(line[56 * 3 + 2], 220, 12);
  std::string none;
  EXPECT_FALSE(encode_jpeg(rgb, 64, 33, 80, none)) << "fewer bytes than pixels";
  EXPECT_FALSE(encode_jpeg(rgb, 0, 32, 80, none));
}

}  // namespace
}  // namespace platform
