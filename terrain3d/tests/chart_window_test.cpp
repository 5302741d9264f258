#include "terrain3d/window2d.h"

#include <gtest/gtest.h>

#include <vector>

#include "golden_image.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace terrain3d {
namespace {

using platform::ui::Rect;

class ChartWindowTest : public ::testing::Test {
 protected:
  // Saves the frame as a PNG in the scratch folder; kept for a look when
  // VELMO_KEEP_SHOT names a folder.
  std::string shot(const platform::ui::Wnd& w, const std::string& name) {
    platform::ui::pump_until_idle();
    const std::string png = dir_.file(name);
    EXPECT_TRUE(platform::ui::save_window_png(w, png));
    if (const char* keep = std::getenv("VELMO_KEEP_SHOT")) {
      std::string bytes;
      if (platform::read_file(png, bytes)) platform::write_file_atomic(std::string(keep) + "/" + name, bytes, 0644);
    }
    return png;
  }
  platform::temp_dir dir_;
};

TEST_F(ChartWindowTest, SlopeWindowStartsEmptyAndShowsItsValues) {
  Window2D w(u"Inclinazione Terreno", 40, 30, kSlopeWindowSize, kChartSlope);
  ASSERT_TRUE(w.Open());
  w.SetInitialContent();
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 265, 210}));
  EXPECT_EQ(w.view().GetClientRect(), (Rect{0, 0, 265, 210}));
  EXPECT_EQ(w.view().GetDlgCtrlID(), kChartViewId);

  slope_panel empty = w.view().SlopeValues();
  EXPECT_EQ(empty.longitude, "0\xB0 0' 0''");
  EXPECT_EQ(empty.latitude, "0\xB0 0' 0''");
  EXPECT_EQ(empty.altitude, "0");
  EXPECT_EQ(empty.degrees, "0");
  EXPECT_EQ(empty.percent, "0");
  EXPECT_EQ(empty.direction, "358");
  EXPECT_EQ(empty.direction_needle_end, (chart_point{164, 120}));  // pointing up

  w.SetParams(u"12\u00B0 30' 15''", u"41\u00B0 54' 10''", 523, 30, 90);
  slope_panel p = w.view().SlopeValues();
  EXPECT_EQ(p.longitude, "12\xB0 30' 15''");
  EXPECT_EQ(p.percent, "57");
  EXPECT_EQ(p.direction, "88");
  EXPECT_TRUE(terrain3d_test::matches_golden(shot(w, "slope_window.png"), "slope_window.png"));

  // Escape hides the window; the object and its values stay.
  platform::ui::user::key(w.view(), platform::ui::VK_ESCAPE);
  platform::ui::pump_until_idle();
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(w.view().SlopeValues().altitude, "523");
}

TEST_F(ChartWindowTest, ProfileWindowDrawsThePath) {
  Window2D w(u"Profilo Altimetrico", 40, 30, kProfileWindowSize, kChartProfile);
  ASSERT_TRUE(w.Open());
  w.SetInitialContent();
  ASSERT_EQ(w.view().points().size(), 2u);
  EXPECT_EQ(w.view().ProfileValues(500, 270).summary_lengths,
            "Lunghezza 2D: 0m,  Lunghezza 3D: 0m,  Dislivello: 0m;");
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 500, 270}));

  const std::vector<terrain_point> path = {
      {1600000, 4800000, 212, 0}, {1600030, 4800040, 225, 0}, {1600070, 4800070, 241, 0},
      {1600110, 4800080, 236, 0}, {1600150, 4800110, 219, 0}, {1600180, 4800150, 224, 0},
      {1600210, 4800190, 208, 0}};
  w.SetPoints(path);
  const profile_chart c = w.view().ProfileValues(500, 270);
  EXPECT_EQ(c.labels.size(), 5u);
  EXPECT_EQ(c.labels.front().text, "241");
  EXPECT_EQ(c.labels.back().text, "208");
  EXPECT_TRUE(terrain3d_test::matches_golden(shot(w, "profile_window.png"), "profile_window.png"));
}

TEST_F(ChartWindowTest, ProfileWithoutPointsLeavesTheImageClear) {
  Win2D view(kChartProfile);
  platform::gfx::Bitmap image(500, 270);
  image.set_pixel(10, 10, platform::gfx::colors::kRed);
  view.Render(image);
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.get_pixel(x, y).a(), 0) << x << "," << y;
  EXPECT_EQ(image.get_pixel(10, 10).a(), 0);

  // The same view with points draws over the whole chart area.
  const terrain_point two[2] = {{0, 0, 100, 0}, {10, 0, 110, 0}};
  view.SetPoints(two);
  view.Render(image);
  EXPECT_EQ(image.get_pixel(5, 5), platform::gfx::Color(0xFFD7D7D7));
}

}  // namespace
}  // namespace terrain3d
