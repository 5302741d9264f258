// Inside the footprint library: one tracing attempt at a given radius.
// Uses only its arguments; the buffer belongs to the attempt while it runs.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ntt_geometry.h"
#include "olivegrove/oli_raster.h"
#include "olivegrove/oli_trace.h"

namespace velmo::olive {

struct oli_params {
  double holes_radius;
  double min_hole_area;
  double tree_area;
  double link_distance;
};

struct oli_attempt_result {
  ntt_geometry* record = nullptr;  // owned by the caller (oli_free_geometry)
  int32_t isolated = 0;
  double area = 0.0;
};

// Links every pair of trees closer than the link distance with a line of
// `radius` map units either side, traces the drawing into outer rings,
// and, while `holes` is empty, traces the gaps enclosed by the links drawn
// at the holes radius into `holes` (raster corners, kept for the later
// attempts). The holes go after the outer rings; the record gets a
// ten-sided ring for each tree without a link, whose area counts as
// `tree_area`. `trees`' link counters are set. The buffer must fit the box
// (oli_buffer_fits); it is left cleared.
oli_attempt_result oli_attempt(std::vector<oli_tree_entry>& trees, const oli_raster_transform& t,
                               oli_buffer& b, double radius, const oli_params& p,
                               oli_contour_list& holes);

}  // namespace velmo::olive
