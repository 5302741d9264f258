// The exports of velmopt.so (see velmopt.h).
#include "platform/velmopt/velmopt.h"

#include <new>
#include <span>

#include "platform/velmopt/poly_fit.h"

namespace pv = platform::velmopt;

struct velmopt_engine {
  pv::term_set terms;
  bool fitted = false;
  pv::poly_map direct, reverse;
};

namespace {

constexpr int32_t kMaxDegree = 5;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) velmopt_engine* prt_create(int32_t p1, int32_t p2) {
  if (p1 < 1 || p1 > kMaxDegree || p2 < 1 || p2 > p1) return nullptr;
  auto* e = new (std::nothrow) velmopt_engine;
  if (!e) return nullptr;
  e->terms = pv::graded_terms(p1, (p1 + 2) * (p2 + 1) / 2);
  return e;
}

__attribute__((visibility("default"))) void prt_free(velmopt_engine* engine) { delete engine; }

__attribute__((visibility("default"))) int32_t prt_set_control_points(
    velmopt_engine* engine, const double* source_x, const double* source_y, const double* target_x,
    const double* target_y, int32_t count) {
  if (!engine) return 0;
  engine->fitted = false;
  if (count < 1 || !source_x || !source_y || !target_x || !target_y) return 0;
  const size_t n = size_t(count);
  std::span<const double> sx(source_x, n), sy(source_y, n), tx(target_x, n), ty(target_y, n);
  if (!pv::fit_poly_map(engine->terms, sx, sy, tx, ty, engine->direct) ||
      !pv::fit_poly_map(engine->terms, tx, ty, sx, sy, engine->reverse))
    return 0;
  engine->fitted = true;
  return 1;
}

__attribute__((visibility("default"))) int32_t prt_direct_transform(velmopt_engine* engine,
                                                                    int32_t count, double* x,
                                                                    double* y) {
  if (!engine || !engine->fitted || !x || !y) return 0;
  for (int32_t i = 0; i < count; ++i) engine->direct.apply(engine->terms, x[i], y[i], x[i], y[i]);
  return 1;
}

__attribute__((visibility("default"))) int32_t prt_inverse_transform(velmopt_engine* engine,
                                                                     int32_t count, double* x,
                                                                     double* y) {
  if (!engine || !engine->fitted || !x || !y) return 0;
  for (int32_t i = 0; i < count; ++i) {
    double gx, gy;
    engine->reverse.apply(engine->terms, x[i], y[i], gx, gy);
    pv::invert_poly_map(engine->terms, engine->direct, x[i], y[i], gx, gy);
    x[i] = gx;
    y[i] = gy;
  }
  return 1;
}

}  // extern "C"
