// The polygon library the olive-grove footprint library loads by name
// ("vantogeo"): the shared object vantogeo.so with three C entry points over
// GEOS. Only the footprint library's final union uses it.
//
// boolean_operation(first, second, flag) reads a footprint record: with flag
//   1 `first` is the record (a const ntt_geometry*) and `second` a caller's
//   value, with flag 0 the other way round. It returns a new handle holding
//   the record's region: the union of its outer rings minus the union of
//   its holes (rings taken as closed, degenerate ones skipped, self-touching
//   ones repaired), or null when the record is missing, not a polygon
//   record, or its parts point outside its point array.
// boolean_unisci_poligoni(h1, h2, tolerance, min_hole_area) replaces the
//   region of h1 by the union of h1's and h2's regions (tolerance > 0 snaps
//   to a grid of that size first), then fills every hole whose area is below
//   min_hole_area. h2 is not changed. 1 on success, 0 on failure (h1 kept).
// freeopresult(h) releases a handle; null is ignored.
//
// Handles belong to the caller until freeopresult. Calls are serialised on
// one engine context inside the library, so they are safe from any thread.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vantogeo_result vantogeo_result;

typedef vantogeo_result* (*vantogeo_boolean_operation_fn)(intptr_t first, intptr_t second,
                                                          int32_t flag);
typedef int32_t (*vantogeo_unisci_poligoni_fn)(vantogeo_result* first, vantogeo_result* second,
                                               double tolerance, double min_hole_area);
typedef void (*vantogeo_freeopresult_fn)(vantogeo_result* result);

#ifdef __cplusplus
}
#endif
