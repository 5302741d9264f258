// The icon strips of the tool panels: the control's own images, drawn by
// code when a panel loads one, so they need no files. A strip is a row of
// square icons, one per button in button order.
//
//   resource  panel        size      icons, left to right
//   226       zoom         132 x 20  magnifier with plus, with minus, plain,
//                                    with a back arrow; four outward arrows
//   227       point picker 132 x 20  pencil, hand, cross over one line,
//                                    cross over three lines, two circling
//                                    arrows
//   228       layer list    64 x 16  layer hidden, layer shown, zoom,
//                                    configure
//
// The first two are drawn on white (the caption drawing makes white
// transparent), the layer list's on black (its rows make black
// transparent). Pure functions; the user-interface thread (they paint).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/bitmap.h"

namespace velmo::tarno_ui {

inline constexpr int32_t kZoomStripResource = 226;
inline constexpr int32_t kPickerStripResource = 227;
inline constexpr int32_t kLayerStripResource = 228;

// A new bitmap of the strip, or null for a number that names none.
std::unique_ptr<platform::gfx::Bitmap> tool_strip_bitmap(int32_t resource_id);

}  // namespace velmo::tarno_ui
