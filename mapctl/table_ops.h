// Table operations on layers, and the text command
// map_control::table_operation that dispatches to them: copying and
// deleting records by rectangle, copying a whole layer, picking records by
// key, by comparison of keys or shapes with another layer, or by a spatial
// predicate, and the gap searches of mapctl/layer_gaps.h.
//
// Command: first, second and third layer names (an empty name is the
// current layer), the operation name (any case) and a parameter text whose
// entries par1, par2, par3 (any case; others ignored; the last of a key
// wins; an entry without a value ignored) feed the operation:
//   alfa_difference     par1 key of the first, par2 of the second (empty: par1)
//   polygon_difference  par1 key expression of the first, par2 of the second
//                       or "use_current_index"; tolerances 0.001
//   spatial_delete      par1 "x1,y1,x2,y2" or "editLimit"; par2 "true":
//                       inside, else outside; par3 "true": wholly inside,
//                       else overlapping
//   spatial_copy        as spatial_delete, into the third layer's recordset
//   index_find          par1 index number, par2 key, par3 "true": clear first
//   copy_context        par1 "true": empty the third layer first
//   join                par1 predicate name or number, par2 tolerance
//   gaps, polygon_gaps  see mapctl/layer_gaps.h
// Operations that pick write into the third layer's pick set and do
// nothing when it has none (index_find then only counts). A layer the
// operation needs that is missing, an unknown name, a rectangle of fewer
// than four numbers or an angle step of 0 or less make the command do
// nothing. It opens no busy bracket; the notifications redraw.
//
// Flags are the text "true" in any case. Keys are compared as exact bytes.
// Borrow the layers; nothing kept between calls. Thread-safety: the map
// control's thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/extent.h"
#include "mapctl/map_layer.h"

namespace velmo {

// The ids chosen by the rectangle (corners put in order first): inside, or
// all others; inside means box overlapping, or with wholly box within
// (borders included). In ascending order.
std::vector<int32_t> ids_by_rectangle(const map_layer& layer, const extent& rect, bool inside,
                                      bool wholly);
// Data layer: removes the chosen records in one step; selection layer:
// unpicks them. The layer fires. The number chosen.
int32_t layer_spatial_delete(map_layer& layer, const extent& rect, bool inside, bool wholly);
// Copies the chosen records, with their matching values, into the target
// under new ids; the source is unchanged and fires. The number copied.
int32_t layer_spatial_copy(map_layer& layer, recordset& target, const extent& rect, bool inside,
                           bool wholly);
// Copies every record of the source's walk into the target's recordset.
// The ids are taken first, so a target sharing the recordset ends. The
// source recordset's notification is held and fires once at the end.
void layer_copy_records(map_layer& source, map_layer& target);
// Index 0: the record under the key in the unique index; other numbers:
// every record under it in the duplicate index. Picks them into `picks`
// when given (emptied first with clear). The number found.
int32_t layer_index_find(std::string_view key, map_layer& layer, int32_t index, bool clear,
                         pick_set* picks);
int32_t layer_index_find_int(map_layer& layer, int32_t key);
// Picks (after emptying `picks`) the records of first whose key (column,
// else field expression) no record of second has. The pick count.
int32_t layer_alfa_difference(std::string_view key1, std::string_view key2, map_layer& first,
                              map_layer& second, pick_set& picks);
// Picks the records of first whose match in second (by key expressions,
// or by key index 0 with "use_current_index") differs in area or
// perimeter by more than the tolerances. The pick count.
int32_t layer_polygon_difference(map_layer& second, std::string_view key1, map_layer& first,
                                 std::string_view key2, pick_set& picks, double area_tolerance,
                                 double perimeter_tolerance);
// Picks the records of first for which some box candidate of second
// satisfies the predicate (core/geometry_predicates.h codes; 4 "equal" by
// the geometry kind), and for disjoint (3) also those without candidates.
// The number picked.
int32_t layer_join(map_layer& first, map_layer& second, int32_t code, pick_set& picks,
                   double tolerance);

}  // namespace velmo
