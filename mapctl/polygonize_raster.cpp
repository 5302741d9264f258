// polygonize_raster: patches to polygons, crowns to points.

#include "mapctl/polygonize_raster.h"

#include <vector>

#include "core/recordset.h"
#include "core/text_utils.h"
#include "mapctl/entry_text.h"
#include "mapctl/map_control.h"
#include "mapctl/work_raster.h"

namespace velmo {

namespace {

struct decimal_option {
  const char* key;
  float crown_parameters::*field;
};
constexpr decimal_option kDecimals[] = {
    {"size_min", &crown_parameters::size_min},
    {"size_max", &crown_parameters::size_max},
    {"ratio_min", &crown_parameters::ratio_min},
    {"ratio_max", &crown_parameters::ratio_max},
    {"surf_ratio_min", &crown_parameters::surf_ratio_min},
    {"surf_ratio_max", &crown_parameters::surf_ratio_max},
};

}  // namespace

polygonize_options parse_polygonize_options(std::string_view text) {
  polygonize_options o;
  crown_parameters& c = o.crowns;
  for (const text_entry& e : parse_entry_text(text)) {
    const std::string key = to_lower(e.key);
    if (key == "type") {
      if (compare_nocase(e.value, "polygonize") == 0) o.type = polygonize_type::polygonize;
      if (compare_nocase(e.value, "olicount") == 0) o.type = polygonize_type::olicount;
    } else if (key == "th_min") {
      c.th_min = string_to_int(e.value);
    } else if (key == "th_max") {
      c.th_max = string_to_int(e.value);
    } else if (key == "search") {
      c.connectivity = string_to_int(e.value) == 4 ? 4 : 8;
    } else {
      for (const decimal_option& d : kDecimals)
        if (key == d.key) c.*d.field = string_to_float(e.value);
    }
  }
  return o;
}

int32_t polygonize_patches(work_raster& raster, recordset& rs) {
  const int32_t w = raster.width(), h = raster.height();
  if (w < 1 || h < 1) return 0;
  work_raster mask;
  if (!mask.initialise(w, h, raster.area) || !raster.lock() || !mask.lock()) return 0;
  int32_t id = int32_t(rs.last_id() + 1), added = 0;
  raster.frame(kRasterFrame, 0, 0, w - 1, h - 1);
  mask.fill_white(0, 0, w - 1, h - 1);
  mask.frame(kRasterFrame, 0, 0, w - 1, h - 1);
  const pixel_box inner{1, w - 2, 1, h - 2};
  std::vector<contour_record> contours;
  for (int32_t x = 1; x <= w - 3; ++x) {
    for (int32_t y = 1; y <= h - 3; ++y) {
      if (raster.pixels().at(x, y) == kRasterFilled) continue;
      raster.seed_fill_tracking(x, y, mask, inner);
      const pixel_box& r = raster.region;
      const pixel_box wide{r.min_x - 1, r.max_x + 1, r.min_y - 1, r.max_y + 1};
      polygon shape;
      // The outline of the patch, painted black in the mask.
      mask.start_vertices();
      contours.clear();
      mask.trace(contours, 0, kRasterFilled, {wide.min_x, r.max_x, wide.min_y, r.max_y});
      for (const contour_record& c : contours) shape.add_contour(contour_ring(mask.vertices, c), 0);
      // Its holes: the white left inside once the white around it, reached
      // from the corner of the widened box, is blackened.
      mask.start_vertices();
      contours.clear();
      const bool at_edge = wide.min_x == 0 || wide.min_y == 0 || wide.max_x == w - 1 ||
                           wide.max_y == h - 1;
      if (at_edge) mask.frame(kRasterWhite, wide.min_x, wide.min_y, wide.max_x, wide.max_y);
      mask.seed_fill(wide.min_x, wide.min_y, wide);
      if (at_edge) mask.frame(kRasterFrame, 0, 0, w - 1, h - 1);
      mask.trace(contours, 1, kRasterWhite, {wide.min_x, r.max_x - 1, r.min_y, r.max_y - 1});
      mask.fill_white(wide.min_x, wide.min_y, wide.max_x, wide.max_y);
      for (const contour_record& c : contours) shape.add_contour(contour_ring(mask.vertices, c), 1);
      if (shape.empty()) continue;
      if (rs.add_geometry(shape, id)) {
        ++id;
        ++added;
      }
    }
  }
  raster.unlock();
  return added;
}

void map_control::polygonize_raster(std::string_view raster_name, std::string_view layer_name,
                                    std::string_view options) {
  work_raster* raster = find_raster(raster_name);
  map_layer* layer = find_layer(layer_name);
  if (!raster || !raster->has_bitmap() || !layer || layer->is_selection()) return;
  const polygonize_options o = parse_polygonize_options(options);
  recordset& rs = *layer->recordset();
  const geometry_kind wanted =
      o.type == polygonize_type::olicount ? geometry_kind::point : geometry_kind::polygon;
  if (rs.kind() != wanted) return;

  // The window shows the raster wait text while the work blocks it.
  struct raster_job {
    map_control& ctl;
    explicit raster_job(map_control& c) : ctl(c) {
      if (++ctl.raster_jobs == 1) ctl.repaint_now();
    }
    ~raster_job() {
      ctl.map_dirty = true;
      if (--ctl.raster_jobs == 0) ctl.invalidate();
    }
  } job(*this);

  if (o.type == polygonize_type::olicount) {
    for (const geo_point& p : detect_crowns(*raster, o.crowns)) rs.insert_geometry(0, p);
  } else {
    polygonize_patches(*raster, rs);
  }
}

}  // namespace velmo
