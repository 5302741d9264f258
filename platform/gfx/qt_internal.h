// Internal to platform/gfx: the Qt objects behind the public types and the
// conversions and layout helpers the drawing code shares.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/path.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/string_format.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gfx {

struct Bitmap::Impl {
  QImage image;
  PixelFormat format = PixelFormat::kArgb32;
  bool external = false;
};

struct GraphicsPath::Impl {
  QPainterPath path;
  bool figure_open = false;
};

struct Graphics::Impl {
  struct Settings {
    SmoothingMode smoothing = SmoothingMode::kDefault;
    InterpolationMode interpolation = InterpolationMode::kBilinear;
    CompositingQuality compositing_quality = CompositingQuality::kDefault;
    CompositingMode compositing_mode = CompositingMode::kSourceOver;
    TextRenderingHint text_hint = TextRenderingHint::kSystemDefault;
  };

  Impl(QPainter* painter, std::unique_ptr<QPainter> owned, double dpi_x, double dpi_y);
  ~Impl();

  std::unique_ptr<QPainter> owned;
  QPainter* p;
  double dpi_x;
  double dpi_y;
  Status last = Status::kOk;
  Settings settings;
  std::vector<Settings> saved;  // one per save(); each with a painter save()
  QPolygonF ring;               // fill_and_draw_polygon's, kept between calls
  void apply_settings();
};

// A bitmap's image at 96 dots per inch, so that fonts sized through the
// device resolution keep their pixel size.
inline constexpr int kDotsPerMeter96 = 3780;

inline QColor qcolor(Color c) { return QColor::fromRgba(c.argb()); }
inline QPointF qpoint(PointF p) { return {p.x, p.y}; }
inline QRectF qrect(const RectF& r) { return {r.x, r.y, r.width, r.height}; }
inline QTransform qtransform(const Matrix& m) { return {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy}; }
inline Matrix matrix_of(const QTransform& t) {
  return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}
QString qstring(std::u16string_view text);

// The brush in Qt form for a painter whose world transform is `world`
// (hatches stay on the device grid).
QBrush qbrush(const Brush& brush, const QTransform& world);
// The stroke pen; `native_caps` tells whether Qt draws the caps itself.
QPen qpen(const Pen& pen, bool* native_caps);

// A Qt font with exactly `em_px` pixels per em on a device of `device_dpi`.
QFont qfont(std::u16string_view family, int32_t style, double em_px, double device_dpi);

// Cardinal spline through the points as cubic pieces (closed or open).
void add_cardinal(QPainterPath& path, std::span<const PointF> pts, double tension, bool closed,
                  bool connect);
// Elliptical arc with angles measured on the ellipse, clockwise on screen.
void add_arc(QPainterPath& path, const RectF& r, double start_deg, double sweep_deg, bool connect);

// String layout shared by drawing, measuring and text paths.
// One run of text drawn at one place: a line, or the part of a line
// between tabs.
struct TextLine {
  QString text;
  double x = 0;         // left end of the ink advance
  double baseline = 0;  // y of the baseline
  double width = 0;
};
struct TextBlock {
  std::vector<TextLine> lines;
  QRectF box;  // the measured rectangle, padding included
};
// Where a run of `size` starts in the extent beginning at `start`.
double aligned(StringAlignment a, double start, double extent, double size);
// `device` gives the resolution the font was made for (see qfont).
TextBlock layout_text(const QString& text, const QFont& font, const QPaintDevice* device,
                      double em_px, const QRectF& layout, const StringFormat& format);

// A font as drawn on a device of one resolution, with its metrics and the
// single-line texts shaped in it so far (text_cache.cpp). Cached per thread
// by font_of; a reference holds until the next font_of on that thread.
struct single_line {
  QList<QGlyphRun> runs;  // baseline at y = ascent, left end at x = 0
  double ascent = 0;
  double width = 0;  // the advance, as layout_text measures it
};
struct cached_font {
  cached_font(QFont f, QFontMetricsF m, QImage d)
      : font(std::move(f)), metrics(std::move(m)), device(std::move(d)) {}
  QFont font;
  QFontMetricsF metrics;
  QImage device;  // 1 x 1 at the font's device resolution
  mutable std::unordered_map<std::u16string, single_line> runs;
};
// The font for the text anti-aliased or not (QFont::NoAntialias).
const cached_font& font_of(std::u16string_view family, int32_t style, double em_px,
                           double device_dpi, bool anti_aliased);
// The text, which holds no line break or tab, shaped in the font.
const single_line& single_line_of(const cached_font& font, std::u16string_view text);

// A 96 dots-per-inch device for measuring without a target.
const QPaintDevice* measuring_device();

}  // namespace platform::gfx
