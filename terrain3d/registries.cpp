#include "terrain3d/registries.h"

namespace terrain3d {

// Never destroyed: windows a host leaves open must not be freed after the
// toolkit is gone at exit.
window_registry<Window3D>& windows_3d() {
  static auto* r = new window_registry<Window3D>;
  return *r;
}

window_registry<Window2D>& slope_windows() {
  static auto* r = new window_registry<Window2D>;
  return *r;
}

window_registry<Window2D>& profile_windows() {
  static auto* r = new window_registry<Window2D>;
  return *r;
}

}  // namespace terrain3d
