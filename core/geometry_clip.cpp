#include "core/geometry_clip.h"

namespace velmo {

polygon geometry_clip(clip_op op, const polygon& subject, const polygon& clip) {
  polygon result;
  if (!platform::clip(op, subject, clip, result, geo_clip_tolerance)) result.clear();
  return result;
}

}  // namespace velmo
