#include "platform/velmopt/poly_fit.h"

#include <algorithm>
#include <cmath>

namespace platform::velmopt {
namespace {

constexpr int32_t kNewtonSteps = 30;
// A column whose reflected diagonal is this small next to the largest one
// is taken as not determined by the points.
constexpr double kRankTolerance = 1e-11;

double ipow(double b, int32_t e) {
  double r = 1.0;
  for (int32_t i = 0; i < e; ++i) r *= b;
  return r;
}

// d/db of b^e.
double dpow(double b, int32_t e) { return e == 0 ? 0.0 : e * ipow(b, e - 1); }

bool all_finite(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

}  // namespace

term_set graded_terms(int32_t degree, int32_t count) {
  term_set terms;
  for (int32_t d = 0; d <= degree; ++d)
    for (int32_t f = 0; f <= d; ++f) terms.emplace_back(d - f, f);
  if (count < 0 || size_t(count) > terms.size()) return {};
  terms.resize(size_t(count));
  return terms;
}

void poly_map::apply(const term_set& terms, double x, double y, double& ox, double& oy) const {
  const double u = (x - cx) / scale, v = (y - cy) / scale;
  double sx = 0.0, sy = 0.0;
  for (size_t i = 0; i < terms.size(); ++i) {
    const double m = ipow(u, terms[i].first) * ipow(v, terms[i].second);
    sx += ax[i] * m;
    sy += ay[i] * m;
  }
  ox = sx;
  oy = sy;
}

void poly_map::jacobian(const term_set& terms, double x, double y, double j[4]) const {
  const double u = (x - cx) / scale, v = (y - cy) / scale;
  j[0] = j[1] = j[2] = j[3] = 0.0;
  for (size_t i = 0; i < terms.size(); ++i) {
    const auto [e, f] = terms[i];
    const double du = dpow(u, e) * ipow(v, f) / scale;
    const double dv = ipow(u, e) * dpow(v, f) / scale;
    j[0] += ax[i] * du;
    j[1] += ax[i] * dv;
    j[2] += ay[i] * du;
    j[3] += ay[i] * dv;
  }
}

bool fit_poly_map(const term_set& terms, std::span<const double> x, std::span<const double> y,
                  std::span<const double> ox, std::span<const double> oy, poly_map& out) {
  const size_t n = x.size(), t = terms.size();
  if (t == 0 || n < t || y.size() != n || ox.size() != n || oy.size() != n) return false;
  if (!all_finite(x) || !all_finite(y) || !all_finite(ox) || !all_finite(oy)) return false;

  // The first point as origin keeps the differences exact at national-grid
  // magnitudes; the largest of them is the unit.
  poly_map m;
  m.cx = x[0];
  m.cy = y[0];
  double spread = 0.0;
  for (size_t i = 1; i < n; ++i)
    spread = std::max({spread, std::abs(x[i] - m.cx), std::abs(y[i] - m.cy)});
  m.scale = spread > 0.0 ? spread : 1.0;

  // Columns of the design matrix (column-major), then the two right-hand sides.
  std::vector<double> a(n * (t + 2));
  auto at = [&](size_t row, size_t col) -> double& { return a[col * n + row]; };
  for (size_t r = 0; r < n; ++r) {
    const double u = (x[r] - m.cx) / m.scale, v = (y[r] - m.cy) / m.scale;
    for (size_t c = 0; c < t; ++c) at(r, c) = ipow(u, terms[c].first) * ipow(v, terms[c].second);
    at(r, t) = ox[r];
    at(r, t + 1) = oy[r];
  }

  // Householder QR, applied to the right-hand sides as it goes.
  std::vector<double> diag(t);
  double largest = 0.0;
  for (size_t c = 0; c < t; ++c) {
    double norm = 0.0;
    for (size_t r = c; r < n; ++r) norm += at(r, c) * at(r, c);
    norm = std::sqrt(norm);
    const double alpha = at(c, c) > 0.0 ? -norm : norm;
    diag[c] = alpha;
    largest = std::max(largest, std::abs(alpha));
    if (norm == 0.0) continue;
    at(c, c) -= alpha;
    double vnorm2 = 0.0;
    for (size_t r = c; r < n; ++r) vnorm2 += at(r, c) * at(r, c);
    for (size_t k = c + 1; k < t + 2; ++k) {
      double dot = 0.0;
      for (size_t r = c; r < n; ++r) dot += at(r, c) * at(r, k);
      const double f = 2.0 * dot / vnorm2;
      for (size_t r = c; r < n; ++r) at(r, k) -= f * at(r, c);
    }
  }
  for (size_t c = 0; c < t; ++c)
    if (!(std::abs(diag[c]) > kRankTolerance * largest)) return false;

  // Back substitution on R (diagonal in diag, above it in the columns).
  for (size_t side = 0; side < 2; ++side) {
    std::vector<double> coef(t);
    for (size_t i = t; i-- > 0;) {
      double s = at(i, t + side);
      for (size_t k = i + 1; k < t; ++k) s -= at(i, k) * coef[k];
      coef[i] = s / diag[i];
    }
    if (!all_finite(coef)) return false;
    (side == 0 ? m.ax : m.ay) = std::move(coef);
  }
  out = std::move(m);
  return true;
}

bool invert_poly_map(const term_set& terms, const poly_map& direct, double tx, double ty,
                     double& gx, double& gy) {
  double x = gx, y = gy;
  for (int32_t step = 0; step < kNewtonSteps; ++step) {
    double fx, fy, j[4];
    direct.apply(terms, x, y, fx, fy);
    direct.jacobian(terms, x, y, j);
    const double rx = tx - fx, ry = ty - fy;
    const double det = j[0] * j[3] - j[1] * j[2];
    if (!(std::abs(det) > 0.0) || !std::isfinite(det)) return false;
    const double dx = (j[3] * rx - j[1] * ry) / det;
    const double dy = (j[0] * ry - j[2] * rx) / det;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    x += dx;
    y += dy;
    const double size = std::max({1.0, std::abs(x), std::abs(y)});
    if (std::abs(dx) <= 1e-15 * size && std::abs(dy) <= 1e-15 * size) break;
    if (step == kNewtonSteps - 1 && (std::abs(dx) > 1e-9 * size || std::abs(dy) > 1e-9 * size))
      return false;
  }
  gx = x;
  gy = y;
  return true;
}

}  // namespace platform::velmopt
