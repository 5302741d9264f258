#include "platform/gfx/mono_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  if (x0 > x1) return;
  // Whole bytes at once; the bytes at either end keep their other pixels.
  uint8_t* row = bits_.data() + size_t(y) * size_t(stride_);
  const int b0 = x0 >> 3, b1 = x1 >> 3;
  const auto head = uint8_t(0xFF >> (x0 & 7)), tail = uint8_t(0xFF << (7 - (x1 & 7)));
  auto paint = [value](uint8_t& byte, uint8_t mask) {
    byte = value ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
  };
  if (b0 == b1) {
    paint(row[b0], uint8_t(head & tail));
    return;
  }
  paint(row[b0], head);
  if (b1 > b0 + 1) std::memset(row + b0 + 1, value ? 0xFF : 0x00, size_t(b1 - b0 - 1));
  paint(row[b1], tail);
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
  const double r_len = r * std::sqrt(len2);
  const double vy_over_vx = vx != 0 ? vy / vx : 0, len2_over_vx = vx != 0 ? len2 / vx : 0;
  const double vx_over_vy = vy != 0 ? vx / vy : 0,
               reach_across = vy != 0 ? r_len / std::fabs(vy) : 0;
  auto covered = [&](int x, int y) {
    double t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x0 + t * vx - x, ey = y0 + t * vy - y;
    return ex * ex + ey * ey <= r2;
  };
  const int ymin = std::max(0, int(std::max(std::ceil(std::min(y0, y1) - r), -1.0)));
  const int ymax = int(std::min(double(height_ - 1), std::floor(std::max(y0, y1) + r)));
  const double xmin = std::max(0.0, std::ceil(std::min(x0, x1) - r));
  const double xmax = std::min(double(width_ - 1), std::floor(std::max(x0, x1) + r));
  constexpr double kNone = std::numeric_limits<double>::infinity();
  // The stretch of a row is worked out to far better than this; only an
  // end this close to a pixel centre is settled by the distance itself.
  constexpr double kNear = 1e-7;
  for (int y = ymin; y <= ymax; ++y) {
    // The row's stretch of the band: the union of its two discs' and of the
    // strip's between them, which is one interval, as the band is convex.
    double lo = kNone, hi = -kNone;
    for (const double* c : {&x0, &x1}) {
      const double dy = y - (c == &x0 ? y0 : y1);
      if (dy * dy <= r2) {
        const double s = std::sqrt(r2 - dy * dy);
        lo = std::min(lo, *c - s);
        hi = std::max(hi, *c + s);
      }
    }
    if (len2 > 0) {
      // The strip: 0 <= t <= 1, between the lines through the two ends at
      // right angles to the segment, and at most r from the segment's line.
      const double dy = y - y0;
      double a = -kNone, b = kNone;
      if (vx != 0) {
        const double p = x0 - dy * vy_over_vx, q = p + len2_over_vx;
        a = std::min(p, q), b = std::max(p, q);
      } else if (dy * vy < 0 || dy * vy > len2) {
        a = kNone, b = -kNone;
      }
      if (vy != 0) {
        const double c = x0 + dy * vx_over_vy;
        a = std::max(a, c - reach_across), b = std::min(b, c + reach_across);
      } else if (std::fabs(dy * vx) > r_len) {
        a = kNone, b = -kNone;
      }
      if (a <= b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
    }
    lo = std::max(lo, xmin - 2);
    hi = std::min(hi, xmax + 2);
    if (lo > hi) continue;
    double first = std::ceil(lo), last = std::floor(hi);
    if (first - lo < kNear && !covered(int(first), y)) ++first;
    if (lo - (first - 1) < kNear && covered(int(first) - 1, y)) --first;
    if (hi - last < kNear && !covered(int(last), y)) --last;
    if ((last + 1) - hi < kNear && covered(int(last) + 1, y)) ++last;
    first = std::max(first, xmin);
    last = std::min(last, xmax);
    if (first <= last) set_span(y, int(first), int(last), value);
  }
}

int64_t MonoBitmap::flood_fill(int x, int y, bool value, bool eight_connected) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const bool target = get_pixel(x, y);
  if (target == value) return 0;
  // Runs are followed a byte at a time where a whole byte is of one colour
  // (never past the last column: the row's padding bits are no pixels).
  const uint8_t same = target ? 0xFF : 0x00, other = uint8_t(~same);
  auto row_of = [&](int ry) { return bits_.data() + size_t(ry) * size_t(stride_); };
  auto at = [](const uint8_t* row, int px) { return ((row[px >> 3] >> (7 - (px & 7))) & 1) != 0; };
  int64_t changed = 0;
  struct Seed { int x, y; };
  std::vector<Seed> stack{{x, y}};
  const int reach = eight_connected ? 1 : 0;
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    const uint8_t* row = row_of(s.y);
    if (at(row, s.x) != target) continue;
    int l = s.x, r = s.x;
    while (l > 0) {
      if ((l & 7) == 0 && row[(l >> 3) - 1] == same) {
        l -= 8;
      } else if (at(row, l - 1) == target) {
        --l;
      } else {
        break;
      }
    }
    while (r < width_ - 1) {
      if (((r + 1) & 7) == 0 && r + 8 <= width_ - 1 && row[(r + 1) >> 3] == same) {
        r += 8;
      } else if (at(row, r + 1) == target) {
        ++r;
      } else {
        break;
      }
    }
    set_span(s.y, l, r, value);
    changed += r - l + 1;
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      const uint8_t* next = row_of(ny);
      const int last = std::min(r + reach, width_ - 1);
      bool in_run = false;
      for (int nx = std::max(l - reach, 0); nx <= last;) {
        if ((nx & 7) == 0 && nx + 7 <= last) {
          const uint8_t byte = next[nx >> 3];
          if (byte == other || (byte == same && in_run)) {
            in_run = byte == same;
            nx += 8;
            continue;
          }
        }
        const bool match = at(next, nx) == target;
        if (match && !in_run) stack.push_back({nx, ny});
        in_run = match;
        ++nx;
      }
    }
  }
  return changed;
}

}  // namespace platform::gfx
