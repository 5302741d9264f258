#include "olivegrove/oli_attempt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "olivegrove/oli_record.h"
#include "olivegrove/oli_simplify.h"

namespace velmo::olive {
namespace {

// Width in pixels of a line reaching `radius` map units either side; held
// to a few raster sides so that absurd radii stay finite.
double pen_width(double radius, int side) {
  return std::min(2.0 * std::ceil(kPixelsPerUnit * radius), 4.0 * side);
}

void draw_links(platform::gfx::MonoBitmap& r, const std::vector<oli_tree_entry>& trees,
                const std::vector<std::pair<int32_t, int32_t>>& links, double width) {
  for (const auto& [i, j] : links)
    r.draw_line(std::trunc(trees[i].px), std::trunc(trees[i].py), std::trunc(trees[j].px),
                std::trunc(trees[j].py), width, true);
}

// Paints the outside background with the drawn colour, so that only the
// gaps the drawing encloses stay background. A default-sized buffer first
// gets a frame just past the scanned area, which keeps the fill there.
void fill_exterior(oli_buffer& b, int32_t w, int32_t h) {
  platform::gfx::MonoBitmap& r = b.raster;
  if (b.requested_side == 0) {
    const int band = 32 * ((w + 32) / 32);
    r.fill_rect(0, h + 32, (w + 31) / 32 * 32 + 32, h + 33, true);
    r.fill_rect(band, 0, band + 32, h + 32, true);
  }
  // Edge neighbours only: the outer rings join drawn pixels that touch at a
  // corner, so a gap reached only through such a corner is enclosed.
  r.flood_fill(2, 2, true, /*eight_connected=*/false);
}

}  // namespace

oli_attempt_result oli_attempt(std::vector<oli_tree_entry>& trees, const oli_raster_transform& t,
                               oli_buffer& b, double radius, const oli_params& p,
                               oli_contour_list& holes) {
  platform::gfx::MonoBitmap& r = b.raster;
  r.clear(false);
  const double link_pen = pen_width(radius, r.width());
  const double hole_pen = pen_width(p.holes_radius, r.width());
  const double reach = kPixelsPerUnit * p.link_distance;
  const double reach2 = reach * reach;

  std::vector<std::pair<int32_t, int32_t>> links;
  for (oli_tree_entry& e : trees) e.links = 0;
  for (size_t i = 0; i < trees.size(); ++i) {
    for (size_t j = i + 1; j < trees.size(); ++j) {
      const double dx = trees[i].px - trees[j].px, dy = trees[i].py - trees[j].py;
      if (dx * dx + dy * dy < reach2) {
        ++trees[i].links, ++trees[j].links;
        links.push_back({int32_t(i), int32_t(j)});
      }
    }
  }
  draw_links(r, trees, links, link_pen);

  oli_attempt_result out;
  for (const oli_tree_entry& e : trees) out.isolated += e.links == 0;

  const int32_t w = t.scan_width(), h = t.scan_height();
  oli_contour_list list;
  oli_trace_regions(b, list, w, h, kOuterRing, true);
  if (holes.empty() && !links.empty()) {
    draw_links(r, trees, links, hole_pen);
    fill_exterior(b, w, h);
    oli_trace_regions(b, holes, w, h, kHoleRing, false);
  }
  oli_merge_holes(list, holes);
  out.area = oli_simplify_contours(list, p.min_hole_area, t);
  out.record = oli_build_record(list, trees, t, p.tree_area);
  out.area += p.tree_area * out.isolated;
  return out;
}

}  // namespace velmo::olive
