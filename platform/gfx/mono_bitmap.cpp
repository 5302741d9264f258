#include "platform/gfx/mono_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gfx {

MonoBitmap::MonoBitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_((width_ + 31) / 32 * 4),
      bits_(size_t(stride_) * size_t(height_), 0) {}

void MonoBitmap::clear(bool value) { std::fill(bits_.begin(), bits_.end(), value ? 0xFF : 0x00); }

bool MonoBitmap::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return (bits_[size_t(y) * size_t(stride_) + size_t(x >> 3)] >> (7 - (x & 7))) & 1;
}

void MonoBitmap::set_pixel(int x, int y, bool value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t& byte = bits_[size_t(y) * size_t(stride_) + size_t(x >> 3)];
  const uint8_t mask = uint8_t(0x80 >> (x & 7));
  byte = value ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}

void MonoBitmap::set_span(int y, int x0, int x1, bool value) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  for (int x = x0; x <= x1; ++x) set_pixel(x, y, value);
}

void MonoBitmap::fill_rect(int x0, int y0, int x1, int y1, bool value) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y) set_span(y, x0, x1 - 1, value);
}

void MonoBitmap::draw_line(double x0, double y0, double x1, double y1, double width, bool value) {
  if (width <= 1.0) {
    // Bresenham over the rounded end points.
    int ax = int(std::lround(x0)), ay = int(std::lround(y0));
    const int bx = int(std::lround(x1)), by = int(std::lround(y1));
    const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
    const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      set_pixel(ax, ay, value);
      if (ax == bx && ay == by) break;
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; ax += sx; }
      if (e2 <= dx) { err += dx; ay += sy; }
    }
    return;
  }
  const double r = width / 2.0, r2 = r * r;
  const double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  const int ymin = std::max(0, int(std::ceil(std::min(y0, y1) - r)));
  const int ymax = std::min(height_ - 1, int(std::floor(std::max(y0, y1) + r)));
  const int xmin = std::max(0, int(std::ceil(std::min(x0, x1) - r)));
  const int xmax = std::min(width_ - 1, int(std::floor(std::max(x0, x1) + r)));
  for (int y = ymin; y <= ymax; ++y) {
    int first = -1, last = -2;
    for (int x = xmin; x <= xmax; ++x) {
      double t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = x0 + t * vx - x, ey = y0 + t * vy - y;
      if (ex * ex + ey * ey <= r2) {
        if (first < 0) first = x;
        last = x;
      } else if (first >= 0) {
        break;  // the covered pixels of a row are contiguous
      }
    }
    if (first >= 0) set_span(y, first, last, value);
  }
}

int64_t MonoBitmap::flood_fill(int x, int y, bool value, bool eight_connected) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const bool target = get_pixel(x, y);
  if (target == value) return 0;
  int64_t changed = 0;
  struct Seed { int x, y; };
  std::vector<Seed> stack{{x, y}};
  const int reach = eight_connected ? 1 : 0;
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (get_pixel(s.x, s.y) != target) continue;
    int l = s.x, r = s.x;
    while (l > 0 && get_pixel(l - 1, s.y) == target) --l;
    while (r < width_ - 1 && get_pixel(r + 1, s.y) == target) ++r;
    set_span(s.y, l, r, value);
    changed += r - l + 1;
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      bool in_run = false;
      for (int nx = std::max(l - reach, 0); nx <= std::min(r + reach, width_ - 1); ++nx) {
        const bool match = get_pixel(nx, ny) == target;
        if (match && !in_run) stack.push_back({nx, ny});
        in_run = match;
      }
    }
  }
  return changed;
}

}  // namespace platform::gfx
