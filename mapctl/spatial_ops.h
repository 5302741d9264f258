// Spatial set operations between the records of two layers, and the text
// command map_control::spatial_operation that dispatches to them.
//
// The source layer's records are walked (mapctl/layer_walk.h); the dest
// layer supplies the polygons found by box overlap (its candidates) or
// receives the merged record. Both may be the same layer, and either a
// selection layer. Polygon arithmetic goes through the clipping kit with
// the tolerance given (the kit raises it to its floor). Records emptied by
// an operation are removed in one step after the walk; new records take
// the next id of their recordset, so a walk never meets them.
//
// Command text: entries separated by ";", tab, carriage return or line
// feed, key and value by "=" or ":"; keys and values in any case; an entry
// without a value is ignored.
//   type          intersection | difference | union_all |
//                 intersection_divide | interior | convex_hull
//                 (the last one naming an operation wins; interior picks
//                 the point or multipoint form from the source's kind)
//   clear         source: union_all / convex_hull remove what they read
//   tollerance    leading decimal number, kept in single precision
//   keep_internal yes (default) or anything else
// The command runs inside the busy bracket (mapctl/busy_bracket.h); an
// unknown layer makes it do nothing at all.
//
// Borrow the layers; nothing is kept between calls. Thread-safety: the
// map control's thread.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "mapctl/map_layer.h"

namespace velmo {

inline constexpr double kDefaultClipTolerance = 2.220446049250313e-16;

// Each walked source polygon loses what its candidates (in their current
// shapes) cover; emptied records are removed; the source layer fires.
// Nothing when dest is null.
void layer_difference(map_layer& source, map_layer* dest, double tolerance);
// Each walked source polygon becomes its overlap with the union of its
// candidates; a polygon overlapping none is removed. Progress through the
// source layer; the source layer fires. Nothing when dest is null.
void layer_clip(map_layer& source, map_layer* dest, double tolerance);
// The union of the walked source polygons becomes a new record of dest's
// recordset (no values); with clear_source the walked records are removed
// first. Progress through the source layer; the source layer fires.
void layer_union_all(map_layer& source, map_layer& dest, bool clear_source, double tolerance);
// Each walked source record is replaced by one new record per candidate:
// its part inside that polygon (the points inside, for a multipoint
// source), with the source's values overlaid by the candidate's matching
// ones. A record whose box meets no dest box is removed; one whose box
// meets only itself or unpicked records stays. Each candidate is prepared
// once for all the pieces it cuts (platform::clip_intersector): a piece it
// covers is kept whole, one whose interior cannot meet it is passed over,
// and only pieces across its border are overlaid; the pieces are those of
// the plain intersection. Progress through the source layer; no layer
// notification.
void layer_intersection_divide(map_layer& source, map_layer& dest, double tolerance);
// Points (kind 0) / multipoints (kind 1) against the candidate polygons.
// keep_internal: a point stays when some candidate contains it. Otherwise
// a point stays when no candidate contains it, and a record without
// candidates is left as it is. Emptied records are removed (a multipoint
// keeps its selected points in order); the source fires. True when a
// record was removed.
bool layer_points_interior(map_layer& source, map_layer& dest, bool keep_internal);
bool layer_multipoints_interior(map_layer& source, map_layer& dest, bool keep_internal);
// Merges the listed records of source into one new record of dest's
// recordset carrying the values of the last record found (and picked when
// source is a selection layer). Ids taken are added to done_ids (a set of
// the call's own when null). With only_if_merged nothing is added when no
// contour merged, and the ids are given back. When total is given it grows
// by the list's length, done by 1 per record found, with a progress report
// each. The listed records stay; the source fires. Always 0.
int32_t layer_union_records(std::set<int32_t>* done_ids, map_layer& source, map_layer& dest,
                            const std::vector<int32_t>& ids, bool only_if_merged, int32_t* total,
                            int32_t& done, double tolerance);

// The union of the polygons (even-odd each, as the clipping kit reads
// them), merged pairwise; empty for none.
polygon unite_polygons(std::vector<polygon> parts, double tolerance);

}  // namespace velmo
