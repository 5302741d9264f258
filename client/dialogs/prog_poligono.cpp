#include "client/dialogs/prog_poligono.h"

#include <algorithm>
#include <set>

#include "mapctl/map_layer.h"

namespace velmo {

namespace {
constexpr std::string_view kNumber = "prog_poligono";
constexpr std::string_view kParcel = "id_particella";
}  // namespace

void CollectUsedProgPoligono(ProgPoligonoState& state, map_layer& layer) {
  for (layer.first(); !layer.eof(); layer.next()) {
    const int32_t parcel = layer.get_long(kParcel), number = layer.get_long(kNumber);
    if (parcel > 0 && number > 0) state.in_use.emplace(parcel, number);
  }
}

int32_t NextProgPoligonoForParticella(ProgPoligonoState& state, int32_t parcel, int32_t current) {
  std::set<int32_t> given;
  for (auto [it, end] = state.given.equal_range(parcel); it != end; ++it) given.insert(it->second);
  if (current == 0) {
    int32_t top = 0;
    for (auto [it, end] = state.in_use.equal_range(parcel); it != end; ++it)
      top = std::max(top, it->second);
    current = top + 1;
  }
  if (given.count(current) != 0) {
    current = 1;
    while (given.count(current) != 0) ++current;
  }
  state.given.emplace(parcel, current);
  return current;
}

void AssignProgPoligonoByParticella(ProgPoligonoState& state, map_layer& layer) {
  CollectUsedProgPoligono(state, layer);
  for (layer.first(); !layer.eof(); layer.next()) {
    const int32_t number =
        NextProgPoligonoForParticella(state, layer.get_long(kParcel), layer.get_long(kNumber));
    layer.set_long(kNumber, number);  // marks the recordset and fires the layer
  }
}

}  // namespace velmo
