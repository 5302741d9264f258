#include "mapctl/layer_file.h"

#include <vector>

#include "mapctl/map_layer.h"
#include "platform/base/fs.h"

namespace velmo {

namespace {

// The ids of the view, in the layer's loop order.
std::vector<int32_t> view_ids(const map_layer& layer) {
  std::vector<int32_t> ids;
  layer.all_ids(ids);
  return ids;
}

}  // namespace

std::string layer_file_bytes(map_layer& layer) {
  if (!layer.is_selection()) return layer_file_bytes(*layer.recordset());
  return layer_file_bytes(*layer.recordset(), view_ids(layer));
}

bool layer_save_file(map_layer& layer, const std::string& path) {
  return platform::write_file_atomic(path, layer_file_bytes(layer), kLayerFileMode);
}

bool layer_load_bytes(map_layer& layer, const uint8_t* bytes, size_t size) {
  if (!layer_file_load_bytes(*layer.recordset(), bytes, size)) return false;
  layer.notify();
  return true;
}

bool layer_load_file(map_layer& layer, const std::string& path) {
  std::string bytes;
  if (!platform::read_file(path, bytes)) return false;
  return layer_load_bytes(layer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace velmo
