// The view transform, window rectangle, scale, zoom fitting, the scale
// limit, the history and zooming to layers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

void expect_extent(const extent& e, double x1, double y1, double x2, double y2,
                   const std::string& what) {
  EXPECT_NEAR(e.x1, x1, 1e-6) << what;
  EXPECT_NEAR(e.y1, y1, 1e-6) << what;
  EXPECT_NEAR(e.x2, x2, 1e-6) << what;
  EXPECT_NEAR(e.y2, y2, 1e-6) << what;
}

// A control showing (east, north) - (east + w, north - h) in a window of
// px x py pixels.
void show(map_control& ctl, double px, double py, double east, double north, double w, double h) {
  ctl.set_window_rect(0, 0, px, py);
  ctl.set_extent(east, north, east + w, north - h);
}

TEST(ViewTransform, MapsBothWaysWithNorthUp) {
  struct Case {
    extent window, map;
    double x, y, px, py;
  };
  const Case cases[] = {
      {{0, 0, 100, 100}, {0, 100, 100, 0}, 25, 75, 25, 25},  // the initial transform
      {{0, 0, 799, 599}, {1650000, 4810599, 1650799, 4810000}, 1650000, 4810599, 0, 0},
      {{0, 0, 799, 599}, {1650000, 4810599, 1650799, 4810000}, 1650799, 4810000, 799, 599},
      {{0, 0, 799, 599}, {1650000, 4810599, 1650799 * 1.0, 4810000}, 1650400, 4810300, 400, 299},
      {{0, 0, 400, 200}, {1500000, 4000100, 1500200, 4000000}, 1500100, 4000050, 200, 100},
  };
  for (const Case& c : cases) {
    view_transform t;
    t.set_window(c.window);
    t.set_map(c.map);
    const auto px = t.map_to_window(c.x, c.y);
    EXPECT_NEAR(px.x, c.px, 1e-6) << c.x;
    EXPECT_NEAR(px.y, c.py, 1e-6) << c.y;
    const auto back = t.window_to_map(c.px, c.py);
    EXPECT_NEAR(back.x, c.x, 1e-6) << c.px;
    EXPECT_NEAR(back.y, c.y, 1e-6) << c.py;
  }
  // A map rectangle without width maps onto its corner instead of dividing
  // by zero.
  view_transform flat;
  flat.set_map({5, 5, 5, 5});
  EXPECT_TRUE(std::isfinite(flat.map_to_window(7, 9).x));
  EXPECT_TRUE(std::isfinite(flat.window_to_map(7, 9).y));
}

TEST(ViewTransform, WindowRectKeepsCentreAndUnitsPerPixel) {
  struct Case {
    const char* what;
    double x2, y2;      // the new window (0, 0, x2, y2)
    double width, top;  // the view width and its north edge afterwards
  };
  // From a 399 x 599 window showing 1650000..1650399, 4810599..4810000.
  const Case cases[] = {
      {"wider about doubles the map width", 799, 599, 799, 4810599},
      {"3 pixels wide is ignored", 3, 599, 399, 4810599},
      {"4 pixels high is ignored", 399, 4, 399, 4810599},
      {"same size keeps the view", 399, 599, 399, 4810599},
      {"half height halves the map height", 399, 299.5, 399, 4810449.25},
  };
  for (const Case& c : cases) {
    map_control ctl;
    show(ctl, 399, 599, 1650000, 4810599, 399, 599);
    const geo_point centre = ctl.view_extent.centre();
    ctl.map_dirty = false;
    ctl.set_window_rect(0, 0, c.x2, c.y2);
    EXPECT_NEAR(ctl.view_extent.x2 - ctl.view_extent.x1, c.width, 1e-6) << c.what;
    EXPECT_NEAR(ctl.view_extent.y1, c.top, 1e-6) << c.what;
    EXPECT_NEAR(ctl.view_extent.centre().x, centre.x, 1e-6) << c.what;
    EXPECT_NEAR(ctl.view_extent.centre().y, centre.y, 1e-6) << c.what;
    EXPECT_EQ(ctl.view_extent, ctl.transform.map()) << c.what;
  }
  // The first call works against the constructor's rectangles: 100 units
  // over 100 pixels.
  map_control fresh;
  fresh.set_window_rect(0, 0, 399, 599);
  expect_extent(fresh.view_extent, 50 - 199.5, 50 + 299.5, 50 + 199.5, 50 - 299.5, "first call");
  EXPECT_TRUE(fresh.map_dirty);
}

TEST(ViewTransform, ScaleFromViewWidthAndDpi) {
  struct Case {
    double pixels, map_width, dpi, scale;
  };
  const Case cases[] = {
      {800, 211.67, 96, 211.67 / (800.0 / 96 * 0.0254)},  // about 1:1000
      {800, 2116.7, 96, 2116.7 / (800.0 / 96 * 0.0254)},
      {1000, 254, 100, 1000},
  };
  for (const Case& c : cases) {
    map_control ctl;
    ctl.dpi_x = int32_t(c.dpi);
    show(ctl, c.pixels, 600, 1650000, 4810600, c.map_width, 100);
    ASSERT_TRUE(ctl.compute_scale());
    EXPECT_NEAR(ctl.current_scale, c.scale, c.scale * 1e-6) << c.map_width;
  }
  map_control near_1000;
  show(near_1000, 800, 600, 1650000, 4810600, 211.67, 100);
  near_1000.compute_scale();
  EXPECT_NEAR(near_1000.current_scale, 1000, 0.1);
  // A view without width has no scale: the last one stays.
  map_control flat;
  show(flat, 800, 600, 1650000, 4810600, 0, 100);
  flat.current_scale = 500;
  EXPECT_FALSE(flat.compute_scale());
  EXPECT_EQ(flat.current_scale, 500);

  double w = -1, h = 0;
  near_1000.window_size_at_scale(1000, w, h);
  EXPECT_NEAR(w, -1000 * 800 / 96.0 * 0.0254, 1e-9);
  EXPECT_NEAR(h, 1000 * 600 / 96.0 * 0.0254, 1e-9);
}

TEST(Zoom, RectangleFitsTheWindowShape) {
  struct Case {
    const char* what;
    double wx2, wy2;            // window (0, 0, wx2, wy2)
    double x1, y1, x2, y2;      // requested
    double ex1, ey1, ex2, ey2;  // shown
  };
  const Case cases[] = {
      {"wide window widens", 400, 200, 0, 0, 100, 100, -50, 100, 150, 0},
      {"tall window heightens", 200, 400, 0, 0, 100, 100, 0, 150, 100, -50},
      {"corners in any order", 400, 200, 100, 100, 0, 0, -50, 100, 150, 0},
      {"national grid", 400, 200, 1650000, 4810000, 1650400, 4810100, 1650000, 4810150, 1650400,
       4809950},
      {"zero-sized only centres", 400, 200, 5, 5, 5, 5, 5 - 200, 5 + 100, 5 + 200, 5 - 100},
  };
  for (const Case& c : cases) {
    map_control ctl;
    show(ctl, c.wx2, c.wy2, -200, 100, 400, 200);
    if (c.wx2 == 200) show(ctl, c.wx2, c.wy2, -100, 200, 200, 400);
    const extent before = ctl.view_extent;
    ctl.zoom_to_rect(c.x1, c.y1, c.x2, c.y2);
    expect_extent(ctl.view_extent, c.ex1, c.ey1, c.ex2, c.ey2, c.what);
    ASSERT_EQ(ctl.extent_history.size(), 1u) << c.what;
    EXPECT_EQ(ctl.extent_history.back(), before) << c.what;
  }
  // A zero-sized rectangle on a view without size refuses: nothing moves
  // and nothing is recorded.
  map_control flat;
  show(flat, 400, 200, 7, 7, 0, 0);
  flat.zoom_to_rect(5, 5, 5, 5);
  expect_extent(flat.view_extent, 7, 7, 7, 7, "degenerate");
  EXPECT_TRUE(flat.extent_history.empty());
}

TEST(Zoom, ScaleLimitStopsZoomingIn) {
  map_control ctl;
  ctl.options.scale_limit = 500;
  show(ctl, 800, 600, 1650000, 4810600, 800, 600);
  // 80 m across 800 pixels at 96 dpi is about 1:381, below the limit.
  ctl.zoom_to_rect(1650100, 4810100, 1650180, 4810160);
  ASSERT_TRUE(ctl.compute_scale());
  EXPECT_NEAR(ctl.current_scale, 500, 0.01);
  EXPECT_NEAR(ctl.view_extent.centre().x, 1650140, 1e-6);
  EXPECT_NEAR(ctl.view_extent.centre().y, 4810130, 1e-6);
  EXPECT_GT(ctl.view_extent.y1, ctl.view_extent.y2);  // north stays up
  // Farther out than the limit is left alone.
  ctl.zoom_to_rect(1650000, 4810000, 1652000, 4811500);
  ctl.compute_scale();
  EXPECT_GT(ctl.current_scale, 500);
}

TEST(Zoom, HistoryKeepsTwentyOneViewsAndWalksBack) {
  map_control ctl;
  show(ctl, 400, 400, 1650000, 4810400, 400, 400);
  std::vector<extent> shown{ctl.view_extent};
  for (int i = 1; i <= 25; ++i) {
    ctl.zoom_to_rect(1650000 + i, 4810000, 1650100 + i, 4810100);
    shown.push_back(ctl.view_extent);
  }
  ASSERT_EQ(ctl.extent_history.size(), 21u);
  for (int i = 24; i >= 4; --i) {
    ctl.zoom(8, 0, 0);
    EXPECT_EQ(ctl.view_extent, shown[size_t(i)]) << i;
  }
  EXPECT_TRUE(ctl.extent_history.empty());
  const extent last = ctl.view_extent;
  ctl.zoom(8, 0, 0);  // a 22nd step back does nothing
  EXPECT_EQ(ctl.view_extent, last);

  // Back right after a zoom returns the view before it; the next zoom
  // records that view again.
  ctl.zoom_to_rect(1650200, 4810200, 1650300, 4810300);
  ctl.zoom(8, 0, 0);
  EXPECT_EQ(ctl.view_extent, last);
  ctl.zoom(2, 0, 0);
  EXPECT_EQ(ctl.extent_history.back(), last);
}

TEST(Zoom, FlagsCentrePanAndScale) {
  struct Case {
    uint8_t flags;
    double a, b;
    double cx, cy, width;
  };
  // The view: 1650000..1650400 x 4810000..4810400 in a square window.
  const Case cases[] = {
      {1, 0, 0, 1650200, 4810200, 800},     {2, 0, 0, 1650200, 4810200, 200},
      {3, 0, 0, 1650200, 4810200, 400},     {4, 1651000, 4811000, 1651000, 4811000, 400},
      {16, 10, -20, 1650190, 4810220, 400}, {4 | 16, 1651000, 4811000, 0, 0, 400},
  };
  for (const Case& c : cases) {
    map_control ctl;
    int invalidated = 0;
    ctl.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidated);
    show(ctl, 400, 400, 1650000, 4810400, 400, 400);
    ctl.zoom(c.flags, c.a, c.b);
    EXPECT_NEAR(ctl.view_extent.centre().x, c.cx, 1e-6) << int(c.flags);
    EXPECT_NEAR(ctl.view_extent.centre().y, c.cy, 1e-6) << int(c.flags);
    EXPECT_NEAR(ctl.view_extent.x2 - ctl.view_extent.x1, c.width, 1e-6) << int(c.flags);
    EXPECT_EQ(invalidated, 1) << int(c.flags);
  }
  map_control ctl;
  show(ctl, 800, 600, 1650000, 4810600, 800, 600);
  ctl.zoom_to_scale(2000);
  ctl.compute_scale();
  EXPECT_NEAR(ctl.current_scale, 2000, 0.01);
  EXPECT_NEAR(ctl.view_extent.centre().x, 1650400, 1e-6);
  const extent before = ctl.view_extent;
  ctl.zoom_to_scale(0);  // no such scale
  EXPECT_EQ(ctl.view_extent, before);
}

TEST(Zoom, ToLayerRecordAndAll) {
  map_control ctl;
  show(ctl, 400, 400, 1500000, 4000400, 400, 400);
  testing::add_parcels(ctl);  // squares at 1650100 (10 m), 1650200 (20 m), 1650300 (30 m)
  struct Case {
    const char* text;
    bool fitted;
    double cx, cy;
  };
  const Case cases[] = {
      {"parcels", true, (1650100 + 1650330) / 2.0, 4810015},
      {"parcels;ntt:2", true, 1650210, 4810010},
      {"parcels;ntt:99", true, (1650100 + 1650330) / 2.0, 4810015},  // no record 99: the layer
      {"", true, (1650100 + 1650330) / 2.0, 4810015},                // the current layer
  };
  for (const Case& c : cases) {
    ctl.select_layer("parcels");
    EXPECT_EQ(ctl.zoom_to_layer(c.text), c.fitted) << c.text;
    EXPECT_NEAR(ctl.view_extent.centre().x, c.cx, 1e-6) << c.text;
    EXPECT_NEAR(ctl.view_extent.centre().y, c.cy, 1e-6) << c.text;
  }
  // "all" takes only the switched-on layers with a description.
  const extent before = ctl.view_extent;
  EXPECT_FALSE(ctl.zoom_to_layer("all"));
  EXPECT_EQ(ctl.view_extent, before);
  ctl.find_layer("parcels")->description = u"Particelle";
  map_layer* other = ctl.add_layer("other", geometry_kind::polygon);
  other->recordset()->add_geometry(testing::grid_square(2500000, 5100000, 100), 1);
  other->description = u"Off";
  other->recordset()->on_off = false;
  EXPECT_TRUE(ctl.zoom_to_layer("ALL"));
  EXPECT_NEAR(ctl.view_extent.centre().x, (1650100 + 1650330) / 2.0, 1e-6);
  other->recordset()->on_off = true;
  EXPECT_TRUE(ctl.zoom_to_layer("all"));
  EXPECT_NEAR(ctl.view_extent.centre().x, (1650100 + 2500100) / 2.0, 1e-6);
  // An unknown name leaves the view.
  const extent now = ctl.view_extent;
  EXPECT_FALSE(ctl.zoom_to_layer("nothing_here"));
  EXPECT_EQ(ctl.view_extent, now);

  // A layer of one point has no width: the view is centred on it at the
  // same scale.
  map_layer* pts = ctl.add_layer("pts", geometry_kind::point);
  pts->recordset()->add_geometry(geo_point{1700000, 4900000}, 1);
  const double width = ctl.view_extent.x2 - ctl.view_extent.x1;
  EXPECT_FALSE(ctl.zoom_to_layer("pts"));
  EXPECT_NEAR(ctl.view_extent.centre().x, 1700000, 1e-6);
  EXPECT_NEAR(ctl.view_extent.x2 - ctl.view_extent.x1, width, 1e-6);
}

TEST(Zoom, CentreOnLayerOrRecordKeepsTheScale) {
  map_control ctl;
  show(ctl, 400, 400, 1650000, 4810400, 400, 400);
  testing::add_parcels(ctl);
  ctl.center_on_layer("parcels", 3);
  EXPECT_NEAR(ctl.view_extent.centre().x, 1650315, 1e-6);
  EXPECT_NEAR(ctl.view_extent.centre().y, 4810015, 1e-6);
  EXPECT_NEAR(ctl.view_extent.x2 - ctl.view_extent.x1, 400, 1e-6);
  const extent before = ctl.view_extent;
  ctl.center_on_layer("parcels", 42);
  ctl.center_on_layer("missing", 0);
  EXPECT_EQ(ctl.view_extent, before);
  ctl.center_on_layer("parcels", 0);
  EXPECT_NEAR(ctl.view_extent.centre().x, (1650100 + 1650330) / 2.0, 1e-6);
}

TEST(ViewPosition, NamedPositions) {
  map_control ctl;
  show(ctl, 400, 300, 1650000, 4810300, 400, 300);
  testing::add_parcels(ctl);
  map_layer* picked = ctl.find_layer("parcels_picked");
  picked->pick_set()->add(1);
  picked->pick_set()->add(2);
  struct Case {
    const char* text;
    double x, y;
  };
  const Case cases[] = {
      {"COORDS:map;POS:center", 1650200, 4810150},
      {"COORDS:map;POS:top-left", 1650000, 4810300},
      {"COORDS:map;POS:bottom-right", 1650400, 4810000},
      {"COORDS:map;POS:delta", 400, -300},
      {"pos:delta;coords:win", 400, 300},
      {"pos:top-right;coords:win", 400, 0},
      {"context:parcels_picked;margin:-5;pos:top-left", 1650095, 4809995},
      {"context:parcels_picked;margin:+5;pos:bottom-right", 1650225, 4810025},
      {"context:no_such;pos:top-left", 1650000, 4810300},
      {"pos:sideways", 1650200, 4810150},
  };
  for (const Case& c : cases) {
    double x = 0, y = 0;
    ctl.get_position(c.text, x, y);
    EXPECT_NEAR(x, c.x, 1e-6) << c.text;
    EXPECT_NEAR(y, c.y, 1e-6) << c.text;
  }
}

TEST(ViewOptions, OneShotBitsFillingsAndMessages) {
  struct Case {
    const char* text;
    uint32_t bits;
    bool fillings;
    bool dirty;
  };
  const Case cases[] = {
      {"showCenter", 1, true, false},        {"SHOWMOUSEPOS", 2, true, false},
      {"showPercentage:25", 4, true, false}, {"showTooltip", 0, true, false},
      {"Fillings:OFF", 0, false, true},      {"fillings:on", 0, true, true},
      {"Fillings", 0, true, true},           {"Fillings:maybe", 0, true, true},
      {"unknown:1", 0, true, false},
  };
  for (const Case& c : cases) {
    map_control ctl;
    int invalidated = 0;
    ctl.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidated);
    ctl.set_view_options(c.text);
    EXPECT_EQ(ctl.overlay_requests, c.bits) << c.text;
    EXPECT_EQ(ctl.fillings, c.fillings) << c.text;
    EXPECT_EQ(ctl.map_dirty, c.dirty) << c.text;
    EXPECT_EQ(invalidated, 1) << c.text;
  }
  map_control ctl;
  ctl.set_view_options("showPercentage:25");
  EXPECT_EQ(ctl.overlay_percentage, 25);
  ctl.tooltip_text = u"a";
  ctl.set_view_options("showTooltip");
  EXPECT_EQ(ctl.overlay_requests, 4u | 8u);
  ctl.set_view_options("Fillings:off");
  ctl.set_view_options("Fillings:garbage");
  EXPECT_FALSE(ctl.fillings);

  int invalidated = 0;
  ctl.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidated);
  ctl.set_message(u"mode", 0);
  ctl.set_message(u"bottom", 2);
  ctl.show_message("centro \xE8", 3);
  ctl.set_message(u"lost", 7);
  EXPECT_EQ(ctl.mode_message, u"mode");
  EXPECT_EQ(ctl.bottom_message, u"bottom");
  EXPECT_TRUE(ctl.bottom_message_bold);
  EXPECT_EQ(ctl.centre_message, u"centro \u00E8");
  EXPECT_EQ(invalidated, 4);
  ctl.set_message(u"plain", 1);
  EXPECT_FALSE(ctl.bottom_message_bold);
  ctl.reset_centre_message_colors();
  EXPECT_EQ(ctl.centre_text_color, platform::gfx::Color(255, 50, 50, 50));
  EXPECT_EQ(ctl.centre_veil_color, platform::gfx::Color(80, 210, 210, 180));
}

}  // namespace
}  // namespace velmo
