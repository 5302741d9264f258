// A painter that records every drawing call (kind, colours, place, text)
// instead of drawing, so tests can check what the map draws and in which
// order. Images are "loaded" by name from a table the test fills; measuring
// gives a box of 7 pixels per character and the font's size high.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mapctl/map_painter.h"

namespace velmo::testing {

struct painted {
  std::string kind;     // "line", "rect", "fill_rect", "ellipse", "fill_ellipse", "arc",
                        // "path", "fill_path", "text", "image", "image3"
  uint32_t color = 0;   // pen or brush colour
  uint32_t second = 0;  // hatch background
  int hatch = -1;       // hatch style of a hatch brush
  double width = 0;     // pen width
  gfx::DashStyle dash = gfx::DashStyle::kSolid;
  gfx::LineJoin join = gfx::LineJoin::kMiter;
  gfx::RectF rect;      // rectangle, ellipse box, path bounds, image destination
  gfx::PointF a, b, c;  // line ends, text anchor, parallelogram corners
  std::u16string text;
  const gfx::ImageAttributes* attributes = nullptr;  // as given; may be gone
  std::optional<gfx::ImageAttributes> attributes_copy;
};

class recording_painter : public map_painter {
 public:
  std::vector<painted> ops;
  std::map<std::string, std::pair<int, int>> images;  // path -> size

  void set_smoothing(gfx::SmoothingMode m) override { smoothing_ = m; }
  gfx::SmoothingMode smoothing() const override { return smoothing_; }
  void set_interpolation(gfx::InterpolationMode m) override { interpolation_ = m; }
  gfx::InterpolationMode interpolation() const override { return interpolation_; }
  void set_compositing_quality(gfx::CompositingQuality q) override { quality_ = q; }
  gfx::CompositingQuality compositing_quality() const override { return quality_; }

  void draw_line(const gfx::Pen& pen, gfx::PointF a, gfx::PointF b) override {
    painted p = of(pen, "line");
    p.a = a, p.b = b;
    ops.push_back(p);
  }
  void draw_rectangle(const gfx::Pen& pen, const gfx::RectF& r) override {
    push(of(pen, "rect"), r);
  }
  void fill_rectangle(const gfx::Brush& b, const gfx::RectF& r) override {
    push(of(b, "fill_rect"), r);
  }
  void draw_ellipse(const gfx::Pen& pen, const gfx::RectF& r) override {
    push(of(pen, "ellipse"), r);
  }
  void fill_ellipse(const gfx::Brush& b, const gfx::RectF& r) override {
    push(of(b, "fill_ellipse"), r);
  }
  void draw_arc(const gfx::Pen& pen, const gfx::RectF& r, double, double) override {
    push(of(pen, "arc"), r);
  }
  void draw_path(const gfx::Pen& pen, const gfx::GraphicsPath& path) override {
    push(of(pen, "path"), path.bounds());
  }
  void fill_path(const gfx::Brush& b, const gfx::GraphicsPath& path) override {
    push(of(b, "fill_path"), path.bounds());
  }
  void draw_string(std::u16string_view text, const gfx::Font&, const gfx::Brush& b, gfx::PointF at,
                   const gfx::StringFormat&) override {
    painted p = of(b, "text");
    p.a = at;
    p.text = text;
    ops.push_back(p);
  }
  gfx::RectF measure_string(std::u16string_view text, const gfx::Font& font, gfx::PointF at,
                            const gfx::StringFormat&) const override {
    return {at.x, at.y, 7.0 * double(text.size()), font.size()};
  }
  void draw_image(const gfx::Bitmap&, const gfx::RectF& dest, const gfx::RectF&,
                  const gfx::ImageAttributes* attributes) override {
    painted p;
    p.kind = "image";
    p.rect = dest;
    p.attributes = attributes;
    if (attributes) p.attributes_copy = *attributes;
    ops.push_back(p);
  }
  void draw_image(const gfx::Bitmap&, const std::array<gfx::PointF, 3>& dest, const gfx::RectF&,
                  const gfx::ImageAttributes* attributes) override {
    painted p;
    p.kind = "image3";
    p.a = dest[0], p.b = dest[1], p.c = dest[2];
    p.attributes = attributes;
    if (attributes) p.attributes_copy = *attributes;
    ops.push_back(p);
  }
  std::unique_ptr<gfx::Bitmap> load_image(std::string_view path) const override {
    const auto it = images.find(std::string(path));
    if (it == images.end()) return nullptr;
    return std::make_unique<gfx::Bitmap>(it->second.first, it->second.second);
  }

  // The calls of one kind, in order.
  std::vector<painted> of_kind(std::string_view kind) const {
    std::vector<painted> out;
    for (const painted& p : ops)
      if (p.kind == kind) out.push_back(p);
    return out;
  }

 private:
  static painted of(const gfx::Pen& pen, const char* kind) {
    painted p;
    p.kind = kind;
    p.color = pen.color().argb();
    p.width = pen.width();
    p.dash = pen.dash_style();
    p.join = pen.line_join();
    return p;
  }
  static painted of(const gfx::Brush& b, const char* kind) {
    painted p;
    p.kind = kind;
    p.color = b.color().argb();
    if (b.kind() == gfx::Brush::Kind::kHatch) {
      p.hatch = b.hatch_style();
      p.second = b.second_color().argb();
    }
    return p;
  }
  void push(painted p, const gfx::RectF& r) {
    p.rect = r;
    ops.push_back(p);
  }

  gfx::SmoothingMode smoothing_ = gfx::SmoothingMode::kDefault;
  gfx::InterpolationMode interpolation_ = gfx::InterpolationMode::kDefault;
  gfx::CompositingQuality quality_ = gfx::CompositingQuality::kDefault;
};

}  // namespace velmo::testing
