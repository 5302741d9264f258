// The projective-transform engine georeferencing loads by name ("velmopt"):
// the shared object velmopt.so with five C entry points. Its transform is a
// least-squares polynomial fitted to control-point pairs.
//
// prt_create(p1, p2) makes an engine whose polynomial has degree at most p1
//   and t = ((p1 + 2)(p2 + 1)) / 2 terms: the first t monomials of the graded
//   order 1, x, y, x², xy, y², x³, x²y, ... (so p2 = p1 is the full
//   polynomial of degree p1, p1 = p2 = 1 the affine map). It needs
//   1 <= p2 <= p1 <= 5; otherwise it returns null.
// prt_set_control_points(h, sx, sy, tx, ty, n) fits x' and y' to the n pairs
//   (source sx[i], sy[i] -> target tx[i], ty[i]) by least squares, on
//   coordinates relative to the first pair and divided by their spread so
//   the fit holds at national-grid magnitudes. It also fits the reverse
//   polynomial (target -> source), the first guess of the inverse. 1 when
//   fitted; 0 (the handle then holds no fit) when h is null, n < t, a value
//   is not finite or the pairs do not determine the terms (rank below t).
// prt_direct_transform(h, n, x, y) maps n points in place, source ->
//   target. prt_inverse_transform(h, n, x, y) maps them target -> source:
//   the reverse polynomial's guess refined by Newton steps on the direct
//   polynomial, so direct then inverse returns the point wherever the
//   direct map is locally invertible. Both return 1, or 0 without a fit or
//   handle (the points are then left unchanged).
// prt_free(h) releases a handle; null is ignored.
//
// Handles belong to the caller until prt_free. Calls on different handles
// may run on different threads; one handle is used by one thread at a time.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct velmopt_engine velmopt_engine;

typedef velmopt_engine* (*prt_create_fn)(int32_t p1, int32_t p2);
typedef void (*prt_free_fn)(velmopt_engine* engine);
typedef int32_t (*prt_set_control_points_fn)(velmopt_engine* engine, const double* source_x,
                                             const double* source_y, const double* target_x,
                                             const double* target_y, int32_t count);
typedef int32_t (*prt_transform_fn)(velmopt_engine* engine, int32_t count, double* x, double* y);

#ifdef __cplusplus
}
#endif
