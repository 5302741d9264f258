#include "mapctl/shape_convert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <vector>

#include "core/files.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"

namespace velmo {

namespace {

geo_point vertex(const SHPObject& s, int32_t i) { return {s.padfX[i], s.padfY[i]}; }

// Edge tests the nesting may spend on one shape; a shape that needs more
// (thousands of rings over one another) keeps the flags its orientation
// gives, so a hostile file cannot stall the load.
constexpr int64_t kNestingBudget = 50'000'000;

bool box_within(const extent& inner, const extent& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 &&
         inner.y2 <= outer.y2;
}

// Whether the point lies on an edge of the ring (within a rounding of the
// coordinates' size), where the crossing test could answer either way.
bool on_ring_edge(const vertex_list& ring, const geo_point& q) {
  const size_t n = ring.points.size();
  for (size_t i = 0; i < n; ++i) {
    const geo_point& a = ring.points[i];
    const geo_point& b = ring.points[(i + 1) % n];
    const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    const double slack = 4 * DBL_EPSILON * scale;
    if (q.x < std::min(a.x, b.x) - slack || q.x > std::max(a.x, b.x) + slack ||
        q.y < std::min(a.y, b.y) - slack || q.y > std::max(a.y, b.y) + slack)
      continue;
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) {
      if (std::hypot(q.x - a.x, q.y - a.y) <= slack) return true;
      continue;
    }
    if (std::fabs(dx * (q.y - a.y) - dy * (q.x - a.x)) / len <= slack) return true;
  }
  return false;
}

// Whether `inner` lies inside `outer`: judged at its first vertex that is
// not on `outer`'s boundary (rings of a shape may touch at vertices); a
// ring lying wholly on the other's boundary is not inside it.
// Each vertex tried costs `spent` the outer ring's edges.
bool ring_inside(const vertex_list& inner, const vertex_list& outer, int64_t& spent) {
  for (const geo_point& q : inner.points) {
    spent += 2 * int64_t(outer.count());
    if (spent > kNestingBudget) return false;
    if (!on_ring_edge(outer, q)) return contour_contains_point(outer, q);
  }
  return false;
}

}  // namespace

void flag_rings_by_nesting(polygon& p) {
  const size_t n = p.contour.size();
  std::vector<extent> boxes;
  boxes.reserve(n);
  for (const vertex_list& ring : p.contour) boxes.push_back(vertex_list_bbox(ring));
  std::vector<int32_t> depth(n, 0);
  int64_t spent = 0;
  for (size_t j = 0; j < n && spent <= kNestingBudget; ++j)
    for (size_t i = 0; i < n; ++i) {
      ++spent;
      if (i != j && box_within(boxes[j], boxes[i]) &&
          ring_inside(p.contour[j], p.contour[i], spent))
        ++depth[j];
    }
  for (size_t j = 0; j < n; ++j) {
    const bool clockwise = ring_signed_area2(p.contour[j]) < 0.0;
    p.hole[j] = spent <= kNestingBudget ? depth[j] % 2 : (clockwise ? 0 : 1);
    if (clockwise != (p.hole[j] != 0))
      std::reverse(p.contour[j].points.begin(), p.contour[j].points.end());
  }
}

bool shape_to_polygon(const SHPObject& shape, polygon& p) {
  p.clear();
  const int32_t total = std::max(shape.nVertices, 0);
  int32_t taken = 0;
  for (int32_t part = 0; part < shape.nParts; ++part) {
    int64_t end = part + 1 < shape.nParts ? shape.panPartStart[part + 1] : total;
    end = std::min<int64_t>(end, total);
    const int64_t count = end - taken;
    if (count < 1) continue;
    vertex_list ring;
    ring.points.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) ring.points.push_back(vertex(shape, taken + int32_t(i)));
    taken += int32_t(count);
    p.add_contour(std::move(ring), 0);
  }
  flag_rings_by_nesting(p);
  return !p.empty();
}

void shape_to_vertex_list(const SHPObject& shape, vertex_list& v) {
  v.points.clear();
  v.points.reserve(size_t(std::max(shape.nVertices, 0)));
  for (int32_t i = 0; i < shape.nVertices; ++i) v.points.push_back(vertex(shape, i));
}

geo_point shape_to_point(const SHPObject& shape) {
  return shape.nVertices > 0 ? vertex(shape, 0) : geo_point{};
}

SHPObject* vertex_list_to_shape(const vertex_list& v, int32_t shape_id) {
  std::vector<double> x, y, zero(v.points.size(), 0.0);
  for (const geo_point& q : v.points) {
    x.push_back(q.x);
    y.push_back(q.y);
  }
  SHPObject* s = SHPCreateObject(SHPT_MULTIPOINT, shape_id, 0, nullptr, nullptr, v.count(),
                                 x.data(), y.data(), zero.data(), zero.data());
  if (s) SHPComputeExtents(s);
  return s;
}

SHPObject* point_to_shape(const geo_point& p, int32_t shape_id) {
  double x = p.x, y = p.y;
  return SHPCreateObject(SHPT_POINT, shape_id, 0, nullptr, nullptr, 1, &x, &y, nullptr, nullptr);
}

SHPObject* polygon_to_shape(polygon& p, int32_t shape_id, int* part_starts, int* part_types) {
  polygon_drop_closing_points(p);
  std::vector<double> x, y;
  for (int32_t i = 0; i < p.count(); ++i) {
    std::vector<geo_point>& ring = p.contour[size_t(i)].points;
    const bool hole = p.hole[size_t(i)] != 0;
    const double area2 = ring_signed_area2(p.contour[size_t(i)]);
    if ((!hole && area2 >= 0.0) || (hole && area2 < 0.0)) std::reverse(ring.begin(), ring.end());
    part_starts[i] = int(x.size());
    part_types[i] = hole ? SHPP_INNERRING : SHPP_OUTERRING;
    for (const geo_point& q : ring) {
      x.push_back(q.x);
      y.push_back(q.y);
    }
    if (!ring.empty() && (std::fabs(ring.back().x - ring.front().x) > geo_box_slack ||
                          std::fabs(ring.back().y - ring.front().y) > geo_box_slack)) {
      x.push_back(ring.front().x);
      y.push_back(ring.front().y);
    }
  }
  return SHPCreateObject(SHPT_POLYGON, shape_id, p.count(), part_starts, part_types, int(x.size()),
                         x.data(), y.data(), nullptr, nullptr);
}

namespace {

// True when the index file's header (100 bytes; its big-endian length in
// 16-bit words at offset 24) announces no more than the file holds.
bool index_fits(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return true;  // no index of that name: shapelib tries the other
  const std::streamoff size = f.tellg();
  unsigned char header[28];
  f.seekg(0);
  if (size < 100 || !f.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  const uint64_t words = uint64_t(header[24]) << 24 | uint64_t(header[25]) << 16 |
                         uint64_t(header[26]) << 8 | uint64_t(header[27]);
  return words * 2 <= uint64_t(size);
}

}  // namespace

shp_ptr open_shapefile(const std::string& path) {
  const std::string base = remove_extension(path);
  if (!index_fits(base + ".shx") || !index_fits(base + ".SHX")) return nullptr;
  return shp_ptr(SHPOpen(path.c_str(), "rb"));
}

}  // namespace velmo
