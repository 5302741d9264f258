/* The olive-grove footprint library tarnooliar.so: turns tree positions into
 * footprint polygons. Programs load it by absolute path from their own
 * folder (platform/base's module) and resolve the entry points by name; the
 * *_fn types below are their signatures.
 *
 * oli_get_ntt_ingombro runs up to eleven tracing attempts, refining the line
 * radius from the footprint area per tree, and hands back the last
 * attempt's record (core/ntt_geometry.h), which belongs to the caller until
 * it passes it to oli_free_mem_ntt. It returns the index of that attempt
 * (1 to 10), or, with *result null and the other outputs zero:
 *   OLI_NO_TREES          no tree given;
 *   OLI_RASTER_TOO_LARGE  the trees need a raster side above
 *                         OLI_MAX_RASTER_SIDE pixels (4 a map unit, with a
 *                         44-unit margin round the trees);
 *   OLI_BAD_INPUT         a null argument, a negative count, a radius that
 *                         is not finite, a holes_radius above 43.5 (its
 *                         lines would fill the 44-unit margin round the
 *                         trees), or a coordinate that is not finite or
 *                         reaches 1e15 in magnitude.
 * With union_with not 0 the result also goes through vantogeo's union;
 * that frees the record, and *result is then null.
 *
 * A buffer from oli_init_buffer may be kept across calls (one call at a time
 * per buffer); a grove too wide for it is drawn on a raster of its own.
 * Otherwise calls share nothing and may run on any thread. */
#ifndef VELMO_OLIVEGROVE_TARNOOLIAR_H
#define VELMO_OLIVEGROVE_TARNOOLIAR_H

#include <stdint.h>

#include "core/ntt_geometry.h"

#ifdef __cplusplus
namespace velmo {
extern "C" {
#endif

enum {
  OLI_NO_TREES = 0,
  OLI_RASTER_TOO_LARGE = -1,
  OLI_BAD_INPUT = -2,
  OLI_DEFAULT_SIDE = 8192,
  OLI_MAX_RASTER_SIDE = 16384
};

typedef struct oli_buffer oli_buffer;

typedef oli_buffer* (*oli_init_buffer_fn)(void);
typedef void (*oli_free_buffer_fn)(oli_buffer* buffer);
typedef int32_t (*oli_get_ntt_ingombro_fn)(oli_buffer* buffer, double* radius, double holes_radius,
                                           double min_hole_area, double tree_area,
                                           double link_distance, const oli_trees* trees,
                                           int32_t union_with, ntt_geometry** result,
                                           int32_t* isolated_count, double* area,
                                           double tolerance, int32_t max_iterations);
typedef void (*oli_free_mem_ntt_fn)(ntt_geometry* record);

#ifdef __cplusplus
} /* extern "C" */
} /* namespace velmo */
#endif

#endif /* VELMO_OLIVEGROVE_TARNOOLIAR_H */
