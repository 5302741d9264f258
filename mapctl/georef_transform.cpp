#include "mapctl/georef_transform.h"

#include <algorithm>
#include <cmath>

#include "mapctl/control_points.h"

namespace velmo {
namespace {

constexpr int32_t kPairGrowth = 5;
constexpr double kIdentitySlack = 1.1920928955078125e-07;
// A pivot this small next to the largest entry of the matrix is zero: the
// control points do not determine the kind (collinear, repeated).
constexpr double kSingularPivot = 1e-12;

// The monomials of the kind at (u, v), in the order of its coefficients,
// the constant last; empty for a kind that is not polynomial.
std::vector<double> monomials(int32_t type, double u, double v) {
  switch (type) {
    case kGeorefAffine:
      return {u, v, 1.0};
    case kGeorefBilinear:
      return {u, v, u * v, 1.0};
    case kGeorefSecondOrder:
      return {u, u * u, v, v * v, u * v, 1.0};
    case kGeorefThirdOrder:
      return {u, u * u, u * u * u, v, v * v, v * v * v, u * v * v, u * u * v, u * v, 1.0};
    default:
      return {};
  }
}

bool is_polynomial(int32_t type) {
  return type == kGeorefAffine || type == kGeorefBilinear || type == kGeorefSecondOrder ||
         type == kGeorefThirdOrder;
}

// The frame of the first k points: the first of them as origin, so the
// differences stay exact at national-grid magnitudes, and their largest
// distance from it as unit.
georef_transform::frame frame_of(const std::vector<control_pair>& pairs, int32_t k, bool source) {
  auto x_of = [&](int32_t i) {
    return source ? pairs[size_t(i)].source_x : pairs[size_t(i)].target_x;
  };
  auto y_of = [&](int32_t i) {
    return source ? pairs[size_t(i)].source_y : pairs[size_t(i)].target_y;
  };
  georef_transform::frame f{x_of(0), y_of(0), 1.0};
  double spread = 0.0;
  for (int32_t i = 1; i < k; ++i)
    spread = std::max({spread, std::abs(x_of(i) - f.cx), std::abs(y_of(i) - f.cy)});
  if (spread > 0.0 && std::isfinite(spread)) f.scale = spread;
  return f;
}

// Twice the unsigned area of a triangle, taken relative to its first corner
// so that it keeps its digits at national-grid magnitudes.
double triangle_area2(double x1, double y1, double x2, double y2, double x3, double y3) {
  return std::abs((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1));
}

bool all_finite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

}  // namespace

int32_t georef_default_type(int32_t n) {
  if (n == 1) return kGeorefShift;
  if (n < 3) return kGeorefScale;
  if (n == 3) return kGeorefAffine;
  if (n < 6) return kGeorefBilinear;
  if (n < 10) return kGeorefSecondOrder;
  return kGeorefThirdOrder;
}

int32_t georef_required_points(int32_t type, int32_t count) {
  switch (type) {
    case kGeorefShift:
      return 1;
    case kGeorefScale:
      return 2;
    case kGeorefAffine:
      return 3;
    case kGeorefBilinear:
      return 4;
    case kGeorefSecondOrder:
      return 6;
    case kGeorefThirdOrder:
      return 10;
    case kGeorefEngine:
      return count;
    default:
      return 0;
  }
}

std::optional<std::vector<double>> gauss_jordan_solve(std::vector<double> m, int32_t k) {
  const size_t n = size_t(k), w = n + 1;
  if (k < 1 || m.size() != n * w || !all_finite(m)) return std::nullopt;
  auto at = [&](size_t r, size_t c) -> double& { return m[r * w + c]; };
  double largest = 0.0;
  for (size_t r = 0; r < n; ++r)
    for (size_t c = 0; c < n; ++c) largest = std::max(largest, std::abs(at(r, c)));
  const double zero = kSingularPivot * largest;

  // Forward: the largest entry of the column becomes the pivot.
  for (size_t c = 0; c < n; ++c) {
    size_t best = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::abs(at(r, c)) > std::abs(at(best, c))) best = r;
    if (!(std::abs(at(best, c)) > zero)) return std::nullopt;
    if (best != c)
      for (size_t j = 0; j < w; ++j) std::swap(at(c, j), at(best, j));
    for (size_t r = c + 1; r < n; ++r) {
      const double f = at(r, c) / at(c, c);
      if (f == 0.0) continue;
      for (size_t j = c; j < w; ++j) at(r, j) -= f * at(c, j);
    }
  }
  // Backward, then each row divided by its pivot.
  for (size_t c = n; c-- > 1;)
    for (size_t r = 0; r < c; ++r) {
      const double f = at(r, c) / at(c, c);
      if (f == 0.0) continue;
      for (size_t j = c; j < w; ++j) at(r, j) -= f * at(c, j);
    }
  std::vector<double> x(n);
  for (size_t r = 0; r < n; ++r) x[r] = at(r, n) / at(r, r);
  if (!all_finite(x)) return std::nullopt;
  return x;
}

georef_transform::~georef_transform() {
  unload_engine();
  clear();
}

void georef_transform::add_control_point(double source_x, double source_y, double target_x,
                                         double target_y) {
  if (count() >= capacity_) {
    capacity_ += kPairGrowth;
    pairs_.reserve(size_t(capacity_));
  }
  pairs_.push_back({source_x, source_y, target_x, target_y});
  if (std::abs(source_x - target_x) < kIdentitySlack &&
      std::abs(source_y - target_y) < kIdentitySlack)
    ++identity_count_;
}

void georef_transform::commit_pending_point() {
  if (pending.complete)
    add_control_point(pending.source_x, pending.source_y, pending.target_x, pending.target_y);
  pending.started = false;
  pending.complete = false;
}

bool georef_transform::solve(int32_t type) {
  solved_ = false;
  type_ = type;
  subset_search_ = {};
  const int32_t k = georef_required_points(type, count());
  if (k < 1 || count() < k) return false;

  if (count() > k) {
    std::vector<geo_point> sources, targets;
    for (const control_pair& p : pairs_) {
      sources.push_back({p.source_x, p.source_y});
      targets.push_back({p.target_x, p.target_y});
    }
    std::vector<int32_t> chosen;
    subset_search_ =
        best_control_point_subset(type, sources, targets, k, &chosen, nullptr, subset_limit);
    if (int32_t(chosen.size()) != k) return false;
    // The chosen pairs in reverse order of the choice, then the others in
    // reverse of their former order.
    std::vector<bool> picked(pairs_.size(), false);
    std::vector<control_pair> order;
    order.reserve(size_t(capacity_));
    for (auto i = chosen.rbegin(); i != chosen.rend(); ++i) {
      order.push_back(pairs_[size_t(*i)]);
      picked[size_t(*i)] = true;
    }
    for (size_t i = pairs_.size(); i-- > 0;)
      if (!picked[i]) order.push_back(pairs_[i]);
    pairs_ = std::move(order);
  }

  const control_pair& p0 = pairs_[0];
  switch (type) {
    case kGeorefShift:
      shift_x_ = p0.target_x - p0.source_x;
      shift_y_ = p0.target_y - p0.source_y;
      solved_ = std::isfinite(shift_x_) && std::isfinite(shift_y_);
      break;
    case kGeorefScale: {
      const control_pair& p1 = pairs_[1];
      extent_pair e{p0.source_x, p0.source_y, p1.source_x, p1.source_y,
                    p0.target_x, p0.target_y, p1.target_x, p1.target_y};
      e.source_width = e.source_x1 - e.source_x2;
      e.target_width = e.target_x1 - e.target_x2;
      e.source_height = e.source_y1 - e.source_y2;
      e.target_height = e.target_y1 - e.target_y2;
      extents_ = e;
      // Both directions divide by the differences.
      const std::vector<double> d = {e.source_width, e.target_width, e.source_height,
                                     e.target_height};
      solved_ = all_finite(d) && std::none_of(d.begin(), d.end(), [](double v) { return v == 0; });
      break;
    }
    case kGeorefEngine:
      solved_ = solve_engine();
      break;
    default:
      solved_ = is_polynomial(type) && solve_systems(k);
      break;
  }
  return solved_;
}

bool georef_transform::solve_systems(int32_t k) {
  system_size_ = k;
  matrix_.assign(size_t(k) * size_t(k + 1), 0.0);
  rhs_.assign(size_t(k), 0.0);
  direct_.assign(size_t(2 * k), 0.0);
  inverse_.assign(size_t(2 * k), 0.0);
  direct_frame_ = frame_of(pairs_, k, true);
  inverse_frame_ = frame_of(pairs_, k, false);
  if (type_ == kGeorefAffine) {
    const control_pair &a = pairs_[0], &b = pairs_[1], &c = pairs_[2];
    triangle_area_ =
        triangle_area2(a.source_x, a.source_y, b.source_x, b.source_y, c.source_x, c.source_y) / 2;
  }

  // Direction 0: sources -> targets into direct_; 1: targets -> sources.
  for (int direction = 0; direction < 2; ++direction) {
    const frame& f = direction == 0 ? direct_frame_ : inverse_frame_;
    std::vector<double>& out = direction == 0 ? direct_ : inverse_;
    for (int axis = 0; axis < 2; ++axis) {
      for (int32_t j = 0; j < k; ++j) {
        const control_pair& p = pairs_[size_t(j)];
        const double x = direction == 0 ? p.source_x : p.target_x;
        const double y = direction == 0 ? p.source_y : p.target_y;
        const std::vector<double> row =
            monomials(type_, (x - f.cx) / f.scale, (y - f.cy) / f.scale);
        std::copy(row.begin(), row.end(), matrix_.begin() + ptrdiff_t(j) * (k + 1));
        const double tx = direction == 0 ? p.target_x : p.source_x;
        const double ty = direction == 0 ? p.target_y : p.source_y;
        rhs_[size_t(j)] = axis == 0 ? tx : ty;
        matrix_[size_t(j) * size_t(k + 1) + size_t(k)] = rhs_[size_t(j)];
      }
      const auto solution = gauss_jordan_solve(matrix_, k);
      if (!solution) return false;
      std::copy(solution->begin(), solution->end(), out.begin() + ptrdiff_t(axis) * k);
    }
  }
  return true;
}

bool georef_transform::solve_engine() {
  const int32_t need = (engine_param1 + 2) * (engine_param2 + 1) / 2;
  if (count() < need || !load_engine()) return false;
  if (engine_) prt_free_(engine_);
  engine_ = prt_create_(engine_param1, engine_param2);
  if (!engine_) return false;
  std::vector<double> sx, sy, tx, ty;
  for (const control_pair& p : pairs_) {
    sx.push_back(p.source_x);
    sy.push_back(p.source_y);
    tx.push_back(p.target_x);
    ty.push_back(p.target_y);
  }
  return prt_set_control_points_(engine_, sx.data(), sy.data(), tx.data(), ty.data(), count()) == 1;
}

bool georef_transform::inside_triangle(double x, double y) const {
  if (pairs_.size() < 3) return false;
  const control_pair &a = pairs_[0], &b = pairs_[1], &c = pairs_[2];
  const double sum = triangle_area2(x, y, a.source_x, a.source_y, b.source_x, b.source_y) +
                     triangle_area2(x, y, b.source_x, b.source_y, c.source_x, c.source_y) +
                     triangle_area2(x, y, c.source_x, c.source_y, a.source_x, a.source_y);
  return std::abs(sum / 2 - triangle_area_) < triangle_tolerance;
}

bool georef_transform::applies_at(double x, double y) const {
  return type_ == kGeorefAffine && inside_triangle(x, y);
}

bool georef_transform::maps(double x, double y) const {
  if (!solved_ || identity_count_ == count()) return false;
  if (restricted && !applies_at(x, y)) return false;
  return true;
}

geo_point georef_transform::apply_polynomial(const std::vector<double>& coef, const frame& f,
                                             double x, double y) const {
  const std::vector<double> m = monomials(type_, (x - f.cx) / f.scale, (y - f.cy) / f.scale);
  const size_t k = m.size();
  geo_point out;
  for (size_t i = 0; i < k; ++i) {
    out.x += coef[i] * m[i];
    out.y += coef[k + i] * m[i];
  }
  return out;
}

geo_point georef_transform::apply_engine(prt_transform_fn fn, double x, double y) const {
  geo_point p{x, y};
  if (engine_loaded_ && engine_) fn(engine_, 1, &p.x, &p.y);
  return p;
}

geo_point georef_transform::transform_direct(double x, double y) const {
  if (!maps(x, y)) return {x, y};
  switch (type_) {
    case kGeorefShift:
      return {x + shift_x_, y + shift_y_};
    case kGeorefScale: {
      const extent_pair& e = *extents_;
      return {(x - e.source_x2) * e.target_width / e.source_width + e.target_x2,
              (y - e.source_y2) * e.target_height / e.source_height + e.target_y2};
    }
    case kGeorefEngine:
      return apply_engine(prt_direct_transform_, x, y);
    default:
      return apply_polynomial(direct_, direct_frame_, x, y);
  }
}

geo_point georef_transform::transform_inverse(double x, double y) const {
  if (!maps(x, y)) return {x, y};
  switch (type_) {
    case kGeorefShift:
      return {x - shift_x_, y - shift_y_};
    case kGeorefScale: {
      const extent_pair& e = *extents_;
      return {(x - e.target_x2) * e.source_width / e.target_width + e.source_x2,
              (y - e.target_y2) * e.source_height / e.target_height + e.source_y2};
    }
    case kGeorefEngine:
      return apply_engine(prt_inverse_transform_, x, y);
    default:
      return apply_polynomial(inverse_, inverse_frame_, x, y);
  }
}

std::optional<extent> georef_transform::point_bounds() const {
  if (pairs_.empty()) return std::nullopt;
  extent e;
  e.set(pairs_[0].source_x, pairs_[0].source_y, pairs_[0].source_x, pairs_[0].source_y);
  for (const control_pair& p : pairs_) e.expand(p.source_x, p.source_y);
  return e;
}

int32_t georef_transform::points_status() const {
  const int32_t need = georef_required_points(type_, count());
  return count() < need ? 0 : count() == need ? 1 : 2;
}

void georef_transform::clear() {
  pairs_ = {};
  capacity_ = 0;
  identity_count_ = 0;
  matrix_ = {};
  rhs_ = {};
  direct_ = {};
  inverse_ = {};
  system_size_ = 0;
  extents_.reset();
  solved_ = false;
  if (engine_ && prt_free_) prt_free_(engine_);
  engine_ = nullptr;
}

bool georef_transform::load_engine() {
  if (engine_loaded_) return true;
  if (!engine_library_.load(engine_path.empty() ? std::string("velmopt.dll") : engine_path))
    return false;
  prt_create_ = reinterpret_cast<prt_create_fn>(engine_library_.symbol("prt_create"));
  prt_free_ = reinterpret_cast<prt_free_fn>(engine_library_.symbol("prt_free"));
  prt_set_control_points_ =
      reinterpret_cast<prt_set_control_points_fn>(engine_library_.symbol("prt_set_control_points"));
  prt_direct_transform_ =
      reinterpret_cast<prt_transform_fn>(engine_library_.symbol("prt_direct_transform"));
  prt_inverse_transform_ =
      reinterpret_cast<prt_transform_fn>(engine_library_.symbol("prt_inverse_transform"));
  engine_loaded_ = prt_create_ && prt_free_ && prt_set_control_points_ && prt_direct_transform_ &&
                   prt_inverse_transform_;
  if (!engine_loaded_) engine_library_.unload();
  return engine_loaded_;
}

void georef_transform::unload_engine() {
  if (!engine_loaded_) return;
  engine_loaded_ = false;
  if (engine_) prt_free_(engine_);
  engine_ = nullptr;
  engine_library_.unload();
  if (type_ == kGeorefEngine) solved_ = false;
}

void vertex_list_transform(vertex_list& v, const georef_transform& t) {
  for (geo_point& p : v.points) p = t.transform_direct(p.x, p.y);
}

void polygon_transform(polygon& p, const georef_transform& t) {
  for (vertex_list& c : p.contour) vertex_list_transform(c, t);
}

}  // namespace velmo
