// What the map control does with the mouse and the keys of its host: the
// state each event brings, the outcome flags of a left release and the
// results of a right release. The handlers are members of map_control
// (mouse_actions.cpp holds every entry point); the host calls mouse_move
// with the event's position before each button handler, as a release
// acts at the last position moved to.
//
// Per mode (1 to 19; map_control::mode):
//   move      snapping in modes 1, 5, 6, 7, 8, 11 (Alt held: none);
//             the middle button or Ctrl held drags the map
//   left down 2, 9: first point, mode + 1; 5, 18: vertex search, and on a
//             hit its point is the first point, mode + 1
//   left up   1 point (snapped), end step; 2, 9, 18 point; 3 zoom to the
//             window, end step; 4, 13 toggle the records under the point
//             in the selection (13 on pick_context), end step, point;
//             6 vertex edit at the snapped point, end step; 7, 8, 11, 12
//             add the snapped point unless editing is refused there (edit
//             lock, scale above edit_scale_max) or, in 8, 11, 12, the new
//             segment crosses the figure; 10 window, end step; 14 first
//             point, mode 15; 15 segment, end step; 16 every vertex near
//             the point moves onto it, end step; 17, 19 end step; a mode
//             outside 1 to 19 reports the point
//   right up  2, 9, 14, 17, 18 leave the mode; 4, 13 empty the selection
//             with right_pick_clear; 7 closes the polygon (crossing points
//             are taken off first, and drawing goes on); 8 cuts the layer
//             along the line; 11 stores the line; 12 the buffered line;
//             too few points drop the figure
// Callbacks after a left release, in order: window selected (flag 1) or
// segment drawn (flag 8); object picked with the current layer's name
// (flag 16); the end step; point entered (0, point). After a right
// release: right click (layer, new id) for result 1, object picked (layer)
// for result 2, nothing for 3, point entered (2, mouse point) otherwise.
//
// Thread-safety: the control's thread; callbacks run inside the handlers.
#pragma once

#include <cstdint>

namespace velmo {

// The buttons and keys held at an event, as the host's event tells them.
struct pointer_keys {
  bool middle = false;
  bool ctrl = false;
  bool alt = false;
};

// Outcome flags of map_control::left_button_up.
inline constexpr uint32_t kReleaseWindowSelected = 1;
inline constexpr uint32_t kReleasePointRefused = 2;
inline constexpr uint32_t kReleaseZoomed = 4;
inline constexpr uint32_t kReleaseDragFinished = 8;
inline constexpr uint32_t kReleaseGeometryChanged = 16;

// Results of map_control::right_button_up.
inline constexpr int32_t kRightNothing = 0;
inline constexpr int32_t kRightStored = 1;
inline constexpr int32_t kRightCut = 2;
inline constexpr int32_t kRightGoesOn = 3;

// Keys of map_control::key_down.
inline constexpr int32_t kKeyPadPlus = 0x6B;
inline constexpr int32_t kKeyPadMinus = 0x6D;
inline constexpr int32_t kKeyZoomIn = 0x41;   // "A"
inline constexpr int32_t kKeyZoomOut = 0x5A;  // "Z"

}  // namespace velmo
