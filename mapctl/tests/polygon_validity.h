// Whether a polygon is a valid area, judged with core's own geometry: every
// contour has at least 3 points, and the clipping kit's reading of it (the
// even-odd region of all its rings) has the same area and the same number
// of outer rings as the polygon's own outer-minus-holes sum. A bow tie, a
// hole outside its ring, overlapping rings or a hole standing alone all
// fail one of these.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "mapctl/layer_walk.h"

namespace velmo::testing {

inline ::testing::AssertionResult valid_polygon(const polygon& p) {
  if (p.empty()) return ::testing::AssertionFailure() << "no contours";
  for (const vertex_list& c : p.contour)
    if (c.count() < 3) return ::testing::AssertionFailure() << "a contour of " << c.count();
  const polygon region = geometry_clip(clip_op::unite, p, p);
  const double own = polygon_area(p), read = polygon_area(region);
  if (!(std::fabs(own - read) <= 1e-6 * std::max(1.0, read)))
    return ::testing::AssertionFailure() << "area " << own << ", region " << read;
  if (polygon_outer_count(region) != polygon_outer_count(p))
    return ::testing::AssertionFailure()
           << polygon_outer_count(p) << " outer rings, region " << polygon_outer_count(region);
  return ::testing::AssertionSuccess();
}

// Every record of the layer's recordset holds a valid polygon.
inline void expect_valid_polygons(map_layer& layer, const std::string& what) {
  const recordset& rs = *layer.recordset();
  for (const auto& [id, slot] : rs.id_map()) {
    const polygon* p = polygon_of(rs, id);
    ASSERT_NE(p, nullptr) << what << ", record " << id;
    EXPECT_TRUE(valid_polygon(*p)) << what << ", record " << id;
  }
}

}  // namespace velmo::testing
