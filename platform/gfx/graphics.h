// A graphics object: draws lines, shapes, paths, strings and images onto a
// bitmap or onto a window being painted (see qt_bridge.h for the latter).
//
// Coordinates are world units mapped to device pixels by the transform
// (identity at start); pixel (i, j) covers [i, i + 1) x [j, j + 1). Angles
// are degrees clockwise on the screen. Settings (smoothing, interpolation,
// compositing, text rendering, transform, clip) hold until changed or until
// restore() returns to a saved state. A call given unusable arguments (too
// few points, an invalid brush, a missing image) draws nothing and leaves
// the reason for last_status(). The target must outlive the graphics object;
// drawing is finished when a call returns. One thread at a time; drawing on
// a window only from the thread that paints it.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/image_attributes.h"
#include "platform/gfx/path.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/status.h"
#include "platform/gfx/string_format.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace platform::gfx {

enum class SmoothingMode { kDefault = 0, kHighSpeed = 1, kHighQuality = 2, kNone = 3, kAntiAlias = 4 };
enum class InterpolationMode {
  kDefault = 0,
  kLowQuality = 1,
  kHighQuality = 2,
  kBilinear = 3,
  kBicubic = 4,
  kNearestNeighbor = 5,
  kHighQualityBilinear = 6,
  kHighQualityBicubic = 7,
};
enum class CompositingQuality { kDefault = 0, kHighSpeed = 1, kHighQuality = 2, kGammaCorrected = 3, kAssumeLinear = 4 };
enum class CompositingMode { kSourceOver = 0, kSourceCopy = 1 };
enum class TextRenderingHint {
  kSystemDefault = 0,
  kSingleBitPerPixelGridFit = 1,
  kSingleBitPerPixel = 2,
  kAntiAliasGridFit = 3,
  kAntiAlias = 4,
  kClearTypeGridFit = 5,
};
enum class CombineMode { kReplace = 0, kIntersect = 1 };

class Graphics {
 public:
  struct Impl;

  // Draws onto the bitmap (any 32-bit format).
  explicit Graphics(Bitmap& target);
  explicit Graphics(std::unique_ptr<Impl> impl);
  ~Graphics();
  Graphics(Graphics&&) noexcept;
  Graphics& operator=(Graphics&&) noexcept;

  // The reason of the most recent failed call since the last look; reading
  // it resets it to kOk.
  Status last_status();

  // Smoothing: kHighQuality and kAntiAlias anti-alias lines and shape edges;
  // the others do not (the default). Interpolation: kLowQuality and
  // kNearestNeighbor take the nearest source pixel; the others filter.
  void set_smoothing_mode(SmoothingMode m);
  SmoothingMode smoothing_mode() const;
  void set_interpolation_mode(InterpolationMode m);
  InterpolationMode interpolation_mode() const;
  // Kept for callers that save and restore it; drawing does not depend on it.
  void set_compositing_quality(CompositingQuality q);
  CompositingQuality compositing_quality() const;
  // kSourceCopy replaces target pixels, alpha included.
  void set_compositing_mode(CompositingMode m);
  CompositingMode compositing_mode() const;
  void set_text_rendering_hint(TextRenderingHint h);
  TextRenderingHint text_rendering_hint() const;

  double dpi_x() const;
  double dpi_y() const;

  // Transform from world to device.
  void set_transform(const Matrix& m);
  Matrix transform() const;
  void reset_transform();
  void multiply_transform(const Matrix& m, MatrixOrder order = MatrixOrder::kPrepend);
  void translate_transform(double dx, double dy, MatrixOrder order = MatrixOrder::kPrepend);
  void scale_transform(double sx, double sy, MatrixOrder order = MatrixOrder::kPrepend);
  void rotate_transform(double degrees, MatrixOrder order = MatrixOrder::kPrepend);

  // Clip areas are given in world coordinates and kept in device space.
  void set_clip(const RectF& r, CombineMode mode = CombineMode::kReplace);
  void set_clip(const GraphicsPath& path, CombineMode mode = CombineMode::kReplace);
  void intersect_clip(const RectF& r) { set_clip(r, CombineMode::kIntersect); }
  void reset_clip();
  bool has_clip() const;
  // In world coordinates; the whole target when there is no clip.
  RectF clip_bounds() const;

  // Saves every setting above; restore(token) returns to it and drops the
  // states saved after it.
  uint32_t save();
  void restore(uint32_t token);

  void clear(Color c);

  void draw_line(const Pen& pen, PointF a, PointF b);
  void draw_line(const Pen& pen, double x1, double y1, double x2, double y2) {
    draw_line(pen, {x1, y1}, {x2, y2});
  }
  void draw_lines(const Pen& pen, std::span<const PointF> points);
  void draw_rectangle(const Pen& pen, const RectF& r);
  void draw_rectangle(const Pen& pen, double x, double y, double w, double h) {
    draw_rectangle(pen, {x, y, w, h});
  }
  void fill_rectangle(const Brush& brush, const RectF& r);
  void fill_rectangle(const Brush& brush, double x, double y, double w, double h) {
    fill_rectangle(brush, {x, y, w, h});
  }
  void draw_ellipse(const Pen& pen, const RectF& r);
  void fill_ellipse(const Brush& brush, const RectF& r);
  void draw_arc(const Pen& pen, const RectF& ellipse, double start_degrees, double sweep_degrees);
  void draw_pie(const Pen& pen, const RectF& ellipse, double start_degrees, double sweep_degrees);
  void fill_pie(const Brush& brush, const RectF& ellipse, double start_degrees, double sweep_degrees);
  void draw_polygon(const Pen& pen, std::span<const PointF> points);
  void fill_polygon(const Brush& brush, std::span<const PointF> points,
                    FillMode mode = FillMode::kAlternate);
  // One ring filled (brush null: not filled) and then outlined, as
  // fill_polygon and draw_polygon would, drawn from one polygon the object
  // keeps for the next call: the map's many single-ring shapes.
  void fill_and_draw_polygon(const Brush* brush, const Pen& pen, std::span<const PointF> points,
                             FillMode mode = FillMode::kAlternate);
  void draw_curve(const Pen& pen, std::span<const PointF> points, double tension = 0.5);
  void draw_closed_curve(const Pen& pen, std::span<const PointF> points, double tension = 0.5);
  void fill_closed_curve(const Brush& brush, std::span<const PointF> points,
                         FillMode mode = FillMode::kAlternate, double tension = 0.5);
  void draw_path(const Pen& pen, const GraphicsPath& path);
  void fill_path(const Brush& brush, const GraphicsPath& path);

  // Strings; narrow texts are Windows-1252. A layout rectangle of zero width
  // and height behaves as its corner point.
  void draw_string(std::u16string_view text, const Font& font, const Brush& brush, PointF origin,
                   const StringFormat& format = {});
  void draw_string(std::u16string_view text, const Font& font, const Brush& brush,
                   const RectF& layout, const StringFormat& format = {});
  void draw_string(std::string_view text, const Font& font, const Brush& brush, PointF origin,
                   const StringFormat& format = {});
  void draw_string(std::string_view text, const Font& font, const Brush& brush,
                   const RectF& layout, const StringFormat& format = {});
  // The rectangle the text occupies as draw_string would place it.
  RectF measure_string(std::u16string_view text, const Font& font, PointF origin,
                       const StringFormat& format = {}) const;
  RectF measure_string(std::u16string_view text, const Font& font, const RectF& layout,
                       const StringFormat& format = {}) const;
  RectF measure_string(std::string_view text, const Font& font, PointF origin,
                       const StringFormat& format = {}) const;

  // Images: at their pixel size with the top-left corner at the point; into
  // a rectangle; or the source rectangle (pixels) into the parallelogram with
  // upper-left, upper-right and lower-left corners dest[0], dest[1], dest[2].
  void draw_image(const Bitmap& image, double x, double y);
  void draw_image(const Bitmap& image, const RectF& dest);
  void draw_image(const Bitmap& image, const RectF& dest, const RectF& source,
                  const ImageAttributes* attributes = nullptr);
  void draw_image(const Bitmap& image, const std::array<PointF, 3>& dest, const RectF& source,
                  const ImageAttributes* attributes = nullptr);

  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
