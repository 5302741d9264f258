// The dispatcher's checks, its reuse of the planes and its JPEG output.
#include <gtest/gtest.h>

#include <cstdio>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

#include <string>

#include "client/raster/mosaic_jpeg.h"
#include "client/raster/tests/raster_fixture.h"
#include "core/files.h"

namespace velmo {
namespace {

using testing::rgb;

class MosaicJpeg : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadEcwLibrary("")); }

  // The quantisation tables the file was written with: luminance, then
  // chrominance, 64 values each in natural order.
  static bool read_tables(const std::string& path, std::vector<int>& luma, std::vector<int>& chroma,
                          int& width, int& height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    const bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK &&
                    cinfo.quant_tbl_ptrs[0] != nullptr && cinfo.quant_tbl_ptrs[1] != nullptr;
    if (ok) {
      luma.assign(cinfo.quant_tbl_ptrs[0]->quantval, cinfo.quant_tbl_ptrs[0]->quantval + 64);
      chroma.assign(cinfo.quant_tbl_ptrs[1]->quantval, cinfo.quant_tbl_ptrs[1]->quantval + 64);
      width = int(cinfo.image_width);
      height = int(cinfo.image_height);
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return ok;
  }

  platform::temp_dir dir;
};

TEST_F(MosaicJpeg, OutputSizeLimits) {
  struct Case {
    double w, h;
    bool built;
    const char* error;
  } cases[] = {
      {3, 3, false, "Raster error - invalid size (min)"},
      {10, 1, true, ""},
      {5000, 5000, true, ""},
      {25000001, 1, false, "Raster error - invalid size (max)"},
  };
  for (const Case& c : cases) {
    CRasterMosaic m;
    AddRasterFile(m, testing::write_sample_file(dir, testing::kSampleFiles[0]));
    m.world_window.set(2479000, 4641000, 2479010, 4640990);
    m.output_rect.set(0, 0, c.w, c.h);
    std::string error;
    EXPECT_EQ(BuildRasterMosaic(m, &error, "", 80), c.built) << c.w << " x " << c.h;
    EXPECT_EQ(error, c.error) << c.w << " x " << c.h;
    if (c.built) {
      EXPECT_EQ(m.allocated_pixels, int32_t(c.w * c.h));
      EXPECT_EQ(m.colour.size(), size_t(c.w * c.h * 3));
    } else {
      EXPECT_EQ(m.allocated_pixels, 0) << "nothing allocated";
    }
  }
}

TEST_F(MosaicJpeg, QualityIsClampedAndScalesTheStandardTables) {
  // The standard tables' first entries are 16 (luminance) and 17
  // (chrominance); a quality q scales them by 5000 / q below 50 and by
  // 200 - 2q from 50, rounded, between 1 and 255 for baseline files.
  struct Case {
    int32_t quality;
    int luma0, chroma0;
    int all;  // every entry, when the scale makes them equal; else 0
  } cases[] = {
      {0, 255, 255, 255},                   // taken as 1: 16 x 50 is above 255
      {-7, 255, 255, 255}, {150, 1, 1, 1},  // taken as 100: every entry 1
      {80, 6, 7, 0},                        // scale 40: (16 x 40 + 50) / 100
      {50, 16, 17, 0},
  };
  for (const Case& c : cases) {
    CRasterMosaic m;
    testing::add_sample_files(dir, m);
    testing::set_window(m, 2480000, 4640010, 2480016, 4639994, 16);
    const std::string path = dir.file("q" + std::to_string(c.quality) + ".jpg");
    ASSERT_TRUE(BuildRasterMosaic(m, nullptr, path, c.quality)) << c.quality;
    std::vector<int> luma, chroma;
    int w = 0, h = 0;
    ASSERT_TRUE(read_tables(path, luma, chroma, w, h)) << c.quality;
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(luma[0], c.luma0) << c.quality;
    EXPECT_EQ(chroma[0], c.chroma0) << c.quality;
    if (c.all != 0)
      for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(luma[size_t(i)], c.all) << c.quality << " luminance " << i;
        EXPECT_EQ(chroma[size_t(i)], c.all) << c.quality << " chrominance " << i;
      }
  }
}

TEST_F(MosaicJpeg, OutputPathDecidesWhatIsWritten) {
  struct Case {
    const char* what;
    std::string path;
    std::string error_before;
    bool built;
    const char* error_after;
  } cases[] = {
      {"no path: in memory", "", "", true, ""},
      {"a file", dir.file("ok.jpg"), "", true, ""},
      {"a missing folder", dir.file("none/x.jpg"), "", false, "Raster error - generic error"},
      {"an earlier text stays", dir.file("none/x.jpg"), "prima", false, "prima"},
  };
  for (const Case& c : cases) {
    CRasterMosaic m;
    testing::add_sample_files(dir, m);
    testing::set_window(m, 2480000, 4640010, 2480020, 4640000, 20);
    std::string error = c.error_before;
    EXPECT_EQ(BuildRasterMosaic(m, &error, c.path, 80), c.built) << c.what;
    EXPECT_EQ(error, c.error_after) << c.what;
    EXPECT_EQ(testing::plane_pixel(m, 0, 0), (rgb{10, 100, 200})) << c.what << ": planes built";
  }
  std::vector<std::string> names;
  EXPECT_EQ(find_files(nullptr, names, dir.path(), "*.jpg", false), 1) << "only ok.jpg";
}

TEST_F(MosaicJpeg, PlanesAreClearedOnlyWhenSomethingWasDrawn) {
  // The window lies west of every file, then on A, then west again, at
  // one size, then at another: each image is only what its window shows.
  struct Step {
    double west;
    int32_t size;
    rgb corner;
  } steps[] = {
      {2479900, 20, testing::kWhite},    // nothing attempted
      {2479900, 20, testing::kWhite},    // same size, still blank: not cleared, white
      {2480000, 20, rgb{10, 100, 200}},  // A drawn
      {2479900, 20, testing::kWhite},    // cleared again
      {2479900, 10, testing::kWhite},    // another size: new planes
  };
  CRasterMosaic m;
  testing::add_sample_files(dir, m);
  for (const Step& s : steps) {
    testing::set_window(m, s.west, 4640010, s.west + 20, 4639990, s.size);
    ASSERT_TRUE(BuildRasterMosaic(m, nullptr, "", 80));
    EXPECT_EQ(testing::plane_pixel(m, 0, 0), s.corner) << s.west << " " << s.size;
    int coloured = 0;
    for (int32_t y = 0; y < s.size; ++y)
      for (int32_t x = 0; x < s.size; ++x)
        coloured += testing::plane_pixel(m, x, y) != testing::kWhite;
    EXPECT_EQ(coloured == 0, s.corner == testing::kWhite) << s.west << " " << s.size;
    EXPECT_EQ(m.planes_blank, s.corner == testing::kWhite);
  }
}

}  // namespace
}  // namespace velmo
