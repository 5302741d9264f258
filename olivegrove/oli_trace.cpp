#include "olivegrove/oli_trace.h"

#include <algorithm>
#include <cstring>

namespace velmo::olive {
namespace {

enum corner { top_left, top_right, bottom_right, bottom_left };

// One step of the walk per state: the diagonal pixel, else the side pixel,
// else the next corner of the same pixel.
struct step_rule {
  int dx1, dy1;
  corner then1;
  int dx2, dy2;
  corner then2;
  corner otherwise;
};
constexpr step_rule kRules[4] = {
    {-1, -1, bottom_left, 0, -1, top_left, top_right},       // top-left
    {+1, -1, top_left, +1, 0, top_right, bottom_right},      // top-right
    {+1, +1, top_right, 0, +1, bottom_right, bottom_left},   // bottom-right
    {-1, +1, bottom_right, -1, 0, bottom_left, top_left},    // bottom-left
};
constexpr int kCornerDx[4] = {0, 1, 1, 0};
constexpr int kCornerDy[4] = {0, 0, 1, 1};

std::vector<oli_point_node> trace_one(const platform::gfx::MonoBitmap& r, int x, int y,
                                      bool sought) {
  auto counts = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < r.width() && py < r.height() && r.get_pixel(px, py) == sought;
  };
  std::vector<oli_point_node> walk{{double(x), double(y)}};
  const int sx = x, sy = y;
  corner state = top_left;
  // A boundary passes each pixel edge at most once.
  const int64_t limit = 4 * int64_t(r.width()) * int64_t(r.height()) + 4;
  for (int64_t n = 0; n < limit; ++n) {
    const step_rule& rule = kRules[state];
    if (counts(x + rule.dx1, y + rule.dy1)) {
      x += rule.dx1, y += rule.dy1, state = rule.then1;
    } else if (counts(x + rule.dx2, y + rule.dy2)) {
      x += rule.dx2, y += rule.dy2, state = rule.then2;
    } else {
      state = rule.otherwise;
    }
    const int cx = x + kCornerDx[state], cy = y + kCornerDy[state];
    walk.push_back({double(cx), double(cy)});
    if (cx == sx && cy == sy) break;
  }
  std::reverse(walk.begin(), walk.end());
  return walk;
}

// Whether the 32-pixel word of the snapshot may hold a sought pixel.
bool word_may_hold(const uint8_t* word, bool sought) {
  uint32_t v;
  std::memcpy(&v, word, 4);
  return sought ? v != 0 : v != 0xFFFFFFFFu;
}

}  // namespace

void oli_trace_regions(oli_buffer& b, oli_contour_list& list, int32_t width, int32_t height,
                       uint8_t kind, bool sought) {
  platform::gfx::MonoBitmap& r = b.raster;
  width = std::min(width, r.width());
  height = std::min(height, r.height());
  b.snapshot.assign(r.data(), r.data() + r.size_bytes());
  const size_t stride = size_t(r.stride());
  oli_contour_list found;
  for (int y = 1; y < height; ++y) {
    const uint8_t* row = b.snapshot.data() + size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      // Fills only turn sought pixels into the other colour, so a word
      // without one in the snapshot cannot gain one during the pass.
      if ((x & 31) == 0 && !word_may_hold(row + (x >> 5) * 4, sought)) {
        x += 31;
        continue;
      }
      if (r.get_pixel(x, y) != sought) continue;
      found.push_back({trace_one(r, x, y, sought), kind});
      r.flood_fill(x, y, !sought, /*eight_connected=*/true);
    }
  }
  r.clear(false);
  if (kind == kHoleRing) {
    for (oli_contour& c : found) list.push_back(std::move(c));
  } else {
    std::reverse(found.begin(), found.end());
    for (oli_contour& c : list) found.push_back(std::move(c));
    list = std::move(found);
  }
}

void oli_free_contours(oli_contour_list& list) { oli_contour_list().swap(list); }

void oli_merge_holes(oli_contour_list& outer, const oli_contour_list& holes) {
  if (outer.empty() || holes.empty()) return;
  outer.insert(outer.end(), holes.begin(), holes.end());
}

}  // namespace velmo::olive
