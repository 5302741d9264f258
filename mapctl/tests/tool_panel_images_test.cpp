// One picture of each tool panel kind, drawn offscreen at 96 dpi over a
// plain green map and compared with golden PNGs (tests/data/tool_*.png)
// within a tolerance. Each also checks a few pixels by what they must
// show. VELMO_WRITE_GOLDEN=1 rewrites the golden files.

#include <gtest/gtest.h>

#include <cmath>

#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "mapctl/tool_panel_info.h"
#include "mapctl/tool_panel_layers.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::tarno_ui {
namespace {

namespace gfx = platform::gfx;

constexpr gfx::Color kMap{200, 230, 200};

class ToolImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensure_application();
  }
  static void TearDownTestSuite() { platform::ui::close_application(); }

  basic_tool* make(int32_t kind) {
    return ctl.tools.create_tool(&ctl.message_table, 50 + kind, kind, 10, 10);
  }
  // The panel at (10, 10) in an image 20 pixels larger than it, plus the
  // status strip's 20.
  gfx::Bitmap render(basic_tool& t) {
    gfx::Bitmap image(t.panel_width() + 20, int(std::ceil(t.bottom - t.top)) + 40,
                      gfx::PixelFormat::kRgb32);
    gfx::Graphics g(image);
    g.clear(kMap);
    graphics_painter p(g);
    t.draw(p);
    return image;
  }

  map_control ctl;
};

bool near(gfx::Color c, gfx::Color want, int tolerance = 12) {
  return std::abs(c.r() - want.r()) <= tolerance && std::abs(c.g() - want.g()) <= tolerance &&
         std::abs(c.b() - want.b()) <= tolerance;
}

TEST_F(ToolImages, ZoomPanelWithItsHoveredIcon) {
  basic_tool* t = make(kToolZoom);
  t->load_bitmap(kZoomStripResource);
  t->hit_test(10 + 2 + 20 + 10, 45);  // the second icon
  const gfx::Bitmap image = render(*t);
  velmo::testing::expect_golden(image, "tool_zoom.png");
  EXPECT_TRUE(near(image.get_pixel(60, 25), gfx::colors::kBlack));  // lower caption band
  EXPECT_TRUE(near(image.get_pixel(5, 5), kMap));
  // White of the strip is transparent beyond the fifth icon, so the panel's
  // white shows; the lit icon is lighter than the map would be.
  EXPECT_TRUE(near(image.get_pixel(10 + 2 + 110, 40), gfx::colors::kWhite));
  EXPECT_TRUE(near(image.get_pixel(10 + 2 + 20 + 1, 31), gfx::colors::kWhite));
}

TEST_F(ToolImages, LayerListWithRows) {
  auto* list = static_cast<tool_layers*>(make(kToolLayers));
  list->collapsed = false;
  list->load_bitmap(kLayerStripResource);
  for (const char* name : {"strade", "acque", "edifici"}) {
    ctl.add_layer(name, geometry_kind::polygon);
    ctl.set_env(name, std::string("descr:") + char(name[0] - 32) + (name + 1));
    list->add_layer(ctl.find_layer(name));
  }
  ctl.set_env("edifici", "on_off:off");
  list->select_row(ctl.find_layer("edifici"));
  const gfx::Bitmap image = render(*list);
  velmo::testing::expect_golden(image, "tool_layers.png");
  // The selected second row is blue right of its icons; the widen column
  // grey.
  EXPECT_TRUE(near(image.get_pixel(10 + 120, 10 + 20 + 18 + 16), gfx::Color(33, 0, 127)));
  EXPECT_TRUE(near(image.get_pixel(10 + 150 - 8, 10 + 40), gfx::Color(210, 210, 210)));
  // Shown and hidden layers differ in their first icon.
  EXPECT_TRUE(near(image.get_pixel(10 + 1 + 24 - 16, 10 + 20 + 8), gfx::Color(0, 255, 33), 40));
  EXPECT_FALSE(near(image.get_pixel(10 + 1 + 24 - 16, 10 + 20 + 18 + 8), gfx::Color(0, 255, 33), 40));
}

TEST_F(ToolImages, PointPickerWithItsLayer) {
  ctl.add_layer("punti", geometry_kind::point);
  ctl.set_env("punti", "descr:Punti rilievo");
  basic_tool* t = make(kToolPointPicker);
  t->load_bitmap(kPickerStripResource);
  t->bk_hatch = false;
  t->set_value_b(ctl.find_layer("punti"));
  const gfx::Bitmap image = render(*t);
  velmo::testing::expect_golden(image, "tool_ppicker.png");
  EXPECT_TRUE(near(image.get_pixel(12, 14), gfx::Color(210, 210, 210), 4));  // flat upper band
  EXPECT_TRUE(near(image.get_pixel(10 + 120, 10 + 43 + 3), gfx::Color(240, 240, 240), 4));
}

TEST_F(ToolImages, ProgressDisc) {
  auto* t = static_cast<tool_progress*>(make(kToolProgress));
  t->value = 34;
  t->label = u"Caricamento";
  const gfx::Bitmap image = render(*t);
  velmo::testing::expect_golden(image, "tool_progress.png");
  // Inside the pie (clockwise from the right) its colour; beyond it white.
  const double cx = 12 + 60, cy = 12 + 60;
  EXPECT_TRUE(near(image.get_pixel(int(cx + 40), int(cy + 20)), progress_color(34)));
  EXPECT_TRUE(near(image.get_pixel(int(cx - 40), int(cy - 20)), gfx::colors::kWhite));
  EXPECT_TRUE(near(image.get_pixel(3, 3), kMap));
}

TEST_F(ToolImages, TerrainInformationForm) {
  auto* t = static_cast<tool_3d_info*>(make(kTool3dInfo));
  t->longitude = "1650100";
  t->latitude = "4810200";
  t->altitude = 312;
  t->slope = 30;
  t->aspect = 137;
  const gfx::Bitmap image = render(*t);
  velmo::testing::expect_golden(image, "tool_3d_info.png");
  // The slope needle is yellow half-way along its 30 degrees.
  const double s = 30 * 3.14159265358979323846 / 180;
  const gfx::Color mid =
      image.get_pixel(int(10 + 20 + 25 * std::cos(s)), int(10 + 175 - 25 * std::sin(s)));
  EXPECT_GT(mid.r(), 200);
  EXPECT_GT(mid.g(), 200);
  EXPECT_LT(mid.b(), 120);
}

}  // namespace
}  // namespace velmo::tarno_ui
