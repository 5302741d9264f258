// The pure figures: scale bar segments and labels, the rotation arrow, the
// raster colour matrix, the tooltip's place, the measure lines and the
// overlay's prompt and wait texts.

#include "mapctl/view_figures.h"

#include <gtest/gtest.h>

#include <string>

#include "mapctl/map_control.h"
#include "mapctl/overlay.h"

namespace velmo {
namespace {

TEST(ScaleBar, SegmentsAndLabels) {
  struct Case {
    double span;
    int exponent;
    double step;
    const char* label;
  };
  const Case cases[] = {
      {250, 2, 0.5, "50 mt"},  {4000, 3, 1, "1 km"},        {400, 2, 1, "100 mt"},
      {25000, 4, 0.5, "5 km"}, {35, 1, 1, "10 mt"},         {2.5, 0, 0.5, "50 cm"},
      {0.25, -1, 0.5, "5 cm"}, {0.0025, -3, 0.5, "0.5 mm"},
  };
  for (const Case& c : cases) {
    scale_bar_layout l;
    ASSERT_TRUE(layout_scale_bar(900, 600, 20, c.span, l)) << c.span;
    EXPECT_EQ(l.exponent, c.exponent) << c.span;
    EXPECT_EQ(l.step, c.step) << c.span;
    EXPECT_EQ(l.label, c.label) << c.span;
    EXPECT_EQ(l.available, 590);
    // One segment is step x 10^exponent map units.
    EXPECT_NEAR(l.segment, 590 / c.span * c.step * std::pow(10.0, c.exponent), 1e-9) << c.span;
    EXPECT_EQ(l.segments, int(590 / l.segment)) << c.span;
    EXPECT_NEAR(l.x0, 900 - l.segments * l.segment - 10, 1e-9) << c.span;
    EXPECT_EQ(l.y0, 600 - 20 - 10);
  }
  // 250 map units over 590 pixels: segments of 50 units, 118 pixels each.
  scale_bar_layout l;
  layout_scale_bar(900, 600, 20, 250, l);
  EXPECT_NEAR(l.segment, 118, 1e-9);
  EXPECT_EQ(l.segments, 5);
  // A span or window that gives no segment refuses.
  EXPECT_FALSE(layout_scale_bar(900, 600, 20, 0, l));
  EXPECT_FALSE(layout_scale_bar(900, 600, 20, -3, l));
  EXPECT_FALSE(layout_scale_bar(12, 600, 20, 250, l));
}

TEST(ArrowSymbol, EndPointsForRotations) {
  struct Case {
    double rotation;
    double tx, ty;  // tip relative to the centre, size 10
  };
  // The tip turns counter-clockwise on the screen: 90 points up (y down).
  const Case cases[] = {{0, 10, 0}, {90, 0, -10}, {180, -10, 0}, {-90, 0, 10}};
  for (const Case& c : cases) {
    const auto p = arrow_symbol_points({100, 50}, c.rotation, 10);
    EXPECT_NEAR(p[0].x, 100 + c.tx, 1e-4) << c.rotation;
    EXPECT_NEAR(p[0].y, 50 + c.ty, 1e-4) << c.rotation;
    // The back points lie 10 pixels from the centre, 30 degrees either side
    // of the tail, symmetric about the shaft.
    for (int i = 1; i <= 2; ++i)
      EXPECT_NEAR(std::hypot(p[i].x - 100, p[i].y - 50), 10, 1e-9) << c.rotation;
    EXPECT_NEAR((p[1].x + p[2].x) / 2 - 100, -c.tx * std::cos(3.141592 / 6), 1e-4) << c.rotation;
    EXPECT_NEAR((p[1].y + p[2].y) / 2 - 50, -c.ty * std::cos(3.141592 / 6), 1e-4) << c.rotation;
  }
  const auto zero = arrow_symbol_points({0, 0}, 0, 10);
  EXPECT_NEAR(zero[1].x, 10 * std::cos(3.141592 - 3.141592 / 6), 1e-12);
  EXPECT_NEAR(zero[1].y, 10 * std::sin(3.141592 - 3.141592 / 6), 1e-12);
  EXPECT_NEAR(zero[2].y, 10 * std::sin(3.141592 + 3.141592 / 6), 1e-12);
}

TEST(ColorMatrix, FromRasterAdjustments) {
  const auto identity = build_color_matrix(1, 1, 1, 0);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_FLOAT_EQ(identity.m[r][c], r == c ? 1 : 0) << r << c;
  struct Case {
    float a, c, s, b;
  };
  const Case cases[] = {{0.5f, 1.2f, 0.4f, 0.1f}, {1, 1, 1, 0.1f}, {1, 0.5f, 0, 0}};
  for (const Case& k : cases) {
    const auto m = build_color_matrix(k.a, k.c, k.s, k.b);
    const float rw = (1 - k.s) * 0.3086f * k.c, gw = (1 - k.s) * 0.6094f * k.c,
                bw = (1 - k.s) * 0.0820f * k.c, cs = k.c * k.s, t = (1 - k.c) / 2 + k.b;
    const float want[5][5] = {{cs + rw, rw, rw, 0, 0},
                              {gw, cs + gw, gw, 0, 0},
                              {bw, bw, cs + bw, 0, 0},
                              {0, 0, 0, k.a, 0},
                              {t, t, t, 0, 1}};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) EXPECT_FLOAT_EQ(m.m[r][c], want[r][c]) << k.c << " " << r << c;
  }
  // Brightness 0.1 alone adds 0.1 to each colour channel.
  EXPECT_FLOAT_EQ(build_color_matrix(1, 1, 1, 0.1f).m[4][0], 0.1f);
  // Saturation 0 gives grey: every row's three colour entries are equal.
  const auto grey = build_color_matrix(1, 1, 0, 0);
  EXPECT_FLOAT_EQ(grey.m[0][0], grey.m[0][1]);
  EXPECT_FLOAT_EQ(grey.m[1][2], 0.6094f);
}

TEST(Tooltip, PlacementAgainstTheWindowEdges) {
  struct Case {
    const char* what;
    double x, y;
    double left, top;
    bool below, tail_right;
  };
  // Two lines of at most 20 characters at size 12: 168 x 74 pixels, in an
  // 800 x 600 window.
  const Case cases[] = {
      {"free space", 300, 200, 280, 240, true, false},
      {"near the left edge", 10, 200, 0, 240, true, false},
      {"right edge moves the tail", 780, 200, 780 - 20 - (168 - 40), 240, true, true},
      {"passing the right edge", 700, 200, 800 - 168, 240, true, false},
      {"bottom edge goes above", 300, 500, 280, 500 + 40 - (74 + 60), false, false},
  };
  for (const Case& c : cases) {
    const tooltip_layout t = layout_tooltip(c.x, c.y, 2, 20, 12, 800, 600);
    EXPECT_EQ(t.width, 168) << c.what;
    EXPECT_EQ(t.height, 74) << c.what;
    EXPECT_EQ(t.left, c.left) << c.what;
    EXPECT_EQ(t.top, c.top) << c.what;
    EXPECT_EQ(t.below, c.below) << c.what;
    EXPECT_EQ(t.tail_right, c.tail_right) << c.what;
    // The outline is closed and its tail tip lies 15 pixels off the edge.
    EXPECT_EQ(t.outline.front(), t.outline.back()) << c.what;
    const double tip_x = c.tail_right ? t.left + t.width - 25 : t.left + 25;
    const double tip_y = c.below ? t.top - 15 : t.top + t.height + 15;
    bool found = false;
    for (const auto& p : t.outline) found = found || (p.x == tip_x && p.y == tip_y);
    EXPECT_TRUE(found) << c.what;
  }
}

TEST(Overlay, PromptAndWaitTextPrecedence) {
  struct Case {
    const char* what;
    int32_t mode;
    uint8_t opening;
    int32_t pending, geometry, download, raster;
    std::u16string text;
  };
  const Case cases[] = {
      {"mode 2", 2, 0, 0, 0, 0, 0, u"Zoom finestra 1\u00B0punto"},
      {"mode 1 has none", 1, 0, 0, 0, 0, 0, u""},
      {"remote", 2, 0, 1, 0, 0, 0, u"Operazione remota in corso..."},
      {"raster wins over remote", 2, 0, 1, 0, 0, 1, u"Operazione sul raster in corso..."},
      {"download over geometry", 1, 1, 0, 1, 1, 0, u"Download HTTP in corso..."},
      {"opening alone", 7, 1, 0, 0, 0, 0, u"Apertura operazione remota in corso..."},
      {"geometry over remote", 7, 1, 3, 1, 0, 0, u"Operazione geometrica in corso..."},
      {"point picker move", 19, 0, 0, 0, 0, 0, u"Pick destination position"},
  };
  for (const Case& c : cases) {
    map_control ctl;
    ctl.mode.mode = c.mode;
    ctl.opening_depth = c.opening;
    ctl.pending_requests = c.pending;
    ctl.geometry_jobs = c.geometry;
    ctl.download_jobs = c.download;
    ctl.raster_jobs = c.raster;
    EXPECT_EQ(overlay_prompt(ctl), c.text) << c.what;
  }
  // Context pick: nothing without a context layer; its description in
  // brackets with one.
  map_control ctl;
  ctl.mode.mode = 13;
  EXPECT_EQ(overlay_prompt(ctl), u"");
  map_layer* layer = ctl.add_layer("parcels", geometry_kind::polygon);
  ctl.pick_context = layer;
  EXPECT_EQ(overlay_prompt(ctl), u"Click su mappa per selezionare un oggetto");
  layer->description = u"Parcels";
  EXPECT_EQ(overlay_prompt(ctl), u"Click su mappa per selezionare un oggetto [Parcels]");
}

TEST(Overlay, MeasureLines) {
  map_control ctl;
  map_layer* layer = ctl.add_layer("lines", geometry_kind::line);
  ctl.mode.layer = layer;
  ctl.mode.mode = 11;
  ctl.drawn_points = {{0, 0}, {3, 4}};
  ctl.mouse_point = {3, 10};
  ASSERT_EQ(ctl.measure_lines().size(), 1u);
  EXPECT_EQ(ctl.measure_lines()[0], u"Lunghezza: 5 (Mouse 11)");
  ctl.mode.mode = 7;
  ctl.drawn_points = {{1650000, 4810000}, {1650010, 4810000}, {1650010, 4810010}};
  ctl.mouse_point = {1650000, 4810010};
  const auto lines = ctl.measure_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"Perimetro: 34.1421 (Mouse 40)");
  EXPECT_EQ(lines[1], u"Area: 50 (Mouse 100)");
  EXPECT_EQ(lines[2], u"Lunghezza: 20 (Mouse 30)");
  ctl.mode.layer = nullptr;
  EXPECT_TRUE(ctl.measure_lines().empty());
}

}  // namespace
}  // namespace velmo
