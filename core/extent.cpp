#include "core/extent.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace velmo {
namespace {

int32_t whole(double v) {
  const double c = std::ceil(v);
  if (std::isnan(c)) return 0;
  if (c >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(c);
}

}  // namespace

double extent::absolute_width() const { return std::fabs(x2 - x1); }
double extent::absolute_height() const { return std::fabs(y2 - y1); }
int32_t extent::whole_width() const { return whole(absolute_width()); }
int32_t extent::whole_height() const { return whole(absolute_height()); }

void extent::set(double ax1, double ay1, double ax2, double ay2) {
  x1 = ax1;
  y1 = ay1;
  x2 = ax2;
  y2 = ay2;
}

void extent::set_corners(const platform::geo_point& a, const platform::geo_point& b) {
  set(a.x, a.y, b.x, b.y);
}

void extent::normalize() {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
}

extent extent::normalized() const {
  extent e = *this;
  e.normalize();
  return e;
}

void extent::expand(double x, double y) {
  if (x < x1) x1 = x;
  else if (x > x2) x2 = x;
  if (y < y1) y1 = y;
  else if (y > y2) y2 = y;
}

void extent::expand(double ax1, double ay1, double ax2, double ay2) {
  if (ax1 < x1) x1 = ax1;
  if (ay1 < y1) y1 = ay1;
  if (ax2 > x2) x2 = ax2;
  if (ay2 > y2) y2 = ay2;
}

void extent::union_into(extent& other) const { other.expand(x1, y1, x2, y2); }

void extent::scale(double f) {
  if (f == 1.0) return;
  const platform::geo_point c = centre();
  const double hw = absolute_width() * f / 2, hh = absolute_height() * f / 2;
  set(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
  normalize();
}

bool extent::contains(double x, double y) const {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool extent::within(const extent& o) const {
  return o.x1 <= x1 && x1 <= o.x2 && o.x1 <= x2 && x2 <= o.x2 && o.y1 <= y1 && y1 <= o.y2 &&
         o.y1 <= y2 && y2 <= o.y2;
}

bool extent::intersects(const extent& b) const {
  return x2 >= b.x1 && x1 <= b.x2 && y2 >= b.y1 && y1 <= b.y2;
}

angle angle::from_degrees(int32_t degrees) {
  angle a;
  a.radians = degrees * std::numbers::pi / 180.0;
  a.sine = std::sin(a.radians);
  a.cosine = std::cos(a.radians);
  return a;
}

}  // namespace velmo
