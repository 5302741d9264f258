// What draw_map draws, in which order, through a recording painter: layer
// order and selections, the visible set, styles and themes, labels, fills,
// vertex markers, point arrows, raster records, the caption and frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"
#include "mapctl/tests/recording_painter.h"

namespace velmo {
namespace {

using testing::painted;
using testing::recording_painter;

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// A 400 x 400 window on 1650000..1650400 x 4810000..4810400, no scale bar.
void show_grid(map_control& ctl) {
  ctl.set_window_rect(0, 0, 400, 400);
  ctl.set_extent(1650000, 4810400, 1650400, 4810000);
  ctl.scale_bar_shown = false;
}

map_layer* square_layer(map_control& ctl, std::string_view name, std::string_view style) {
  map_layer* layer = ctl.add_layer(name, geometry_kind::polygon);
  for (int32_t id = 1; id <= 3; ++id)
    layer->recordset()->add_geometry(testing::grid_square(1650000 + 100.0 * id, 4810100, 50), id);
  ctl.set_layer_style(style, name);
  return layer;
}

std::vector<uint32_t> fill_colours(const recording_painter& p) {
  std::vector<uint32_t> out;
  for (const painted& op : p.of_kind("fill_path")) out.push_back(op.color);
  return out;
}

TEST(DrawMap, LayersInNameOrderWithSelectionsRightAfter) {
  map_control ctl;
  show_grid(ctl);
  ctl.define_style("red", "fill_color:255,255,0,0");
  ctl.define_style("green", "fill_color:255,0,255,0");
  ctl.define_style("blue", "fill_color:255,0,0,255");
  square_layer(ctl, "1mappa", "blue");
  square_layer(ctl, "0ortofoto", "red");
  ctl.set_layer_style("green", "0ortofoto_picked");
  ctl.find_layer("0ortofoto_picked")->pick_set()->add(2);
  recording_painter p;
  ctl.map_dirty = true;
  ctl.draw_map(p);
  const std::vector<uint32_t> want{kRed, kRed, kRed, kGreen, kBlue, kBlue, kBlue};
  EXPECT_EQ(fill_colours(p), want);
  // The background first, the frame last; the paint clears the dirty flag.
  ASSERT_FALSE(p.ops.empty());
  EXPECT_EQ(p.ops.front().kind, "fill_rect");
  EXPECT_EQ(p.ops.front().color, ctl.options.background_color.argb());
  EXPECT_EQ(p.ops.back().kind, "rect");
  EXPECT_EQ(p.ops.back().rect, (gfx::RectF{0, 0, 400, 400}));
  EXPECT_FALSE(ctl.map_dirty);

  // Without a style, or switched off, a layer is not drawn; its selection
  // still is.
  ctl.set_layer_style("nothing", "0ortofoto");
  ctl.find_layer("1mappa")->recordset()->on_off = false;
  recording_painter q;
  ctl.draw_map(q);
  EXPECT_EQ(fill_colours(q), std::vector<uint32_t>{kGreen});
  // Nor while painting is suspended.
  ctl.suspend_painting();
  recording_painter r;
  ctl.draw_map(r);
  EXPECT_TRUE(r.ops.empty());
}

TEST(DrawMap, VisibleRecordsComeFromTheRTree) {
  map_control ctl;
  show_grid(ctl);
  ctl.define_style("s", "fill_color:255,255,0,0");
  map_layer* layer = square_layer(ctl, "parcels", "s");
  recording_painter all;
  ctl.draw_map(all);
  const auto fills = all.of_kind("fill_path");
  ASSERT_EQ(fills.size(), 3u);  // the view holds the layer: every record in id order
  EXPECT_LT(fills[0].rect.x, fills[1].rect.x);
  EXPECT_LT(fills[1].rect.x, fills[2].rect.x);
  // Records far away make the layer reach beyond the view: only the boxes
  // overlapping it are painted.
  for (int32_t id = 10; id < 60; ++id)
    layer->recordset()->add_geometry(testing::grid_square(2500000 + 100.0 * id, 5100000, 50), id);
  recording_painter some;
  ctl.draw_map(some);
  EXPECT_EQ(some.of_kind("fill_path").size(), 3u);
  EXPECT_EQ(some.of_kind("path").size(), 3u);
  // A view of 4 pixels draws no layer, only background and frame.
  ctl.transform.set_window({0, 0, 4, 400});
  recording_painter tiny;
  ctl.draw_map(tiny);
  EXPECT_TRUE(tiny.of_kind("fill_path").empty());
  EXPECT_EQ(tiny.ops.size(), 2u);
}

TEST(DrawMap, ThemeRulesInOrderLaterOnTop) {
  map_control ctl;
  show_grid(ctl);
  testing::add_parcels(ctl);  // N = 10, 20, 30
  ctl.define_style("red", "fill_color:255,255,0,0");
  ctl.define_style("green", "fill_color:255,0,255,0;label_on_off:on;label_field:T");
  ctl.define_style("off", "fill_color:255,0,0,255;on_off:off");
  ctl.define_filter("any", "N > 0");
  ctl.define_filter("big", "N > 15");
  ctl.define_filter("none", "N > 100");
  ctl.define_theme("t");
  ctl.add_theme_rule("t", "any", "red");
  ctl.add_theme_rule("t", "big", "green");
  ctl.add_theme_rule("t", "any", "off");
  ctl.add_theme_rule("t", "none", "red");
  ctl.add_theme_rule("t", "any", "no_such_style");
  ASSERT_TRUE(ctl.set_layer_theme("t", "parcels"));
  // Without a style of its own the layer is not drawn, theme or not.
  recording_painter unstyled;
  ctl.draw_map(unstyled);
  EXPECT_TRUE(fill_colours(unstyled).empty());
  EXPECT_TRUE(unstyled.of_kind("text").empty());
  // With one, the theme draws it in the style's place.
  ctl.define_style("base", "fill_color:255,0,0,255");
  ctl.set_layer_style("base", "parcels");
  recording_painter p;
  ctl.draw_map(p);
  const std::vector<uint32_t> want{kRed, kRed, kRed, kGreen, kGreen};
  EXPECT_EQ(fill_colours(p), want);
  // Labels of the labelled rule after every shape.
  const auto texts = p.of_kind("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, u"p2");
  EXPECT_EQ(texts[1].text, u"p3");
  size_t last_shape = 0, first_text = p.ops.size();
  for (size_t i = 0; i < p.ops.size(); ++i) {
    if (p.ops[i].kind == "fill_path" || p.ops[i].kind == "path") last_shape = i;
    if (p.ops[i].kind == "text") first_text = std::min(first_text, i);
  }
  EXPECT_LT(last_shape, first_text);
}

TEST(DrawMap, LabelsFillsAndVertexMarkers) {
  map_control ctl;
  show_grid(ctl);
  map_layer* layer = testing::add_parcels(ctl);
  ctl.define_style(
      "s",
      "fill_color:255,1,2,3;line_color:255,0,0,0;line_width:2;label_on_off:on;"
      "label_field:T;label_prefix:n.;text_color:255,9,9,9;label_halign:0;label_valign:0");
  ctl.set_layer_style("s", "parcels");
  recording_painter p;
  ctl.draw_map(p);
  const auto texts = p.of_kind("text");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, u"n.p1");
  EXPECT_EQ(texts[0].color, 0xFF090909u);
  // Neither alignment centred: a 2 x 2 square marks each anchor.
  size_t anchors = 0;
  for (const painted& op : p.of_kind("fill_rect"))
    if (op.color == 0xFF090909u && op.rect.width == 2 && op.rect.height == 2) ++anchors;
  EXPECT_EQ(anchors, 3u);
  const auto outlines = p.of_kind("path");
  ASSERT_EQ(outlines.size(), 3u);
  EXPECT_EQ(outlines[0].width, 2);

  struct Case {
    const char* what;
    const char* style;
    bool fillings;
    size_t fills;
  };
  const Case cases[] = {
      {"alpha 0 fills nothing", "fill_color:0,255,0,0", true, 0},
      {"fillings off", "fill_color:255,255,0,0", false, 0},
      {"opaque", "fill_color:255,255,0,0", true, 3},
      {"hatch", "fill_color:128,255,0,0;fill_style:5", true, 3},
  };
  for (const Case& c : cases) {
    ctl.define_style("s", c.style);
    ctl.fillings = c.fillings;
    recording_painter q;
    ctl.draw_map(q);
    EXPECT_EQ(q.of_kind("fill_path").size(), c.fills) << c.what;
    EXPECT_EQ(q.of_kind("path").size(), 3u) << c.what;
  }
  recording_painter hatched;
  ctl.draw_map(hatched);
  ASSERT_FALSE(hatched.of_kind("fill_path").empty());
  EXPECT_EQ(hatched.of_kind("fill_path")[0].hatch, 5);
  EXPECT_EQ(hatched.of_kind("fill_path")[0].color, 0xFF000000u);   // the line colour
  EXPECT_EQ(hatched.of_kind("fill_path")[0].second, 0x80FF0000u);  // the fill colour

  // Vertex markers: only in the vertex modes and on the mode's layer.
  ctl.define_style("s", "fill_color:255,255,0,0");
  map_layer* other = square_layer(ctl, "other", "s");
  for (const int32_t mode : {1, 5, 6, 16}) {
    for (map_layer* mode_layer : {layer, other}) {
      ctl.mode.mode = mode;
      ctl.mode.layer = mode_layer;
      ctl.vertex_mode = mode == 5 || mode == 6 || mode == 16;
      recording_painter v;
      ctl.draw_map(v);
      size_t markers = 0;
      for (const painted& op : v.of_kind("ellipse"))
        if (op.rect.width == 6 && op.rect.height == 6) ++markers;
      EXPECT_EQ(markers, ctl.vertex_mode ? 12u : 0u) << mode << " " << mode_layer->name;
    }
  }
}

TEST(DrawMap, PointsWithRotationArrows) {
  map_control ctl;
  show_grid(ctl);
  ctl.create_recordset("pt_def", "ROTATION double");
  map_layer* layer = ctl.add_layer("trees", geometry_kind::point, "pt_def");
  recordset& rs = *layer->recordset();
  const double rotations[] = {0, 90};
  for (int32_t id = 1; id <= 2; ++id) {
    rs.add_geometry(geo_point{1650100.0 * 1 + 100 * id, 4810200}, id);
    rs.current_record()->set_double_at(0, rotations[id - 1]);
  }
  ctl.define_style("arrow", "line_width:10;line_color:255,0,0,255;point_symbol=arrow_rotation");
  ctl.set_layer_style("arrow", "trees");
  recording_painter p;
  ctl.draw_map(p);
  EXPECT_EQ(p.of_kind("fill_ellipse").size(), 2u);
  const auto arcs = p.of_kind("arc");
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0].rect, (gfx::RectF{200 - 5, 200 - 5, 10, 10}));
  const auto lines = p.of_kind("line");
  ASSERT_EQ(lines.size(), 4u);
  // Rotation 0 points east, rotation 90 up the screen; both strokes end at
  // the tip.
  EXPECT_NEAR(lines[0].b.x, 210, 1e-4);
  EXPECT_NEAR(lines[0].b.y, 200, 1e-4);
  EXPECT_EQ(lines[1].b, lines[0].b);
  EXPECT_NEAR(lines[2].b.x, 300, 1e-4);
  EXPECT_NEAR(lines[2].b.y, 190, 1e-4);
  EXPECT_EQ(lines[0].color, kBlue);
  EXPECT_EQ(lines[0].width, 1);
}

TEST(DrawMap, RasterRecords) {
  map_control ctl;
  show_grid(ctl);
  ctl.create_recordset("ortho_def", "PATH string(100)");
  map_layer* layer = ctl.add_layer("ortho", geometry_kind::polygon, "ortho_def");
  ASSERT_TRUE(ctl.set_column_role("ortho", "PATH", "raster_full_path"));
  recordset& rs = *layer->recordset();
  // Upper left, lower left, upper right, lower right.
  const auto footprint = [](geo_point ul, geo_point ll, geo_point ur, geo_point lr) {
    polygon p;
    p.add_contour(vertex_list{{ul, ll, ur, lr}}, 0);
    return p;
  };
  rs.add_geometry(
      footprint({1650100, 4810300}, {1650100, 4810200}, {1650200, 4810300}, {1650200, 4810200}), 1);
  rs.current_record()->set_text_at(0, "upright.png");
  rs.add_geometry(
      footprint({1650250, 4810300}, {1650240, 4810200}, {1650350, 4810310}, {1650340, 4810210}), 2);
  rs.current_record()->set_text_at(0, "skewed.png");
  rs.add_geometry(
      footprint({1650100, 4810100}, {1650100, 4810050}, {1650150, 4810100}, {1650150, 4810050}), 3);
  rs.current_record()->set_text_at(0, "missing.png");
  ctl.define_style("r", "line_color:255,255,0,0;label_on_off:on;label_prefix:img ");
  ctl.set_layer_style("r", "ortho");

  struct Case {
    const char* what;
    int32_t transparent;
    float brightness;
    int attributes;  // 0 none, 1 the remap, 2 the control's
  };
  const Case cases[] = {
      {"defaults", 0, 0.0f, 0},
      {"brightness", 0, 0.1f, 2},
      {"transparent", 1, 0.1f, 1},
  };
  for (const Case& c : cases) {
    rs.raster_transparent = c.transparent;
    rs.brightness_factor = c.brightness;
    recording_painter p;
    p.images = {{"upright.png", {10, 10}}, {"skewed.png", {10, 10}}};
    ctl.draw_map(p);
    const auto upright = p.of_kind("image");
    const auto skewed = p.of_kind("image3");
    ASSERT_EQ(upright.size(), 1u) << c.what;
    ASSERT_EQ(skewed.size(), 1u) << c.what;
    EXPECT_EQ(upright[0].rect, (gfx::RectF{100, 100, 100, 100})) << c.what;
    EXPECT_EQ(skewed[0].a, (gfx::PointF{250, 100})) << c.what;  // upper left
    EXPECT_EQ(skewed[0].b, (gfx::PointF{350, 90})) << c.what;   // upper right
    EXPECT_EQ(skewed[0].c, (gfx::PointF{240, 200})) << c.what;  // lower left
    const gfx::ImageAttributes* a = upright[0].attributes;
    EXPECT_EQ(a == nullptr, c.attributes == 0) << c.what;
    EXPECT_EQ(a == &ctl.image_attributes, c.attributes == 2) << c.what;
    if (c.attributes == 1) {
      const gfx::ImageAttributes& remap = *upright[0].attributes_copy;
      EXPECT_EQ(remap.apply(0xFFFFFFFFu), 0x00000000u) << c.what;
      EXPECT_EQ(remap.apply(0xFF000000u), 0xFFFF0000u) << c.what;
      EXPECT_EQ(remap.apply(0xFF808080u), 0xFF808080u) << c.what;
    }
    // Every record's box is outlined, the unreadable image included.
    size_t boxes = 0;
    for (const painted& op : p.of_kind("rect"))
      if (op.color == kRed) ++boxes;
    EXPECT_EQ(boxes, 3u) << c.what;
    const auto texts = p.of_kind("text");
    ASSERT_EQ(texts.size(), 3u) << c.what;
    EXPECT_EQ(texts[0].text, u"img upright.png") << c.what;
    EXPECT_EQ(texts[0].a, (gfx::PointF{100, 100})) << c.what;
  }
}

TEST(DrawMap, CaptionScaleBarAndEditLimit) {
  map_control ctl;
  show_grid(ctl);
  recording_painter empty;
  ctl.draw_map(empty);
  const auto texts = empty.of_kind("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"Tarno V.2 Control");
  EXPECT_EQ(texts[0].a, (gfx::PointF{10, 10}));
  EXPECT_EQ(texts[0].color, 0xFF000000u);

  ctl.add_layer("plain", geometry_kind::polygon);
  ctl.options.edit_limited = true;
  ctl.options.edit_limit = {1650300, 4810300, 1650100, 4810100};  // not in order
  ctl.scale_bar_shown = true;
  ctl.options.scale_color = 1;
  recording_painter p;
  ctl.draw_map(p);
  std::vector<painted> frames;
  for (const painted& op : p.of_kind("rect"))
    if (op.rect == (gfx::RectF{100, 100, 200, 200})) frames.push_back(op);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].dash, gfx::DashStyle::kDot);
  EXPECT_EQ(frames[0].width, 3);
  EXPECT_EQ(frames[1].color, 0xFFFFFF00u);
  EXPECT_EQ(frames[1].width, 1);
  // The scale bar: bluish first segment, the segment label and the scale.
  bool bluish = false;
  for (const painted& op : p.of_kind("fill_rect")) bluish = bluish || op.color == 0xBE78AAFFu;
  EXPECT_TRUE(bluish);
  std::vector<std::u16string> bar_texts;
  for (const painted& op : p.of_kind("text")) bar_texts.push_back(op.text);
  // 400 pixels show 400 m: the bar's span is 2/3 x 400 - 10 pixels.
  ASSERT_EQ(bar_texts.size(), 2u);
  EXPECT_EQ(bar_texts[0], u"50 mt");
  EXPECT_EQ(bar_texts[1], u"1:3780");
}

}  // namespace
}  // namespace velmo
