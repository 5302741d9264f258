// The tree footprint command: the trees of a source layer go to the
// olive-grove library (olivegrove/tarnooliar.h, bound through
// mapctl/olive_footprints.h), which traces the footprint of the grove, one
// polygon per group of linked trees, and the result becomes a new record of
// the destination layer (for a selection layer, of its data layer's
// recordset) under its last id + 1.
//
// The trees: for a point layer every record of its loop from first to end,
// in ascending id order (only the picked ones of a selection layer),
// leaving the loop at its end; for a multipoint or line layer the point list
// of its current record as stored. Other kinds give no trees.
//
// The library is called with the control's fixed parameters
// (kOliveRadius ...); its result belongs to it and goes back through
// oli_free_mem_ntt. Borrows the layers; the control's thread.
#pragma once

#include <vector>

#include "core/ntt_geometry.h"

namespace velmo {

class map_layer;

// The tree list the library is handed.
std::vector<ntt_point> footprint_trees(map_layer& source);

}  // namespace velmo
