// The least-squares polynomial behind velmopt.so (see velmopt.h): the term
// set, the normalised frame, the fit and the evaluation with its Jacobian.
// Plain values; no locking.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace platform::velmopt {

// Exponents (of x, of y) of each term, in graded order.
using term_set = std::vector<std::pair<int32_t, int32_t>>;

// The first `count` monomials of degree at most `degree`; empty when the
// degree has fewer.
term_set graded_terms(int32_t degree, int32_t count);

// One direction of the map: u = (x - cx) / scale, v = (y - cy) / scale, and
// x' = sum ax[i]·u^e·v^f, y' likewise with ay.
struct poly_map {
  double cx = 0.0, cy = 0.0, scale = 1.0;
  std::vector<double> ax, ay;

  void apply(const term_set& terms, double x, double y, double& ox, double& oy) const;
  // The partial derivatives of (x', y') by (x, y) at (x, y).
  void jacobian(const term_set& terms, double x, double y, double j[4]) const;
};

// Fits the map from the points (x, y) to (ox, oy) by least squares
// (Householder QR). False when there are fewer points than terms, a value
// is not finite or the terms are not determined by the points.
bool fit_poly_map(const term_set& terms, std::span<const double> x, std::span<const double> y,
                  std::span<const double> ox, std::span<const double> oy, poly_map& out);

// The inverse of `direct` at the target (tx, ty): Newton steps from the
// guess (gx, gy). False, the guess kept, when they do not converge.
bool invert_poly_map(const term_set& terms, const poly_map& direct, double tx, double ty,
                     double& gx, double& gy);

}  // namespace platform::velmopt
