// Tree crown detection: olive trees seen from above are dark, roughly round
// patches on a lighter ground. The detector turns a filled working raster to
// grey (round(0.3 R + 0.59 G + 0.11 B)), looks at it through falling grey
// thresholds th_max, th_max - 2, ... down to th_min (0 to 255), grows the dark
// connected regions of each level that no accepted crown has claimed,
// measures their size and shape, and accepts those that look like a crown.
// Touching crowns form one region at the permissive levels and split at the
// darker ones; once a crown is accepted its pixel box is closed to every
// later level.
//
// Shape of a region of fewer than N = trunc(size_max^2) + 1 pixels: over
// the 11 orientations k * 9 degrees (k = 0 .. 10), the extents (max - min +
// 1) of the rotated pixels u = y sin + x cos and v = y cos - x sin; the
// length L is the largest of the 22, the width W the other axis's extent at
// the first orientation that reaches it (u before v). A crown has
// 0.785 size_min^2 < area < 0.785 size_max^2 (strict), ratio_min <= W / L
// <= ratio_max and surf_ratio_min <= area / (W L) <= surf_ratio_max. A
// larger region is never measured nor accepted.
//
// All sizes are in pixels. Points come back at the regions' pixel means
// through the raster's mapping. Every piece of state lives for one call; it
// grows with the regions met, not with the raster's size beyond its masks.
// Thread-safety: one call per raster at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

class work_raster;

// The defaults are the values the main program passes.
struct crown_parameters {
  int32_t th_min = 0, th_max = 80;
  float size_min = 3, size_max = 8;
  float ratio_min = 0.5f, ratio_max = 1;
  float surf_ratio_min = 0.4f, surf_ratio_max = 0.8f;
  int32_t connectivity = 4;  // 4, else 8
};

// The measures of one region (pixel lists as x and y).
struct crown_shape {
  double length = 0, width = 0;
  double ratio = 0, surface_ratio = 0;
};
crown_shape measure_crown(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys);

// How many of the three tests (size, ratio, surface ratio) the region of
// `area` pixels with that shape passes: a crown passes all 3.
int32_t crown_score(double area, const crown_shape& shape, const crown_parameters& p);

// Grey thresholds are bytes: th_min and th_max both from 0 to 255. Wider
// ones are refused rather than taken modulo 256, which would run the
// detection over the same 256 levels up to 2^31 times.
bool crown_thresholds_valid(const crown_parameters& p);

// The crowns of the raster (initialised; its pixels are locked while read
// and left unlocked), one point in map units per accepted region in order
// of acceptance; none for a raster without a bitmap or with thresholds
// crown_thresholds_valid refuses.
std::vector<geo_point> detect_crowns(work_raster& raster, const crown_parameters& p);

}  // namespace velmo
