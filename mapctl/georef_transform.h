// georef_transform: calibration by control points. It collects pairs of a
// source point (digitised on a raster or an old map) and its target point
// on the map, solves a transform of a kind chosen by code, and maps points,
// vertex lists and polygons source -> target (direct) and back (inverse).
//
// Kinds (the type code) and the pairs each needs:
//   100 shift (1), 200 scale per axis (2), 1 affine (3), 101 bilinear (4),
//   2 second order (6), 3 third order (10), 300 the outside engine
//   velmopt.so (every pair held; see platform/velmopt/velmopt.h, whose two
//   parameters are engine_param1 and engine_param2). Any other code maps
//   nothing.
// With more pairs than the kind needs, solve() keeps the best subset
// (best_control_point_subset, mapctl/control_points.h, at most
// subset_limit subsets tried) and moves it to the front of the pair array;
// subset_search() tells how that search went, and whether it was cut.
//
// The polynomial kinds take their monomials of the coordinates relative to
// the first solved pair and divided by the pairs' spread (one frame for
// the direct system, one for the inverse): the same polynomial as of the raw
// coordinates, but a system that stays well conditioned at national-grid
// magnitudes. A solve that meets a singular system (a vanishing pivot) or a
// coefficient that is not finite reports not solved, so no NaN ever leaves
// a transform: unsolved transforms return their input.
//
// Ownership: the object owns its pairs, systems, coefficients and the
// engine library it loads (released by unload_engine or destruction).
// Thread-safety: none; one owner thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/extent.h"
#include "core/geometry_values.h"
#include "mapctl/control_points.h"
#include "platform/base/module.h"
#include "platform/velmopt/velmopt.h"

namespace velmo {

inline constexpr int32_t kGeorefAffine = 1;
inline constexpr int32_t kGeorefSecondOrder = 2;
inline constexpr int32_t kGeorefThirdOrder = 3;
inline constexpr int32_t kGeorefShift = 100;
inline constexpr int32_t kGeorefBilinear = 101;
inline constexpr int32_t kGeorefScale = 200;
inline constexpr int32_t kGeorefEngine = 300;

// The kind chosen for n control points.
int32_t georef_default_type(int32_t n);
// The pairs the kind needs; for the engine kind, `count` (those held); 0 for
// a code that is no kind.
int32_t georef_required_points(int32_t type, int32_t count);

struct control_pair {
  double source_x = 0.0, source_y = 0.0, target_x = 0.0, target_y = 0.0;
};

// The two boxes of the scale kind: corners 1 and 2 are the first and second
// pair, the differences are corner 1 - corner 2.
struct extent_pair {
  double source_x1 = 0.0, source_y1 = 0.0, source_x2 = 0.0, source_y2 = 0.0;
  double target_x1 = 0.0, target_y1 = 0.0, target_x2 = 0.0, target_y2 = 0.0;
  double source_width = 0.0, target_width = 0.0, source_height = 0.0, target_height = 0.0;
};

// A control point being entered.
struct pending_pair {
  double source_x = 0.0, source_y = 0.0, target_x = 0.0, target_y = 0.0;
  bool started = false;
  bool complete = false;
};

class georef_transform {
 public:
  // The monomials of one system are taken at ((x - cx) / scale, (y - cy) / scale).
  struct frame {
    double cx = 0.0, cy = 0.0, scale = 1.0;
  };

  georef_transform() = default;
  ~georef_transform();
  georef_transform(const georef_transform&) = delete;
  georef_transform& operator=(const georef_transform&) = delete;

  // Appends a pair; a full array grows by exactly 5 pairs. Leaves the solved
  // flag as it was.
  void add_control_point(double source_x, double source_y, double target_x, double target_y);
  // Adds the pending pair when complete; clears both its flags.
  void commit_pending_point();
  // Solves the kind from the pairs; the solved flag.
  bool solve(int32_t type);

  geo_point transform_direct(double x, double y) const;
  geo_point transform_inverse(double x, double y) const;

  // The box of the source points of all pairs; nothing without pairs.
  std::optional<extent> point_bounds() const;
  // 0, 1 or 2: fewer pairs than the type needs, exactly as many, more.
  int32_t points_status() const;
  // The type is affine and (x, y) lies in the triangle of the first three
  // source points (as of the last solve).
  bool applies_at(double x, double y) const;
  // Forgets the pairs, systems, coefficients and boxes and frees the engine
  // handle; the engine library stays loaded. Not solved afterwards.
  void clear();
  // Loads the engine from the program's folder (engine_path, a bare file
  // name, or "velmopt.dll"); true when it and its five functions are there.
  bool load_engine();
  void unload_engine();

  // Set by the owner.
  std::string engine_path;
  int32_t engine_param1 = 0, engine_param2 = 0;
  pending_pair pending;
  double triangle_tolerance = 0.0011920928955078125;
  bool restricted = false;
  int64_t subset_limit = 0;  // of the subset search; 0: control_point_subset_limit()

  int32_t type() const { return type_; }
  bool solved() const { return solved_; }
  const std::vector<control_pair>& pairs() const { return pairs_; }
  int32_t count() const { return int32_t(pairs_.size()); }
  int32_t capacity() const { return capacity_; }
  int32_t identity_count() const { return identity_count_; }
  int32_t system_size() const { return system_size_; }
  bool engine_loaded() const { return engine_loaded_; }
  // The subset search of the last solve (nothing tried when the pairs were
  // just enough).
  const subset_search& last_subset_search() const { return subset_search_; }
  double triangle_area() const { return triangle_area_; }
  const std::optional<extent_pair>& extents() const { return extents_; }
  // a0 ... then b0 ... of each direction, as of the frames below.
  const std::vector<double>& direct_coefficients() const { return direct_; }
  const std::vector<double>& inverse_coefficients() const { return inverse_; }
  const frame& direct_frame() const { return direct_frame_; }
  const frame& inverse_frame() const { return inverse_frame_; }

 private:
  bool solve_systems(int32_t k);
  bool solve_engine();
  // The checks both directions share: true when (x, y) is to be mapped.
  bool maps(double x, double y) const;
  bool inside_triangle(double x, double y) const;
  geo_point apply_polynomial(const std::vector<double>& coef, const frame& f, double x,
                             double y) const;
  geo_point apply_engine(prt_transform_fn fn, double x, double y) const;

  int32_t type_ = kGeorefAffine;
  bool solved_ = false;
  subset_search subset_search_;
  std::optional<extent_pair> extents_;
  double shift_x_ = 0.0, shift_y_ = 0.0;
  int32_t system_size_ = 0;
  std::vector<double> matrix_, rhs_;
  std::vector<double> direct_, inverse_;
  frame direct_frame_, inverse_frame_;
  std::vector<control_pair> pairs_;
  int32_t capacity_ = 0;
  int32_t identity_count_ = 0;
  double triangle_area_ = 0.0;

  bool engine_loaded_ = false;
  platform::module engine_library_;
  prt_create_fn prt_create_ = nullptr;
  prt_free_fn prt_free_ = nullptr;
  prt_set_control_points_fn prt_set_control_points_ = nullptr;
  prt_transform_fn prt_direct_transform_ = nullptr;
  prt_transform_fn prt_inverse_transform_ = nullptr;
  velmopt_engine* engine_ = nullptr;
};

// Every point through transform_direct, in place.
void vertex_list_transform(vertex_list& v, const georef_transform& t);
void polygon_transform(polygon& p, const georef_transform& t);

// Solves the k x (k + 1) augmented system (row-major) by Gauss-Jordan
// elimination with row exchanges; the solution, or nothing when a pivot
// vanishes next to the matrix's largest entry or a value is not finite.
std::optional<std::vector<double>> gauss_jordan_solve(std::vector<double> augmented, int32_t k);

}  // namespace velmo
