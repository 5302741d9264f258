#include "platform/gfx/qt_internal.h"

#include <QLinearGradient>

#include <algorithm>

namespace platform::gfx {

QString qstring(std::u16string_view text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QBrush qbrush(const Brush& brush, const QTransform& world) {
  switch (brush.kind()) {
    case Brush::Kind::kSolid:
      return QBrush(qcolor(brush.color()));
    case Brush::Kind::kHatch: {
      QImage tile(8, 8, QImage::Format_ARGB32);
      const uint32_t fore = brush.color().argb(), back = brush.second_color().argb();
      for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(tile.scanLine(y));
        for (int x = 0; x < 8; ++x) row[x] = hatch_bit(brush.hatch_style(), x, y) ? fore : back;
      }
      QBrush b(tile);
      // Undo the world transform so the pattern sits on device pixels.
      if (!world.isIdentity() && world.isInvertible()) b.setTransform(world.inverted());
      return b;
    }
    case Brush::Kind::kLinearGradient: {
      QLinearGradient g(qpoint(brush.gradient_start()), qpoint(brush.gradient_end()));
      g.setColorAt(0, qcolor(brush.color()));
      g.setColorAt(1, qcolor(brush.second_color()));
      switch (brush.wrap_mode()) {
        case WrapMode::kTile: g.setSpread(QGradient::RepeatSpread); break;
        case WrapMode::kClamp: g.setSpread(QGradient::PadSpread); break;
        default: g.setSpread(QGradient::ReflectSpread); break;
      }
      return QBrush(g);
    }
  }
  return QBrush();
}

QPen qpen(const Pen& pen, bool* native_caps) {
  QPen q(qcolor(pen.color()));
  const double w = pen.width() < 0 ? 0 : pen.width();
  q.setWidthF(w);
  q.setCosmetic(w == 0);
  const std::vector<double> dashes = pen.dash_pattern();
  const bool solid = dashes.empty();
  if (!solid) {
    QList<qreal> pattern;
    // Qt counts dashes in pen widths too, but a width below one pixel must
    // not shrink them below one unit each.
    const double scale = (w > 0 && w < 1) ? 1.0 / w : 1.0;
    for (double d : dashes) pattern.append(std::max(d, 0.0) * scale);
    if (pattern.size() % 2) pattern.append(pattern.back());
    q.setDashPattern(pattern);
    q.setDashOffset(pen.dash_offset() * scale);
  }
  const LineCap s = pen.start_cap(), e = pen.end_cap();
  const bool basic = s == e && (s == LineCap::kFlat || s == LineCap::kSquare || s == LineCap::kRound);
  *native_caps = basic && (solid || s == LineCap::kFlat);
  Qt::PenCapStyle cap = Qt::FlatCap;
  if (*native_caps && s == LineCap::kSquare) cap = Qt::SquareCap;
  if (*native_caps && s == LineCap::kRound) cap = Qt::RoundCap;
  q.setCapStyle(cap);
  switch (pen.line_join()) {
    case LineJoin::kMiter: q.setJoinStyle(Qt::SvgMiterJoin); break;
    case LineJoin::kMiterClipped: q.setJoinStyle(Qt::MiterJoin); break;
    case LineJoin::kBevel: q.setJoinStyle(Qt::BevelJoin); break;
    case LineJoin::kRound: q.setJoinStyle(Qt::RoundJoin); break;
  }
  q.setMiterLimit(pen.miter_limit());
  return q;
}

QFont qfont(std::u16string_view family, int32_t style, double em_px, double device_dpi) {
  QFont f(qstring(resolve_font_family(family)));
  f.setPointSizeF(std::max(em_px, 0.01) * 72.0 / device_dpi);
  f.setBold(style & kFontBold);
  f.setItalic(style & kFontItalic);
  f.setUnderline(style & kFontUnderline);
  f.setStrikeOut(style & kFontStrikeout);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

const QPaintDevice* measuring_device() {
  static const QImage* device = [] {
    auto* img = new QImage(1, 1, QImage::Format_ARGB32);
    img->setDotsPerMeterX(kDotsPerMeter96);
    img->setDotsPerMeterY(kDotsPerMeter96);
    return img;
  }();
  return device;
}

}  // namespace platform::gfx
