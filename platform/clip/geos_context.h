// Internal to the clipping kit: the per-thread GEOS context and owning
// handles for GEOS geometries. Not for use outside platform/clip.
#pragma once

#include <geos_c.h>

#include <memory>

namespace platform::clip_detail {

// The calling thread's GEOS context, created on first use and finished when
// the thread ends. GEOS messages are swallowed: failures surface as null
// results, which the callers turn into return values.
GEOSContextHandle_t geos_context();

struct geom_deleter {
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(geos_context(), g); }
};
using geom_ptr = std::unique_ptr<GEOSGeometry, geom_deleter>;

}  // namespace platform::clip_detail
