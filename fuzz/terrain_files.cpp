// The terrain viewer's ".tri" and ".pts" texts, read and used as a loaded
// model and parcel are. Input: a u16 length, that many bytes of ".tri"
// text, and the rest as ".pts" text. When both read, the triangle index is
// built, the parcel's prism heights found, the triangles under the
// parcel's first point searched and the outline ring and measures made.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "terrain3d/terrain_files.h"
#include "terrain3d/terrain_measures.h"
#include "terrain3d/terrain_queries.h"

using namespace terrain3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const std::string_view tri = in.long_piece();
  const std::string_view pts = in.rest();
  std::vector<terrain_point> model, parcel;
  const bool has_model = parse_tri_text(tri, model);
  const bool has_parcel = parse_pts_text(pts, parcel);
  volatile float sink = 0;
  if (has_parcel) sink = sink + polyline_length_2d(parcel) + points_area_2d(parcel);
  if (!has_model) return 0;
  const triangle_index index(model);
  sink = sink + polyline_length_3d(terrain_outline(model)) + points_volume(model);
  if (!has_parcel) return 0;
  float bottom = 0, top = 0;
  if (parcel_model_heights(parcel, model, index, bottom, top)) sink = sink + bottom + top;
  for (const terrain_point& p : triangles_at_point(model, index, parcel[0])) sink = sink + p.z;
  return 0;
}
