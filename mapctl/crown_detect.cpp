// The threshold-series crown detector.

#include "mapctl/crown_detect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "mapctl/work_raster.h"

namespace velmo {

namespace {

constexpr double kQuarterPi = 0.785;   // the area of a disc over its diameter squared
constexpr double kAngleStep = 0.15707963;  // 9 degrees
constexpr int32_t kOrientations = 11;

struct region {
  int32_t min_x = std::numeric_limits<int32_t>::max(), min_y = std::numeric_limits<int32_t>::max();
  int32_t max_x = std::numeric_limits<int32_t>::min(), max_y = std::numeric_limits<int32_t>::min();
  int64_t count = 0;
  double sum_x = 0, sum_y = 0;
  int32_t score = 0;
};

std::vector<uint8_t> grey_image(work_raster& raster) {
  std::vector<uint8_t> grey;
  if (!raster.lock()) return grey;
  const pixel_grid& g = raster.pixels();
  grey.resize(size_t(g.width) * size_t(g.height));
  for (int32_t y = 0; y < g.height; ++y) {
    const uint32_t* row = g.row(y);
    for (int32_t x = 0; x < g.width; ++x) {
      const uint32_t c = row[x];
      const double v = 0.3 * double((c >> 16) & 0xFF) + 0.59 * double((c >> 8) & 0xFF) +
                       0.11 * double(c & 0xFF);
      grey[size_t(y) * size_t(g.width) + size_t(x)] = uint8_t(std::lround(v));
    }
  }
  raster.unlock();
  return grey;
}

}  // namespace

bool crown_thresholds_valid(const crown_parameters& p) {
  return p.th_min >= 0 && p.th_min <= 255 && p.th_max >= 0 && p.th_max <= 255;
}

crown_shape measure_crown(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys) {
  crown_shape shape;
  const size_t n = std::min(xs.size(), ys.size());
  if (n == 0) return shape;
  for (int32_t k = 0; k < kOrientations; ++k) {
    const double sine = std::sin(k * kAngleStep), cosine = std::cos(k * kAngleStep);
    double u_min = std::numeric_limits<double>::max(), u_max = -u_min;
    double v_min = u_min, v_max = -u_min;
    for (size_t i = 0; i < n; ++i) {
      const double u = ys[i] * sine + xs[i] * cosine, v = ys[i] * cosine - xs[i] * sine;
      u_min = std::min(u_min, u);
      u_max = std::max(u_max, u);
      v_min = std::min(v_min, v);
      v_max = std::max(v_max, v);
    }
    const double eu = u_max - u_min + 1, ev = v_max - v_min + 1;
    if (eu > shape.length) {
      shape.length = eu;
      shape.width = ev;
    }
    if (ev > shape.length) {
      shape.length = ev;
      shape.width = eu;
    }
  }
  shape.ratio = shape.width / shape.length;
  shape.surface_ratio = double(n) / (shape.width * shape.length);
  return shape;
}

int32_t crown_score(double area, const crown_shape& s, const crown_parameters& p) {
  const double small = kQuarterPi * double(p.size_min) * double(p.size_min);
  const double large = kQuarterPi * double(p.size_max) * double(p.size_max);
  return int32_t(small < area && area < large) +
         int32_t(p.ratio_min <= s.ratio && s.ratio <= p.ratio_max) +
         int32_t(p.surf_ratio_min <= s.surface_ratio && s.surface_ratio <= p.surf_ratio_max);
}

std::vector<geo_point> detect_crowns(work_raster& raster, const crown_parameters& p) {
  std::vector<geo_point> points;
  if (!raster.has_bitmap() || !crown_thresholds_valid(p)) return points;
  try {
    const std::vector<uint8_t> grey = grey_image(raster);
    const int32_t w = raster.width(), h = raster.height();
    if (grey.size() != size_t(w) * size_t(h)) return points;
    const size_t pixels = grey.size();
    // Regions of N pixels or more are never measured.
    const double size_max = std::clamp(double(p.size_max), 0.0, 1e9);
    const int64_t limit = std::min<int64_t>(int64_t(size_max * size_max) + 1, int64_t(pixels) + 1);
    std::vector<uint8_t> level(pixels), accepted(pixels, 0);
    std::vector<uint32_t> stack;
    std::vector<int32_t> xs, ys;
    std::vector<region> found;
    const int32_t neighbours = p.connectivity == 4 ? 4 : 8;
    constexpr int32_t kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};

    for (int32_t t = p.th_max; t >= p.th_min; t -= 2) {
      const auto threshold = uint8_t(t);
      std::fill(level.begin(), level.end(), 0);
      found.clear();
      auto open = [&](size_t i) { return grey[i] <= threshold && !level[i] && !accepted[i]; };
      for (size_t seed = 0; seed < pixels; ++seed) {
        if (!open(seed)) continue;
        region r;
        xs.clear();
        ys.clear();
        level[seed] = 1;
        stack.push_back(uint32_t(seed));
        while (!stack.empty()) {
          const uint32_t i = stack.back();
          stack.pop_back();
          const int32_t x = int32_t(i % uint32_t(w)), y = int32_t(i / uint32_t(w));
          r.min_x = std::min(r.min_x, x);
          r.max_x = std::max(r.max_x, x);
          r.min_y = std::min(r.min_y, y);
          r.max_y = std::max(r.max_y, y);
          ++r.count;
          r.sum_x += x;
          r.sum_y += y;
          if (r.count < limit) {
            xs.push_back(x);
            ys.push_back(y);
          }
          for (int32_t k = 0; k < neighbours; ++k) {
            const int32_t nx = x + kDx[k], ny = y + kDy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const size_t j = size_t(ny) * size_t(w) + size_t(nx);
            if (!open(j)) continue;
            level[j] = 1;  // taken when pushed, so no pixel waits twice
            stack.push_back(uint32_t(j));
          }
        }
        if (r.count < limit) r.score = crown_score(double(r.count), measure_crown(xs, ys), p);
        found.push_back(r);
      }
      for (const region& r : found) {
        if (r.score != 3) continue;
        const double mean_x = r.sum_x / double(r.count), mean_y = r.sum_y / double(r.count);
        points.push_back(raster.to_world(mean_x, mean_y));
        for (int32_t y = r.min_y; y <= r.max_y; ++y)
          std::fill(accepted.begin() + ptrdiff_t(y) * w + r.min_x,
                    accepted.begin() + ptrdiff_t(y) * w + r.max_x + 1, uint8_t(1));
        accepted[size_t(mean_y) * size_t(w) + size_t(mean_x)] = 2;
      }
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return points;
}

}  // namespace velmo
