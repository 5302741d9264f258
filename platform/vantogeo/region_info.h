// Inside view of a vantogeo handle for the library's own tests (not
// exported from vantogeo.so).
#pragma once

#include <cstdint>

#include "platform/vantogeo/vantogeo.h"

namespace platform::vantogeo {

struct region_info {
  double area = 0.0;
  int32_t polygons = 0;  // separate pieces of the region
  int32_t holes = 0;     // interior rings over all pieces
};

region_info describe(const vantogeo_result* h);
// Whether (x, y) lies in the region or on its boundary.
bool covers(const vantogeo_result* h, double x, double y);
// The caller's value the handle was made with.
intptr_t value_of(const vantogeo_result* h);

}  // namespace platform::vantogeo
