// The raster driver through the dispatcher: mosaics of small GeoTIFFs in
// the national grid, compared pixel by pixel with what the map shows under
// each output pixel's centre.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <string>

#include "client/raster/mosaic_jpeg.h"
#include "client/raster/raster_mosaic.h"
#include "client/raster/tests/raster_fixture.h"
#include "core/files.h"
#include "platform/base/fs.h"

namespace velmo {
namespace {

using testing::rgb;

class RasterMosaic : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadEcwLibrary("")); }
  platform::temp_dir dir;
};

TEST_F(RasterMosaic, WindowsMatchTheFilesUnderThem) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;  // top-left, bottom-right
    int32_t size;
  } cases[] = {
      // A metre a pixel: white around the files, B grey in all three
      // planes, C its first three bands.
      {"all three files", 2479990, 4640030, 2480050, 4639970, 60},
      // Ten pixels a metre inside A: each file pixel a 10 x 10 block.
      {"zoomed into A", 2480002, 4640008, 2480006, 4640004, 40},
      // Five pixels a metre over B's south-east corner, nothing beyond:
      // the last column and row of B reach the edge of their blocks.
      {"B's corner", 2480036, 4640004, 2480044, 4639996, 40},
      // Over the seam of A and B at A's south edge, zoomed in.
      {"A, B and C meet", 2480016, 4640004, 2480024, 4639996, 40},
  };
  for (const Case& c : cases) {
    CRasterMosaic m;
    testing::add_sample_files(dir, m);
    testing::set_window(m, c.x1, c.y1, c.x2, c.y2, c.size);
    std::string error;
    ASSERT_TRUE(BuildRasterMosaic(m, &error, "", 80)) << c.what << ": " << error;
    ASSERT_EQ(m.width, c.size);
    ASSERT_EQ(m.height, c.size);
    const double step_x = (c.x2 - c.x1) / c.size, step_y = (c.y2 - c.y1) / c.size;
    int wrong = 0;
    for (int32_t y = 0; y < c.size; ++y)
      for (int32_t x = 0; x < c.size; ++x) {
        const rgb want =
            testing::sample_colour(c.x1 + (x + 0.5) * step_x, c.y1 + (y + 0.5) * step_y);
        const rgb got = testing::plane_pixel(m, x, y);
        if (got != want && wrong++ < 5)
          ADD_FAILURE() << c.what << " at " << x << "," << y << ": " << int(got[0]) << " "
                        << int(got[1]) << " " << int(got[2]) << " instead of " << int(want[0])
                        << " " << int(want[1]) << " " << int(want[2]);
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST_F(RasterMosaic, ColourBufferHoldsBlueGreenRedUntilWritten) {
  CRasterMosaic m;
  testing::add_sample_files(dir, m);
  testing::set_window(m, 2480000, 4640010, 2480020, 4639990, 20);
  ASSERT_TRUE(BuildRasterMosaic(m, nullptr, "", 80));
  // Pixel (3, 4) of A: red 13, green 104, blue 200.
  const size_t at = (size_t(4) * 20 + 3) * 3;
  EXPECT_EQ(m.colour[at], 200);
  EXPECT_EQ(m.colour[at + 1], 104);
  EXPECT_EQ(m.colour[at + 2], 13);
  ASSERT_EQ(WriteMosaicJpeg(m, dir.file("a.jpg"), 80), 0);
  EXPECT_EQ(m.colour[at], 13) << "swapped to red, green, blue in place";
  EXPECT_EQ(m.colour[at + 2], 200);
}

TEST_F(RasterMosaic, UnreadableFilesAreLeftOutAndStayWhite) {
  // A file that is no raster, one that is missing and one without a place
  // on the map: none is usable, every pixel is white.
  ASSERT_TRUE(platform::write_file_atomic(dir.file("junk.tif"), "not an image", 0644));
  // A plain TIFF, without the GeoTIFF tags.
  const std::string unplaced = dir.file("unplaced.tif");
  {
    FIBITMAP* img = FreeImage_Allocate(4, 4, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, img, unplaced.c_str(), 0));
    FreeImage_Unload(img);
  }
  CRasterMosaic m;
  AddRasterFile(m, dir.file("junk.tif"));
  AddRasterFile(m, dir.file("missing.tif"));
  AddRasterFile(m, testing::write_sample_file(dir, testing::kSampleFiles[0]));
  testing::set_window(m, 2480000, 4640010, 2480020, 4640000, 20);
  ASSERT_TRUE(BuildRasterMosaic(m, nullptr, "", 80));
  EXPECT_FALSE(m.files[0]->usable);
  EXPECT_FALSE(m.files[1]->usable);
  EXPECT_TRUE(m.files[2]->usable);
  EXPECT_EQ(testing::plane_pixel(m, 0, 0), (rgb{10, 100, 200}));
  EXPECT_EQ(m.files[2]->number, 3);

  // Cleared, the request forgets its files; refilled, it indexes again.
  ClearRasterFiles(m);
  EXPECT_TRUE(m.files.empty());
  EXPECT_FALSE(m.indexed);
  std::string error;
  EXPECT_FALSE(BuildRasterMosaic(m, &error, "", 80));
  EXPECT_EQ(error, "Raster error - zero files to load");
  AddRasterFile(m, unplaced);
  ASSERT_TRUE(BuildRasterMosaic(m, nullptr, "", 80));
  EXPECT_FALSE(m.files[0]->usable) << "a file without georeferencing has no extent";
  EXPECT_EQ(testing::plane_pixel(m, 0, 0), testing::kWhite);
}

TEST(RasterDriverBinding, BindsWhatTheReaderReadsWithoutTouchingTheProcess) {
  const std::string cwd = current_folder();
  const std::string path = env_get("PATH");
  LocateEcwLibrary("/opt/tolmview/TolmviewV2");
  EXPECT_EQ(current_folder(), cwd);
  EXPECT_EQ(env_get("PATH"), path);
  const std::vector<std::string>& formats = bound_raster_formats();
  ASSERT_FALSE(formats.empty());
  EXPECT_EQ(formats.back(), "GTiff");
  EXPECT_EQ(formats.size() == 2, platform::raster_reads_format("ECW"));
}

}  // namespace
}  // namespace velmo
