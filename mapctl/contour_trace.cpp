// Crack following along pixel edges.

#include "mapctl/contour_trace.h"

#include <algorithm>

#include "mapctl/seed_fill.h"

namespace velmo {

namespace {

// Headings east, north, west, south; a left turn adds 1.
constexpr int32_t kStepX[4] = {1, 0, -1, 0}, kStepY[4] = {0, 1, 0, -1};
// The pixels ahead of a corner (the pixel whose lower-left corner is the
// corner plus the offset), on the left and on the right of each heading.
constexpr int32_t kAheadLeft[4][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
constexpr int32_t kAheadRight[4][2] = {{0, -1}, {0, 0}, {-1, 0}, {-1, -1}};
// The area being traced, told apart from every other: transparent with a
// colour, which no drawn image leaves behind.
constexpr uint32_t kTracing = 0x00FE01FDu;

void trace_one(const pixel_grid& grid, const view_transform& mapping, bool join_corners,
               int32_t start_x, int32_t start_y, std::vector<geo_point>& vertices) {
  auto in = [&](int32_t x, int32_t y) { return grid.inside(x, y) && grid.at(x, y) == kTracing; };
  auto corner = [&](int32_t x, int32_t y) { return mapping.window_to_map(x, y); };
  const size_t first = vertices.size();
  vertices.push_back(corner(start_x, start_y));
  int32_t x = start_x, y = start_y, heading = 0, last_heading = -1;
  // Every corner is left at most once per heading.
  const int64_t limit = 4 * (int64_t(grid.width) + 1) * (int64_t(grid.height) + 1);
  for (int64_t steps = 0; steps < limit; ++steps) {
    const bool left = in(x + kAheadLeft[heading][0], y + kAheadLeft[heading][1]);
    const bool right = in(x + kAheadRight[heading][0], y + kAheadRight[heading][1]);
    if (!left && !(right && join_corners))
      heading = (heading + 1) % 4;
    else if (right)
      heading = (heading + 3) % 4;
    x += kStepX[heading];
    y += kStepY[heading];
    if (heading != last_heading)
      vertices.push_back(corner(x, y));
    else
      vertices.back() = corner(x, y);
    last_heading = heading;
    if (x == start_x && y == start_y) break;
  }
  // The ring closes on its first corner, which it holds already.
  if (vertices.size() - first > 1 && vertices.back() == vertices[first]) vertices.pop_back();
}

}  // namespace

void trace_contours(const pixel_grid& grid, const view_transform& mapping, uint32_t target,
                    uint8_t hole, const pixel_box& scan, std::vector<geo_point>& vertices,
                    std::vector<contour_record>& contours) {
  // A target of the marking colour could never be marked as done.
  if (grid.empty() || target == kRasterTraced || target == kTracing) return;
  const int32_t x0 = std::max(scan.min_x, 0), x1 = std::min(scan.max_x, grid.width - 1);
  const int32_t y0 = std::max(scan.min_y, 0), y1 = std::min(scan.max_y, grid.height - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      if (grid.at(x, y) != target) continue;
      const int32_t first = int32_t(vertices.size());
      // Only this area: another one touching it at a corner is not joined.
      seed_fill(grid, x, y, grid.whole(), kTracing);
      trace_one(grid, mapping, target == kRasterFilled, x, y, vertices);
      contours.push_back({first, int32_t(vertices.size()) - 1, hole});
      seed_fill(grid, x, y, grid.whole(), kRasterTraced);
    }
  }
}

vertex_list contour_ring(const std::vector<geo_point>& vertices, const contour_record& contour) {
  vertex_list ring;
  if (contour.first < 0 || contour.last < contour.first || size_t(contour.last) >= vertices.size())
    return ring;
  ring.points.assign(vertices.begin() + contour.first, vertices.begin() + contour.last + 1);
  return ring;
}

}  // namespace velmo
