// The island and soil themes drawn offscreen through the map control, read
// back by pixel probes: each polygon shows the colours of its class alone.
// The program's one offscreen application comes from the test environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "client/setup/map_commands.h"
#include "client/setup/tests/theme_fixture.h"
#include "mapctl/map_control.h"
#include "platform/gfx/graphics.h"

namespace velmo {
namespace {

namespace gfx = platform::gfx;

// One metre a pixel: the islands fill the bottom row of squares, the soil
// polygons the top row.
constexpr int kW = 400, kH = 300;

class ThemeDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    map_control& ctl = f.ctl;
    ctl.set_window_rect(0, 0, kW, kH);
    ctl.set_extent(testing::kFixtureEast, testing::kFixtureNorth + kH, testing::kFixtureEast + kW,
                   testing::kFixtureNorth);
    ctl.scale_bar_shown = false;
  }

  gfx::Bitmap render() {
    gfx::Bitmap image(kW, kH, gfx::PixelFormat::kRgb32);
    gfx::Graphics g(image);
    f.ctl.map_dirty = true;
    f.ctl.draw_map(g);
    return image;
  }

  // The colours inside the square of the record (ids from 1, left to
  // right) of the row, away from its outline: a 24-pixel block holds whole
  // hatch patterns.
  static std::set<uint32_t> colours_in(const gfx::Bitmap& image, int32_t id, bool top_row) {
    const int x0 = 100 * (id - 1) + 38, y0 = top_row ? 38 : 238;
    std::set<uint32_t> out;
    for (int y = y0; y < y0 + 24; ++y)
      for (int x = x0; x < x0 + 24; ++x) out.insert(image.get_pixel(x, y).argb() | 0xFF000000u);
    return out;
  }

  // The colour over the background at the colour's alpha.
  gfx::Color over_background(gfx::Color c) const {
    const gfx::Color bg = f.ctl.options.background_color;
    auto mix = [&](int a, int b) { return uint8_t((a * (255 - c.a()) + b * c.a() + 127) / 255); };
    return gfx::Color(255, mix(bg.r(), c.r()), mix(bg.g(), c.g()), mix(bg.b(), c.b()));
  }

  static bool near(uint32_t argb, gfx::Color want) {
    const gfx::Color c(argb);
    return std::abs(c.r() - want.r()) <= 6 && std::abs(c.g() - want.g()) <= 6 &&
           std::abs(c.b() - want.b()) <= 6;
  }

  testing::theme_fixture f;
};

TEST_F(ThemeDrawing, IslandTypesInTheirHatchAndColour) {
  ASSERT_TRUE(run_map_command(f.ctl, 32824));  // tipo_isola
  const gfx::Bitmap image = render();
  const layer_style& acc = *f.ctl.find_style("ilo_azienda_acc");
  const layer_style& dis = *f.ctl.find_style("ilo_azienda_dis");
  const std::set<uint32_t> dis_colours = colours_in(image, 1, false),
                           acc_colours = colours_in(image, 2, false),
                           nd_colours = colours_in(image, 3, false),
                           xx_colours = colours_in(image, 4, false);
  // A hatch: the line colour over the fill colour.
  auto hatch_of = [&](const std::set<uint32_t>& colours, const layer_style& s) {
    bool fore = false, back = false;
    for (uint32_t c : colours) {
      fore = fore || near(c, s.line_color);
      back = back || near(c, over_background(s.fill_color));
    }
    return fore && back;
  };
  EXPECT_TRUE(hatch_of(dis_colours, dis));
  EXPECT_TRUE(hatch_of(acc_colours, acc));
  EXPECT_FALSE(hatch_of(acc_colours, dis));
  // ND is drawn exactly as ACC.
  EXPECT_EQ(nd_colours, acc_colours);
  // "XX" matches no rule and the theme alone draws the layer.
  EXPECT_EQ(xx_colours, std::set<uint32_t>{f.ctl.options.background_color.argb() | 0xFF000000u});
  // Without the theme the islands are outlines only (fill alpha 0).
  ASSERT_TRUE(run_map_command(f.ctl, 32826));
  const gfx::Bitmap plain = render();
  for (int32_t id = 1; id <= 4; ++id) EXPECT_EQ(colours_in(plain, id, false), xx_colours) << id;
}

TEST_F(ThemeDrawing, EachSoilPolygonInTheColourOfOneClass) {
  ASSERT_TRUE(run_map_command(f.ctl, 32859));  // suolo_temporale
  const gfx::Bitmap image = render();
  struct Case {
    int32_t id;
    const char* style;
  };
  // Dated the reference day, the day before, not dated.
  const Case cases[] = {{1, "s_temporale_magg"}, {2, "s_temporale_min"}, {3, "s_temporale_null"}};
  for (const Case& c : cases) {
    const std::set<uint32_t> colours = colours_in(image, c.id, true);
    ASSERT_EQ(colours.size(), 1u) << c.style;
    EXPECT_TRUE(near(*colours.begin(), over_background(f.ctl.find_style(c.style)->fill_color)))
        << c.style << " " << std::hex << *colours.begin();
  }
  ASSERT_TRUE(run_map_command(f.ctl, 32862));
  const gfx::Bitmap plain = render();
  EXPECT_EQ(colours_in(plain, 3, true),
            std::set<uint32_t>{f.ctl.options.background_color.argb() | 0xFF000000u});
}

}  // namespace
}  // namespace velmo
