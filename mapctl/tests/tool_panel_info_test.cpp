// The progress disc and the terrain information form, through a recording
// painter.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/settings_store.h"
#include "mapctl/tests/recording_painter.h"
#include "mapctl/tool_panel_info.h"

namespace velmo::tarno_ui {
namespace {

using velmo::testing::painted;
using velmo::testing::recording_painter;

TEST(ProgressPanel, PercentIsTheCeilingAndColourFollowsIt) {
  struct row {
    double value, min, max;
    int32_t percent;
    uint32_t colour;
  };
  const row rows[] = {
      {0, 0, 100, 0, 0xFFFFFFFFu},     {100, 0, 100, 100, 0xFF00BEDCu},
      {33.2, 0, 100, 34, 0xFFA9E9F4u}, {1, 0, 3, 34, 0xFFA9E9F4u},
      {50, 0, 100, 50, 0xFF80DFEEu},   {4810050, 4810000, 4810200, 25, 0xFFC0EFF7u},
  };
  for (const row& r : rows) {
    EXPECT_EQ(progress_percent(r.value, r.min, r.max), r.percent) << r.value;
    EXPECT_EQ(progress_color(r.percent).argb(), r.colour) << r.value;
  }
}

TEST(ProgressPanel, DrawsTheDiscWithTextAndLabel) {
  settings_store texts;
  tool_progress panel(&texts);
  panel.move_to(10.7, 20.2);
  panel.value = 33.2;
  recording_painter p;
  panel.draw(p);
  EXPECT_EQ(panel.percent, 34);
  ASSERT_EQ(p.of_kind("fill_ellipse").size(), 1u);
  EXPECT_EQ(p.of_kind("fill_ellipse")[0].rect, (gfx::RectF{12, 22, 120, 120}));
  EXPECT_EQ(p.of_kind("fill_path").at(0).color, 0xFFA9E9F4u);
  EXPECT_EQ(p.of_kind("ellipse").at(0).color, 0xFF000000u);
  const auto texts_drawn = p.of_kind("text");
  ASSERT_EQ(texts_drawn.size(), 1u);  // no label, no caption
  EXPECT_EQ(texts_drawn[0].text, u"34%");
  EXPECT_EQ(texts_drawn[0].a, (gfx::PointF{(10.7 + 134.7) / 2, (20.2 + 144.2) / 2}));
  EXPECT_TRUE(p.of_kind("fill_rect").empty());
  EXPECT_EQ(p.smoothing(), gfx::SmoothingMode::kDefault);  // restored

  panel.label = u"Caricamento";
  panel.value = 100;
  recording_painter labelled;
  panel.draw(labelled);
  const auto t = labelled.of_kind("text");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, u"100%");
  EXPECT_EQ(t[1].text, u"Caricamento");
  EXPECT_EQ(t[1].a, t[0].a);
}

// The text drawn with its corner at (x, y).
std::u16string text_at(const recording_painter& p, double x, double y) {
  for (const painted& op : p.of_kind("text"))
    if (op.a == gfx::PointF{x, y}) return op.text;
  return u"(none)";
}

// The needles: the yellow lines, slope first.
std::vector<painted> needles(const recording_painter& p) {
  std::vector<painted> out;
  for (const painted& op : p.of_kind("line"))
    if (op.color == 0xFFFFFF00u) out.push_back(op);
  return out;
}

TEST(TerrainPanel, AspectWrapsAndSlopePercentTruncates) {
  struct row {
    int32_t aspect, shown;
  };
  for (const row r : {row{0, 358}, row{1, 359}, row{2, 0}, row{92, 90}, row{359, 357}})
    EXPECT_EQ(shown_aspect(r.aspect), r.shown) << r.aspect;
  EXPECT_EQ(slope_percent(60), 173);
  EXPECT_EQ(slope_percent(0), 0);

  settings_store texts;
  tool_3d_info panel(&texts);
  panel.move_to(100.9, 50.5);
  panel.longitude = "1650100";
  panel.latitude = "4810200";
  panel.altitude = 312;
  panel.slope = 60;
  panel.aspect = 0;
  recording_painter p;
  panel.draw(p);
  EXPECT_EQ(text_at(p, 100 + 15, 50 + 58), u"1650100");
  EXPECT_EQ(text_at(p, 100 + 95, 50 + 58), u"4810200");
  EXPECT_EQ(text_at(p, 100 + 175, 50 + 58), u"312");
  EXPECT_EQ(text_at(p, 100 + 85, 50 + 123), u"60");
  EXPECT_EQ(text_at(p, 100 + 85, 50 + 163), u"173");
  EXPECT_EQ(text_at(p, 100 + 205, 50 + 123), u"358");
  // The direction needle points slightly left of north: up from (165,
  // 150), a little to the left.
  const auto lines = needles(p);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].width, 2);
  EXPECT_EQ(lines[1].a, (gfx::PointF{265, 200}));
  EXPECT_LT(lines[1].b.x, 265);
  EXPECT_GT(lines[1].b.x, 264);
  EXPECT_NEAR(lines[1].b.y, 185, 0.01);
  // The slope needle at 60 degrees.
  EXPECT_NEAR(lines[0].b.x, 120 + 25, 1e-9);
  EXPECT_NEAR(lines[0].b.y, 225 - 50 * std::sin(60 * 3.14159265358979323846 / 180), 1e-9);

  panel.aspect = 92;
  panel.slope = 0;
  recording_painter east;
  panel.draw(east);
  EXPECT_EQ(text_at(east, 305, 173), u"90");
  const auto l = needles(east);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_NEAR(l[1].b.x, 280, 1e-9);  // right
  EXPECT_NEAR(l[1].b.y, 200, 1e-9);
  EXPECT_NEAR(l[0].b.y, 225, 1e-9);  // along the horizontal radius
  EXPECT_EQ(text_at(east, 185, 173), u"0");
  EXPECT_EQ(text_at(east, 185, 213), u"0");

  // Collapsed: the caption bar only. Another mode: the frame without form.
  panel.collapsed = true;
  recording_painter folded;
  panel.draw(folded);
  EXPECT_EQ(folded.of_kind("text").size(), 1u);
  EXPECT_TRUE(needles(folded).empty());
  panel.collapsed = false;
  panel.mode = 1;
  recording_painter frame;
  panel.draw(frame);
  EXPECT_EQ(frame.of_kind("text").size(), 1u);
}

}  // namespace
}  // namespace velmo::tarno_ui
