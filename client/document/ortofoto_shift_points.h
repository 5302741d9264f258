// ortofoto_shift_points: what the map view's point callback asks of the
// orthophoto adjustment dialog while it takes a shift from two points
// clicked on the map. The dialog derives from it and sets
// CTolmviewV2Doc::delta_foto to itself while it exists (null otherwise);
// it sets point_counter to 1 when it asks for the first point. Loading a
// slot's orthophoto points it at that slot and shows the slot's shift.
//
// UI thread only.
#pragma once

#include <array>
#include <cstdint>

#include "core/geometry_values.h"

namespace velmo {

class ortofoto_shift_points {
 public:
  virtual ~ortofoto_shift_points() = default;

  // 0: not waiting; 1 and 2: waiting for the first and the second point.
  int32_t point_counter = 0;
  // The points clicked, in map units.
  std::array<geo_point, 2> points{};

  // The shift (whole metres) the two points give, shown on the sliders.
  virtual void SetDeltaSliders(int32_t dx, int32_t dy) = 0;
  // The slot whose stored shift (borrowed, may be null) the dialog now
  // writes; the orthophoto loading points it at each slot it loads.
  virtual void PointAtSlot(int32_t, int32_t*, int32_t*) {}
};

}  // namespace velmo
