// The control points of a CXF map's calibration, as the server's cali_points
// rows bring them, solved as the calibration solves them. Input: a text of
// numbers separated by white space: the transform type code, then x_orig
// y_orig x_dest y_dest of every pair (a group left incomplete is dropped).
// The pairs are solved with the type, with the subset search held to 2,000
// subsets so that a run stays short, then map a few points both ways and a
// ring of the first origins.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/geometry_values.h"
#include "fuzz/fuzz_input.h"
#include "mapctl/control_points.h"
#include "mapctl/georef_transform.h"
#include "platform/base/numtext.h"

using namespace velmo;

namespace {

std::vector<double> numbers(std::string_view text) {
  std::vector<double> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t used = 0;
    const double v = platform::parse_double(text.substr(pos), &used);
    if (used == 0) {
      ++pos;  // not a number here: step over the byte
      continue;
    }
    out.push_back(v);
    pos += used;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<double> v =
      numbers(std::string_view(reinterpret_cast<const char*>(data), size));
  if (v.empty()) return 0;
  const double code = v[0];
  const int32_t type = code >= -1e6 && code <= 1e6 ? int32_t(code) : 0;
  georef_transform t;
  t.subset_limit = 2000;
  std::vector<geo_point> sources, targets;
  for (size_t i = 1; i + 3 < v.size(); i += 4) {
    t.add_control_point(v[i], v[i + 1], v[i + 2], v[i + 3]);
    sources.push_back({v[i], v[i + 1]});
    targets.push_back({v[i + 2], v[i + 3]});
  }
  t.solve(type);
  volatile double sink = 0;
  for (const control_pair& p : t.pairs()) {
    const geo_point d = t.transform_direct(p.source_x, p.source_y);
    const geo_point i = t.transform_inverse(p.target_x, p.target_y);
    sink = sink + d.x + d.y + i.x + i.y;
  }
  if (!sources.empty()) {
    vertex_list ring;
    for (size_t i = 0; i < sources.size() && i < 8; ++i) ring.points.push_back(sources[i]);
    vertex_list_transform(ring, t);
    for (const geo_point& p : ring.points) sink = sink + p.x + p.y;
    // The search by itself with the default kind of a few subset sizes.
    std::vector<int32_t> subset;
    for (int32_t k = 1; k <= 4; ++k)
      best_control_point_subset(0, sources, targets, k, &subset, nullptr, 500);
    velmo_fuzz::touch(subset.data(), subset.size() * sizeof(int32_t));
  }
  return 0;
}
