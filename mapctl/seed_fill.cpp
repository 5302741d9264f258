// The scan-line seed fill.

#include "mapctl/seed_fill.h"

#include <algorithm>
#include <vector>

namespace velmo {

namespace {

// One pending run: row y + dy is to be examined between xl and xr.
struct segment {
  int16_t y, xl, xr, dy;
};

}  // namespace

pixel_box seed_fill(const pixel_grid& grid, int32_t x, int32_t y, const pixel_box& window,
                    uint32_t colour, const pixel_grid* mask) {
  pixel_box painted;
  if (grid.empty() || grid.width > kMaxRasterSide || grid.height > kMaxRasterSide) return painted;
  const int32_t x0 = std::max(window.min_x, 0), x1 = std::min(window.max_x, grid.width - 1);
  const int32_t y0 = std::max(window.min_y, 0), y1 = std::min(window.max_y, grid.height - 1);
  if (x < x0 || x > x1 || y < y0 || y > y1) return painted;
  const uint32_t old_colour = grid.at(x, y);
  if (old_colour == colour) return painted;
  if (mask && (mask->empty() || mask->width != grid.width || mask->height != grid.height))
    mask = nullptr;

  painted = {x, x, y, y};
  auto paint_run = [&](int32_t row, int32_t from, int32_t to) {
    if (from > to) return;
    uint32_t* line = grid.row(row);
    std::fill(line + from, line + to + 1, colour);
    if (mask) {
      uint32_t* m = mask->row(row);
      std::fill(m + from, m + to + 1, colour);
    }
    painted.min_x = std::min(painted.min_x, from);
    painted.max_x = std::max(painted.max_x, to);
    painted.min_y = std::min(painted.min_y, row);
    painted.max_y = std::max(painted.max_y, row);
  };
  std::vector<segment> stack;
  auto push = [&](int32_t row, int32_t xl, int32_t xr, int32_t dy) {
    if (row + dy >= y0 && row + dy <= y1)
      stack.push_back({int16_t(row), int16_t(xl), int16_t(xr), int16_t(dy)});
  };
  push(y, x, x, 1);
  push(y + 1, x, x, -1);
  while (!stack.empty()) {
    const segment s = stack.back();
    stack.pop_back();
    const int32_t dy = s.dy, row = s.y + dy, xl = s.xl, xr = s.xr;
    const uint32_t* line = grid.row(row);
    // Leftwards from the segment's left end.
    int32_t px = xl;
    while (px >= x0 && line[px] == old_colour) --px;
    bool skip = px >= xl;  // nothing at the left end
    int32_t left = px + 1;
    if (!skip) {
      paint_run(row, left, xl);
      if (left < xl) push(row, left, xl - 1, -dy);  // leaked to the left
      px = xl + 1;
    }
    do {
      if (!skip) {
        const int32_t run_start = px;
        while (px <= x1 && line[px] == old_colour) ++px;
        paint_run(row, run_start, px - 1);
        push(row, left, px - 1, dy);
        if (px > xr + 1) push(row, xr + 1, px - 1, -dy);  // leaked to the right
      }
      skip = false;
      for (++px; px <= xr && line[px] != old_colour; ++px) {
      }
      left = px;
    } while (px <= xr);
  }
  return painted;
}

}  // namespace velmo
