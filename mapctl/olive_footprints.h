// The map control's binding of the olive-grove footprint library
// (olivegrove/tarnooliar.h); the footprints it makes from a layer's trees
// are in mapctl/tree_footprint.h.
//
// The library "tarnooliar.dll" is the shared object tarnooliar.so in the
// program's folder (or in map_control::library_folder when that is set),
// loaded by absolute path the first time it is needed; once both entry
// points are bound it stays loaded for the life of the control. A library
// that cannot be loaded, or lacks an entry point, is not kept, so a later
// call tries again.
//
// Owned by the map control; thread-safety: the control's thread.
#pragma once

#include <cstdint>
#include <string>

#include "olivegrove/tarnooliar.h"
#include "platform/base/module.h"

namespace velmo {

struct olive_grove_binding {
  platform::module library;
  oli_get_ntt_ingombro_fn get_ntt_ingombro = nullptr;
  oli_free_mem_ntt_fn free_mem_ntt = nullptr;

  bool bound() const { return get_ntt_ingombro && free_mem_ntt; }
  // Loads and binds when not bound yet; whether it is bound now.
  bool bind(const std::string& folder);
};

// The parameters the control passes for every footprint.
inline constexpr double kOliveRadius = 10.0, kOliveHolesRadius = 10.0, kOliveMinHoleArea = 100.0,
                        kOliveTreeArea = 100.0, kOliveLinkDistance = 20.0, kOliveTolerance = 5.0;
inline constexpr int32_t kOliveMaxIterations = 9999999;

}  // namespace velmo
