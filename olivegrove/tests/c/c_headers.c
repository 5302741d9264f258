/* Compiled as C only: the records and entry points stay usable from C. */
#include "core/ntt_geometry.h"
#include "olivegrove/tarnooliar.h"

_Static_assert(sizeof(((ntt_part*)0)->kind) == 2, "part kind is 16-bit");
_Static_assert(sizeof(((ntt_geometry*)0)->point_count) == 4, "counts are 32-bit");
_Static_assert(sizeof(ntt_point) == 16, "points are two doubles");

oli_get_ntt_ingombro_fn velmo_c_header_check_get;
oli_free_mem_ntt_fn velmo_c_header_check_free;
oli_trees velmo_c_header_check_trees;
