#include "client/unar/prog_poligono.h"

#include <algorithm>
#include <set>

#include "mapctl/map_layer.h"

namespace velmo {

namespace {

constexpr std::string_view kNumber = "prog_poligono";
constexpr std::string_view kParcel = "id_particella";

std::set<int32_t> numbers_of(const std::multimap<int32_t, int32_t>& m, int32_t parcel) {
  std::set<int32_t> out;
  auto [a, b] = m.equal_range(parcel);
  for (; a != b; ++a) out.insert(a->second);
  return out;
}

void sort_without_zeros(std::vector<int32_t>& v) {
  std::erase(v, 0);
  std::sort(v.begin(), v.end());
}

}  // namespace

void CollectUsedProgPoligono(ProgPoligonoState& state, map_layer& layer) {
  for (layer.first(); !layer.eof(); layer.next()) {
    const int32_t parcel = layer.get_long(kParcel), number = layer.get_long(kNumber);
    if (parcel > 0 && number > 0) state.in_use.emplace(parcel, number);
  }
}

int32_t NextProgPoligonoForParticella(ProgPoligonoState& state, int32_t parcel, int32_t current) {
  const std::set<int32_t> given = numbers_of(state.given, parcel);
  const std::set<int32_t> held = numbers_of(state.in_use, parcel);
  if (current == 0) current = held.empty() ? 1 : *held.rbegin() + 1;
  if (given.count(current)) {
    // Past the numbers given and those that later records still hold.
    current = 1;
    while (given.count(current) || held.count(current)) ++current;
  }
  state.given.emplace(parcel, current);
  return current;
}

void AssignProgPoligonoByParticella(ProgPoligonoState& state, map_layer& layer) {
  CollectUsedProgPoligono(state, layer);
  for (layer.first(); !layer.eof(); layer.next())
    layer.set_long(kNumber, NextProgPoligonoForParticella(state, layer.get_long(kParcel),
                                                          layer.get_long(kNumber)));
}

int32_t CollectLongField(map_layer& layer, std::vector<int32_t>& values, std::string_view field) {
  if (layer.count() == 0) return 0;
  const int32_t current = layer.current_id();
  int32_t n = 0;
  for (layer.first(); !layer.eof(); layer.next(), ++n) values.push_back(layer.get_long(field));
  layer.seek(current);
  return n;
}

void CollectProgPoligono(map_layer& layer, ProgPoligonoLists& lists) {
  lists.reference.clear();
  CollectLongField(layer, lists.reference, kNumber);
}

int32_t NextFreeProgPoligono(ProgPoligonoLists& lists) {
  std::vector<int32_t>& r = lists.reference;
  std::vector<int32_t>& w = lists.working;
  sort_without_zeros(r);
  sort_without_zeros(w);
  // The first number the operation freed; a number the working list holds
  // is never given again, so no two polygons share one.
  int32_t next = 0;
  for (int32_t n : r)
    if (!std::binary_search(w.begin(), w.end(), n)) {
      next = n;
      break;
    }
  if (next == 0) next = std::max(r.empty() ? 0 : r.back(), w.empty() ? 0 : w.back()) + 1;
  w.push_back(next);
  return next;
}

void AssignMissingProgPoligono(ProgPoligonoLists& lists, map_layer& layer) {
  lists.working.clear();
  CollectLongField(layer, lists.working, kNumber);
  for (layer.first(); !layer.eof(); layer.next()) {
    if (layer.get_long(kNumber) != 0) continue;
    layer.set_long(kNumber, NextFreeProgPoligono(lists));
    layer.update_indexes();
  }
}

}  // namespace velmo
