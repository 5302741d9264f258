// Inside the footprint library: the drawing buffer, the transform between
// map units and raster pixels, and the prepared trees.
//
// The raster draws 4 pixels a map unit; raster rows grow with map y. A
// buffer is used by one call at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ntt_geometry.h"
#include "olivegrove/tarnooliar.h"
#include "platform/gfx/mono_bitmap.h"

struct velmo::oli_buffer {
  platform::gfx::MonoBitmap raster;  // 0 background, 1 drawn
  std::vector<uint8_t> snapshot;     // all rows of the raster during a pass
  int32_t requested_side = 0;        // 0: the default side, framed for the exterior fill
};

namespace velmo::olive {

inline constexpr double kPixelsPerUnit = 4.0;
inline constexpr double kMargin = 44.0;  // map units round the trees
// Coordinates from this magnitude on are refused: there the doubles are
// coarser than an eighth of a map unit, and far out the margin round the
// trees vanishes in rounding (a box of no width, NaN coordinates).
inline constexpr double kMaxCoordinate = 1e15;

// A square buffer; side 0 gives OLI_DEFAULT_SIDE, with the frame.
oli_buffer* oli_create_buffer(int32_t side);
void oli_release_buffer(oli_buffer* b);

struct oli_raster_transform {
  double minx = 0, miny = 0, maxx = 0, maxy = 0;  // map box
  double dx = 0, dy = 0;                          // its differences
  double rx = 0, ry = 0;                          // raster box (rx, ry)-(rx + w, ry + h)
  double w = 0, h = 0;                            // its differences

  void set_raster_box(double x1, double y1, double x2, double y2) {
    rx = x1, ry = y1;
    w = x2 - x1, h = y2 - y1;
  }
  void set_map_box(double x1, double y1, double x2, double y2) {
    minx = x1, miny = y1, maxx = x2, maxy = y2;
    dx = maxx - minx, dy = maxy - miny;
  }
  ntt_point to_raster(double x, double y) const {
    return {(x - minx) * kPixelsPerUnit, (y - miny) * kPixelsPerUnit};
  }
  ntt_point to_map(double px, double py) const {
    return {minx + (px - rx) * dx / w, miny + (py - ry) * dy / h};
  }
  // The scanned columns and rows.
  int32_t scan_width() const { return int32_t(w); }
  int32_t scan_height() const { return int32_t(h); }
};

struct oli_tree_entry {
  double px, py;      // raster location
  int32_t links = 0;  // links made in the current attempt
};

// The widened box of the trees, the transform and one entry per tree.
// False when there is no tree or a coordinate is not finite or not below
// kMaxCoordinate in magnitude.
bool oli_prepare_trees(const oli_trees& trees, std::vector<oli_tree_entry>& entries,
                       oli_raster_transform& t);

// The side of a raster of its own for the transform's box: the ceiling of
// the larger of its raster width and height.
int64_t oli_fitting_side(const oli_raster_transform& t);
// A buffer of its own for the box, no larger than the box needs: as wide and
// high as the box (the part of a square raster beyond the scanned area
// changes nothing but the time the exterior fill takes). The caller checks
// oli_fitting_side against the cap first.
oli_buffer* oli_create_fitting_buffer(const oli_raster_transform& t);

// Whether a buffer can take the transform's box: the scanned area, and on a
// default buffer the frame of the exterior fill too.
bool oli_buffer_fits(const oli_buffer& b, const oli_raster_transform& t);

}  // namespace velmo::olive
