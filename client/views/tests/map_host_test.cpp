// The map host window over a map control of the test's own: the
// placeholder, when the layers are drawn, sizes, beeps, the JPEG captures
// and the release.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "client/views/map_host.h"
#include "client/views/map_link.h"
#include "mapctl/map_control.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

constexpr int kWidth = 240, kHeight = 180;
constexpr double kWest = 1500000.0, kNorth = 5000200.0;

class MapHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [this](uint32_t) { ++beeps; };
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
    ASSERT_TRUE(parent.Create(nullptr, 0, {0, 0, kWidth, kHeight}));
    parent.ShowWindow(true);
    ASSERT_TRUE(CreateMapHostWindow(host, &parent));
    ui::pump_until_idle();
  }
  void TearDown() override { hooks.reset(); }

  // Binds the control as the map view does, over a view of one map unit a
  // pixel, with a polygon layer covering the whole view.
  void bind() {
    host.control = &link;
    MapHostAttach(host);
    map.set_extent(kWest, kNorth, kWest + kWidth - 1, kNorth - (kHeight - 1));
    map.define_style("fill", "fill_color:255,200,0,0;line_color:255,200,0,0;fill_style:1");
    map_layer* l = map.add_layer("campo", geometry_kind::polygon);
    polygon p;
    p.add_contour({{{kWest - 10, kNorth + 10},
                    {kWest + kWidth + 10, kNorth + 10},
                    {kWest + kWidth + 10, kNorth - kHeight - 10},
                    {kWest - 10, kNorth - kHeight - 10}}},
                  0);
    l->recordset()->insert_geometry(1, p);
    map.set_layer_style("fill", "campo");
    ui::pump_until_idle();
  }
  void repaint() { map.repaint_now(); }
  geo_point at_pixel(int x, int y) const { return map.window_to_map(x, y); }

  map_control map;
  map_link link{map};
  ui::CustomWnd parent;
  MapHost host;
  std::unique_ptr<ui::ScopedModalHooks> hooks;
  int beeps = 0;
  platform::temp_dir dir;
};

// Distance from the pixel's centre to the segment (0, 0)-(100, 100), and
// where along it the centre projects (0 to 1 inside the segment).
void diagonal_position(int x, int y, double& distance, double& along) {
  const double cx = x + 0.5, cy = y + 0.5;
  along = (cx + cy) / 200.0;
  const double t = std::clamp(along, 0.0, 1.0);
  distance = std::hypot(cx - 100 * t, cy - 100 * t);
}

TEST_F(MapHostTest, BeforeBindingTheHostShowsTheYellowPlaceholderWithTheRedDiagonal) {
  EXPECT_EQ(host.width, kWidth) << "the size recorded at creation";
  EXPECT_EQ(host.height, kHeight);
  EXPECT_EQ(host.cursor, kMapCursor);
  auto shot = ui::grab_window(host);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), kWidth);
  const uint32_t yellow = 0xFFFFFF00u, red = 0xFFFF0000u;
  int reds = 0;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) {
      const uint32_t c = shot->get_pixel(x, y).argb() | 0xFF000000u;
      double d = 0, along = 0;
      diagonal_position(x, y, d, along);
      ASSERT_TRUE(c == yellow || c == red) << "no other colour at " << x << "," << y;
      reds += c == red;
      // The 2-pixel pen covers the centres within 1 of the line; its ends
      // may be capped either way.
      if (d < 0.7 && along > 0.02 && along < 0.98) {
        EXPECT_EQ(c, red) << x << "," << y;
      }
      if (d > 2.5) {
        EXPECT_EQ(c, yellow) << x << "," << y;
      }
    }
  EXPECT_GE(reds, 150);
  EXPECT_EQ(host.map_buffer, nullptr);
}

TEST_F(MapHostTest, InputBeforeBindingIsIgnored) {
  ui::sim_click(host, ui::MouseButton::Left, {10, 10});
  ui::sim_click(host, ui::MouseButton::Right, {20, 20});
  ui::sim_mouse_move(host, {30, 30});
  ui::sim_wheel(host, 120, {30, 30});
  EXPECT_EQ(link.last_input().kind, map_input::none);
  EXPECT_EQ(beeps, 0);
}

TEST_F(MapHostTest, AnUncoveringRepaintReusesTheLayerImage) {
  bind();
  repaint();
  const int draws = host.layer_draws();
  ASSERT_GE(draws, 1);
  const int paints = host.paint_count();
  host.Invalidate();  // another window went away from over the map
  host.UpdateWindow();
  EXPECT_GT(host.paint_count(), paints);
  EXPECT_EQ(host.layer_draws(), draws) << "the layers are not drawn again";
  map.zoom(2, 0, 0);  // the layers' image must change
  ui::pump_until_idle();
  EXPECT_EQ(host.layer_draws(), draws + 1);
  auto shot = ui::grab_window(host);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->get_pixel(kWidth / 2, kHeight / 2).argb() | 0xFF000000u, 0xFFC80000u)
      << "the layer's fill reaches the screen";
}

TEST_F(MapHostTest, AResizeRebuildsTheImagesAndRedrawsInFull) {
  host.MoveWindow({0, 0, 200, 150});  // not bound yet: nothing is made or recorded
  EXPECT_EQ(host.map_buffer, nullptr);
  EXPECT_EQ(host.width, kWidth);
  bind();
  ASSERT_NE(host.map_buffer, nullptr);
  EXPECT_EQ(host.map_buffer->width(), kWidth) << "at the size recorded at creation";
  repaint();
  const int draws = host.layer_draws();
  host.MoveWindow({0, 0, 160, 120});
  EXPECT_EQ(host.width, 160);
  EXPECT_EQ(host.height, 120);
  ASSERT_NE(host.map_buffer, nullptr);
  ASSERT_NE(host.screen_buffer, nullptr);
  EXPECT_EQ(host.map_buffer->width(), 160);
  EXPECT_EQ(host.screen_buffer->height(), 120);
  EXPECT_EQ(map.window_rect().x2, 159);
  EXPECT_EQ(map.window_rect().y2, 119);
  EXPECT_TRUE(map.is_map_dirty());
  repaint();
  EXPECT_EQ(host.layer_draws(), draws + 1);
}

TEST_F(MapHostTest, RefusedReleasesBeepAndOthersDoNot) {
  bind();
  map_layer* layer = map.find_layer("campo");
  struct Case {
    const char* what;
    bool locked;
    std::vector<ui::Point> points;  // left clicks in mode 7
    bool right;                     // then a right click
    int beeps;
  } cases[] = {
      {"a point in mode 7", false, {{10, 10}}, false, 0},
      {"a point the edit lock refuses", true, {{10, 10}}, false, 1},
      {"closing a square", false, {{10, 10}, {60, 10}, {60, 60}, {10, 60}}, true, 0},
      {"closing a figure that crosses itself",
       false,
       {{10, 10}, {60, 10}, {10, 60}, {60, 60}},
       true,
       1},
      {"too few points to close", false, {{10, 10}}, true, 0},
  };
  for (const Case& c : cases) {
    map.select_layer("campo");
    link.set_mode(7, 7);
    map.drawn_points.clear();
    layer->recordset()->lock_edit = c.locked;
    beeps = 0;
    for (ui::Point p : c.points) ui::sim_click(host, ui::MouseButton::Left, p);
    if (c.right) ui::sim_click(host, ui::MouseButton::Right, {30, 80});
    EXPECT_EQ(beeps, c.beeps) << c.what;
    layer->recordset()->lock_edit = false;
    link.set_mode(0, 0);
  }
  beeps = 0;
  ui::sim_click(host, ui::MouseButton::Middle, {5, 5});
  EXPECT_EQ(beeps, 0) << "the middle button";
}

TEST_F(MapHostTest, SavingTheMapImageLeavesTheOverlayOutAndWritesOnce) {
  bind();
  // A figure being drawn: its line across the middle of the window.
  map.select_layer("campo");
  link.set_mode(7, 7);
  ui::sim_click(host, ui::MouseButton::Left, {20, kHeight / 2});
  ui::sim_click(host, ui::MouseButton::Left, {kWidth - 20, kHeight / 2});
  ASSERT_EQ(map.drawn_points.size(), 2u);
  repaint();

  const std::string layers_only = dir.file("texture1.jpg");
  MapHostSaveMapImage(host, layers_only);
  EXPECT_TRUE(host.map_capture_file.empty());
  host.capture_file = dir.file("screen0.jpg");
  repaint();
  host.capture_file.clear();
  auto map_image = gfx::Bitmap::from_file(std::string_view(layers_only));
  auto screen_image = gfx::Bitmap::from_file(std::string_view(dir.file("screen0.jpg")));
  ASSERT_NE(map_image, nullptr);
  ASSERT_NE(screen_image, nullptr);
  ASSERT_EQ(map_image->width(), kWidth);
  // Along the line: the layer's fill in the saved layers, something else on
  // the screen (JPEG keeps colours within a few units).
  int band_on_screen = 0;
  for (int x = 60; x < kWidth - 60; x += 10) {
    const gfx::Color m = map_image->get_pixel(x, kHeight / 2);
    EXPECT_NEAR(m.r(), 200, 40) << x;
    EXPECT_LT(m.g(), 40) << x;
    const gfx::Color s = screen_image->get_pixel(x, kHeight / 2);
    band_on_screen += std::abs(s.r() - 200) > 40 || s.g() > 40;
  }
  EXPECT_GT(band_on_screen, 0) << "the screen shows the line";

  std::filesystem::remove(layers_only);
  std::filesystem::remove(dir.file("screen0.jpg"));
  repaint();
  EXPECT_FALSE(std::filesystem::exists(layers_only)) << "later paints write nothing";
  EXPECT_FALSE(std::filesystem::exists(dir.file("screen0.jpg")));
}

TEST_F(MapHostTest, WithNothingOverTheMapTheScreenCaptureIsTheLayerImage) {
  bind();
  host.capture_file = dir.file("screen1.jpg");
  repaint();
  host.capture_file.clear();
  auto shot = gfx::Bitmap::from_file(std::string_view(dir.file("screen1.jpg")));
  ASSERT_NE(shot, nullptr);
  const gfx::Color c = shot->get_pixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(c.r(), 200, 8);
  EXPECT_LT(c.g(), 8);
}

TEST_F(MapHostTest, AfterReleaseTheControlReachesNothing) {
  bind();
  repaint();
  EXPECT_EQ(map.host_callbacks.on_invalidate.user, &host);
  host.capture_file = "x.jpg";
  MapHostRelease(host);
  EXPECT_EQ(map.host_callbacks.on_invalidate.fn, nullptr);
  EXPECT_EQ(map.host_callbacks.on_repaint_now.fn, nullptr);
  EXPECT_EQ(host.map_buffer, nullptr);
  EXPECT_TRUE(host.capture_file.empty());
  ui::pump_until_idle();
  const int paints = host.paint_count();
  map.invalidate();
  map.repaint_now();
  ui::pump_until_idle();
  EXPECT_EQ(host.paint_count(), paints);
  // A host that is not the control's leaves another host's callbacks alone.
  MapHost other;
  other.control = &link;
  map.set_invalidate_callback(&MapHostInvalidate, &host);
  MapHostRelease(other);
  EXPECT_EQ(map.host_callbacks.on_invalidate.user, &host);
  map.set_invalidate_callback(nullptr, nullptr);
}

}  // namespace
}  // namespace velmo
