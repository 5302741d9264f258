// The pixel <-> map transform.

#include "mapctl/view_transform.h"

#include <cmath>

namespace velmo {

view_transform::view_transform() : w_{0, 0, 100, 100}, m_{0, 100, 100, 0} { differences(); }

void view_transform::set_window(const extent& w) {
  w_ = w;
  differences();
}

void view_transform::set_map(const extent& m) {
  m_ = m;
  differences();
}

void view_transform::differences() {
  dwx_ = w_.x1 - w_.x2;
  dwy_ = w_.y1 - w_.y2;
  dmx_ = m_.x1 - m_.x2;
  dmy_ = m_.y1 - m_.y2;
}

platform::gfx::PointF view_transform::map_to_window(double x, double y) const {
  const double px = dmx_ != 0 ? (x - m_.x2) * dwx_ / dmx_ + w_.x2 : w_.x2;
  const double py = dmy_ != 0 ? (y - m_.y2) * dwy_ / dmy_ + w_.y2 : w_.y2;
  return {px, py};
}

platform::geo_point view_transform::window_to_map(double px, double py) const {
  const double x = dwx_ != 0 ? (px - w_.x2) * dmx_ / dwx_ + m_.x2 : m_.x2;
  const double y = dwy_ != 0 ? (py - w_.y2) * dmy_ / dwy_ + m_.y2 : m_.y2;
  return {x, y};
}

double view_transform::window_length(double map_length) const {
  return dmx_ != 0 ? std::abs(map_length * dwx_ / dmx_) : 0.0;
}

}  // namespace velmo
