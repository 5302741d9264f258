#include "platform/gfx/path.h"

#include "platform/gfx/qt_internal.h"

namespace platform::gfx {

GraphicsPath::GraphicsPath(FillMode mode) : impl_(std::make_unique<Impl>()) { set_fill_mode(mode); }
GraphicsPath::~GraphicsPath() = default;
GraphicsPath::GraphicsPath(const GraphicsPath& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
GraphicsPath& GraphicsPath::operator=(const GraphicsPath& o) {
  if (this != &o) *impl_ = *o.impl_;
  return *this;
}
GraphicsPath::GraphicsPath(GraphicsPath&& o) noexcept : impl_(std::make_unique<Impl>()) {
  std::swap(impl_, o.impl_);
}
GraphicsPath& GraphicsPath::operator=(GraphicsPath&& o) noexcept {
  std::swap(impl_, o.impl_);
  return *this;
}

FillMode GraphicsPath::fill_mode() const {
  return impl_->path.fillRule() == Qt::WindingFill ? FillMode::kWinding : FillMode::kAlternate;
}
void GraphicsPath::set_fill_mode(FillMode mode) {
  impl_->path.setFillRule(mode == FillMode::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
}
void GraphicsPath::reset() {
  const Qt::FillRule rule = impl_->path.fillRule();
  impl_->path = QPainterPath();
  impl_->path.setFillRule(rule);
  impl_->figure_open = false;
}
bool GraphicsPath::empty() const { return impl_->path.elementCount() == 0; }

void GraphicsPath::start_figure() { impl_->figure_open = false; }
void GraphicsPath::close_figure() {
  if (impl_->figure_open) impl_->path.closeSubpath();
  impl_->figure_open = false;
}

void GraphicsPath::add_line(PointF a, PointF b) {
  if (impl_->figure_open) impl_->path.lineTo(qpoint(a)); else impl_->path.moveTo(qpoint(a));
  impl_->path.lineTo(qpoint(b));
  impl_->figure_open = true;
}

void GraphicsPath::add_lines(std::span<const PointF> points) {
  if (points.empty()) return;
  if (impl_->figure_open) impl_->path.lineTo(qpoint(points[0]));
  else impl_->path.moveTo(qpoint(points[0]));
  for (size_t i = 1; i < points.size(); ++i) impl_->path.lineTo(qpoint(points[i]));
  impl_->figure_open = true;
}

void GraphicsPath::add_bezier(PointF p1, PointF c1, PointF c2, PointF p2) {
  if (impl_->figure_open) impl_->path.lineTo(qpoint(p1)); else impl_->path.moveTo(qpoint(p1));
  impl_->path.cubicTo(qpoint(c1), qpoint(c2), qpoint(p2));
  impl_->figure_open = true;
}

void GraphicsPath::add_arc(const RectF& ellipse, double start_degrees, double sweep_degrees) {
  gfx::add_arc(impl_->path, ellipse, start_degrees, sweep_degrees, impl_->figure_open);
  impl_->figure_open = true;
}

void GraphicsPath::add_curve(std::span<const PointF> points, double tension) {
  if (points.empty()) return;
  add_cardinal(impl_->path, points, tension, false, impl_->figure_open);
  impl_->figure_open = true;
}

void GraphicsPath::add_rectangle(const RectF& r) {
  impl_->path.addRect(qrect(r));
  impl_->figure_open = false;
}

void GraphicsPath::add_ellipse(const RectF& r) {
  impl_->path.addEllipse(qrect(r));
  impl_->figure_open = false;
}

void GraphicsPath::add_pie(const RectF& ellipse, double start_degrees, double sweep_degrees) {
  impl_->path.moveTo(qrect(ellipse).center());
  gfx::add_arc(impl_->path, ellipse, start_degrees, sweep_degrees, true);
  impl_->path.closeSubpath();
  impl_->figure_open = false;
}

void GraphicsPath::add_polygon(std::span<const PointF> points) {
  if (points.size() < 2) return;
  impl_->path.reserve(impl_->path.elementCount() + int(points.size()) + 1);
  impl_->path.moveTo(qpoint(points[0]));
  for (size_t i = 1; i < points.size(); ++i) impl_->path.lineTo(qpoint(points[i]));
  impl_->path.closeSubpath();
  impl_->figure_open = false;
}

void GraphicsPath::add_closed_curve(std::span<const PointF> points, double tension) {
  if (points.size() < 2) return;
  add_cardinal(impl_->path, points, tension, true, false);
  impl_->figure_open = false;
}

void GraphicsPath::add_path(const GraphicsPath& other) {
  const Qt::FillRule rule = impl_->path.fillRule();
  impl_->path.addPath(other.impl_->path);
  impl_->path.setFillRule(rule);
  impl_->figure_open = false;
}

void GraphicsPath::add_string(std::u16string_view text, std::u16string_view family, int32_t style,
                              double em_size, PointF origin, const StringFormat& format) {
  add_string(text, family, style, em_size, RectF{origin.x, origin.y, 0, 0}, format);
}

void GraphicsPath::add_string(std::u16string_view text, std::u16string_view family, int32_t style,
                              double em_size, const RectF& layout, const StringFormat& format) {
  if (em_size <= 0) return;
  // Outlines come from a font of a fixed pixel size (independent of any
  // screen resolution), laid out at that size and scaled to the em size.
  constexpr int kRef = 256;
  const double k = em_size / kRef;
  QFont font = qfont(family, style, kRef, 96.0);
  font.setPixelSize(kRef);
  const QRectF ref_layout(layout.x / k, layout.y / k, layout.width / k, layout.height / k);
  const TextBlock block = layout_text(qstring(text), font, nullptr, kRef, ref_layout, format);
  const Qt::FillRule rule = impl_->path.fillRule();
  QPainterPath glyphs;
  for (const TextLine& line : block.lines) glyphs.addText(QPointF(line.x, line.baseline), font, line.text);
  impl_->path.addPath(QTransform::fromScale(k, k).map(glyphs));
  impl_->path.setFillRule(rule);
  impl_->figure_open = false;
}

void GraphicsPath::transform(const Matrix& m) { impl_->path = qtransform(m).map(impl_->path); }

RectF GraphicsPath::bounds() const {
  const QRectF r = impl_->path.boundingRect();
  return {r.x(), r.y(), r.width(), r.height()};
}

bool GraphicsPath::is_visible(PointF p) const { return impl_->path.contains(qpoint(p)); }

}  // namespace platform::gfx
