// Geometric queries on a terrain model: a list of vertices, three a
// triangle (a trailing incomplete triple is ignored).
//
// triangle_index keeps an R-tree of the triangles' x, y boxes, each under
// the index of its first vertex (0, 3, 6, ...), so a model loaded once can
// be searched at every pick; it holds no pointer into the vertex list.
// Searches report triangles in the tree's search order, which depends only
// on the model. Everything here is read-only on its inputs; an index is used
// from one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "terrain3d/terrain_point.h"

namespace velmo {
class RTree;
}

namespace terrain3d {

class triangle_index {
 public:
  triangle_index();
  explicit triangle_index(std::span<const terrain_point> model);
  ~triangle_index();
  triangle_index(triangle_index&&) noexcept;
  triangle_index& operator=(triangle_index&&) noexcept;

  // First-vertex indexes of the triangles whose box overlaps the box
  // (touching counts).
  std::vector<int32_t> search(float min_x, float min_y, float max_x, float max_y) const;

 private:
  std::unique_ptr<velmo::RTree> tree_;
};

// With area(U, V, W) = |(U - W) x (V - W)| / 2 in double precision on x, y:
// |area(p,B,C) + area(A,p,C) + area(A,B,p) - area(A,B,C)| <= DBL_EPSILON, an
// absolute tolerance in square map units. Edges and vertices count as inside.
bool point_in_triangle(const terrain_point& p, const terrain_point& a, const terrain_point& b,
                       const terrain_point& c);

// The vertices (three a triangle) of every triangle containing p's x, y,
// among those whose box meets the square of side 2 around p.
std::vector<terrain_point> triangles_at_point(std::span<const terrain_point> model,
                                              const triangle_index& index, const terrain_point& p);
std::vector<terrain_point> triangles_at_point(std::span<const terrain_point> model,
                                              const terrain_point& p);

// The lowest and highest vertex z of the triangles whose x, y intersect the
// parcel ring's with some area, the ring read even-odd as the clipping kit
// reads it (a stretch of side covered twice separates nothing; stretches
// and areas of rounding size, 1e-9 relative, count as none). Writes bottom 1e9
// and top -1e9 first, so they keep those values when nothing intersects;
// returns whether something did.
// The work it took: the triangles looked at and the parcel sides tested
// against them (each near a triangle's box, or crossed by the ray that
// finds the parity inside it). It grows with the sides near each triangle,
// never with the ring's crossings.
struct heights_work {
  int64_t triangles = 0;
  int64_t side_tests = 0;
};
bool parcel_model_heights(std::span<const terrain_point> parcel,
                          std::span<const terrain_point> model, const triangle_index& index,
                          float& bottom, float& top, heights_work* work = nullptr);
bool parcel_model_heights(std::span<const terrain_point> parcel, std::span<const terrain_point> model,
                          float& bottom, float& top);

// The vertices on the four sides of the model box as a ring running
// clockwise from the bottom-left corner: the left side (x = min x) by
// ascending y, the top (y = max y) by ascending x, the right (x = max x) by
// descending y, the bottom (y = min y) by descending x. A vertex is taken by
// the first side of that order it lies on (exact comparison), so each
// corner once. Shared vertices repeat side by side, adding no length or
// area. The terrain's outline when the model is a rectangular grid.
std::vector<terrain_point> terrain_outline(std::span<const terrain_point> model);

// The plane of a triangle: its normal N = (B - A) x (C - A) as computed
// (pointing down for a clockwise triangle), the slope angle
// acos(|N.z| / |N|) in degrees (0 for a level triangle, and for a degenerate
// one) and the downhill direction in degrees clockwise from north (the y
// axis), in (-180, 180], 0 when the plane is level. The direction is that
// of the normal turned to point up, so it does not depend on the order of
// the vertices.
struct plane_slope_result {
  float nx = 0, ny = 0, nz = 0;
  float slope = 0;
  float direction = 0;
};
plane_slope_result plane_slope(const terrain_point& a, const terrain_point& b, const terrain_point& c);

}  // namespace terrain3d
