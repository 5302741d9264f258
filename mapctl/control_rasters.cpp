// The map control's working rasters: the registry and the fill from a
// raster layer.

#include "core/recordset.h"
#include "core/text_utils.h"
#include "mapctl/entry_text.h"
#include "mapctl/map_control.h"

namespace velmo {

void map_control::create_raster(std::string_view name) {
  if (rasters.find(name) == rasters.end())
    rasters.emplace(std::string(name), std::make_unique<work_raster>());
}

void map_control::remove_raster(std::string_view name) {
  if (auto it = rasters.find(name); it != rasters.end()) rasters.erase(it);
  if (name == shown_raster) show_raster({});
}

void map_control::show_raster(std::string_view name) {
  if (name == shown_raster) return;
  shown_raster = name;
  map_dirty = true;
  invalidate();
}

work_raster* map_control::find_raster(std::string_view name) const {
  const auto it = rasters.find(name);
  return it == rasters.end() ? nullptr : it->second.get();
}

raster_fill_result map_control::raster_pixel_values(std::string_view raster_name,
                                                    std::string_view layer_name,
                                                    std::string_view options) {
  map_layer* layer = find_layer(layer_name);
  work_raster* raster = find_raster(raster_name);
  if (!raster) return raster_fill_result::no_raster;
  if (!layer || layer->is_selection() || !layer->recordset()->is_raster())
    return raster_fill_result::no_raster_layer;
  recordset& rs = *layer->recordset();

  extent area;
  double pixel_size = 1.0;
  for (const text_entry& e : parse_entry_text(options)) {
    if (starts_with_nocase(e.key, "ext_")) {
      const double v = text_to_double(e.value);
      if (compare_nocase(e.key, "ext_x1") == 0) area.x1 = v;
      if (compare_nocase(e.key, "ext_y1") == 0) area.y1 = v;
      if (compare_nocase(e.key, "ext_x2") == 0) area.x2 = v;
      if (compare_nocase(e.key, "ext_y2") == 0) area.y2 = v;
    } else if (compare_nocase(e.key, "pixel_value") == 0) {
      pixel_size = text_to_double(e.value);
    }
  }
  if (area.x1 == area.x2) area = rs.get_extent();

  const raster_size size = raster_size_for(area, pixel_size);
  if (!size.ok) {
    raster->initialise(0, 0, area);
    return raster_fill_result::size_refused;
  }
  raster->initialise(size.width, size.height, area);
  for (int32_t slot = 0; slot < rs.count(); ++slot) {
    if (!layer->seek(rs.id_of_slot(slot))) continue;
    const double* box = rs.record_at(slot)->bbox();
    if (!box) continue;
    raster->draw_image_file(rs.record_at(slot)->get_text_at(rs.raster_path_column), box[0], box[3],
                            box[2], box[1]);
  }
  return raster_fill_result::filled;
}

}  // namespace velmo
