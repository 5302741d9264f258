// The numbers of soil polygons within their parcel: "prog_poligono" names a
// polygon among those of its parcel ("id_particella"), and the tree units
// ("gruppo") and plant groups point to it by that number. The operations
// work on any map layer whose records have those integer fields; they walk
// the layer's record loop (ascending ids; the picked records of a
// selection layer), read absent or non-numeric values as 0, and write
// through the layer's setters (record and recordset marked modified, the
// layer's change callback fired).
//
// Numbering by parcel gives every record a number unique within its
// parcel: the first record holding a number keeps it; a later record
// holding a number already given gets the smallest number neither given
// nor held by another record of the parcel, so a number that was unique
// stays with its polygon and the units' links keep pointing at it; a
// record without one gets one above the parcel's largest number held,
// unless that is given already. Records of parcel id 0 or less are
// numbered among themselves, their numbers never counted as held.
//
// Numbering after a geometric operation gives the records without a number
// first the numbers the operation freed (those of the reference list that
// the working list no longer has), then numbers above every number of
// both lists, each once.
//
// The state and lists are the caller's, for one pass or one operation.
// UI thread only (the layer's).
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace velmo {

class map_layer;

// Parcel id -> number, for one numbering pass.
struct ProgPoligonoState {
  std::multimap<int32_t, int32_t> in_use;  // held before the pass (both above 0)
  std::multimap<int32_t, int32_t> given;   // given during the pass
};

struct ProgPoligonoLists {
  std::vector<int32_t> reference;  // the layer's numbers before the operation
  std::vector<int32_t> working;    // after it, with every number given since
};

void AssignProgPoligonoByParticella(ProgPoligonoState& state, map_layer& layer);
void CollectUsedProgPoligono(ProgPoligonoState& state, map_layer& layer);
// The number a record of `parcel` holding `current` (0: none) keeps or
// gets; recorded as given.
int32_t NextProgPoligonoForParticella(ProgPoligonoState& state, int32_t parcel, int32_t current);

// The reference list becomes the layer's numbers, in record order.
void CollectProgPoligono(map_layer& layer, ProgPoligonoLists& lists);
// Every record numbered 0 gets NextFreeProgPoligono, its key indexes
// refreshed (the recordset's callback fires).
void AssignMissingProgPoligono(ProgPoligonoLists& lists, map_layer& layer);
// Sorts both lists and drops their zeros, then gives the next number and
// appends it to the working list.
int32_t NextFreeProgPoligono(ProgPoligonoLists& lists);

// Appends the field of every record in record order, the current record
// kept; the number appended (0 and nothing done for an empty layer).
int32_t CollectLongField(map_layer& layer, std::vector<int32_t>& values, std::string_view field);

}  // namespace velmo
