#include "olivegrove/oli_attempt.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <numeric>
#include <tuple>

#include "olivegrove/oli_record.h"
#include "olivegrove/oli_simplify.h"

namespace velmo::olive {
namespace {

// Width in pixels of a line reaching `radius` map units either side; held
// to a few raster sides so that absurd radii stay finite.
double pen_width(double radius, int side) {
  return std::min(2.0 * std::ceil(kPixelsPerUnit * radius), 4.0 * side);
}

// A drawn link: from the raster location of one tree (trunc) to another's.
struct segment {
  double x0, y0, x1, y1;
  friend auto operator<=>(const segment&, const segment&) = default;
};

// The links of the trees: every tree's link counter goes up for each tree
// closer than the reach (strictly); the segments to draw go to `out`, each
// drawn segment once. Trees at one location count once for the drawing:
// between them every link is the same dot, and each of them links to a
// neighbour as the first of them does. The segments run from the tree
// first in input order to the later one, as the pairs i < j do.
void find_links(std::vector<oli_tree_entry>& trees, double reach2, std::vector<segment>& out) {
  out.clear();
  for (oli_tree_entry& e : trees) e.links = 0;
  const size_t n = trees.size();
  std::vector<int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const oli_tree_entry &p = trees[size_t(a)], &q = trees[size_t(b)];
    return std::tie(p.px, p.py, a) < std::tie(q.px, q.py, b);
  });
  // One entry per location, the tree first in input order standing for it.
  struct place {
    double px, py;
    int32_t first;
    int32_t count;
  };
  std::vector<place> places;
  for (int32_t i : order) {
    const oli_tree_entry& e = trees[size_t(i)];
    if (!places.empty() && places.back().px == e.px && places.back().py == e.py) {
      ++places.back().count;
    } else {
      places.push_back({e.px, e.py, i, 1});
    }
  }
  std::vector<int32_t> place_links(places.size(), 0);
  auto add = [&](const place& a, const place& b) {
    const place& from = a.first < b.first ? a : b;
    const place& to = a.first < b.first ? b : a;
    out.push_back({std::trunc(from.px), std::trunc(from.py), std::trunc(to.px), std::trunc(to.py)});
  };
  const double reach = std::sqrt(reach2);
  for (size_t a = 0; a < places.size(); ++a) {
    if (places[a].count > 1 && 0 < reach2) {
      place_links[a] += places[a].count - 1;
      add(places[a], places[a]);
    }
    // Sorted by x: only the places within reach along x can be closer.
    for (size_t b = a + 1; b < places.size() && places[b].px - places[a].px < reach; ++b) {
      const double dx = places[a].px - places[b].px, dy = places[a].py - places[b].py;
      if (dx * dx + dy * dy < reach2) {
        place_links[a] += places[b].count;
        place_links[b] += places[a].count;
        add(places[a], places[b]);
      }
    }
  }
  size_t k = 0;
  for (size_t a = 0; a < places.size(); ++a)
    for (int32_t c = 0; c < places[a].count; ++c) trees[size_t(order[k++])].links = place_links[a];
  // Trees a fraction of a pixel apart draw the same segment.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void draw_links(platform::gfx::MonoBitmap& r, const std::vector<segment>& links, double width) {
  for (const segment& s : links) r.draw_line(s.x0, s.y0, s.x1, s.y1, width, true);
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

  std::vector<segment> links;
  find_links(trees, reach2, links);
  draw_links(r, links, link_pen);

  oli_attempt_result out;
  for (const oli_tree_entry& e : trees) out.isolated += e.links == 0;

  const int32_t w = t.scan_width(), h = t.scan_height();
  oli_contour_list list;
  oli_trace_regions(b, list, w, h, kOuterRing, true);
  if (holes.empty() && !links.empty()) {
    draw_links(r, links, hole_pen);
    fill_exterior(b, w, h);
    oli_trace_regions(b, holes, w, h, kHoleRing, false);
  }
  oli_merge_holes(list, holes);
  out.area = oli_simplify_contours(list, p.min_hole_area, t);
  out.record = oli_build_record(list, trees, t, p.tree_area);
  out.area += p.tree_area * out.isolated;
  oli_free_contours(list);
  return out;
}

}  // namespace velmo::olive
