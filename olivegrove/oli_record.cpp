#include "olivegrove/oli_record.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace velmo::olive {
namespace {

constexpr double kPi = 3.14159265;
constexpr double kTenGonStep = 0.62831853;

template <class T>
T* allocate(size_t n) {
  if (n == 0) return nullptr;
  void* p = std::calloc(n, sizeof(T));
  if (!p) throw std::bad_alloc();
  return static_cast<T*>(p);
}

}  // namespace

double oli_tree_radius(double tree_area) { return std::sqrt(tree_area * 1.068 / kPi); }

ntt_geometry* oli_build_record(const oli_contour_list& list,
                               const std::vector<oli_tree_entry>& trees,
                               const oli_raster_transform& t, double tree_area) {
  size_t parts = list.size(), points = 0;
  for (const oli_contour& c : list) points += c.nodes.size();
  for (const oli_tree_entry& e : trees)
    if (e.links == 0) ++parts, points += kTenGonPoints;
  if (parts > size_t(INT32_MAX) || points > size_t(INT32_MAX)) throw std::bad_alloc();

  ntt_geometry* g = allocate<ntt_geometry>(1);
  g->header_size = NTT_LIBRARY_HEADER;
  g->kind = NTT_KIND_POLYGON;
  try {
    g->tag = allocate<char>(6);
    std::memcpy(g->tag, "CLIP", 5);
    g->tag_count = 1;
    g->code = allocate<int16_t>(1);
    g->code[0] = 48;
    g->code_count = 1;
    g->constant_b = 2;
    g->constant_f = 1.0;
    g->points = allocate<ntt_point>(points);
    g->parts = allocate<ntt_part>(parts);
  } catch (...) {
    oli_free_geometry(g);
    throw;
  }
  g->point_count = int32_t(points);
  g->part_count = int32_t(parts);

  int32_t at = 0, part = 0;
  for (const oli_contour& c : list) {
    g->parts[part++] = {at, int32_t(c.nodes.size()),
                        int16_t(c.kind == kHoleRing ? NTT_PART_HOLE : NTT_PART_OUTER)};
    for (const oli_point_node& p : c.nodes) g->points[at++] = p;
  }
  const double r = oli_tree_radius(tree_area);
  for (const oli_tree_entry& e : trees) {
    if (e.links != 0) continue;
    g->parts[part++] = {at, kTenGonPoints, NTT_PART_OUTER};
    const ntt_point c = t.to_map(e.px, e.py);
    for (int k = 0; k < kTenGonPoints; ++k)
      g->points[at++] = {c.x + r * std::cos(k * kTenGonStep), c.y + r * std::sin(k * kTenGonStep)};
  }
  return g;
}

void oli_free_geometry(ntt_geometry* g) {
  if (!g) return;
  std::free(g->code);
  std::free(g->tag);
  if (g->header_size == NTT_LIBRARY_HEADER) {
    std::free(g->points);
    std::free(g->parts);
  }
  std::free(g);
}

}  // namespace velmo::olive
