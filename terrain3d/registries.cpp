#include "terrain3d/registries.h"

namespace terrain3d {

window_registry<Window3D>& windows_3d() {
  static window_registry<Window3D> r;
  return r;
}

window_registry<Window2D>& slope_windows() {
  static window_registry<Window2D> r;
  return r;
}

window_registry<Window2D>& profile_windows() {
  static window_registry<Window2D> r;
  return r;
}

}  // namespace terrain3d
