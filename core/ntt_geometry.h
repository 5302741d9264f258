/* The records that cross the border of the olive-grove footprint library:
 * its input `oli_trees` and its result `ntt_geometry`. Plain C structs with
 * fixed-width fields and native pointers, declared only here; the library,
 * core/ and the map control all include this header (C or C++; in C++ the
 * types live in namespace velmo, the layout is the same).
 *
 * Ownership: `oli_trees` belongs to the caller and is only read. A
 * `ntt_geometry` made by the library (header_size NTT_LIBRARY_HEADER) and
 * every block it points to come from the library's allocator; only the
 * library's oli_free_mem_ntt releases it. Readers never write into a record.
 *
 * What each kind uses:
 *   kind 1  a chain of points: every node is a record, `x`, `y` its point,
 *           `next` the following node (null at the end);
 *   kind 5  a point list: `point_count` entries of `points`;
 *   kind 6  a polygon with parts: `part_count` entries of `parts`, each a run
 *           of `points`; part kind 2 is a hole, any other an outer ring.
 *           Rings do not repeat their first point. The library makes only
 *           this kind.
 * The remaining fields are constants the library writes for its readers'
 * sake; no reader in this system needs them.
 *
 * No state, no locking: a record is shared read-only between threads. */
#ifndef VELMO_CORE_NTT_GEOMETRY_H
#define VELMO_CORE_NTT_GEOMETRY_H

#include <stdint.h>

#ifdef __cplusplus
namespace velmo {
extern "C" {
#endif

enum {
  NTT_LIBRARY_HEADER = 115, /* header_size of a record made by the library */
  NTT_KIND_CHAIN = 1,
  NTT_KIND_POINTS = 5,
  NTT_KIND_POLYGON = 6,
  NTT_PART_OUTER = 1,
  NTT_PART_HOLE = 2
};

typedef struct ntt_point {
  double x;
  double y;
} ntt_point;

typedef struct ntt_part {
  int32_t first; /* index of the part's first point */
  int32_t count; /* number of points of the part */
  int16_t kind;  /* NTT_PART_HOLE, else an outer ring */
} ntt_part;

typedef struct ntt_geometry {
  int32_t header_size; /* NTT_LIBRARY_HEADER: made by the library */
  int32_t kind;        /* NTT_KIND_* */
  char* tag;           /* 6 bytes: "CLIP", a zero byte, a spare byte */
  int16_t tag_count;   /* 1 */
  int16_t* code;       /* one int16: 48 */
  int16_t code_count;  /* 1 */
  int32_t constant_a;  /* 0 */
  int16_t constant_b;  /* 2 */
  uint8_t constant_c;  /* 0 */
  uint8_t reserved[16];
  double constant_box[4]; /* 0.0 each */
  double constant_d;      /* 0.0 */
  int32_t point_count;
  ntt_point* points;
  int32_t part_count;
  ntt_part* parts;
  double constant_e; /* 0.0 */
  double constant_f; /* 1.0 */
  /* kind 1 only */
  struct ntt_geometry* next;
  double x;
  double y;
} ntt_geometry;

/* Input of the footprint computation: `count` trees, (x, y) in map units. */
typedef struct oli_trees {
  int32_t count;
  const ntt_point* points;
} oli_trees;

#ifdef __cplusplus
} /* extern "C" */
} /* namespace velmo */
#endif

#endif /* VELMO_CORE_NTT_GEOMETRY_H */
