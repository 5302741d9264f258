#include "client/raster/tile_pyramid.h"

#include <cmath>

#include "platform/base/codepage.h"

namespace velmo {

namespace {

int32_t tiles_for(double resolution) {
  return int32_t(std::ceil(CTilePyramid::kExtent / (CTilePyramid::kTileSize * resolution)));
}

}  // namespace

CTilePyramid::CTilePyramid(const std::string& path, bool exact_, double base)
    : base_resolution(base), exact(exact_), store_path(platform::cp1252_to_utf8(path)) {
  BuildLevels();
}

void CTilePyramid::BuildLevels() {
  resolutions.clear();
  tiles_per_side.clear();
  first_tile_numbers.clear();
  if (!(base_resolution > 0) || !std::isfinite(base_resolution)) return;
  int32_t levels = 0;
  for (double r = base_resolution;; r *= 2) {
    ++levels;
    if (tiles_for(r) <= 1) break;
  }
  int32_t below = 0;
  double r = base_resolution;
  for (int32_t l = 0; l < levels; ++l, r *= 2) {
    const int32_t n = tiles_for(r);
    resolutions.push_back(r);
    tiles_per_side.push_back(n);
    first_tile_numbers.push_back(below);
    below += n * n;
  }
}

double CTilePyramid::tile_span(int32_t level) const {
  if (level < 0 || level >= level_count()) return 0;
  return kTileSize * resolutions[size_t(level)];
}

tile_range CTilePyramid::TileRange(double x1, double y1, double x2, double y2, double width_px,
                                   double height_px) const {
  tile_range t;
  if (resolutions.empty()) return t;
  double needed = std::min(std::abs(x2 - x1) / width_px, std::abs(y2 - y1) / height_px);
  if (!exact) needed *= 1.2;
  for (int32_t l = 1; l < level_count() && resolutions[size_t(l)] < needed; ++l) t.level = l;
  const double ts = tile_span(t.level);
  t.column_min = int32_t(std::floor((x1 - kOriginX) / ts));
  t.column_max = int32_t(std::floor((x2 - kOriginX) / ts));
  t.row_y1 = int32_t(std::floor((y1 - kOriginY) / ts));
  t.row_y2 = int32_t(std::floor((y2 - kOriginY) / ts));
  t.count = (t.row_y2 - t.row_y1) * (t.column_max - t.column_min);
  return t;
}

}  // namespace velmo
