#include "platform/gfx/graphics.h"
#include "platform/gfx/qt_bridge.h"
#include "platform/gfx/screen.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kInk = 0xFF000000u;
const gfx::SolidBrush kBlack(kInk);

}  // namespace

TEST(Graphics, SmoothingModesTurnAntiAliasingOnAndOff) {
  struct Case {
    gfx::SmoothingMode mode;
    bool smooth;
  };
  for (const Case c : {Case{gfx::SmoothingMode::kDefault, false}, Case{gfx::SmoothingMode::kNone, false},
                       Case{gfx::SmoothingMode::kHighSpeed, false}, Case{gfx::SmoothingMode::kAntiAlias, true},
                       Case{gfx::SmoothingMode::kHighQuality, true}}) {
    gfx::Bitmap bmp(30, 30);
    gfx::Graphics g(bmp);
    g.set_smoothing_mode(c.mode);
    EXPECT_EQ(g.smoothing_mode(), c.mode);
    g.fill_ellipse(kBlack, gfx::RectF{3, 3, 23.3, 21.7});
    EXPECT_EQ(gfx_test::has_partial_alpha(bmp), c.smooth) << int(c.mode);
  }
}

TEST(Graphics, TransformsPrependByDefaultAndAppendOnRequest) {
  gfx::Bitmap bmp(1, 1);
  gfx::Graphics g(bmp);
  g.translate_transform(10, 0);
  g.scale_transform(2, 2);  // prepended: scales before the translation
  gfx::PointF p = g.transform().map({1, 1});
  EXPECT_DOUBLE_EQ(p.x, 12);
  EXPECT_DOUBLE_EQ(p.y, 2);
  g.reset_transform();
  g.translate_transform(10, 0);
  g.scale_transform(2, 2, gfx::MatrixOrder::kAppend);  // scales the translation too
  p = g.transform().map({1, 1});
  EXPECT_DOUBLE_EQ(p.x, 22);
  EXPECT_DOUBLE_EQ(p.y, 2);
  g.reset_transform();
  g.rotate_transform(90);  // clockwise on the screen
  p = g.transform().map({1, 0});
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  EXPECT_TRUE(gfx::Matrix::rotation(33).then(gfx::Matrix::rotation(33).inverted()).map({5, 7}).x - 5 < 1e-9);
}

TEST(Graphics, ClipSaveAndRestore) {
  gfx::Bitmap bmp(20, 20);
  gfx::Graphics g(bmp);
  g.set_smoothing_mode(gfx::SmoothingMode::kNone);
  const uint32_t outer = g.save();
  g.set_clip(gfx::RectF{5, 5, 10, 10});
  g.intersect_clip(gfx::RectF{0, 0, 10, 10});
  EXPECT_EQ(g.clip_bounds(), (gfx::RectF{5, 5, 5, 5}));
  g.set_smoothing_mode(gfx::SmoothingMode::kAntiAlias);
  g.translate_transform(100, 100);
  g.save();
  g.fill_rectangle(kBlack, -100, -100, 20, 20);
  EXPECT_EQ(gfx_test::inked(bmp, 0, 0, 20, 20), 25);
  g.restore(outer);  // drops the inner state too
  EXPECT_FALSE(g.has_clip());
  EXPECT_EQ(g.smoothing_mode(), gfx::SmoothingMode::kNone);
  EXPECT_TRUE(g.transform().is_identity());
  EXPECT_EQ(g.clip_bounds(), (gfx::RectF{0, 0, 20, 20}));
  g.restore(outer);
  EXPECT_EQ(g.last_status(), gfx::Status::kInvalidParameter);
}

TEST(Graphics, AlternateAndWindingFills) {
  // Two overlapping squares drawn the same way round: the overlap is a hole
  // under the alternate rule only.
  const std::vector<gfx::PointF> twice = {{2, 2}, {14, 2}, {14, 14}, {2, 14}, {2, 2},
                                          {6, 6}, {18, 6}, {18, 18}, {6, 18}, {6, 6}};
  for (gfx::FillMode mode : {gfx::FillMode::kAlternate, gfx::FillMode::kWinding}) {
    gfx::Bitmap bmp(20, 20);
    gfx::Graphics g(bmp);
    g.fill_polygon(kBlack, twice, mode);
    EXPECT_EQ(bmp.get_pixel(10, 10).argb() == kInk, mode == gfx::FillMode::kWinding);
    EXPECT_EQ(bmp.get_pixel(3, 3).argb(), kInk);
    EXPECT_EQ(bmp.get_pixel(16, 16).argb(), kInk);
  }
  gfx::GraphicsPath path(gfx::FillMode::kAlternate);
  path.add_rectangle({0, 0, 10, 10});
  path.add_rectangle({2, 2, 4, 4});
  EXPECT_FALSE(path.is_visible({4, 4}));
  path.set_fill_mode(gfx::FillMode::kWinding);
  EXPECT_TRUE(path.is_visible({4, 4}));
}

TEST(Graphics, ClosedCurveWithTensionZeroIsThePolygonAndTensionRoundsIt) {
  const std::vector<gfx::PointF> square = {{4, 4}, {26, 4}, {26, 26}, {4, 26}};
  gfx::Bitmap polygon(30, 30), curve(30, 30), round(30, 30);
  gfx::Graphics(polygon).fill_polygon(kBlack, square);
  gfx::Graphics(curve).fill_closed_curve(kBlack, square, gfx::FillMode::kAlternate, 0.0);
  gfx::Graphics(round).fill_closed_curve(kBlack, square, gfx::FillMode::kAlternate, 0.5);
  EXPECT_EQ(gfx_test::ascii(curve, kInk), gfx_test::ascii(polygon, kInk));
  // Through the corners, bulging out between them (to y 1.25 at the top).
  EXPECT_EQ(round.get_pixel(4, 4).argb(), kInk);
  EXPECT_EQ(round.get_pixel(15, 2).argb(), kInk);
  EXPECT_EQ(polygon.get_pixel(15, 2).argb(), 0u);
  EXPECT_EQ(round.get_pixel(15, 0).argb(), 0u);
}

TEST(Graphics, PiesAndArcsRunClockwiseFromThePositiveXAxis) {
  gfx::Bitmap bmp(40, 40);
  gfx::Graphics g(bmp);
  g.fill_pie(kBlack, gfx::RectF{0, 0, 40, 40}, 0, 90);  // the lower right quarter on screen
  EXPECT_EQ(bmp.get_pixel(30, 30).argb(), kInk);
  EXPECT_EQ(bmp.get_pixel(30, 10).argb(), 0u);
  EXPECT_EQ(bmp.get_pixel(10, 30).argb(), 0u);

  // A quarter from 270 degrees sweeping 90: the upper right one.
  gfx::Bitmap quarter(40, 40);
  gfx::Graphics(quarter).fill_pie(kBlack, gfx::RectF{0, 0, 40, 40}, 270, 90);
  EXPECT_EQ(quarter.get_pixel(30, 10).argb(), kInk);
  EXPECT_EQ(quarter.get_pixel(30, 30).argb(), 0u);

  // Angles are seen on the ellipse: 45 degrees of a flat ellipse is its
  // point on the diagonal through the centre.
  gfx::Bitmap flat(80, 40);
  gfx::Graphics(flat).fill_pie(kBlack, gfx::RectF{0, 0, 80, 40}, 0, 45);
  EXPECT_EQ(flat.get_pixel(60, 34).argb(), kInk);  // seen at 35 degrees
  EXPECT_EQ(flat.get_pixel(50, 35).argb(), 0u);    // seen at 56 degrees
  EXPECT_EQ(flat.get_pixel(60, 10).argb(), 0u);    // above the axis
}

TEST(Graphics, LinearGradientRunsBetweenItsPointsAndTiles) {
  gfx::Bitmap bmp(40, 1);
  gfx::Graphics g(bmp);
  g.fill_rectangle(gfx::LinearGradientBrush(gfx::PointF{0, 0}, gfx::PointF{20, 0}, 0xFF000000u, 0xFFC8C8C8u),
                   0, 0, 40, 1);
  EXPECT_LE(bmp.get_pixel(0, 0).r(), 10);
  EXPECT_NEAR(bmp.get_pixel(10, 0).r(), 100, 8);
  EXPECT_GE(bmp.get_pixel(19, 0).r(), 185);
  EXPECT_LE(bmp.get_pixel(20, 0).r(), 10);  // the tile starts again
  EXPECT_NEAR(bmp.get_pixel(30, 0).r(), 100, 8);
}

TEST(Graphics, SourceCopyReplacesAlphaAndClearFillsEverything) {
  gfx::Bitmap bmp(4, 4);
  gfx::Graphics g(bmp);
  g.clear(0xFF00FF00u);
  EXPECT_EQ(bmp.get_pixel(3, 3).argb(), 0xFF00FF00u);
  g.fill_rectangle(gfx::SolidBrush(0x40FF0000u), 0, 0, 2, 4);
  EXPECT_EQ(bmp.get_pixel(0, 0).a(), 255);  // blended
  g.set_compositing_mode(gfx::CompositingMode::kSourceCopy);
  g.fill_rectangle(gfx::SolidBrush(0x40FF0000u), 0, 0, 2, 4);
  EXPECT_EQ(bmp.get_pixel(0, 0).argb(), 0x40FF0000u);
}

TEST(Graphics, TooFewPointsDrawNothingAndReportIt) {
  gfx::Bitmap bmp(4, 4);
  gfx::Graphics g(bmp);
  EXPECT_EQ(g.last_status(), gfx::Status::kOk);
  const gfx::PointF one[] = {{1, 1}};
  g.draw_lines(gfx::Pen(kInk), one);
  EXPECT_EQ(g.last_status(), gfx::Status::kInvalidParameter);
  EXPECT_EQ(g.last_status(), gfx::Status::kOk);  // read once
  EXPECT_EQ(gfx_test::inked(bmp, 0, 0, 4, 4), 0);
}

TEST(Bridge, GraphicsOverAPainterDrawsThereAndGivesThePainterBack) {
  QImage image(20, 20, QImage::Format_ARGB32);
  image.fill(0);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(3, 0);
  {
    gfx::Graphics g = gfx::graphics_over(painter);
    EXPECT_EQ(g.dpi_x(), 96);
    g.set_smoothing_mode(gfx::SmoothingMode::kNone);
    g.reset_transform();
    g.fill_rectangle(kBlack, 0, 0, 2, 2);
    g.save();  // left unbalanced on purpose
    g.translate_transform(50, 50);
  }
  EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
  EXPECT_EQ(painter.worldTransform().dx(), 3);
  painter.end();
  EXPECT_EQ(image.pixel(1, 1), kInk);
  EXPECT_EQ(image.pixel(2, 2), 0u);

  gfx::Bitmap bmp(2, 2);
  bmp.set_pixel(1, 0, 0xFF112233u);
  EXPECT_EQ(gfx::qimage_of(bmp).pixel(1, 0), 0xFF112233u);
  EXPECT_EQ(gfx::qimage_of(bmp).constBits(), bmp.scan0());
}

// A device whose resolution is not the screen's (a printer, a high-density
// picture): text filled with a pattern is as large as text in a plain colour.
TEST(Bridge, PatternFilledTextKeepsItsSizeOnADeviceOfAnotherResolution) {
  auto ink_height = [](const gfx::Brush& brush) {
    QImage image(200, 80, QImage::Format_ARGB32);
    image.fill(0);
    image.setDotsPerMeterX(5670);  // 144 dots per inch
    image.setDotsPerMeterY(5670);
    QPainter painter(&image);
    {
      gfx::Graphics g = gfx::graphics_over(painter);
      g.draw_string(u"HHH", gfx::Font("Arial", 30, gfx::kFontRegular, gfx::Unit::kPixel), brush,
                    gfx::PointF{10, 10});
    }
    painter.end();
    auto bmp = gfx::bitmap_from_qimage(image);
    const gfx_test::Box box = gfx_test::ink_box(*bmp);
    return box.empty() ? 0 : box.y1 - box.y0 + 1;
  };
  const int plain = ink_height(kBlack);
  EXPECT_NEAR(plain, 22, 2);  // the cap height of a 30-pixel em
  EXPECT_NEAR(ink_height(gfx::LinearGradientBrush(gfx::PointF{0, 0}, gfx::PointF{200, 0}, kInk, kInk)), plain, 1);
  EXPECT_NEAR(ink_height(gfx::HatchBrush(gfx::HatchStyle::kSolidDiamond, kInk, kInk)), plain, 1);
}

TEST(Screen, NinetySixDotsPerInchOffscreen) {
  EXPECT_EQ(gfx::screen_dpi_x(), 96);
  EXPECT_EQ(gfx::screen_dpi_y(), 96);
}

// The polygon drawn in one call gives the pixels of fill_path and
// draw_path on the same ring, for the pens and fills the map uses.
TEST(Graphics, FillAndDrawPolygonGivesThePathsPixels) {
  const std::vector<gfx::PointF> ring = {{3.2, 4.7},   {40.5, 2.1},  {52.3, 30.8},
                                         {30.1, 44.4}, {20.6, 25.2}, {5.5, 38.9}};
  // Round twice the same way: the overlap is a hole under the alternate rule.
  const std::vector<gfx::PointF> crossed = {{2, 2},   {34, 2},  {34, 34}, {2, 34},  {2, 2},
                                            {16, 16}, {56, 16}, {56, 46}, {16, 46}, {16, 16}};
  gfx::Pen dashed(0xFF2050A0u, 2.0);
  dashed.set_dash_pattern({3.0, 2.0});
  gfx::Pen round(0xFF103010u, 3.5);
  round.set_line_join(gfx::LineJoin::kRound);
  const gfx::SolidBrush half(0x8040C040u);
  struct Case {
    const char* what;
    gfx::Pen pen;
    const gfx::Brush* brush;
    const std::vector<gfx::PointF>* points;
    gfx::SmoothingMode smoothing;
  } const cases[] = {
      {"hairline, filled", gfx::Pen(0xFF000000u, 0.0), &kBlack, &ring,
       gfx::SmoothingMode::kAntiAlias},
      {"wide, half-transparent fill", gfx::Pen(0xFFA02020u, 2.5), &half, &ring,
       gfx::SmoothingMode::kAntiAlias},
      {"round joins, not filled", round, nullptr, &ring, gfx::SmoothingMode::kAntiAlias},
      {"dashed, filled", dashed, &half, &ring, gfx::SmoothingMode::kAntiAlias},
      {"overlapping itself, filled", gfx::Pen(0xFF000000u, 1.0), &half, &crossed,
       gfx::SmoothingMode::kAntiAlias},
      {"without smoothing", gfx::Pen(0xFFA02020u, 2.0), &half, &ring, gfx::SmoothingMode::kNone},
  };
  for (const Case& c : cases) {
    gfx::Bitmap want(60, 50), once(60, 50);
    {
      gfx::Graphics g(want);
      g.set_smoothing_mode(c.smoothing);
      gfx::GraphicsPath path(gfx::FillMode::kAlternate);
      path.add_polygon(*c.points);
      if (c.brush) g.fill_path(*c.brush, path);
      g.draw_path(c.pen, path);
    }
    {
      gfx::Graphics g(once);
      g.set_smoothing_mode(c.smoothing);
      // A longer ring off the bitmap first: the kept polygon is refilled.
      std::vector<gfx::PointF> away;
      for (int i = 0; i < 9; ++i) away.push_back({500.0 + 7 * (i % 3), 500.0 + 5 * i});
      g.fill_and_draw_polygon(c.brush, c.pen, away);
      g.fill_and_draw_polygon(c.brush, c.pen, *c.points);
    }
    int differ = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) differ += once.get_pixel(x, y) != want.get_pixel(x, y);
    EXPECT_EQ(differ, 0) << c.what;
    EXPECT_GT(gfx_test::inked(once, 0, 0, 60, 50), 20) << c.what;
  }
}
