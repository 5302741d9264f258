// What the overlay draws, through a recording painter.

#include <gtest/gtest.h>

#include "mapctl/map_control.h"
#include "mapctl/tests/recording_painter.h"

namespace velmo {
namespace {

using testing::painted;
using testing::recording_painter;

void show_grid(map_control& ctl) {
  ctl.set_window_rect(0, 0, 400, 300);
  ctl.set_extent(1650000, 4810300, 1650400, 4810000);
}

TEST(OverlayDrawing, PromptsMessagesAndBands) {
  map_control ctl;
  show_grid(ctl);
  recording_painter idle;
  EXPECT_FALSE(ctl.draw_overlay(idle));  // mode 0, nothing to show
  EXPECT_TRUE(idle.ops.empty());

  ctl.mode.mode = 3;
  ctl.first_point = {1650100, 4810200};
  ctl.mouse_point = {1650050, 4810250};  // left of and above the first point
  recording_painter band;
  EXPECT_TRUE(ctl.draw_overlay(band));
  const auto fills = band.of_kind("fill_rect");
  ASSERT_GE(fills.size(), 2u);
  EXPECT_EQ(fills[0].color, 0x320000FFu);
  EXPECT_EQ(fills[0].rect, (gfx::RectF{100, 100, -50, -50}));
  const auto texts = band.of_kind("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"Zoom finestra 2\u00B0punto");
  EXPECT_EQ(texts[0].a, (gfx::PointF{7, 4}));

  // A mode message pushes the prompt down; the bottom message sits above
  // the bottom edge.
  ctl.set_message(u"Modifica", 0);
  ctl.set_message(u"In basso", 2);
  recording_painter messages;
  ctl.draw_overlay(messages);
  const auto t = messages.of_kind("text");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].a, (gfx::PointF{7, 24}));
  EXPECT_EQ(t[1].text, u"Modifica");
  EXPECT_EQ(t[1].a, (gfx::PointF{7, 4}));
  EXPECT_EQ(t[2].a, (gfx::PointF{10, 300 - 22 + 6}));
}

TEST(OverlayDrawing, SnapMarkerFigureAndCentreMessage) {
  map_control ctl;
  show_grid(ctl);
  ctl.mode.mode = 1;
  ctl.snap = {true, 0, {1650200, 4810100}, false};
  recording_painter vertex;
  EXPECT_TRUE(ctl.draw_overlay(vertex));
  ASSERT_EQ(vertex.of_kind("fill_ellipse").size(), 1u);
  EXPECT_EQ(vertex.of_kind("fill_ellipse")[0].rect, (gfx::RectF{195, 195, 10, 10}));
  EXPECT_EQ(vertex.of_kind("fill_ellipse")[0].color, 0x64FFFF00u);
  ctl.snap.kind = 1;
  recording_painter edge;
  ctl.draw_overlay(edge);
  ASSERT_EQ(edge.of_kind("fill_rect").size(), 1u);
  EXPECT_EQ(edge.of_kind("fill_rect")[0].rect, (gfx::RectF{196, 196, 8, 8}));
  // The marker going away counts as drawing once.
  ctl.snap.found = false;
  recording_painter gone;
  EXPECT_TRUE(ctl.draw_overlay(gone));
  recording_painter still;
  EXPECT_FALSE(ctl.draw_overlay(still));

  // A one-point figure in mode 7 shows its start circle; two points do not.
  ctl.mode.mode = 7;
  ctl.drawn_points = {{1650100, 4810200}};
  recording_painter one;
  ctl.draw_overlay(one);
  EXPECT_EQ(one.of_kind("ellipse").size(), 1u);
  ctl.drawn_points.push_back({1650200, 4810200});
  recording_painter two;
  ctl.draw_overlay(two);
  EXPECT_EQ(two.of_kind("ellipse").size(), 0u);
  EXPECT_EQ(two.of_kind("path").size(), 2u);  // wide white, then thin black
  EXPECT_EQ(two.of_kind("path")[0].color, 0xFFFFFFFFu);

  ctl.drawn_points.clear();
  ctl.mode.mode = 1;
  ctl.set_message(u"Attendere", 3);
  recording_painter plain;
  ctl.draw_overlay(plain);
  EXPECT_TRUE(plain.of_kind("fill_rect").empty());  // veil alpha 0
  ctl.reset_centre_message_colors();
  recording_painter veiled;
  ctl.draw_overlay(veiled);
  ASSERT_EQ(veiled.of_kind("fill_rect").size(), 1u);
  EXPECT_EQ(veiled.of_kind("fill_rect")[0].rect, (gfx::RectF{0, 0, 400, 300}));
  EXPECT_EQ(veiled.of_kind("text")[0].a, (gfx::PointF{200, 150}));
  EXPECT_EQ(veiled.of_kind("text")[0].color, 0xFF323232u);
}

TEST(OverlayDrawing, OneShotRequestsAndPreviewPoints) {
  map_control ctl;
  show_grid(ctl);
  ctl.set_view_options("showCenter");
  ctl.set_view_options("showPercentage:10");
  recording_painter first;
  ctl.draw_overlay(first);
  ASSERT_EQ(first.of_kind("ellipse").size(), 1u);  // only the centre circle
  EXPECT_EQ(first.of_kind("ellipse")[0].rect, (gfx::RectF{180, 130, 40, 40}));
  EXPECT_EQ(first.of_kind("ellipse")[0].dash, gfx::DashStyle::kDot);
  EXPECT_EQ(ctl.overlay_requests, 0u);
  recording_painter next;
  ctl.draw_overlay(next);
  EXPECT_TRUE(next.of_kind("ellipse").empty());  // the lattice was dropped

  // Lattice of step 100 / 50 = 2 units is too dense to test by count; use
  // 100 / 1 = 100: rows 4810000, 4810100, 4810200; columns up to the middle.
  ctl.set_view_options("showPercentage:1");
  recording_painter lattice;
  ctl.draw_overlay(lattice);
  EXPECT_EQ(lattice.of_kind("ellipse").size(), 3u * 2u);
  EXPECT_EQ(ctl.overlay_percentage, 0);
  // A percentage outside 1..100 draws nothing and is cleared.
  ctl.set_view_options("showPercentage:0");
  recording_painter refused;
  ctl.draw_overlay(refused);
  EXPECT_TRUE(refused.of_kind("ellipse").empty());
  EXPECT_EQ(ctl.overlay_requests, 0u);

  ctl.tooltip_title = u"Particella";
  ctl.tooltip_text = u"foglio 12\nnumero 345";
  ctl.mouse_point = {1650100, 4810200};
  ctl.set_view_options("showTooltip");
  recording_painter tip;
  ctl.draw_overlay(tip);
  ASSERT_EQ(tip.of_kind("fill_path").size(), 1u);
  EXPECT_EQ(tip.of_kind("fill_path")[0].color, 0xC8FFFFCCu);
  ASSERT_EQ(tip.of_kind("text").size(), 2u);
  EXPECT_EQ(tip.of_kind("text")[0].a, (gfx::PointF{80 + 10, 140 + 10}));

  const std::vector<geo_point> preview{{1650100, 4810100}, {1650300, 4810100}};
  ctl.preview_points = &preview;
  recording_painter pts;
  EXPECT_TRUE(ctl.draw_overlay(pts));
  ASSERT_EQ(pts.of_kind("fill_ellipse").size(), 2u);
  EXPECT_EQ(pts.of_kind("fill_ellipse")[1].rect, (gfx::RectF{296, 196, 8, 8}));
}

}  // namespace
}  // namespace velmo
