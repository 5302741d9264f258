// Raster image records: a polygon layer whose recordset names a raster
// path column shows one image per record, placed by the first four
// vertices of its footprint (upper left, lower left, upper right, lower
// right) shifted by the recordset's deltax and deltay. An axis-aligned
// footprint draws the image upright into its rectangle; any other into the
// parallelogram of its upper-left, upper-right and lower-left corners.
// With raster_transparent set, opaque white becomes transparent and opaque
// black red; else adjustments away from their defaults go through the
// colour matrix and gamma. Images are read from their files on every
// paint; one that cannot be read draws only the box outline. The label
// pass writes the image path (after the label prefix) at the first vertex.
//
// Borrows what it is given; the painting thread only.
#pragma once

#include "mapctl/record_renderers.h"

namespace velmo {

// The attributes are the control's, reused for the colour adjustments.
void paint_raster_record(const record_context& c, const recordset& rs, const record& r,
                         const geometry_value& g, bool label_pass,
                         gfx::ImageAttributes& attributes);

// Whether any of the recordset's raster adjustments is away from its
// default (transparency, contrast, saturation, gamma 1; brightness 0).
bool raster_adjusted(const recordset& rs);

}  // namespace velmo
