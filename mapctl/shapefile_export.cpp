// Writing a layer as a shapefile and inspecting one (see shapefile_export.h).
//
// The export writes every file under a temporary name beside the target and
// renames them into place only once all are written and closed, so a failure
// leaves the old shapefile whole and the .shp, .shx and .dbf always match.

#include "mapctl/shapefile_export.h"

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/record.h"
#include "core/record_schema.h"
#include "core/recordset.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/shape_convert.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"

namespace velmo {

namespace {

// The code page of the .dbf texts, as its .cpg names it.
constexpr const char* kCodePage = "1252";
constexpr const char* kTemporarySuffix = "~export";
constexpr const char* kExtensions[] = {".shp", ".shx", ".dbf", ".cpg"};
constexpr int32_t kLongWidth = 10;
constexpr int32_t kDoubleWidth = 19, kDoubleDecimals = 9;
constexpr int32_t kMaxTextWidth = 255;
// The widest field the format's one length byte allows, and the most
// decimals a numeric field carries.
constexpr int kMaxFieldWidth = 255;
constexpr int kMaxDecimals = 15;
constexpr const char* kIdField = "ID";
constexpr size_t kFieldNameLength = 10;  // XBASE_FLDNAME_LEN_WRITE

int shape_type_of(geometry_kind kind) {
  switch (kind) {
    case geometry_kind::point:
      return SHPT_POINT;
    case geometry_kind::multipoint:
      return SHPT_MULTIPOINT;
    case geometry_kind::polygon:
      return SHPT_POLYGON;
    default:
      return SHPT_NULL;
  }
}

shape_ptr null_shape(int32_t id) {
  return shape_ptr(
      SHPCreateObject(SHPT_NULL, id, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr));
}

// The record's shape; polygons are oriented and closed in place.
shape_ptr record_shape(geometry_kind kind, geometry_value* g, int32_t id) {
  if (!g) return null_shape(id);
  switch (kind) {
    case geometry_kind::point:
      if (auto* p = std::get_if<geo_point>(g)) return shape_ptr(point_to_shape(*p, id));
      break;
    case geometry_kind::multipoint:
      if (auto* v = std::get_if<vertex_list>(g)) return shape_ptr(vertex_list_to_shape(*v, id));
      break;
    case geometry_kind::polygon:
      if (auto* p = std::get_if<polygon>(g); p && !p->empty()) {
        // Part tables sized for this polygon, whatever its contour count.
        std::vector<int> starts(size_t(p->count())), types(size_t(p->count()));
        return shape_ptr(polygon_to_shape(*p, id, starts.data(), types.data()));
      }
      break;
    default:
      break;
  }
  return null_shape(id);
}

// A numeric field's width and decimals, sized to the values it will hold.
struct number_field {
  int width = 0, decimals = 0;
};

// The value in the field's fixed form ("%.*f").
std::string fixed_text(double v, int decimals) {
  char buf[kMaxFieldWidth + 400];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return n > 0 && size_t(n) < sizeof buf ? std::string(buf, size_t(n)) : std::string();
}

// Whether the fixed form gives the value back exactly.
bool round_trips(double v, int decimals) {
  return std::strtod(fixed_text(v, decimals).c_str(), nullptr) == v;
}

// Integer columns: as wide as the longest value. Double columns: the fewest
// decimals (at least one, so other programs keep the field a real number;
// at most kMaxDecimals) that give every value back exactly, and as wide as
// the longest value in that form, within kMaxFieldWidth. Without a value:
// the widths a layer has always had, N(10,0) and N(19,9).
number_field size_number_field(const std::vector<double>& values, bool integer) {
  if (values.empty())
    return integer ? number_field{kLongWidth, 0} : number_field{kDoubleWidth, kDoubleDecimals};
  number_field f{1, integer ? 0 : 1};
  // A value that comes back with d decimals comes back with more as well,
  // so the decimals only ever grow while the values are read.
  if (!integer)
    for (double v : values)
      while (f.decimals < kMaxDecimals && !round_trips(v, f.decimals)) ++f.decimals;
  for (double v : values) f.width = std::max(f.width, int(fixed_text(v, f.decimals).size()));
  f.width = std::min(f.width, kMaxFieldWidth);
  return f;
}

// The finite values of numeric column c over the layer's records.
std::vector<double> column_values(map_layer& layer, int32_t c, bool integer) {
  std::vector<double> values;
  for (layer.first(); !layer.eof(); layer.next()) {
    if (layer.is_null_at(c)) continue;
    const double v = integer ? double(layer.get_long_at(c)) : layer.get_double_at(c);
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

// Adds the fields of the columns; per column its field, or -1 for none.
// Numeric fields are sized to the layer's values. A layer without any field
// gets the record id as field ID, since a table of no field holds no rows
// and other readers then see no shapes at all.
bool add_fields(DBFInfo* dbf, const record_schema* schema, map_layer& layer,
                std::vector<int>& fields, int& id_field) {
  id_field = -1;
  const std::vector<std::string> names = shapefile_column_names(schema);
  for (int32_t c = 0; schema && c < schema->column_count(); ++c) {
    const column_def& col = schema->column(c);
    const std::string& name = names[size_t(c)];
    int field = -1;
    switch (col.type) {
      case col_long:
      case col_char:
      case col_double: {
        const bool integer = col.type != col_double;
        const number_field f = size_number_field(column_values(layer, c, integer), integer);
        field = DBFAddField(dbf, name.c_str(), integer ? FTInteger : FTDouble, f.width, f.decimals);
        break;
      }
      case col_string:
      case col_wstring:
        field =
            DBFAddField(dbf, name.c_str(), FTString, std::clamp(col.width, 1, kMaxTextWidth), 0);
        break;
      default:
        fields.push_back(-1);  // binary and virtual columns have no field
        continue;
    }
    if (field < 0) return false;
    fields.push_back(field);
  }
  if (std::any_of(fields.begin(), fields.end(), [](int f) { return f >= 0; })) return true;
  std::vector<double> ids;
  for (layer.first(); !layer.eof(); layer.next()) ids.push_back(layer.current_id());
  const number_field f = size_number_field(ids, true);
  id_field = DBFAddField(dbf, kIdField, FTInteger, f.width, 0);
  return id_field >= 0;
}

// A number that does not fit its field's fixed form (beyond 10^250 or so)
// is written in exponent form, which readers of the format take too; one
// that is not finite has no form and is written as null.
int write_number(DBFInfo* dbf, int row, int field, double v) {
  if (!std::isfinite(v)) return DBFWriteNULLAttribute(dbf, row, field);
  int width = 0, decimals = 0;
  DBFGetFieldInfo(dbf, field, nullptr, &width, &decimals);
  if (int(fixed_text(v, decimals).size()) <= width)
    return DBFWriteDoubleAttribute(dbf, row, field, v);
  char buf[kMaxFieldWidth + 1];
  std::snprintf(buf, sizeof buf, "%*.*e", width, std::max(0, std::min(16, width - 8)), v);
  return DBFWriteAttributeDirectly(dbf, row, field, buf);
}

bool write_values(DBFInfo* dbf, int row, const record_schema* schema,
                  const std::vector<int>& fields, const map_layer& layer) {
  for (int32_t c = 0; c < int32_t(fields.size()); ++c) {
    const int field = fields[size_t(c)];
    if (field < 0) continue;
    int ok;
    if (layer.is_null_at(c)) {
      ok = DBFWriteNULLAttribute(dbf, row, field);
    } else {
      switch (schema->column(c).type) {
        case col_long:
        case col_char:
          ok = write_number(dbf, row, field, double(layer.get_long_at(c)));
          break;
        case col_double:
          ok = write_number(dbf, row, field, layer.get_double_at(c));
          break;
        case col_wstring:
          ok = DBFWriteStringAttribute(dbf, row, field,
                                       platform::utf16_to_cp1252(layer.get_wtext_at(c)).c_str());
          break;
        default:
          ok = DBFWriteStringAttribute(dbf, row, field, layer.get_text_at(c).c_str());
          break;
      }
    }
    // shapelib also says false for a value cut to its field's width.
    if (!ok) return false;
  }
  return true;
}

void remove_files(const std::string& base) {
  for (const char* ext : kExtensions) platform::remove_file(base + ext);
}

}  // namespace

std::vector<std::string> shapefile_field_names(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  auto taken = [&](const std::string& n) {
    return std::any_of(out.begin(), out.end(),
                       [&](const std::string& o) { return compare_nocase(o, n) == 0; });
  };
  for (size_t j = 0; j < names.size(); ++j) {
    std::string n = names[j];
    for (char& c : n)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        c = '_';
    if (n.empty()) n = "CAMPO" + std::to_string(j + 1);
    if (n.size() > kFieldNameLength) n.resize(kFieldNameLength);
    const std::string stem = n;
    for (int k = 2; taken(n); ++k) {
      const std::string suffix = "_" + std::to_string(k);
      n = stem.substr(0, kFieldNameLength - suffix.size()) + suffix;
    }
    out.push_back(n);
  }
  return out;
}

std::vector<std::string> shapefile_column_names(const record_schema* schema) {
  std::vector<std::string> names;
  for (int32_t c = 0; schema && c < schema->column_count(); ++c)
    names.push_back(schema->column(c).name);
  return shapefile_field_names(names);
}

std::vector<std::string> dbf_field_names(DBFInfo* dbf) {
  std::vector<std::string> raw;
  const int fields = dbf ? DBFGetFieldCount(dbf) : 0;
  for (int j = 0; j < fields; ++j) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    DBFGetFieldInfo(dbf, j, name, nullptr, nullptr);
    raw.emplace_back(name);
  }
  return shapefile_field_names(raw);
}

geometry_kind shapefile_kind_of_type(int32_t shape_type) {
  switch (shape_type) {
    case SHPT_POINT:
    case SHPT_POINTM:
      return geometry_kind::point;
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTM:
      return geometry_kind::multipoint;
    case SHPT_ARC:
    case SHPT_ARCM:
      return geometry_kind::line;
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
      return geometry_kind::polygon;
    default:
      return geometry_kind::none;
  }
}

bool map_control::export_shapefile(std::string_view layer_name, const std::string& path) {
  map_layer* layer = find_layer(layer_name);
  if (!layer) return false;
  recordset& rs = *layer->recordset();
  const geometry_kind kind = rs.kind();
  const int shape_type = shape_type_of(kind);
  if (shape_type == SHPT_NULL) return false;  // lines and tables: the old files stay

  const std::string base = remove_extension(path);
  const std::string temp = base + kTemporarySuffix;
  bool ok = true;
  {
    const std::unique_ptr<DBFInfo, dbf_closer> dbf(DBFCreateEx((temp + ".dbf").c_str(), kCodePage));
    const std::unique_ptr<SHPInfo, shp_closer> shp(
        dbf ? SHPCreate((temp + ".shp").c_str(), shape_type) : nullptr);
    std::vector<int> fields;
    int id_field = -1;
    const record_schema* schema = rs.schema();
    ok = dbf && shp && add_fields(dbf.get(), schema, *layer, fields, id_field);
    if (ok) {
      const int32_t total = layer->count();
      layer->report_progress(total, 0);
      int n = 0;
      for (layer->first(); ok && !layer->eof(); layer->next(), ++n) {
        const shape_ptr shape = record_shape(kind, layer->current_geometry(), n);
        ok =
            shape && SHPWriteObject(shp.get(), -1, shape.get()) == n &&
            write_values(dbf.get(), n, schema, fields, *layer) &&
            (id_field < 0 || DBFWriteIntegerAttribute(dbf.get(), n, id_field, layer->current_id()));
        if (ok) layer->report_progress(total, n + 1);
      }
    }
  }
  // Nothing is replaced unless every file was written.
  for (const char* ext : kExtensions)
    if (ok) ok = file_exists(temp + ext);
  for (const char* ext : kExtensions)
    if (ok) ok = platform::rename_replace(temp + ext, base + ext);
  if (!ok) remove_files(temp);
  return ok;
}

int32_t map_control::check_shapefile(const std::string& path) const {
  if (!file_exists(path)) return int32_t(geometry_kind::none);
  const shp_ptr shp = open_shapefile(path);
  if (!shp) return int32_t(geometry_kind::none);
  int type = SHPT_NULL;
  SHPGetInfo(shp.get(), nullptr, &type, nullptr, nullptr);
  return int32_t(shapefile_kind_of_type(type));
}

std::string map_control::dbf_column_spec(const std::string& path) const {
  const std::unique_ptr<DBFInfo, dbf_closer> dbf(
      DBFOpen((remove_extension(path) + ".dbf").c_str(), "rb"));
  if (!dbf) return {};
  std::string spec;
  const int fields = DBFGetFieldCount(dbf.get());
  const std::vector<std::string> names = dbf_field_names(dbf.get());
  for (int j = 0; j < fields; ++j) {
    // A field of no column keeps its empty place, so positions still match.
    if (j > 0) spec += ",";
    int width = 0;
    std::string column;
    switch (DBFGetFieldInfo(dbf.get(), j, nullptr, &width, nullptr)) {
      case FTString:
        // A text column holds at least one character.
        column = " string(" + std::to_string(std::clamp(width, 1, kMaxTextWidth)) + ")";
        break;
      case FTInteger:
        column = " int";
        break;
      case FTDouble:
        column = " double";
        break;
      case FTLogical:
        column = " string(3)";
        break;
      default:
        continue;
    }
    spec += names[size_t(j)] + column;
  }
  return spec;
}

bool map_control::dbf_names_plain(const std::string& path) const {
  std::string name;
  return dbf_odd_field(path, name) < 0;
}

int32_t map_control::dbf_odd_field(const std::string& path, std::string& name) const {
  name.clear();
  const std::unique_ptr<DBFInfo, dbf_closer> dbf(
      DBFOpen((remove_extension(path) + ".dbf").c_str(), "rb"));
  if (!dbf) return -1;
  const int fields = DBFGetFieldCount(dbf.get());
  for (int j = 0; j < fields; ++j) {
    char field[XBASE_FLDNAME_LEN_READ + 1] = {};
    DBFGetFieldInfo(dbf.get(), j, field, nullptr, nullptr);
    const std::string_view n(field);
    bool plain = !n.empty();
    for (const char c : n)
      plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_');
    if (!plain) {
      name = n;
      return j;
    }
  }
  return -1;
}

}  // namespace velmo
