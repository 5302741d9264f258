// How a string is placed at a point or in a layout rectangle.
//
// Alignment is per line along each axis: near (left / top), centre, far
// (right / bottom). At a point, near starts the text at the point, centre
// centres it there, far ends it there; in a rectangle the same holds against
// its edges. Lines break at "\n" and, in a rectangle with a width and without
// kNoWrap, between words. Unless kTypographic, a sixth of the em is left on
// either side of each line (and counted by measuring), as the programs'
// original toolkit did. Text in a rectangle is clipped to it unless kNoClip.
// Plain value type.
#pragma once

#include <cstdint>

namespace platform::gfx {

enum class StringAlignment { kNear = 0, kCenter = 1, kFar = 2 };

enum StringFormatFlags : int32_t {
  kStringNoWrap = 0x1000,
  kStringNoClip = 0x4000,
  kStringTypographic = 0x10000000,  // no side padding
};

struct StringFormat {
  StringAlignment alignment = StringAlignment::kNear;       // horizontal
  StringAlignment line_alignment = StringAlignment::kNear;  // vertical
  int32_t flags = 0;

  StringFormat() = default;
  StringFormat(StringAlignment h, StringAlignment v, int32_t f = 0)
      : alignment(h), line_alignment(v), flags(f) {}
};

}  // namespace platform::gfx
