#include "platform/gfx/graphics.h"

#include "platform/base/codepage.h"
#include "platform/gfx/qt_internal.h"
#include "platform/gfx/screen.h"

#include <QLineF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gfx {
namespace {

bool anti_aliased(SmoothingMode m) {
  return m == SmoothingMode::kHighQuality || m == SmoothingMode::kAntiAlias;
}

bool smooth_images(InterpolationMode m) {
  return m != InterpolationMode::kLowQuality && m != InterpolationMode::kNearestNeighbor;
}

bool text_anti_aliased(TextRenderingHint h) {
  return h != TextRenderingHint::kSingleBitPerPixel &&
         h != TextRenderingHint::kSingleBitPerPixelGridFit;
}

QPointF unit(QPointF v) {
  const double len = std::hypot(v.x(), v.y());
  return len > 0 ? v / len : QPointF(1, 0);
}

// The filled shape of one end cap at `end`, `d` pointing away from the line.
QPainterPath cap_shape(LineCap cap, QPointF end, QPointF d, double w) {
  const QPointF n(-d.y(), d.x());
  QPainterPath s;
  const double h = w / 2;
  const double a = 2 * std::max(w, 2.0);  // anchors stay visible on thin pens
  switch (cap) {
    case LineCap::kSquare:
      s.addPolygon(QPolygonF({end + n * h, end + n * h + d * h, end - n * h + d * h, end - n * h}));
      break;
    case LineCap::kRound: s.addEllipse(end, h, h); break;
    case LineCap::kTriangle: s.addPolygon(QPolygonF({end + n * h, end + d * h, end - n * h})); break;
    case LineCap::kSquareAnchor:
      s.addPolygon(QPolygonF({end + (n + d) * (a / 2), end + (d - n) * (a / 2),
                              end - (n + d) * (a / 2), end + (n - d) * (a / 2)}));
      break;
    case LineCap::kRoundAnchor: s.addEllipse(end, a / 2, a / 2); break;
    case LineCap::kDiamondAnchor:
      s.addPolygon(QPolygonF({end + d * (a / 2), end + n * (a / 2), end - d * (a / 2), end - n * (a / 2)}));
      break;
    case LineCap::kArrowAnchor: {
      const double len = 1.5 * a;
      const QPointF base = end - d * len;
      s.addPolygon(QPolygonF({end, base + n * (len / 2), base - n * (len / 2)}));
      break;
    }
    default: break;
  }
  s.closeSubpath();
  return s;
}

// Caps drawn as shapes: at both ends of every open figure of the path.
void draw_caps(QPainter* p, const Pen& pen, const QPainterPath& path) {
  const double w = pen.width() > 0 ? pen.width() : 1.0;
  const QBrush fill(qcolor(pen.color()));
  std::vector<QPointF> pts;
  auto flush = [&] {
    if (pts.size() >= 2 && pts.front() != pts.back()) {
      size_t k = 1;
      while (k < pts.size() - 1 && pts[k] == pts.front()) ++k;
      size_t m = pts.size() - 2;
      while (m > 0 && pts[m] == pts.back()) --m;
      const QPointF ds = unit(pts.front() - pts[k]), de = unit(pts.back() - pts[m]);
      QPainterPath caps = cap_shape(pen.start_cap(), pts.front(), ds, w);
      caps.addPath(cap_shape(pen.end_cap(), pts.back(), de, w));
      caps.setFillRule(Qt::WindingFill);
      if (!caps.isEmpty()) p->fillPath(caps, fill);
    }
    pts.clear();
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) flush();
    pts.emplace_back(e.x, e.y);
  }
  flush();
}

QPainterPath polyline(std::span<const PointF> pts, bool closed) {
  QPainterPath path;
  path.moveTo(qpoint(pts[0]));
  for (size_t i = 1; i < pts.size(); ++i) path.lineTo(qpoint(pts[i]));
  if (closed) path.closeSubpath();
  return path;
}

}  // namespace

Graphics::Impl::Impl(QPainter* painter, std::unique_ptr<QPainter> own, double dx, double dy)
    : owned(std::move(own)), p(painter), dpi_x(dx), dpi_y(dy) {
  if (!owned) p->save();
  apply_settings();
}

Graphics::Impl::~Impl() {
  if (owned) {
    if (owned->isActive()) owned->end();
    return;
  }
  for (size_t i = 0; i < saved.size(); ++i) p->restore();
  p->restore();
}

void Graphics::Impl::apply_settings() {
  if (!p->isActive()) return;
  p->setRenderHint(QPainter::Antialiasing, anti_aliased(settings.smoothing));
  p->setRenderHint(QPainter::SmoothPixmapTransform, smooth_images(settings.interpolation));
  p->setRenderHint(QPainter::TextAntialiasing, text_anti_aliased(settings.text_hint));
  p->setCompositionMode(settings.compositing_mode == CompositingMode::kSourceCopy
                            ? QPainter::CompositionMode_Source
                            : QPainter::CompositionMode_SourceOver);
}

Graphics::Graphics(Bitmap& target) {
  auto painter = std::make_unique<QPainter>();
  if (!target.impl().image.isNull()) painter->begin(&target.impl().image);
  QPainter* raw = painter.get();
  impl_ = std::make_unique<Impl>(raw, std::move(painter), kDefaultDpi, kDefaultDpi);
  if (!raw->isActive()) impl_->last = Status::kInvalidParameter;
}

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Graphics::~Graphics() = default;
Graphics::Graphics(Graphics&&) noexcept = default;
Graphics& Graphics::operator=(Graphics&&) noexcept = default;

Status Graphics::last_status() { return std::exchange(impl_->last, Status::kOk); }

void Graphics::set_smoothing_mode(SmoothingMode m) {
  impl_->settings.smoothing = m;
  impl_->apply_settings();
}
SmoothingMode Graphics::smoothing_mode() const { return impl_->settings.smoothing; }
void Graphics::set_interpolation_mode(InterpolationMode m) {
  impl_->settings.interpolation = m;
  impl_->apply_settings();
}
InterpolationMode Graphics::interpolation_mode() const { return impl_->settings.interpolation; }
void Graphics::set_compositing_quality(CompositingQuality q) { impl_->settings.compositing_quality = q; }
CompositingQuality Graphics::compositing_quality() const { return impl_->settings.compositing_quality; }
void Graphics::set_compositing_mode(CompositingMode m) {
  impl_->settings.compositing_mode = m;
  impl_->apply_settings();
}
CompositingMode Graphics::compositing_mode() const { return impl_->settings.compositing_mode; }
void Graphics::set_text_rendering_hint(TextRenderingHint h) {
  impl_->settings.text_hint = h;
  impl_->apply_settings();
}
TextRenderingHint Graphics::text_rendering_hint() const { return impl_->settings.text_hint; }

double Graphics::dpi_x() const { return impl_->dpi_x; }
double Graphics::dpi_y() const { return impl_->dpi_y; }

void Graphics::set_transform(const Matrix& m) { impl_->p->setWorldTransform(qtransform(m)); }
Matrix Graphics::transform() const { return matrix_of(impl_->p->worldTransform()); }
void Graphics::reset_transform() { impl_->p->resetTransform(); }
void Graphics::multiply_transform(const Matrix& m, MatrixOrder order) {
  const QTransform cur = impl_->p->worldTransform();
  impl_->p->setWorldTransform(order == MatrixOrder::kPrepend ? qtransform(m) * cur : cur * qtransform(m));
}
void Graphics::translate_transform(double dx, double dy, MatrixOrder order) {
  multiply_transform(Matrix::translation(dx, dy), order);
}
void Graphics::scale_transform(double sx, double sy, MatrixOrder order) {
  multiply_transform(Matrix::scaling(sx, sy), order);
}
void Graphics::rotate_transform(double degrees, MatrixOrder order) {
  multiply_transform(Matrix::rotation(degrees), order);
}

void Graphics::set_clip(const RectF& r, CombineMode mode) {
  const bool intersect = mode == CombineMode::kIntersect && impl_->p->hasClipping();
  impl_->p->setClipRect(qrect(r), intersect ? Qt::IntersectClip : Qt::ReplaceClip);
}
void Graphics::set_clip(const GraphicsPath& path, CombineMode mode) {
  const bool intersect = mode == CombineMode::kIntersect && impl_->p->hasClipping();
  impl_->p->setClipPath(path.impl().path, intersect ? Qt::IntersectClip : Qt::ReplaceClip);
}
void Graphics::reset_clip() { impl_->p->setClipping(false); }
bool Graphics::has_clip() const { return impl_->p->hasClipping(); }
RectF Graphics::clip_bounds() const {
  QRectF r;
  if (impl_->p->hasClipping()) {
    r = impl_->p->clipBoundingRect();
  } else if (const QPaintDevice* d = impl_->p->device()) {
    r = impl_->p->worldTransform().inverted().mapRect(QRectF(0, 0, d->width(), d->height()));
  }
  return {r.x(), r.y(), r.width(), r.height()};
}

uint32_t Graphics::save() {
  impl_->saved.push_back(impl_->settings);
  impl_->p->save();
  return uint32_t(impl_->saved.size());
}

void Graphics::restore(uint32_t token) {
  if (token == 0 || token > impl_->saved.size()) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  while (impl_->saved.size() >= token) {
    impl_->settings = impl_->saved.back();
    impl_->saved.pop_back();
    impl_->p->restore();
  }
  impl_->apply_settings();
}

void Graphics::clear(Color c) {
  QPainter* p = impl_->p;
  const QPaintDevice* d = p->device();
  if (!d) return;
  p->save();
  p->resetTransform();
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRectF(0, 0, d->width(), d->height()), qcolor(c));
  p->restore();
}

// ---- lines and shapes ----

namespace {

void stroke(Graphics::Impl& g, const Pen& pen, const QPainterPath& path, bool open) {
  bool native = true;
  const QPen q = qpen(pen, &native);
  g.p->strokePath(path, q);
  if (!native && open) draw_caps(g.p, pen, path);
}

void fill(Graphics::Impl& g, const Brush& brush, const QPainterPath& path) {
  if (!brush.valid()) {
    g.last = Status::kInvalidParameter;
    return;
  }
  g.p->fillPath(path, qbrush(brush, g.p->worldTransform()));
}

}  // namespace

void Graphics::draw_line(const Pen& pen, PointF a, PointF b) {
  QPainterPath path;
  path.moveTo(qpoint(a));
  path.lineTo(qpoint(b));
  stroke(*impl_, pen, path, true);
}

void Graphics::draw_lines(const Pen& pen, std::span<const PointF> points) {
  if (points.size() < 2) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  stroke(*impl_, pen, polyline(points, false), true);
}

void Graphics::draw_rectangle(const Pen& pen, const RectF& r) {
  if (r.width < 0 || r.height < 0) return;
  QPainterPath path;
  path.addRect(qrect(r));
  stroke(*impl_, pen, path, false);
}

void Graphics::fill_rectangle(const Brush& brush, const RectF& r) {
  if (r.empty()) return;
  if (!brush.valid()) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  impl_->p->fillRect(qrect(r), qbrush(brush, impl_->p->worldTransform()));
}

void Graphics::draw_ellipse(const Pen& pen, const RectF& r) {
  QPainterPath path;
  path.addEllipse(qrect(r));
  stroke(*impl_, pen, path, false);
}

void Graphics::fill_ellipse(const Brush& brush, const RectF& r) {
  if (r.empty()) return;
  QPainterPath path;
  path.addEllipse(qrect(r));
  fill(*impl_, brush, path);
}

void Graphics::draw_arc(const Pen& pen, const RectF& ellipse, double start, double sweep) {
  if (ellipse.empty()) return;
  QPainterPath path;
  add_arc(path, ellipse, start, sweep, false);
  stroke(*impl_, pen, path, std::fabs(sweep) < 360.0);
}

void Graphics::draw_pie(const Pen& pen, const RectF& ellipse, double start, double sweep) {
  if (ellipse.empty()) return;
  GraphicsPath path;
  path.add_pie(ellipse, start, sweep);
  stroke(*impl_, pen, path.impl().path, false);
}

void Graphics::fill_pie(const Brush& brush, const RectF& ellipse, double start, double sweep) {
  if (ellipse.empty()) return;
  GraphicsPath path;
  path.add_pie(ellipse, start, sweep);
  fill(*impl_, brush, path.impl().path);
}

void Graphics::draw_polygon(const Pen& pen, std::span<const PointF> points) {
  if (points.size() < 2) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  stroke(*impl_, pen, polyline(points, true), false);
}

void Graphics::fill_polygon(const Brush& brush, std::span<const PointF> points, FillMode mode) {
  if (points.size() < 2) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  QPainterPath path = polyline(points, true);
  path.setFillRule(mode == FillMode::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
  fill(*impl_, brush, path);
}

void Graphics::fill_and_draw_polygon(const Brush* brush, const Pen& pen,
                                     std::span<const PointF> points, FillMode mode) {
  if (points.size() < 2 || (brush && !brush->valid())) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  QPolygonF& ring = impl_->ring;
  ring.resize(static_cast<qsizetype>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) ring[static_cast<qsizetype>(i)] = qpoint(points[i]);
  QPainter* p = impl_->p;
  if (brush) {
    p->setPen(Qt::NoPen);
    p->setBrush(qbrush(*brush, p->worldTransform()));
    p->drawPolygon(ring, mode == FillMode::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
  }
  bool native = true;
  p->setPen(qpen(pen, &native));
  p->setBrush(Qt::NoBrush);
  p->drawPolygon(ring);
  p->setPen(Qt::NoPen);
}

void Graphics::draw_curve(const Pen& pen, std::span<const PointF> points, double tension) {
  if (points.size() < 2) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  QPainterPath path;
  add_cardinal(path, points, tension, false, false);
  stroke(*impl_, pen, path, true);
}

void Graphics::draw_closed_curve(const Pen& pen, std::span<const PointF> points, double tension) {
  if (points.size() < 3) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  QPainterPath path;
  add_cardinal(path, points, tension, true, false);
  stroke(*impl_, pen, path, false);
}

void Graphics::fill_closed_curve(const Brush& brush, std::span<const PointF> points, FillMode mode,
                                 double tension) {
  if (points.size() < 3) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  QPainterPath path;
  add_cardinal(path, points, tension, true, false);
  path.setFillRule(mode == FillMode::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
  fill(*impl_, brush, path);
}

void Graphics::draw_path(const Pen& pen, const GraphicsPath& path) {
  stroke(*impl_, pen, path.impl().path, true);
}

void Graphics::fill_path(const Brush& brush, const GraphicsPath& path) {
  fill(*impl_, brush, path.impl().path);
}

// ---- strings ----

namespace {

const cached_font& font_for(const Graphics::Impl& g, const Font& font, double* em_px) {
  const QPaintDevice* d = g.p->device();
  const double device_dpi = d ? d->logicalDpiY() : kDefaultDpi;
  *em_px = font.em_pixels(g.dpi_y);
  return font_of(font.family(), font.style(), *em_px, device_dpi,
                 text_anti_aliased(g.settings.text_hint));
}

// One line at a point in a solid colour, the labels of a map: drawn from the
// cached shaping, placed as layout_text places it.
bool single_line_at_point(std::u16string_view text, const Font& font, const Brush& brush,
                          const RectF& layout) {
  if (brush.kind() != Brush::Kind::kSolid || layout.width > 0 || layout.height > 0) return false;
  if (font.underline() || font.strikeout()) return false;
  return text.find_first_of(u"\r\n\t") == std::u16string_view::npos;
}

void draw_text(Graphics::Impl& g, std::u16string_view text, const Font& font, const Brush& brush,
               const RectF& layout, const StringFormat& format) {
  if (!brush.valid()) {
    g.last = Status::kInvalidParameter;
    return;
  }
  if (text.empty() || !g.p->isActive()) return;
  double em = 0;
  const cached_font& cached = font_for(g, font, &em);
  QPainter* p = g.p;
  if (single_line_at_point(text, font, brush, layout)) {
    const single_line& line = single_line_of(cached, text);
    const double pad = (format.flags & kStringTypographic) ? 0.0 : em / 6.0;
    const double x = aligned(format.alignment, layout.x, 0, line.width + 2 * pad) + pad;
    const double top = aligned(format.line_alignment, layout.y, 0, cached.metrics.lineSpacing());
    const QPointF origin(x, top + cached.metrics.ascent() - line.ascent);
    const QPen old_pen = p->pen();
    p->setPen(QPen(qcolor(brush.color())));
    for (const QGlyphRun& run : line.runs) p->drawGlyphRun(origin, run);
    p->setPen(old_pen);
    return;
  }
  const QFont& f = cached.font;
  const TextBlock block = layout_text(qstring(text), f, g.p->device(), em, qrect(layout), format);
  p->save();
  if (!layout.empty() && !(format.flags & kStringNoClip))
    p->setClipRect(qrect(layout), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (brush.kind() == Brush::Kind::kSolid) {
    p->setPen(QPen(qcolor(brush.color())));
    p->setFont(f);
    for (const TextLine& line : block.lines) p->drawText(QPointF(line.x, line.baseline), line.text);
  } else {
    // Outlines are sized for the screen unless the font is bound to the
    // device it was made for.
    const QFont on_device = g.p->device() ? QFont(f, g.p->device()) : f;
    QPainterPath glyphs;
    for (const TextLine& line : block.lines)
      glyphs.addText(QPointF(line.x, line.baseline), on_device, line.text);
    p->fillPath(glyphs, qbrush(brush, p->worldTransform()));
  }
  p->restore();
}

RectF measure(const Graphics::Impl& g, std::u16string_view text, const Font& font,
              const RectF& layout, const StringFormat& format) {
  double em = 0;
  const QFont& f = font_for(g, font, &em).font;
  const QPaintDevice* device = g.p->device() ? g.p->device() : measuring_device();
  const TextBlock block = layout_text(qstring(text), f, device, em, qrect(layout), format);
  return {block.box.x(), block.box.y(), block.box.width(), block.box.height()};
}

}  // namespace

void Graphics::draw_string(std::u16string_view text, const Font& font, const Brush& brush,
                           PointF origin, const StringFormat& format) {
  draw_text(*impl_, text, font, brush, RectF{origin.x, origin.y, 0, 0}, format);
}
void Graphics::draw_string(std::u16string_view text, const Font& font, const Brush& brush,
                           const RectF& layout, const StringFormat& format) {
  draw_text(*impl_, text, font, brush, layout, format);
}
void Graphics::draw_string(std::string_view text, const Font& font, const Brush& brush,
                           PointF origin, const StringFormat& format) {
  draw_string(std::u16string_view(platform::cp1252_to_utf16(text)), font, brush, origin, format);
}
void Graphics::draw_string(std::string_view text, const Font& font, const Brush& brush,
                           const RectF& layout, const StringFormat& format) {
  draw_string(std::u16string_view(platform::cp1252_to_utf16(text)), font, brush, layout, format);
}
RectF Graphics::measure_string(std::u16string_view text, const Font& font, PointF origin,
                               const StringFormat& format) const {
  return measure(*impl_, text, font, RectF{origin.x, origin.y, 0, 0}, format);
}
RectF Graphics::measure_string(std::u16string_view text, const Font& font, const RectF& layout,
                               const StringFormat& format) const {
  return measure(*impl_, text, font, layout, format);
}
RectF Graphics::measure_string(std::string_view text, const Font& font, PointF origin,
                               const StringFormat& format) const {
  return measure(*impl_, platform::cp1252_to_utf16(text), font, RectF{origin.x, origin.y, 0, 0}, format);
}

// ---- images ----

namespace {

// Draws `source` of the image into `dest` under the extra transform (applied
// before the world transform), recolouring through the attributes.
void draw_image_impl(Graphics::Impl& g, const Bitmap& bitmap, const QRectF& dest, QRectF source,
                     const QTransform* extra, const ImageAttributes* attributes) {
  const QImage& image = bitmap.impl().image;
  if (image.isNull() || source.width() <= 0 || source.height() <= 0) {
    g.last = Status::kInvalidParameter;
    return;
  }
  QImage recoloured;
  const QImage* drawn = &image;
  if (attributes && !attributes->is_identity()) {
    const QRect area = source.toAlignedRect().intersected(image.rect());
    if (area.isEmpty()) return;
    recoloured = image.copy(area).convertToFormat(QImage::Format_ARGB32);
    source.translate(-area.topLeft());
    if (!smooth_images(g.settings.interpolation)) {
      // Recolouring costs per source pixel: when the image is drawn smaller
      // than it is, take the nearest pixels at the drawn size first, which
      // picks the same pixels the nearest-pixel drawing would.
      const QTransform t = extra ? *extra * g.p->worldTransform() : g.p->worldTransform();
      const QPointF o = t.map(dest.topLeft());
      const double dev_w = QLineF(o, t.map(dest.topRight())).length();
      const double dev_h = QLineF(o, t.map(dest.bottomLeft())).length();
      const int tw = std::min(area.width(), int(std::ceil(area.width() * dev_w / source.width())) + 1);
      const int th = std::min(area.height(), int(std::ceil(area.height() * dev_h / source.height())) + 1);
      if (tw > 0 && th > 0 && (tw < area.width() || th < area.height())) {
        const double kx = double(tw) / area.width(), ky = double(th) / area.height();
        recoloured = recoloured.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        source = QRectF(source.x() * kx, source.y() * ky, source.width() * kx, source.height() * ky);
      }
    }
    for (int y = 0; y < recoloured.height(); ++y)
      attributes->apply(reinterpret_cast<uint32_t*>(recoloured.scanLine(y)), size_t(recoloured.width()));
    drawn = &recoloured;
  }
  QPainter* p = g.p;
  if (extra) {
    p->save();
    p->setWorldTransform(*extra, true);
  }
  p->drawImage(dest, *drawn, source);
  if (extra) p->restore();
}

}  // namespace

void Graphics::draw_image(const Bitmap& image, double x, double y) {
  draw_image_impl(*impl_, image, QRectF(x, y, image.width(), image.height()),
                  QRectF(0, 0, image.width(), image.height()), nullptr, nullptr);
}

void Graphics::draw_image(const Bitmap& image, const RectF& dest) {
  draw_image_impl(*impl_, image, qrect(dest), QRectF(0, 0, image.width(), image.height()), nullptr,
                  nullptr);
}

void Graphics::draw_image(const Bitmap& image, const RectF& dest, const RectF& source,
                          const ImageAttributes* attributes) {
  draw_image_impl(*impl_, image, qrect(dest), qrect(source), nullptr, attributes);
}

void Graphics::draw_image(const Bitmap& image, const std::array<PointF, 3>& dest,
                          const RectF& source, const ImageAttributes* attributes) {
  if (source.width <= 0 || source.height <= 0) {
    impl_->last = Status::kInvalidParameter;
    return;
  }
  // The affine map taking the source rectangle's corners to the three points.
  const PointF p0 = dest[0], p1 = dest[1], p2 = dest[2];
  const double m11 = (p1.x - p0.x) / source.width, m12 = (p1.y - p0.y) / source.width;
  const double m21 = (p2.x - p0.x) / source.height, m22 = (p2.y - p0.y) / source.height;
  const QTransform map(m11, m12, m21, m22, p0.x - source.x * m11 - source.y * m21,
                       p0.y - source.x * m12 - source.y * m22);
  draw_image_impl(*impl_, image, qrect(source), qrect(source), &map, attributes);
}

}  // namespace platform::gfx
