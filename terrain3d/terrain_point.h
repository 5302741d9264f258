// terrain_point: one position of the terrain viewer, in map units (metres),
// single precision as the 3D view draws it. `valid` only means something for
// a position picked in the view; points read from files leave it 0.
// Plain value, safe to share read-only.
#pragma once

#include <cstdint>

namespace terrain3d {

struct terrain_point {
  float x = 0;
  float y = 0;
  float z = 0;
  uint8_t valid = 0;
  friend bool operator==(const terrain_point&, const terrain_point&) = default;
};

}  // namespace terrain3d
