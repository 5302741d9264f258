// map_painter: the drawing calls through which the map control paints the
// map and its overlay. graphics_painter draws onto a platform graphics
// object; tests put a recording painter in its place to check what is drawn
// and in which order.
//
// Coordinates are window pixels. Settings (smoothing, interpolation,
// compositing quality) hold until changed. Images are decoded by load_image
// so a recording painter can hand out its own.
//
// A painter borrows its target for its lifetime. One thread at a time (the
// thread that paints).
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "mapctl/outlined_labels.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/image_attributes.h"
#include "platform/gfx/path.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/string_format.h"

namespace velmo {

namespace gfx = platform::gfx;

class map_painter {
 public:
  virtual ~map_painter() = default;

  virtual void set_smoothing(gfx::SmoothingMode m) = 0;
  virtual gfx::SmoothingMode smoothing() const = 0;
  virtual void set_interpolation(gfx::InterpolationMode m) = 0;
  virtual gfx::InterpolationMode interpolation() const = 0;
  virtual void set_compositing_quality(gfx::CompositingQuality q) = 0;
  virtual gfx::CompositingQuality compositing_quality() const = 0;

  virtual void draw_line(const gfx::Pen& pen, gfx::PointF a, gfx::PointF b) = 0;
  virtual void draw_rectangle(const gfx::Pen& pen, const gfx::RectF& r) = 0;
  virtual void fill_rectangle(const gfx::Brush& brush, const gfx::RectF& r) = 0;
  virtual void draw_ellipse(const gfx::Pen& pen, const gfx::RectF& r) = 0;
  virtual void fill_ellipse(const gfx::Brush& brush, const gfx::RectF& r) = 0;
  virtual void draw_arc(const gfx::Pen& pen, const gfx::RectF& r, double start, double sweep) = 0;
  virtual void draw_path(const gfx::Pen& pen, const gfx::GraphicsPath& path) = 0;
  virtual void fill_path(const gfx::Brush& brush, const gfx::GraphicsPath& path) = 0;
  // One ring filled (brush null: not) and outlined; by default as a path
  // given to fill_path and draw_path.
  virtual void fill_and_draw_polygon(const gfx::Brush* brush, const gfx::Pen& pen,
                                     std::span<const gfx::PointF> ring);
  virtual void draw_string(std::u16string_view text, const gfx::Font& font, const gfx::Brush& brush,
                           gfx::PointF at, const gfx::StringFormat& format) = 0;
  virtual gfx::RectF measure_string(std::u16string_view text, const gfx::Font& font, gfx::PointF at,
                                    const gfx::StringFormat& format) const = 0;
  virtual void draw_image(const gfx::Bitmap& image, const gfx::RectF& dest,
                          const gfx::RectF& source, const gfx::ImageAttributes* attributes) = 0;
  virtual void draw_image(const gfx::Bitmap& image, const std::array<gfx::PointF, 3>& dest,
                          const gfx::RectF& source, const gfx::ImageAttributes* attributes) = 0;
  // An outlined label at its anchor: by default its path, moved there, is
  // stroked with its pen and filled with its colour.
  virtual void draw_outlined_label(const outlined_label& label, gfx::PointF at);
  // The image file (Windows-1252 path), or null when it cannot be read.
  virtual std::unique_ptr<gfx::Bitmap> load_image(std::string_view path) const;
};

// Draws onto a graphics object.
class graphics_painter : public map_painter {
 public:
  explicit graphics_painter(gfx::Graphics& g) : g_(g) {}

  void set_smoothing(gfx::SmoothingMode m) override { g_.set_smoothing_mode(m); }
  gfx::SmoothingMode smoothing() const override { return g_.smoothing_mode(); }
  void set_interpolation(gfx::InterpolationMode m) override { g_.set_interpolation_mode(m); }
  gfx::InterpolationMode interpolation() const override { return g_.interpolation_mode(); }
  void set_compositing_quality(gfx::CompositingQuality q) override {
    g_.set_compositing_quality(q);
  }
  gfx::CompositingQuality compositing_quality() const override { return g_.compositing_quality(); }

  void draw_line(const gfx::Pen& pen, gfx::PointF a, gfx::PointF b) override {
    g_.draw_line(pen, a, b);
  }
  void draw_rectangle(const gfx::Pen& pen, const gfx::RectF& r) override {
    g_.draw_rectangle(pen, r);
  }
  void fill_rectangle(const gfx::Brush& brush, const gfx::RectF& r) override {
    g_.fill_rectangle(brush, r);
  }
  void draw_ellipse(const gfx::Pen& pen, const gfx::RectF& r) override { g_.draw_ellipse(pen, r); }
  void fill_ellipse(const gfx::Brush& brush, const gfx::RectF& r) override {
    g_.fill_ellipse(brush, r);
  }
  void draw_arc(const gfx::Pen& pen, const gfx::RectF& r, double start, double sweep) override {
    g_.draw_arc(pen, r, start, sweep);
  }
  void draw_path(const gfx::Pen& pen, const gfx::GraphicsPath& path) override {
    g_.draw_path(pen, path);
  }
  void fill_path(const gfx::Brush& brush, const gfx::GraphicsPath& path) override {
    g_.fill_path(brush, path);
  }
  void fill_and_draw_polygon(const gfx::Brush* brush, const gfx::Pen& pen,
                             std::span<const gfx::PointF> ring) override {
    g_.fill_and_draw_polygon(brush, pen, ring);
  }
  void draw_string(std::u16string_view text, const gfx::Font& font, const gfx::Brush& brush,
                   gfx::PointF at, const gfx::StringFormat& format) override {
    g_.draw_string(text, font, brush, at, format);
  }
  gfx::RectF measure_string(std::u16string_view text, const gfx::Font& font, gfx::PointF at,
                            const gfx::StringFormat& format) const override {
    return g_.measure_string(text, font, at, format);
  }
  void draw_image(const gfx::Bitmap& image, const gfx::RectF& dest, const gfx::RectF& source,
                  const gfx::ImageAttributes* attributes) override {
    g_.draw_image(image, dest, source, attributes);
  }
  void draw_image(const gfx::Bitmap& image, const std::array<gfx::PointF, 3>& dest,
                  const gfx::RectF& source, const gfx::ImageAttributes* attributes) override {
    g_.draw_image(image, dest, source, attributes);
  }
  // The label from the glyph cache, then from its kept image, at the anchor
  // rounded to whole pixels; the path as above when the graphics is scaled
  // or turned or the label's colours are translucent.
  void draw_outlined_label(const outlined_label& label, gfx::PointF at) override;

 private:
  gfx::Graphics& g_;
};

}  // namespace velmo
