// The library's three window registries (3D, slope, profile), process-wide,
// made empty when first used and kept to the end of the process (Reset_dll_3D
// frees the windows). UI thread only; nothing is locked.
#pragma once

#include "terrain3d/window2d.h"
#include "terrain3d/window3d.h"
#include "terrain3d/window_registry.h"

namespace terrain3d {

window_registry<Window3D>& windows_3d();
window_registry<Window2D>& slope_windows();
window_registry<Window2D>& profile_windows();

}  // namespace terrain3d
