#include "mapctl/olive_footprints.h"

namespace velmo {

bool olive_grove_binding::bind(const std::string& folder) {
  if (bound()) return true;
  if (!library.load("tarnooliar.dll", folder)) return false;
  get_ntt_ingombro =
      reinterpret_cast<oli_get_ntt_ingombro_fn>(library.symbol("oli_get_ntt_ingombro"));
  free_mem_ntt = reinterpret_cast<oli_free_mem_ntt_fn>(library.symbol("oli_free_mem_ntt"));
  if (bound()) return true;
  get_ntt_ingombro = nullptr;
  free_mem_ntt = nullptr;
  library.unload();
  return false;
}

}  // namespace velmo
