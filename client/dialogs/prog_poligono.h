// Polygon numbering of soil layers by parcel: every record of a layer with
// the integer fields "prog_poligono" and "id_particella" gets a number
// unique among the records of its parcel, the numbers already unique being
// kept. The document numbers the soil layer so just before writing it into
// the save request.
//
// The state lives for one pass (a fresh one each time); the operations keep
// nothing between calls. UI thread, as the layer.
#pragma once

#include <cstdint>
#include <map>

namespace velmo {

class map_layer;

// Parcel-numbering state of one pass: numbers the layer held before the
// pass (records whose parcel and number are both above 0), and numbers
// given during it, each by parcel id.
struct ProgPoligonoState {
  std::multimap<int32_t, int32_t> in_use;
  std::multimap<int32_t, int32_t> given;
};

// Fills the numbers in use from the layer's records.
void CollectUsedProgPoligono(ProgPoligonoState& state, map_layer& layer);
// The number a record of parcel `parcel` holding `current` keeps or
// receives: a number already given in the parcel becomes the smallest one
// not given; 0 becomes one above the parcel's largest number in use (1 when
// none), or the smallest not given when that one is. Recorded as given.
int32_t NextProgPoligonoForParticella(ProgPoligonoState& state, int32_t parcel, int32_t current);
// Numbers every record of the layer's loop in ascending id: each record's
// prog_poligono is set (also to its old value), the recordset marked
// modified and the layer's change callback fired.
void AssignProgPoligonoByParticella(ProgPoligonoState& state, map_layer& layer);

}  // namespace velmo
