#include "platform/gfx/graphics.h"
#include "platform/gfx/path.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace gfx = platform::gfx;
using gfx::StringAlignment;

namespace {

gfx_test::Box ink_of(std::u16string_view text, const gfx::Font& font, gfx::PointF at,
                     const gfx::StringFormat& format) {
  gfx::Bitmap bmp(200, 100);
  gfx::Graphics g(bmp);
  g.draw_string(text, font, gfx::SolidBrush(0xFF000000u), at, format);
  return gfx_test::ink_box(bmp);
}

}  // namespace

TEST(Fonts, FamiliesResolveToTheInstalledMetricCompatibleFonts) {
  EXPECT_EQ(gfx::resolve_font_family(u"Arial"), u"Liberation Sans");
  EXPECT_EQ(gfx::resolve_font_family(u"ARIAL"), u"Liberation Sans");
  EXPECT_EQ(gfx::resolve_font_family(u"Tahoma"), u"Tahoma");
  EXPECT_EQ(gfx::resolve_font_family(u"Times New Roman"), u"Liberation Serif");
  EXPECT_EQ(gfx::resolve_font_family(u"DejaVu Sans"), u"DejaVu Sans");
  EXPECT_EQ(gfx::resolve_font_family(u"No Such Family"), u"Liberation Sans");
  EXPECT_EQ(gfx::Font("Arial", 10).resolved_family(), u"Liberation Sans");
}

TEST(Fonts, PointSizesAreLargerThanPixelSizesBy96Over72) {
  const gfx::Font px("Arial", 30, gfx::kFontRegular, gfx::Unit::kPixel);
  const gfx::Font pt("Arial", 30, gfx::kFontRegular, gfx::Unit::kPoint);
  EXPECT_DOUBLE_EQ(pt.em_pixels(), 40.0);
  EXPECT_NEAR(pt.height() / px.height(), 96.0 / 72.0, 0.01);

  gfx::Bitmap bmp(1, 1);
  gfx::Graphics g(bmp);
  const gfx::RectF a = g.measure_string(u"Misurazione", px, gfx::PointF{0, 0});
  const gfx::RectF b = g.measure_string(u"Misurazione", pt, gfx::PointF{0, 0});
  EXPECT_NEAR(b.width / a.width, 96.0 / 72.0, 0.01);
  EXPECT_NEAR(b.height / a.height, 96.0 / 72.0, 0.01);
  // Liberation Sans keeps Arial's line spacing: 1.149 em.
  EXPECT_NEAR(a.height, 30 * 1.149, 0.5);
}

TEST(Strings, CentredStringHasItsInkCentredOnTheAnchor) {
  for (const char* family : {"Arial", "Tahoma"}) {
    SCOPED_TRACE(family);
    const gfx::Font font(family, 20, gfx::kFontBold, gfx::Unit::kPixel);
    const gfx_test::Box box = ink_of(u"HOHOH", font, {100, 50}, {StringAlignment::kCenter, StringAlignment::kCenter});
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.cx(), 100, 2);
    EXPECT_NEAR(box.cy(), 50, 2);
  }
}

TEST(Strings, NearAndFarPutTheTextAfterAndBeforeTheAnchor) {
  const gfx::Font font("Arial", 16, gfx::kFontRegular, gfx::Unit::kPixel);
  const gfx_test::Box near = ink_of(u"HHH", font, {100, 50}, {StringAlignment::kNear, StringAlignment::kNear});
  EXPECT_GE(near.x0, 100);
  EXPECT_LE(near.x0, 100 + 16 / 6 + 3);  // a sixth of the em of padding, then the side bearing
  EXPECT_GE(near.y0, 50);
  const gfx_test::Box far = ink_of(u"HHH", font, {100, 50}, {StringAlignment::kFar, StringAlignment::kFar});
  EXPECT_LT(far.x1, 100);
  EXPECT_GE(far.x1, 100 - 16 / 6 - 4);
  EXPECT_LT(far.y1, 50);
  EXPECT_NEAR(far.x1 - far.x0, near.x1 - near.x0, 1);
}

TEST(Strings, LayoutRectangleAlignsWrapsAndClips) {
  const gfx::Font font("Arial", 12, gfx::kFontRegular, gfx::Unit::kPixel);
  gfx::Bitmap bmp(200, 100);
  gfx::Graphics g(bmp);
  const gfx::RectF rect{20, 10, 60, 80};
  const gfx::RectF one = g.measure_string(u"uno", font, rect);
  const gfx::RectF many = g.measure_string(u"uno due tre quattro cinque sei", font, rect);
  EXPECT_LE(many.width, rect.width + 0.01);
  EXPECT_NEAR(many.height / one.height, std::round(many.height / one.height), 1e-6);
  EXPECT_GE(many.height / one.height, 3);
  const gfx::RectF right = g.measure_string(u"uno", font, rect, {StringAlignment::kFar, StringAlignment::kFar});
  EXPECT_NEAR(right.right(), rect.right(), 1e-6);
  EXPECT_NEAR(right.bottom(), rect.bottom(), 1e-6);

  g.draw_string(u"WWWWWWWWWWWWWWWWWWWW", font, gfx::SolidBrush(0xFF000000u), gfx::RectF{20, 10, 40, 15},
                {StringAlignment::kNear, StringAlignment::kNear, gfx::kStringNoWrap});
  const gfx_test::Box box = gfx_test::ink_box(bmp);
  EXPECT_GE(box.x0, 20);
  EXPECT_LT(box.x1, 60);  // clipped to the rectangle
}

TEST(Strings, NarrowTextIsWindows1252) {
  const gfx::Font font("Arial", 14, gfx::kFontRegular, gfx::Unit::kPixel);
  gfx::Bitmap bmp(1, 1);
  gfx::Graphics g(bmp);
  const gfx::RectF narrow = g.measure_string(std::string_view("citt\xE0 5\xB0"), font, gfx::PointF{0, 0});
  const gfx::RectF wide = g.measure_string(u"citt\u00E0 5\u00B0", font, gfx::PointF{0, 0});
  EXPECT_EQ(narrow, wide);
  EXPECT_TRUE(g.measure_string(u"", font, gfx::PointF{3, 4}).empty());
}

TEST(Strings, GradientBrushedTextIsDrawnToo) {
  const gfx::Font font("Arial", 20, gfx::kFontBold, gfx::Unit::kPixel);
  gfx::Bitmap bmp(100, 40);
  gfx::Graphics g(bmp);
  g.draw_string(u"HH", font, gfx::HatchBrush(gfx::HatchStyle::k50Percent, 0xFFFF0000u, 0xFF0000FFu),
                gfx::PointF{10, 5});
  EXPECT_GT(gfx_test::inked(bmp, 0, 0, 100, 40), 40);
}

TEST(TextPath, OutlinesMatchTheDrawnStringAndFillWithTheRule) {
  const gfx::Font font("Arial", 30, gfx::kFontRegular, gfx::Unit::kPixel);
  const gfx::StringFormat centred{StringAlignment::kCenter, StringAlignment::kCenter};
  gfx::GraphicsPath path;
  path.add_string(u"HOH", u"Arial", gfx::kFontRegular, 30, gfx::PointF{100, 50}, centred);
  ASSERT_FALSE(path.empty());
  const gfx::RectF b = path.bounds();
  const gfx_test::Box ink = ink_of(u"HOH", font, {100, 50}, centred);
  EXPECT_NEAR(b.x, ink.x0, 2);
  EXPECT_NEAR(b.right(), ink.x1 + 1, 2);
  EXPECT_NEAR(b.y, ink.y0, 2);
  EXPECT_NEAR(b.bottom(), ink.y1 + 1, 2);
  // The hole of the O is outside the filled outline.
  EXPECT_FALSE(path.is_visible({100, 50}));
  EXPECT_TRUE(path.is_visible({b.x + 1.5, 50}));
}

TEST(Strings, ExpandedTabsAlignTextOnTabStops) {
  const gfx::Font font("Arial", 12, gfx::kFontRegular, gfx::Unit::kPixel);
  gfx::Bitmap bmp(1, 1);
  gfx::Graphics g(bmp);
  const gfx::StringFormat tabs{StringAlignment::kNear, StringAlignment::kNear, gfx::kStringExpandTabs};
  const double a = g.measure_string(u"i\tWW", font, gfx::PointF{0, 0}, tabs).width;
  const double b = g.measure_string(u"iii\tWW", font, gfx::PointF{0, 0}, tabs).width;
  const double plain = g.measure_string(u"i WW", font, gfx::PointF{0, 0}).width;
  EXPECT_DOUBLE_EQ(a, b);
  EXPECT_GT(a, plain + 20);
  EXPECT_DOUBLE_EQ(g.measure_string(u"i\tWW", font, gfx::PointF{0, 0}).width, plain);
}

TEST(Strings, StyleBitsChangeTheInk) {
  auto box_of = [](int32_t style) {
    return ink_of(u"HHHH", gfx::Font("Arial", 20, style, gfx::Unit::kPixel), {10, 10}, {});
  };
  const gfx_test::Box regular = box_of(gfx::kFontRegular);
  const gfx_test::Box bold = box_of(gfx::kFontBold);
  const gfx_test::Box underline = box_of(gfx::kFontUnderline);
  EXPECT_GT(bold.x1 - bold.x0, regular.x1 - regular.x0);
  EXPECT_GT(underline.y1, regular.y1);  // a line below the baseline
  EXPECT_EQ(underline.y0, regular.y0);

  // Italic stems lean right: the first ink of the top row lies right of the
  // first ink of the bottom row.
  for (int32_t style : {gfx::kFontRegular, gfx::kFontItalic}) {
    gfx::Bitmap bmp(120, 40);
    gfx::Graphics(bmp).draw_string(u"H", gfx::Font("Arial", 24, style, gfx::Unit::kPixel),
                                   gfx::SolidBrush(0xFF000000u), gfx::PointF{10, 5});
    const gfx_test::Box b = gfx_test::ink_box(bmp);
    auto first_ink = [&](int y) {
      for (int x = 0; x < 120; ++x)
        if (bmp.get_pixel(x, y).a() > 127) return x;
      return -1;
    };
    const int lean = first_ink(b.y0 + 1) - first_ink(b.y1 - 1);
    if (style == gfx::kFontItalic) EXPECT_GE(lean, 2);
    else EXPECT_EQ(lean, 0);
  }

  // Strikeout crosses the middle of the letters, where a row of H has only
  // its two stems' ink without it.
  gfx::Bitmap plain(120, 40), struck(120, 40);
  gfx::Graphics(plain).draw_string(u"HHHH", gfx::Font("Arial", 20, gfx::kFontRegular, gfx::Unit::kPixel),
                                   gfx::SolidBrush(0xFF000000u), gfx::PointF{10, 10});
  gfx::Graphics(struck).draw_string(u"HHHH", gfx::Font("Arial", 20, gfx::kFontStrikeout, gfx::Unit::kPixel),
                                    gfx::SolidBrush(0xFF000000u), gfx::PointF{10, 10});
  EXPECT_GT(gfx_test::inked(struck, 0, 0, 120, 40), gfx_test::inked(plain, 0, 0, 120, 40) + 20);
}

TEST(Strings, SingleBitTextHasNoSmoothedEdges) {
  for (gfx::TextRenderingHint hint : {gfx::TextRenderingHint::kSingleBitPerPixel, gfx::TextRenderingHint::kAntiAlias}) {
    gfx::Bitmap bmp(120, 40);
    gfx::Graphics g(bmp);
    g.set_text_rendering_hint(hint);
    g.draw_string(u"Sole e ombra", gfx::Font("Tahoma", 11, gfx::kFontRegular, gfx::Unit::kPixel),
                  gfx::SolidBrush(0xFF000000u), gfx::PointF{5, 5});
    EXPECT_GT(gfx_test::inked(bmp, 0, 0, 120, 40), 30);
    EXPECT_EQ(gfx_test::has_partial_alpha(bmp), hint == gfx::TextRenderingHint::kAntiAlias);
  }
}

// One line at a point takes the cached fast path; the same text in a
// rectangle placed to give the same anchor goes through the general layout.
// Both must put the same pixels down, on every frame (the second draw hits
// the cache).
TEST(Strings, SingleLineAtAPointDrawsAsTheGeneralLayout) {
  struct Case {
    const char16_t* text;
    const char* family;
    double size;
    int32_t style;
    StringAlignment h, v;
    gfx::TextRenderingHint hint;
  };
  const Case cases[] = {
      {u"1234", "Arial", 9, gfx::kFontRegular, StringAlignment::kNear, StringAlignment::kNear,
       gfx::TextRenderingHint::kSystemDefault},
      {u"Particella 2817/b", "Tahoma", 11, gfx::kFontBold, StringAlignment::kCenter,
       StringAlignment::kCenter, gfx::TextRenderingHint::kAntiAlias},
      {u"Foglio 12 \u00e8 finito", "Times New Roman", 14, gfx::kFontItalic, StringAlignment::kFar,
       StringAlignment::kFar, gfx::TextRenderingHint::kSystemDefault},
      {u"fi ffl W.A.V.", "Arial", 13, gfx::kFontRegular, StringAlignment::kCenter,
       StringAlignment::kNear, gfx::TextRenderingHint::kSingleBitPerPixel},
  };
  constexpr double kBig = 1000;
  auto start = [&](StringAlignment a, double at) {
    return a == StringAlignment::kNear     ? at
           : a == StringAlignment::kCenter ? at - kBig / 2
                                           : at - kBig;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.size));
    const gfx::Font font(c.family, c.size, c.style, gfx::Unit::kPixel);
    const gfx::PointF at{100.3, 40.6};
    gfx::Bitmap fast(220, 80), general(220, 80);
    {
      gfx::Graphics g(fast);
      g.set_text_rendering_hint(c.hint);
      for (int frame = 0; frame < 2; ++frame) {
        g.clear(gfx::Color(0));
        g.draw_string(c.text, font, gfx::SolidBrush(0xFF203040u), at, {c.h, c.v});
      }
    }
    {
      gfx::Graphics g(general);
      g.set_text_rendering_hint(c.hint);
      const gfx::RectF box{start(c.h, at.x), start(c.v, at.y), kBig, kBig};
      g.draw_string(c.text, font, gfx::SolidBrush(0xFF203040u), box,
                    {c.h, c.v, gfx::kStringNoWrap | gfx::kStringNoClip});
    }
    int inked = 0, differing = 0;
    for (int y = 0; y < fast.height(); ++y)
      for (int x = 0; x < fast.width(); ++x) {
        const gfx::Color a = fast.get_pixel(x, y), b = general.get_pixel(x, y);
        inked += a.a() > 127;
        differing += std::abs(int(a.a()) - int(b.a())) > 8;
      }
    EXPECT_GT(inked, 20);
    EXPECT_LE(differing, 2);
  }
}
