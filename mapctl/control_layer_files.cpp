// Layer files of the control: saving and loading a layer (binary layer
// file or shapefile) or, under the pseudo-layer name "tarnoenv", the
// definition file of its filters, styles and themes.

#include <shapefil.h>

#include <memory>

#include "core/files.h"
#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/entry_text.h"
#include "mapctl/layer_file.h"
#include "mapctl/map_control.h"
#include "mapctl/shape_convert.h"
#include "mapctl/shapefile_export.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"

namespace velmo {

namespace {

constexpr std::string_view kEnvironmentLayer = "tarnoenv";

bool has_option(std::string_view options, std::string_view key) {
  for (const text_entry& e : parse_keyed_text(options))
    if (e.key == key) return true;
  return false;
}

bool is_loadable_shape_type(int type) {
  switch (type) {
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
    case SHPT_POINT:
    case SHPT_POINTM:
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTM:
      return true;
    default:
      return false;  // lines, and points and multipoints with z
  }
}

// The shape as a geometry of the layer's kind; false when it gives none.
bool shape_geometry(const SHPObject& shape, geometry_kind kind, geometry_value& g) {
  switch (kind) {
    case geometry_kind::point:
      if (shape.nVertices < 1) return false;
      g = shape_to_point(shape);
      return true;
    case geometry_kind::multipoint: {
      if (shape.nVertices < 1) return false;
      vertex_list v;
      shape_to_vertex_list(shape, v);
      g = std::move(v);
      return true;
    }
    case geometry_kind::polygon: {
      polygon p;
      if (!shape_to_polygon(shape, p)) return false;
      g = std::move(p);
      return true;
    }
    default:
      return false;
  }
}

// Attribute texts in the narrow code page: a table that declares UTF-8
// (its .cpg, as GDAL writes it) is converted.
bool table_is_utf8(DBFInfo* dbf) {
  const char* page = DBFGetCodePage(dbf);
  if (!page) return false;
  const std::string p = to_upper(page);
  return p == "UTF-8" || p == "UTF8" || p == "65001";
}

void set_attribute(DBFInfo* dbf, int32_t row, int field, record& r, int32_t column, bool utf8) {
  if (DBFIsAttributeNULL(dbf, row, field)) {
    r.set_null_at(column);
    return;
  }
  switch (DBFGetFieldInfo(dbf, field, nullptr, nullptr, nullptr)) {
    case FTInteger:
      r.set_long_at(column, DBFReadIntegerAttribute(dbf, row, field));
      break;
    case FTDouble:
      r.set_double_at(column, DBFReadDoubleAttribute(dbf, row, field));
      break;
    default: {  // texts, logicals and dates as their text
      const char* t = DBFReadStringAttribute(dbf, row, field);
      const std::string_view text = t ? t : "";
      r.set_text_at(column, utf8 ? platform::utf8_to_cp1252(text) : std::string(text));
      break;
    }
  }
}

}  // namespace

bool map_control::save_layer_file(std::string_view layer_name, const std::string& path,
                                  std::string_view options) {
  if (compare_nocase(layer_name, kEnvironmentLayer) == 0)
    return platform::write_file_atomic(path, with_crlf(definition_text()), kLayerFileMode);
  map_layer* layer = find_layer(layer_name);
  if (!layer) return false;
  if (has_option(options, "SHAPE_FILE")) return export_shapefile(layer->name, path);
  // APPEND replaces the file as well: a layer file holds one count.
  return layer_save_file(*layer, path);
}

bool map_control::load_layer_file(std::string_view layer_name, const std::string& path,
                                  std::string_view options) {
  if (compare_nocase(layer_name, kEnvironmentLayer) == 0) {
    // Themes last, so that their rules find the filters and styles.
    if (!read_filter_text(path)) return false;
    return read_style_text(path) && read_theme_text(path);
  }
  map_layer* layer = find_layer(layer_name);
  if (!layer) return false;
  empty_layer(*layer);
  if (has_option(options, "SHAPE_FILE") || has_option(options, "SHP")) {
    if (!file_exists(path)) return false;
    load_shapefile(path, layer->name, true, false);
    return true;
  }
  return layer_load_file(*layer, path);
}

void map_control::load_shapefile(const std::string& path, std::string_view layer_name,
                                 bool match_by_name, bool rewind_rings) {
  if (!file_exists(path)) return;
  map_layer* layer = find_layer(layer_name);
  if (!layer) return;
  recordset& rs = *layer->recordset();
  const geometry_kind kind = rs.kind();
  if (kind == geometry_kind::line || kind == geometry_kind::none) return;
  const std::unique_ptr<DBFInfo, dbf_closer> dbf(
      DBFOpen((remove_extension(path) + ".dbf").c_str(), "rb"));
  const shp_ptr shp = open_shapefile(path);
  if (!shp) return;
  int shapes = 0, type = 0;
  SHPGetInfo(shp.get(), &shapes, &type, nullptr, nullptr);
  if (!is_loadable_shape_type(type)) return;

  record_schema* schema = rs.schema();
  const bool with_values = dbf && schema;
  const int32_t rows = dbf ? DBFGetRecordCount(dbf.get()) : 0;
  const int fields = dbf ? DBFGetFieldCount(dbf.get()) : 0;
  const bool utf8 = dbf && table_is_utf8(dbf.get());
  // Field j goes to column targets[j] (-1: nowhere).
  std::vector<int32_t> targets(size_t(std::max(fields, 0)), -1);
  if (with_values) {
    // A field and a column match by the names the format gives both, so a
    // name cut or made unique on export finds its column again.
    const std::vector<std::string> field_names = dbf_field_names(dbf.get());
    const std::vector<std::string> column_names = shapefile_column_names(schema);
    for (int j = 0; j < fields; ++j) {
      int32_t& target = targets[size_t(j)];
      if (!match_by_name) {
        target = schema->check_column_index(j);
        continue;
      }
      for (size_t c = 0; c < column_names.size() && target < 0; ++c)
        if (compare_nocase(column_names[c], field_names[size_t(j)]) == 0) target = int32_t(c);
    }
    rs.reserve_strings(size_t(std::max(shapes, 0)));
  }
  for (int i = 0; i < shapes; ++i) {
    const std::unique_ptr<SHPObject, shape_closer> shape(SHPReadObject(shp.get(), i));
    if (!shape) continue;
    if (rewind_rings && kind == geometry_kind::polygon) SHPRewindObject(shp.get(), shape.get());
    geometry_value g;
    if (!shape_geometry(*shape, kind, g)) continue;
    const int32_t id = rs.insert_geometry(0, std::move(g));
    if (id == 0 || !with_values || i >= rows) continue;
    record& r = *rs.record_at(rs.slot_of(id));
    for (int j = 0; j < fields; ++j)
      if (targets[size_t(j)] >= 0) set_attribute(dbf.get(), i, j, r, targets[size_t(j)], utf8);
    rs.update_indexes(false, id);
  }
}

}  // namespace velmo
