// Files and views for the tests of the 3D view: a square national-grid
// terrain of 1000 m as a 10 x 10 grid of cells (two triangles each) on a
// plane rising 10 m from its south-west to its north-east corner, a parcel
// ring in it, images, and a scratch folder. Message boxes are collected.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/ui/modal_hooks.h"

namespace terrain3d_test {

inline constexpr float kE = 1600000.0f;
inline constexpr float kN = 4800000.0f;
inline constexpr float kSide = 1000.0f;
inline constexpr float kLowZ = 100.0f;

// The plane's height: 100 at the south-west corner, 110 at the north-east.
inline float plane_z(float x, float y) { return kLowZ + 0.005f * (x - kE) + 0.005f * (y - kN); }

inline std::string grid_tri(int cells = 10) {
  std::ostringstream s;
  s.precision(10);
  const float step = kSide / float(cells);
  auto v = [&](int i, int j) {
    const float x = kE + step * float(i), y = kN + step * float(j);
    s << x << ' ' << y << ' ' << plane_z(x, y) << '\n';
  };
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      v(i, j), v(i + 1, j), v(i + 1, j + 1);
      v(i, j), v(i + 1, j + 1), v(i, j + 1);
    }
  return s.str();
}

// A square parcel of 400 m around the middle of the terrain.
inline std::string middle_parcel_pts() {
  return "1600300 4800300\n1600700 4800300\n1600700 4800700\n1600300 4800700\n";
}

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::ModalHooks h;
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      boxes_.push_back(velmo::to_narrow(c.text));
      return 1;
    };
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered: " << what; };
    platform::ui::set_modal_hooks(std::move(h));
  }
  void TearDown() override { platform::ui::clear_modal_hooks(); }

  std::u16string write(const std::string& name, const std::string& text) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(platform::write_file_atomic(path, text));
    return velmo::to_wide(path);
  }
  // A w x h PNG whose left half is `left` and right half `right`.
  std::u16string write_png(const std::string& name, int w, int h, platform::gfx::Color left,
                           platform::gfx::Color right) {
    platform::gfx::Bitmap b(w, h, platform::gfx::PixelFormat::kRgb32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.set_pixel(x, y, x < w / 2 ? left : right);
    const std::string path = dir_.file(name);
    EXPECT_EQ(platform::gfx::save_image(b, std::string_view(path), "image/png"),
              platform::gfx::Status::kOk);
    return velmo::to_wide(path);
  }

  platform::temp_dir dir_;
  std::vector<std::string> boxes_;
};

}  // namespace terrain3d_test
