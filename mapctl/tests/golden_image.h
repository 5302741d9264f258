// Compares an image drawn offscreen with a golden PNG of the test data
// folder within a tolerance: by default 48 per channel on all but 2% of the
// pixels; a caller may ask for a tighter one. VELMO_WRITE_GOLDEN=1 writes
// the image as the golden file instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"

namespace velmo::testing {

inline void expect_golden(const platform::gfx::Bitmap& image, const std::string& name,
                          int channel_slack = 48, double differing_share = 0.02) {
  namespace gfx = platform::gfx;
  const std::string path = std::string(VELMO_TEST_DATA_DIR) + "/" + name;
  if (std::getenv("VELMO_WRITE_GOLDEN")) {
    ASSERT_EQ(gfx::save_image(image, path, "image/png"), gfx::Status::kOk);
    return;
  }
  const auto golden = gfx::Bitmap::from_file(path);
  ASSERT_TRUE(golden) << path;
  const int w = image.width(), h = image.height();
  ASSERT_EQ(golden->width(), w);
  ASSERT_EQ(golden->height(), h);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const gfx::Color a = image.get_pixel(x, y), b = golden->get_pixel(x, y);
      if (std::abs(a.r() - b.r()) > channel_slack || std::abs(a.g() - b.g()) > channel_slack ||
          std::abs(a.b() - b.b()) > channel_slack)
        ++differing;
    }
  // The small addend keeps w * h / 50 exact for the default share.
  EXPECT_LE(differing, int(double(w) * h * differing_share + 1e-6)) << name;
}

}  // namespace velmo::testing
