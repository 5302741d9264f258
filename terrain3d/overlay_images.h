// The bitmaps drawn over the 3D view, ours, registered as bitmap resources
// under the ids the view loads: the toolbar strip (six 32 x 32 icons: reset,
// parcel flag, picture, diskette, drawing tools, information), the strip of
// three texture buttons numbered 1 to 3, the compass rose with N, E, S, W and
// the inclinometer's level mark. register_overlay_images draws and registers
// them once per process; it needs the toolkit's application (fonts) and
// runs on the UI thread.
#pragma once

#include <cstdint>

namespace terrain3d {

inline constexpr int32_t kToolbarBitmap = 129;        // 192 x 32
inline constexpr int32_t kTextureButtonBitmap = 104;  // 96 x 32
inline constexpr int32_t kCompassBitmap = 130;        // 100 x 100
inline constexpr int32_t kInclinometerBitmap = 131;   // 50 x 50

void register_overlay_images();

}  // namespace terrain3d
