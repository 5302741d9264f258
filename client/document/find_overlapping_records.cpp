#include "client/document/find_overlapping_records.h"

#include "mapctl/map_layer.h"

namespace velmo {

int32_t FindOverlappingRecords(map_layer& layer, const polygon& area,
                               std::vector<polygon_overlap>* out, const extent& box) {
  const pick_set* selection = layer.is_selection() ? layer.pick_set() : nullptr;
  return polygon_overlaps(*layer.recordset(), selection, area, box, 0, out);
}

}  // namespace velmo
