// Comparing a rendered picture with a golden PNG under tests/data, with a
// tolerance for the anti-aliasing and glyph rasterising of other builds.
//
// A pixel differs when some channel is more than kChannelSlack apart; the
// pictures match when at most kDifferingShare of the pixels differ. With
// VELMO_UPDATE_GOLDEN=1 the golden file is rewritten from the picture
// instead (look at it before committing).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/fs.h"
#include "platform/gfx/bitmap.h"

namespace terrain3d_test {

inline constexpr int kChannelSlack = 40;
inline constexpr double kDifferingShare = 0.002;

inline std::string golden_path(const std::string& name) { return std::string(VELMO_TEST_DATA_DIR) + "/" + name; }

// `png` is the picture just saved; `name` the golden file's name.
inline ::testing::AssertionResult matches_golden(const std::string& png, const std::string& name) {
  const std::string golden = golden_path(name);
  const char* update = std::getenv("VELMO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::string bytes;
    if (!platform::read_file(png, bytes) || !platform::write_file_atomic(golden, bytes, 0644))
      return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess();
  }
  auto actual = platform::gfx::Bitmap::from_file(std::string_view(png));
  auto expected = platform::gfx::Bitmap::from_file(std::string_view(golden));
  if (!actual) return ::testing::AssertionFailure() << "cannot read " << png;
  if (!expected) return ::testing::AssertionFailure() << "cannot read " << golden;
  if (actual->width() != expected->width() || actual->height() != expected->height())
    return ::testing::AssertionFailure() << "size " << actual->width() << "x" << actual->height()
                                         << ", golden " << expected->width() << "x" << expected->height();
  int differing = 0;
  for (int y = 0; y < actual->height(); ++y)
    for (int x = 0; x < actual->width(); ++x) {
      const auto a = actual->get_pixel(x, y), e = expected->get_pixel(x, y);
      if (std::abs(a.a() - e.a()) > kChannelSlack || std::abs(a.r() - e.r()) > kChannelSlack ||
          std::abs(a.g() - e.g()) > kChannelSlack || std::abs(a.b() - e.b()) > kChannelSlack)
        ++differing;
    }
  const int allowed = int(kDifferingShare * actual->width() * actual->height());
  if (differing > allowed)
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << " (at most "
                                         << allowed << "); VELMO_KEEP_SHOT=<folder> keeps the picture";
  return ::testing::AssertionSuccess();
}

}  // namespace terrain3d_test
