// The 3D window's frame: resizing refits and repaints the view at the new
// size and never below 800 x 600, moving it carries the view's chart window
// along, and the frames carry icon 128.
#include "terrain3d/window3d.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gl/gl.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/testing/user_driver.h"
#include "terrain3d/frame_icon.h"
#include "terrain3d/window2d.h"
#include "view_fixture.h"

namespace terrain3d {
namespace {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

class Window3DTest : public terrain3d_test::ViewFixture {
 protected:
  // As the main program opens it: 800 x 500 asked.
  Window3D frame_{u"Visualizzazione tridimensionale", 40, 30, 800, 500};
};

Size client_of(const platform::ui::Wnd& w) {
  const Rect r = w.GetClientRect();
  return {r.Width(), r.Height()};
}

// Pixels of `b` in the square of side `side` at (x, y) that are not black.
int lit_pixels(const platform::gfx::Bitmap& b, int x, int y, int side) {
  int lit = 0;
  for (int j = y; j < y + side; ++j)
    for (int i = x; i < x + side; ++i) lit += (b.get_pixel(i, j).argb() & 0xFFFFFFu) != 0;
  return lit;
}

TEST_F(Window3DTest, ResizingRepaintsTheViewAtTheNewSizeNeverBelowTheMinimum) {
  ASSERT_TRUE(frame_.Open());
  platform::ui::pump_until_idle();
  Win3D& view = frame_.view();

  // The model aspect stays the size asked (1.6); the viewport is fitted
  // into the client area and the letterbox is what is left of its height.
  struct Case {
    const char* what;
    Size asked, held;
    std::array<int32_t, 4> viewport;
  };
  const Case cases[] = {
      {"wider and taller", {1000, 700}, {1000, 700}, {0, 37, 1000, 625}},
      {"wider than the aspect", {1280, 700}, {1280, 700}, {80, 0, 1120, 700}},
      {"below the minimum", {500, 400}, {800, 600}, {0, 50, 800, 500}},
      {"narrower than the minimum", {640, 900}, {800, 900}, {0, 200, 800, 500}},
      {"back to larger", {1100, 800}, {1100, 800}, {0, 56, 1100, 687}},
  };
  EXPECT_EQ(client_of(frame_), (Size{800, 600})) << "the 500 asked is held at 600";
  for (const Case& c : cases) {
    const int64_t painted = view.frames();
    frame_.MoveWindow({40, 30, 40 + c.asked.cx, 30 + c.asked.cy});
    platform::ui::pump_until_idle();
    EXPECT_EQ(client_of(frame_), c.held) << c.what;
    EXPECT_EQ(view.GetClientRect(), (Rect{0, 0, c.held.cx, c.held.cy})) << c.what;
    EXPECT_GT(view.frames(), painted) << c.what << ": not repainted";
    EXPECT_NEAR(view.letterbox(), float(c.held.cy - c.viewport[3]), 1.0f) << c.what;
    // The frame of the last paint is at the new size, with the fitted viewport.
    ASSERT_TRUE(view.MakeCurrent());
    EXPECT_EQ(platform::gl::get_viewport(), c.viewport) << c.what;
    EXPECT_EQ(platform::gl::read_pixels_rgb(0, 0, c.held.cx, c.held.cy).size(),
              size_t(c.held.cx) * size_t(c.held.cy) * 3)
        << c.what;
    view.DoneCurrent();

    // What the window shows: the compass at the new bottom-right corner and
    // the inclinometer at the bottom-left, black between them (no model).
    auto shot = platform::ui::grab_window(view);
    ASSERT_NE(shot, nullptr) << c.what;
    ASSERT_EQ(shot->width(), c.held.cx) << c.what;
    ASSERT_EQ(shot->height(), c.held.cy) << c.what;
    const int w = c.held.cx, h = c.held.cy;
    EXPECT_GT(lit_pixels(*shot, w - 60, h - 60, 40), 400) << c.what << ": compass";
    EXPECT_GT(lit_pixels(*shot, 5, h - 45, 40), 200) << c.what << ": inclinometer";
    EXPECT_EQ(lit_pixels(*shot, w / 2 - 20, h - 60, 40), 0) << c.what;
  }
}

TEST_F(Window3DTest, ChartWindowFollowsTheFrameAtItsOffset) {
  ASSERT_TRUE(frame_.Open());
  ASSERT_TRUE(frame_.view().LoadModel(write("terrain.tri", terrain3d_test::grid_tri(2))));
  platform::ui::pump_until_idle();

  struct Case {
    const char* what;
    int32_t tool;
    Size size;
  };
  const Case cases[] = {
      {"slope", kToolSlope, kSlopeWindowSize},
      {"profile", kToolProfile, kProfileWindowSize},
  };
  for (const Case& c : cases) {
    frame_.SetPosition({40, 30});
    platform::ui::pump_until_idle();
    frame_.view().SetTool(c.tool);
    Window2D* chart =
        c.tool == kToolSlope ? frame_.view().slope_window() : frame_.view().profile_window();
    ASSERT_NE(chart, nullptr) << c.what;
    platform::ui::pump_until_idle();
    auto offset = [&] {
      const Rect r = chart->GetWindowRect();
      const Point origin = frame_.ClientToScreen({0, 0});
      return Point{r.left - origin.x, r.top - origin.y};
    };
    // It opens at the client area's origin and goes back there at every move.
    EXPECT_EQ(offset(), (Point{0, 0})) << c.what;
    for (Point to : {Point{260, 140}, Point{15, 220}}) {
      frame_.SetPosition(to);
      platform::ui::pump_until_idle();
      EXPECT_EQ(offset(), (Point{0, 0})) << c.what << " at " << to.x << "," << to.y;
      EXPECT_EQ(client_of(*chart), c.size) << c.what;
      EXPECT_TRUE(chart->IsWindowVisible()) << c.what;
    }

    // A chart the user hid stays where it was.
    platform::ui::user::key(chart->view(), platform::ui::VK_ESCAPE);
    platform::ui::pump_until_idle();
    ASSERT_FALSE(chart->IsWindowVisible()) << c.what;
    const Rect hidden_at = chart->GetWindowRect();
    frame_.SetPosition({300, 200});
    platform::ui::pump_until_idle();
    EXPECT_FALSE(chart->IsWindowVisible()) << c.what;
    EXPECT_EQ(chart->GetWindowRect().left, hidden_at.left) << c.what;
    EXPECT_EQ(chart->GetWindowRect().top, hidden_at.top) << c.what;
  }
  EXPECT_TRUE(boxes_.empty());
}

// Where the window's area has no terrain the view says so in a box at its
// centre instead of staying black; a model loaded takes the box away.
TEST_F(Window3DTest, WithoutTerrainTheViewSaysSoInABox) {
  ASSERT_TRUE(frame_.Open());
  Win3D& view = frame_.view();
  auto is = [](platform::gfx::Color c, const std::array<uint8_t, 3>& rgb) {
    return c.r() == rgb[0] && c.g() == rgb[1] && c.b() == rgb[2];
  };
  struct Case {
    const char* what;
    std::string model;  // a .tri file's text; empty: none loaded
    bool box;
  };
  const Case cases[] = {
      {"nothing loaded yet", "", true},
      {"a model", terrain3d_test::grid_tri(2), false},
      {"an area without terrain: a model file without triangles", "\n", true},
  };
  for (const Case& c : cases) {
    if (!c.model.empty()) view.LoadModel(write("terrain.tri", c.model));
    view.Invalidate();
    platform::ui::pump_until_idle();
    auto shot = platform::ui::grab_window(view);
    ASSERT_NE(shot, nullptr) << c.what;
    const int cx = shot->width() / 2, cy = shot->height() / 2;
    // Inside the box, away from the text line; its border 210 pixels left.
    const platform::gfx::Color inside = shot->get_pixel(cx - 200, cy - 20);
    EXPECT_EQ(is(inside, kNoTerrainFill), c.box) << c.what;
    int border = 0;
    for (int x = cx - 213; x <= cx - 207; ++x)
      border += is(shot->get_pixel(x, cy), kNoTerrainBorder);
    EXPECT_EQ(border > 0, c.box) << c.what << ": the border";
    if (c.box && platform::gl::text_available()) {
      int text = 0;
      for (int y = cy - 15; y < cy + 15; ++y)
        for (int x = cx - 150; x < cx + 150; ++x)
          text += !is(shot->get_pixel(x, y), kNoTerrainFill);
      EXPECT_GT(text, 100) << c.what << ": the text";
    }
  }
  EXPECT_TRUE(boxes_.empty());
}

// Escape in the view closes the 3D window (its data cleared); Escape in a
// chart window hides the chart only. The charts are owned by the frame, so
// the desktop keeps them above it.
TEST_F(Window3DTest, EscapeClosesTheWindowAndTheChartsAreItsOwn) {
  ASSERT_TRUE(frame_.Open());
  ASSERT_TRUE(frame_.view().LoadModel(write("terrain.tri", terrain3d_test::grid_tri(2))));
  platform::ui::pump_until_idle();
  frame_.view().SetTool(kToolProfile);
  Window2D* chart = frame_.view().profile_window();
  ASSERT_NE(chart, nullptr);
  platform::ui::pump_until_idle();
  EXPECT_EQ(chart->GetParent(), &frame_.view());
  EXPECT_TRUE(chart->IsWindowVisible());

  platform::ui::user::key(*chart, platform::ui::VK_ESCAPE);
  EXPECT_FALSE(chart->IsWindowVisible());
  EXPECT_TRUE(frame_.IsWindowVisible()) << "Escape in the chart leaves the 3D window";

  platform::ui::user::click(frame_.view(), {400, 300});
  platform::ui::user::key(frame_.view(), platform::ui::VK_ESCAPE);
  EXPECT_FALSE(frame_.IsWindowVisible());
  EXPECT_FALSE(frame_.view().model().model_loaded()) << "its data cleared";
  EXPECT_EQ(frame_.view().profile_window(), nullptr);
}

TEST_F(Window3DTest, FramesCarryIcon128) {
  Window2D chart(u"Profilo Altimetrico", 40, 30, kProfileWindowSize, kChartProfile);
  ASSERT_TRUE(frame_.Open());
  ASSERT_TRUE(chart.Open());
  platform::ui::pump_until_idle();
  const auto ours = platform::ui::resources::icon(kFrameIcon);
  ASSERT_TRUE(ours.has_value());
  auto drawn = platform::gfx::Bitmap::from_memory(*ours);
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(drawn->width(), 32);
  ASSERT_EQ(drawn->height(), 32);
  // Our picture: transparent corners, an opaque terrain in the middle.
  EXPECT_EQ(drawn->get_pixel(0, 0).a(), 0);
  EXPECT_EQ(drawn->get_pixel(16, 20).a(), 255);

  for (const platform::ui::Wnd* w :
       {static_cast<platform::ui::Wnd*>(&frame_), static_cast<platform::ui::Wnd*>(&chart)}) {
    auto icon = platform::ui::grab_window_icon(*w, {32, 32});
    ASSERT_NE(icon, nullptr) << w->GetWindowText();
    ASSERT_EQ(icon->width(), 32);
    int differing = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) differing += icon->get_pixel(x, y) != drawn->get_pixel(x, y);
    EXPECT_EQ(differing, 0) << w->GetWindowText();
  }
}

}  // namespace
}  // namespace terrain3d
