#include "olivegrove/oli_raster.h"

#include <algorithm>
#include <cmath>

namespace velmo::olive {

namespace {

oli_buffer* make_buffer(int w, int h, int32_t requested_side) {
  auto* b = new oli_buffer{platform::gfx::MonoBitmap(w, h), {}, requested_side};
  b->snapshot.reserve(b->raster.size_bytes());
  return b;
}

}  // namespace

oli_buffer* oli_create_buffer(int32_t side) {
  const int32_t s = side > 0 ? side : int32_t(OLI_DEFAULT_SIDE);
  return make_buffer(s, s, side > 0 ? side : 0);
}

oli_buffer* oli_create_fitting_buffer(const oli_raster_transform& t) {
  const int w = int(std::ceil(t.w)), h = int(std::ceil(t.h));
  return make_buffer(w, h, std::max(w, h));
}

void oli_release_buffer(oli_buffer* b) { delete b; }

bool oli_prepare_trees(const oli_trees& trees, std::vector<oli_tree_entry>& entries,
                       oli_raster_transform& t) {
  entries.clear();
  if (trees.count <= 0 || !trees.points) return false;
  double x1 = trees.points[0].x, y1 = trees.points[0].y, x2 = x1, y2 = y1;
  for (int32_t i = 0; i < trees.count; ++i) {
    const ntt_point& p = trees.points[i];
    if (!(std::fabs(p.x) < kMaxCoordinate) || !(std::fabs(p.y) < kMaxCoordinate)) return false;
    x1 = std::min(x1, p.x), y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
  }
  t.set_map_box(x1 - kMargin, y1 - kMargin, x2 + kMargin, y2 + kMargin);
  t.set_raster_box(0, 0, kPixelsPerUnit * t.dx, kPixelsPerUnit * t.dy);
  entries.reserve(size_t(trees.count));
  for (int32_t i = 0; i < trees.count; ++i) {
    const ntt_point r = t.to_raster(trees.points[i].x, trees.points[i].y);
    entries.push_back({r.x, r.y, 0});
  }
  return true;
}

int64_t oli_fitting_side(const oli_raster_transform& t) {
  const double side = std::ceil(std::max(t.w, t.h));
  return side > double(INT32_MAX) ? INT64_MAX : int64_t(side);
}

bool oli_buffer_fits(const oli_buffer& b, const oli_raster_transform& t) {
  const double w = std::trunc(t.w), h = std::trunc(t.h);
  const double bw = b.raster.width(), bh = b.raster.height();
  if (b.requested_side == 0) return w + 64 <= bw && h + 33 <= bh;  // room for the frame
  return w <= bw && h <= bh;
}

}  // namespace velmo::olive
