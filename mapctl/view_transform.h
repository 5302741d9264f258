// view_transform: the linear map between window pixels and map units.
//
// It holds the window rectangle W (wx1, wy1, wx2, wy2; pixels, y down) and
// the map rectangle M (mx1, my1, mx2, my2; map units, my1 the north edge),
// and maps through their differences (dW = w1 - w2, dM = m1 - m2), so the
// corner 1 of W shows the corner 1 of M. Until set, W is (0, 0)-(100, 100)
// and M (0, 100)-(100, 0). A rectangle without width or height along an
// axis maps every point of that axis onto its second corner instead of
// dividing by zero.
//
// Plain value type; the map control keeps one. No locking.
#pragma once

#include "core/extent.h"
#include "platform/gfx/geometry.h"

namespace velmo {

class view_transform {
 public:
  view_transform();

  void set_window(const extent& w);
  void set_map(const extent& m);
  const extent& window() const { return w_; }
  const extent& map() const { return m_; }

  platform::gfx::PointF map_to_window(double x, double y) const;
  platform::geo_point window_to_map(double px, double py) const;
  // Pixel width of a map length along x (always positive).
  double window_length(double map_length) const;

 private:
  void differences();

  extent w_, m_;
  double dwx_ = 0, dwy_ = 0, dmx_ = 0, dmy_ = 0;
};

}  // namespace velmo
