// A few pictures of the map drawn offscreen at 96 dpi and compared with
// golden PNGs (tests/data/map_*.png) within a tolerance: hatched polygons
// with labels, an upright raster record, the transparency remap, a shown
// working raster, outlined labels and the snap marker. Each also checks a few pixels by what they
// must show, so a golden file cannot hide a fault. VELMO_WRITE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mapctl/map_control.h"
#include "mapctl/map_painter.h"
#include "mapctl/outlined_labels.h"
#include "mapctl/tests/golden_image.h"
#include "mapctl/tests/layer_fixture.h"
#include "mapctl/tests/recording_painter.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace gfx = platform::gfx;
using testing::painted;
using testing::recording_painter;

constexpr int kW = 160, kH = 120;

class MapImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensure_application();
  }
  static void TearDownTestSuite() { platform::ui::close_application(); }

  // 160 x 120 pixels on 1650000..1650160 x 4810000..4810120, no scale bar.
  void SetUp() override {
    ctl.set_window_rect(0, 0, kW, kH);
    ctl.set_extent(1650000, 4810120, 1650160, 4810000);
    ctl.scale_bar_shown = false;
  }

  gfx::Bitmap render(bool overlay = false) {
    gfx::Bitmap image(kW, kH, gfx::PixelFormat::kRgb32);
    gfx::Graphics g(image);
    ctl.draw_map(g);
    if (overlay) ctl.draw_overlay(g);
    return image;
  }

  map_control ctl;
  platform::temp_dir folder;
};

bool near(gfx::Color c, uint32_t want) {
  const gfx::Color w(want);
  return std::abs(c.r() - w.r()) <= 8 && std::abs(c.g() - w.g()) <= 8 &&
         std::abs(c.b() - w.b()) <= 8;
}

TEST_F(MapImages, HatchedPolygonsWithLabels) {
  testing::add_parcels(ctl);  // squares of 10, 20 and 30 m from 1650100 east
  map_layer* big = ctl.add_layer("big", geometry_kind::polygon, "parcel_def");
  big->recordset()->add_geometry(testing::grid_square(1650010, 4810040, 60), 1);
  big->recordset()->current_record()->set_text_at(2, "A7");
  ctl.define_style("cross",
                   "fill_style:5;fill_color:255,255,255,200;line_color:255,0,0,160;line_width:2;"
                   "label_on_off:on;label_field:T;label_size:14;text_color:255,200,0,0");
  ctl.define_style("diag", "fill_style:2;fill_color:255,200,255,200;line_color:255,0,120,0");
  ctl.set_layer_style("cross", "big");
  ctl.set_layer_style("diag", "parcels");
  const gfx::Bitmap image = render();
  testing::expect_golden(image, "map_hatch_labels.png");
  // The background outside the shapes; both hatch colours inside the big
  // square; the label's red in its middle.
  EXPECT_TRUE(near(image.get_pixel(150, 10), 0xFFC8FFC8u));
  bool fore = false, back = false;
  for (int x = 15; x < 30; ++x) {
    fore = fore || near(image.get_pixel(x, 30), 0xFF0000A0u);
    back = back || near(image.get_pixel(x, 30), 0xFFFFFFC8u);
  }
  EXPECT_TRUE(fore && back);
  int red = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 30; x < 50; ++x)
      red += image.get_pixel(x, y).r() > 150 && image.get_pixel(x, y).g() < 80;
  EXPECT_GT(red, 5);
}

// A 4 x 2 image: the top row red, green, blue, black; the bottom row white.
std::string write_raster(const platform::temp_dir& folder, const std::string& name) {
  gfx::Bitmap img(4, 2, gfx::PixelFormat::kRgb32);
  const uint32_t top[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u};
  for (int x = 0; x < 4; ++x) {
    img.set_pixel(x, 0, top[x]);
    img.set_pixel(x, 1, gfx::colors::kWhite);
  }
  const std::string path = folder.file(name);
  EXPECT_EQ(gfx::save_image(img, path, "image/png"), gfx::Status::kOk);
  return path;
}

map_layer* raster_layer(map_control& ctl, const std::string& path) {
  ctl.create_recordset("ortho_def", "PATH string(200)");
  map_layer* layer = ctl.add_layer("ortho", geometry_kind::polygon, "ortho_def");
  ctl.set_column_role("ortho", "PATH", "raster_full_path");
  polygon p;  // upper left, lower left, upper right, lower right
  p.add_contour(
      vertex_list{{{1650040, 4810100}, {1650040, 4810020}, {1650120, 4810100}, {1650120, 4810020}}},
      0);
  layer->recordset()->add_geometry(p, 1);
  layer->recordset()->current_record()->set_text_at(0, path);
  ctl.define_style("frame", "line_color:255,0,0,0");
  ctl.set_layer_style("frame", "ortho");
  return layer;
}

TEST_F(MapImages, UprightRasterRecord) {
  raster_layer(ctl, write_raster(folder, "quads.png"));
  const gfx::Bitmap image = render();
  testing::expect_golden(image, "map_raster_upright.png");
  // The image fills 40..120 x 20..100 upright: red at the top left, black
  // at the top right, white below.
  EXPECT_TRUE(near(image.get_pixel(50, 30), 0xFFFF0000u));
  EXPECT_TRUE(near(image.get_pixel(110, 30), 0xFF000000u));
  EXPECT_TRUE(near(image.get_pixel(90, 30), 0xFF0000FFu));
  EXPECT_TRUE(near(image.get_pixel(60, 90), 0xFFFFFFFFu));
}

TEST_F(MapImages, TransparencyRemapShowsTheMapBelow) {
  map_layer* below = ctl.add_layer("0below", geometry_kind::polygon);
  below->recordset()->add_geometry(testing::grid_square(1650000, 4810000, 160), 1);
  ctl.define_style("green", "fill_color:255,0,160,0;line_color:255,0,160,0");
  ctl.set_layer_style("green", "0below");
  map_layer* ortho = raster_layer(ctl, write_raster(folder, "sheet.png"));
  ortho->recordset()->raster_transparent = 1;
  const gfx::Bitmap image = render();
  testing::expect_golden(image, "map_raster_remap.png");
  EXPECT_TRUE(near(image.get_pixel(110, 30), 0xFFFF0000u));  // black became red
  EXPECT_TRUE(near(image.get_pixel(60, 90), 0xFF00A000u));   // white shows the layer below
  EXPECT_TRUE(near(image.get_pixel(50, 30), 0xFFFF0000u));   // red stays red
  EXPECT_TRUE(near(image.get_pixel(70, 30), 0xFF00FF00u));   // green stays green
}

// A working raster over 1650020..1650140 x 4810010..4810090 (120 x 80
// pixels): its south-west quarter white, its frame yellow, the rest clear.
// Shown, it lies over the layers the right way up; hidden or removed, only
// the layers show.
TEST_F(MapImages, ShownWorkingRasterOverTheLayers) {
  map_layer* below = ctl.add_layer("0below", geometry_kind::polygon);
  below->recordset()->add_geometry(testing::grid_square(1650000, 4810000, 160), 1);
  ctl.define_style("green", "fill_color:255,0,160,0;line_color:255,0,160,0");
  ctl.set_layer_style("green", "0below");
  ctl.create_raster("segm");
  work_raster& raster = *ctl.find_raster("segm");
  ASSERT_TRUE(raster.initialise(120, 80, extent{1650020, 4810010, 1650140, 4810090}));
  ASSERT_TRUE(raster.lock());
  raster.fill_white(0, 0, 59, 39);  // rows from 0, the south edge
  raster.frame(kRasterFrame, 0, 0, 119, 79);
  raster.unlock();

  const gfx::Bitmap hidden = render();
  EXPECT_TRUE(near(hidden.get_pixel(40, 90), 0xFF00A000u)) << "not shown yet";
  ctl.show_raster("segm");
  const gfx::Bitmap image = render();
  testing::expect_golden(image, "map_working_raster.png");
  // Window rows grow southwards: the white quarter is at the lower left.
  EXPECT_TRUE(near(image.get_pixel(40, 90), 0xFFFFFFFFu));
  EXPECT_TRUE(near(image.get_pixel(110, 50), 0xFF00A000u)) << "clear pixels show the layer";
  EXPECT_TRUE(near(image.get_pixel(40, 45), 0xFF00A000u));
  EXPECT_TRUE(near(image.get_pixel(80, 30), 0xFFFFFF00u)) << "the frame's north side";
  EXPECT_TRUE(near(image.get_pixel(80, 109), 0xFFFFFF00u)) << "the frame's south side";
  // Locked pixels are not drawn; a removed raster is not shown again.
  ASSERT_TRUE(raster.lock());
  EXPECT_TRUE(near(render().get_pixel(40, 90), 0xFF00A000u));
  raster.unlock();
  ctl.remove_raster("segm");
  EXPECT_EQ(ctl.shown_raster, "");
  EXPECT_TRUE(near(render().get_pixel(40, 90), 0xFF00A000u));
}

// Outlined labels: the text's outline stroked with a round join (a mitre
// draws spikes at sharp glyph corners), then filled, at the anchor; shaped
// once per text and font, not on every paint.
TEST_F(MapImages, OutlinedLabelsKeptBetweenPaints) {
  ctl.set_window_rect(0, 0, 400, 400);
  ctl.set_extent(1650000, 4810400, 1650400, 4810000);
  map_layer* layer = testing::add_parcels(ctl);
  ctl.define_style("s",
                   "fill_color:0,0,0,0;label_on_off:on;label_field:T;label_size:16;label_flags:1;"
                   "label_outline:2;outline_color:255,250,250,250;text_color:255,9,9,9");
  ctl.set_layer_style("s", "parcels");
  recording_painter first;
  ctl.draw_map(first);
  EXPECT_EQ(ctl.outline_labels.size(), 3u);
  std::vector<painted> label_ops;
  for (const painted& op : first.ops)
    if (op.color == 0xFFFAFAFAu || op.color == 0xFF090909u) label_ops.push_back(op);
  ASSERT_EQ(label_ops.size(), 6u);
  layer->recordset()->compute_centroids();
  layer->first();
  for (size_t i = 0; i < 3; ++i, layer->next()) {
    SCOPED_TRACE(i);
    const painted& outline = label_ops[2 * i];
    const painted& fill = label_ops[2 * i + 1];
    EXPECT_EQ(outline.kind, "path");
    EXPECT_EQ(outline.width, 2);
    EXPECT_EQ(outline.join, gfx::LineJoin::kRound);
    EXPECT_EQ(fill.kind, "fill_path");
    EXPECT_EQ(fill.rect, outline.rect);
    // Centred on the label point.
    const double* lp = layer->recordset()->current_record()->label_point();
    ASSERT_NE(lp, nullptr);
    const gfx::PointF at = ctl.map_to_window(lp[0], lp[1]);
    EXPECT_NEAR(outline.rect.x + outline.rect.width / 2, at.x, 2.0);
    EXPECT_NEAR(outline.rect.y + outline.rect.height / 2, at.y, 3.0);
    EXPECT_GT(outline.rect.width, 8);
  }
  // The next paint draws the same outlines from the kept paths.
  recording_painter again;
  ctl.draw_map(again);
  EXPECT_EQ(ctl.outline_labels.size(), 3u);
  std::vector<gfx::RectF> before, after;
  for (const painted& op : first.of_kind("path")) before.push_back(op.rect);
  for (const painted& op : again.of_kind("path")) after.push_back(op.rect);
  EXPECT_EQ(after, before);
  // Another text, font or outline is another label.
  ctl.define_style("s", "label_outline:3");
  recording_painter wider;
  ctl.draw_map(wider);
  EXPECT_EQ(ctl.outline_labels.size(), 6u);
}

// The same labels drawn: the first paint from their paths, the next from
// the images made of them, alike within a few levels; white outlines round
// dark letters.
TEST_F(MapImages, OutlinedLabelsFromPathThenImage) {
  testing::add_parcels(ctl);
  map_layer* big = ctl.add_layer("big", geometry_kind::polygon, "parcel_def");
  big->recordset()->add_geometry(testing::grid_square(1650010, 4810040, 60), 1);
  big->recordset()->current_record()->set_text_at(2, "VAW");
  ctl.define_style("outlined",
                   "fill_color:255,120,160,220;line_color:255,0,0,160;label_on_off:on;"
                   "label_field:T;label_size:16;label_flags:1;label_outline:3;"
                   "outline_color:255,255,255,255;text_color:255,30,0,0");
  ctl.set_layer_style("outlined", "big");
  ctl.set_layer_style("outlined", "parcels");
  const gfx::Bitmap from_paths = render();
  const gfx::Bitmap from_images = render();
  int differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const gfx::Color a = from_paths.get_pixel(x, y), b = from_images.get_pixel(x, y);
      differing +=
          std::abs(a.r() - b.r()) > 3 || std::abs(a.g() - b.g()) > 3 || std::abs(a.b() - b.b()) > 3;
    }
  EXPECT_EQ(differing, 0);
  testing::expect_golden(from_images, "map_outlined_labels.png");
  // Around the big square's label (centred at 40, 60): dark letters inside
  // white outlines, over the square's blue.
  int white = 0, dark = 0;
  for (int y = 48; y < 72; ++y)
    for (int x = 15; x < 65; ++x) {
      const gfx::Color c = from_images.get_pixel(x, y);
      white += c.r() > 240 && c.g() > 240 && c.b() > 240;
      dark += c.r() < 60 && c.g() < 30 && c.b() < 30;
    }
  EXPECT_GT(white, 40);
  EXPECT_GT(dark, 40);
  EXPECT_TRUE(near(from_images.get_pixel(20, 75), 0xFF78A0DCu)) << "the fill beside the label";
}

// Outlined labels drawn from the glyph cache look like the stroked glyph
// paths they replace: about the same pixels in the halo's colour and in the
// text's, few pixels far apart, drawn directly and from the kept image alike.
TEST_F(MapImages, OutlinedLabelHaloFromGlyphsMatchesStrokedPath) {
  struct Case {
    const char16_t* text;
    double pen;
  };
  const Case cases[] = {{u"2604871", 1}, {u"VAW", 2}, {u"1650044", 3}};
  const gfx::Color background(255, 120, 160, 220), halo(255, 255, 255, 255), ink(255, 30, 0, 0);
  const gfx::Font font(u"DejaVu Sans", 16, gfx::kFontBold, gfx::Unit::kPixel);
  const gfx::StringFormat centred(gfx::StringAlignment::kCenter, gfx::StringAlignment::kCenter);
  constexpr int kSide = 140;
  const gfx::PointF at{70, 30};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pen);
    gfx::Pen pen(halo, c.pen);
    pen.set_line_join(gfx::LineJoin::kRound);
    outlined_label_cache cache;
    const outlined_label& label = cache.get(c.text, font, centred, pen, ink);
    ASSERT_TRUE(label.drawable_from_glyphs());
    gfx::Bitmap stroked(kSide, 60, gfx::PixelFormat::kRgb32);
    {
      gfx::Graphics g(stroked);
      g.clear(background);
      g.set_smoothing_mode(gfx::SmoothingMode::kAntiAlias);
      gfx::GraphicsPath moved = label.path();
      moved.transform(gfx::Matrix::translation(at.x, at.y));
      g.draw_path(pen, moved);
      g.fill_path(gfx::SolidBrush(ink), moved);
    }
    for (int paint = 0; paint < 3; ++paint) {
      SCOPED_TRACE(paint);
      gfx::Bitmap drawn(kSide, 60, gfx::PixelFormat::kRgb32);
      {
        gfx::Graphics g(drawn);
        g.clear(background);
        graphics_painter painter(g);
        painter.draw_outlined_label(label, at);
      }
      // Coverage in pixels: how far red has moved from the background's
      // towards the halo's (up) or the text's (down).
      double halo_old = 0, halo_new = 0, ink_old = 0, ink_new = 0;
      int far_apart = 0;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < kSide; ++x) {
          const gfx::Color a = stroked.get_pixel(x, y), b = drawn.get_pixel(x, y);
          halo_old += std::max(0, a.r() - background.r()) / double(halo.r() - background.r());
          halo_new += std::max(0, b.r() - background.r()) / double(halo.r() - background.r());
          ink_old += std::max(0, background.r() - a.r()) / double(background.r() - ink.r());
          ink_new += std::max(0, background.r() - b.r()) / double(background.r() - ink.r());
          far_apart += std::abs(a.r() - b.r()) > 128 || std::abs(a.b() - b.b()) > 128;
        }
      // The text within a few percent; the halo no thinner, and at most half
      // again as strong (a one-pixel pen's half pixel beyond the glyphs).
      EXPECT_GT(ink_old, 150);
      EXPECT_NEAR(ink_new, ink_old, 0.06 * ink_old);
      EXPECT_GT(halo_old, 80);
      EXPECT_GE(halo_new, 0.95 * halo_old);
      EXPECT_LE(halo_new, 1.5 * halo_old);
      EXPECT_LE(far_apart, 12);
    }
  }
}

TEST_F(MapImages, SnapMarkerAtItsPlace) {
  ctl.add_layer("empty", geometry_kind::polygon);
  ctl.mode.mode = 1;
  ctl.snap = {true, 0, {1650100, 4810060}, false};
  const gfx::Bitmap image = render(true);
  testing::expect_golden(image, "map_snap_marker.png");
  // Translucent yellow over the background at the point, the black ring 5
  // pixels out, the background beyond.
  const gfx::Color centre = image.get_pixel(100, 60);
  EXPECT_GT(centre.r(), 200);
  EXPECT_LT(centre.b(), 190);
  EXPECT_LT(image.get_pixel(105, 60).r(), 140);
  EXPECT_TRUE(near(image.get_pixel(110, 60), 0xFFC8FFC8u));
}

}  // namespace
}  // namespace velmo
