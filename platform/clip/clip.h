// The polygon clipping kit: one boolean operation on two polygons.
//
// Contract the geometry code relies on:
// - Inputs are read only. Each input is read even-odd over all its contours:
//   orientation, closing repeats and hole flags do not matter. Points that
//   are not finite and rings without area add nothing.
// - The result is a new polygon (the `result` argument is replaced): outer
//   contours with flag 0 running counter-clockwise, holes with flag 1 running
//   clockwise, each point once (no closing repeat).
// - A tolerance below clip_tolerance_floor counts as that value. Input
//   coordinates are rounded to a grid of the tolerance before edges are
//   sorted and intersected, so coordinates closer than it count as equal
//   (vertices move by at most half the tolerance on each axis). Where a
//   vertex of one input lies on or near an edge of the other (touching
//   neighbours), the rounding is snap rounding: every edge passing through
//   the grid cell of a vertex is bent through it, so a shared border stays
//   shared and touching neighbours do not overlap.
// - Ring orientation is judged by a signed area taken relative to a vertex
//   of the ring, so it holds at national-grid magnitudes.
// - Result contours of 2 vertices or fewer, or of absolute area below
//   clip_min_area, are dropped: a touch along an edge or at a point and thin
//   slivers give no contour, so an empty result means no overlap.
// - Two empty inputs, an intersection with an empty input, or a difference
//   with an empty subject give an empty result at once.
//
// Returns false (with an empty result) only when the computation failed.
// Thread-safe: each thread uses its own engine context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry/geometry_types.h"

namespace platform {

enum class clip_op : int32_t {
  difference = 0,    // subject minus clip
  intersection = 1,  // subject intersect clip
  exclusive_or = 2,  // points in exactly one of the two
  unite = 3,         // subject union clip
};

inline constexpr double clip_tolerance_floor = 1.1920928955078125e-07;
inline constexpr double clip_min_area = 1e-6;

bool clip(clip_op op, const polygon& subject, const polygon& clip_polygon,
          polygon& result, double tolerance);

// One clip polygon cut from many subjects, each result as
// clip(intersection, subject, clip_polygon, result, tolerance) gives it
// (the same region, in the same form, on the same grid). The clip polygon is
// prepared once: a subject it covers comes back whole without an overlay, a
// subject whose box or interior cannot meet it comes back empty at once, and
// only a subject that crosses its border goes through the overlay. One
// thread uses an object; objects on different threads are independent.
class clip_intersector {
 public:
  clip_intersector(const polygon& clip_polygon, double tolerance);
  ~clip_intersector();
  clip_intersector(const clip_intersector&) = delete;
  clip_intersector& operator=(const clip_intersector&) = delete;

  // False (with an empty result) only when the computation failed.
  bool intersect(const polygon& subject, polygon& result);

 private:
  struct state;
  std::unique_ptr<state> s_;
};

// The union of every polygon of the list in one pass (each read even-odd,
// as above; coordinates rounded to the grid of the tolerance as clip rounds
// them), far cheaper than uniting them one by one. The result has the form
// of clip's. An empty list gives an empty result. False (with an empty
// result) only when the computation failed.
bool clip_unite_all(const std::vector<polygon>& parts, polygon& result, double tolerance);

// The engine's own buffer of the polygon's region (read even-odd) by the
// distance (below zero it shrinks), with mitre corners cut off at
// mitre_limit times the distance from the corner, or, for a limit of 0 or
// less, every corner bevelled between the two moved edge ends. A reference
// the system's own offsets are measured against; the result has the form
// of clip's.
bool clip_buffer(const polygon& p, double distance, double mitre_limit, polygon& result);

}  // namespace platform
