// The olive-grove footprint library's one call, as the map control makes it
// with the trees of a point layer. Input: six bytes of options (radius,
// holes radius and link distance, each u8 / 4 map units; tree area u8;
// minimum hole area u8 * 4; tolerance u8 - 128), a u8 of further attempts,
// a u8 of flags (1: the next 16 bytes are one more tree as two raw doubles;
// 2: draw on a kept buffer), then 4 bytes a tree: two int16 offsets in
// 1/128 map units from a national-grid point (so a grove spans 512 m at
// most). The record is read whole and freed by the library.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/ntt_geometry.h"
#include "fuzz/fuzz_input.h"
#include "olivegrove/tarnooliar.h"

using namespace velmo;

extern "C" oli_buffer* oli_init_buffer(void);
extern "C" void oli_free_buffer(oli_buffer*);
extern "C" int32_t oli_get_ntt_ingombro(oli_buffer*, double*, double, double, double, double,
                                        const oli_trees*, int32_t, ntt_geometry**, int32_t*,
                                        double*, double, int32_t);
extern "C" void oli_free_mem_ntt(ntt_geometry*);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  double radius = in.u8() / 4.0;
  const double holes_radius = in.u8() / 4.0, link_distance = in.u8() / 4.0;
  const double tree_area = in.u8(), min_hole_area = in.u8() * 4.0;
  const double tolerance = double(in.u8()) - 128;
  const int32_t max_iterations = in.u8();
  const uint8_t flags = in.u8();
  std::vector<ntt_point> trees;
  if (flags & 1) {
    ntt_point raw{};
    const std::string_view b = in.take(16);
    std::memcpy(&raw, b.data(), b.size());
    trees.push_back(raw);
  }
  while (in.left() >= 4) {
    const auto dx = int16_t(in.u16()), dy = int16_t(in.u16());
    trees.push_back({1'700'000 + dx / 128.0, 4'500'000 + dy / 128.0});
  }
  const oli_trees input{int32_t(trees.size()), trees.data()};
  oli_buffer* buffer = flags & 2 ? oli_init_buffer() : nullptr;
  ntt_geometry* g = nullptr;
  int32_t isolated = 0;
  double area = 0;
  oli_get_ntt_ingombro(buffer, &radius, holes_radius, min_hole_area, tree_area, link_distance,
                       &input, 0, &g, &isolated, &area, tolerance, max_iterations);
  if (g) {
    velmo_fuzz::touch(g->points, size_t(g->point_count) * sizeof(ntt_point));
    velmo_fuzz::touch(g->parts, size_t(g->part_count) * sizeof(ntt_part));
  }
  oli_free_mem_ntt(g);
  oli_free_buffer(buffer);
  return 0;
}
