// Shapefile export, read back with shapelib and with GDAL's ogrinfo as an
// outside reader; check_shapefile and dbf_column_spec on files made here.
#include <shapefil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/geometry_values.h"
#include "core/recordset.h"
#include "mapctl/map_control.h"
#include "mapctl/shape_convert.h"
#include "mapctl/shapefile_export.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"

namespace velmo {
namespace {

constexpr double kE = 2'310'000.0, kN = 4'480'000.0;
constexpr const char* kColumns =
    "CODICE long,SUPERF double,NOME string(20),NOTE wstring(12),"
    "FLAG char,B bin";
constexpr int32_t kManyContours = 2100;

vertex_list square(double x, double y, double side, bool clockwise) {
  vertex_list v{{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}};
  if (clockwise) std::reverse(v.points.begin(), v.points.end());
  return v;
}

struct row {
  int32_t id;
  polygon shape;
  int32_t codice;
  const double* superf;  // null: absent
  const char* nome;
  std::u16string note;
};

// Four parcels: a counter-clockwise outer ring; an outer ring with a hole,
// both clockwise; 2,100 small outer rings; a ring closed by a repeat.
map_layer* add_parcels(map_control& ctl) {
  ctl.create_recordset("parcel_def", kColumns);
  map_layer* layer = ctl.add_layer("parcels", geometry_kind::polygon, "parcel_def");
  static const double area1 = 1234.5, area4 = 0.125;
  std::vector<row> rows;
  polygon p1;
  p1.add_contour(square(kE, kN, 30, false), 0);
  rows.push_back({1, p1, 101, &area1, "Citt\xE0 d'\xC8lba", u"perch\u00E9 \u00B0"});
  polygon p2;
  p2.add_contour(square(kE + 100, kN, 50, true), 0);
  p2.add_contour(square(kE + 110, kN + 10, 10, true), 1);
  rows.push_back({2, p2, -7, nullptr, "due", u""});
  polygon p3;
  for (int32_t i = 0; i < kManyContours; ++i)
    p3.add_contour(square(kE + 200 + 3 * (i % 50), kN + 3 * (i / 50), 2, true), 0);
  rows.push_back({3, p3, 2000000000, nullptr, "molti", u"tanti"});
  polygon p4;
  vertex_list closed = square(kE + 400, kN, 20, true);
  closed.points.push_back(closed.points.front());
  p4.add_contour(closed, 0);
  rows.push_back({4, p4, 4, &area4, "", u"x"});

  recordset& rs = *layer->recordset();
  for (const row& r : rows) {
    rs.add_geometry(r.shape, r.id);
    record& rec = *rs.current_record();
    rec.set_long_at(0, r.codice);
    if (r.superf) rec.set_double_at(1, *r.superf);
    rec.set_text_at(2, r.nome);
    rec.set_wtext_at(3, r.note);
    rec.set_long_at(4, 'A');
    const uint8_t bytes[2] = {1, 2};
    rec.set_bin_at(5, bytes, 2);
  }
  rs.set_modified(false);
  return layer;
}

// ogrinfo -al on the file: its output lines.
std::vector<std::string> ogrinfo(const std::string& path) {
  platform::net::child_process p;
  std::vector<std::string> lines;
  EXPECT_TRUE(p.start("/usr/bin/ogrinfo", {"-al", "-ro", path}))
      << "gdal-bin (scripts/setup) gives ogrinfo";
  std::string line;
  while (p.read_line(line, 20000)) lines.push_back(line);
  EXPECT_EQ(p.wait(), 0);
  return lines;
}

::testing::AssertionResult has_line(const std::vector<std::string>& lines,
                                    const std::string& want) {
  if (std::find(lines.begin(), lines.end(), want) != lines.end())
    return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "ogrinfo said:";
  for (const std::string& l : lines) failure << "\n" << l.substr(0, 120);
  return failure;
}

std::string bytes_of(const std::string& path) {
  std::string b;
  platform::read_file(path, b);
  return b;
}

struct progress_log {
  std::vector<std::pair<int32_t, int32_t>> calls;
  static void record(void* user, int32_t, int32_t total, int32_t done) {
    static_cast<progress_log*>(user)->calls.emplace_back(total, done);
  }
};

TEST(ShapefileExport, PolygonLayerReadBackWithShapelib) {
  platform::temp_dir dir;
  map_control ctl;
  progress_log progress;
  ctl.host_callbacks.on_layer_progress.set(&progress_log::record, &progress);
  map_layer* layer = add_parcels(ctl);
  const std::string path = dir.file("parcels.shp");
  ASSERT_TRUE(ctl.save_layer_file("parcels", path, "SHAPE_FILE"));
  EXPECT_EQ(progress.calls,
            (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}));
  for (const char* ext : {".shx", ".dbf", ".cpg"})
    EXPECT_TRUE(platform::path_exists(dir.file(std::string("parcels") + ext))) << ext;
  for (const auto& e : platform::list_folder(dir.path()))
    EXPECT_EQ(e.name.find("~"), std::string::npos) << e.name;

  const std::unique_ptr<SHPInfo, shp_closer> shp(SHPOpen(path.c_str(), "rb"));
  ASSERT_TRUE(shp);
  int count = 0, type = 0;
  SHPGetInfo(shp.get(), &count, &type, nullptr, nullptr);
  EXPECT_EQ(type, SHPT_POLYGON);
  ASSERT_EQ(count, 4);
  struct want_shape {
    int parts;
    int vertices;
    int hole_part;  // -1: none (the file keeps no part types: orientation tells)
  };
  const want_shape want[] = {
      {1, 5, -1}, {2, 10, 1}, {kManyContours, 5 * kManyContours, -1}, {1, 5, -1}};
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const shape_ptr o(SHPReadObject(shp.get(), i));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->nShapeId, i);
    EXPECT_EQ(o->nParts, want[i].parts);
    EXPECT_EQ(o->nVertices, want[i].vertices);
    for (int part = 0; part < o->nParts; ++part) {
      const int start = o->panPartStart[part];
      const int end = part + 1 < o->nParts ? o->panPartStart[part + 1] : o->nVertices;
      vertex_list ring;
      for (int v = start; v < end; ++v) ring.points.push_back({o->padfX[v], o->padfY[v]});
      ASSERT_GE(ring.count(), 4);
      EXPECT_EQ(ring.points.front(), ring.points.back()) << "closed, part " << part;
      const bool hole = part == want[i].hole_part;
      EXPECT_EQ(ring_signed_area2(ring) < 0, !hole) << "outer clockwise, hole not, part " << part;
    }
  }
  // The stored polygons are left as written: the first reversed, 4 points.
  layer->first();
  const polygon& first = std::get<polygon>(*layer->current_geometry());
  EXPECT_EQ(first.contour[0].count(), 4);
  EXPECT_LT(ring_signed_area2(first.contour[0]), 0);
  EXPECT_FALSE(layer->recordset()->modified());

  const std::unique_ptr<DBFInfo, dbf_closer> dbf(DBFOpen(dir.file("parcels.dbf").c_str(), "rb"));
  ASSERT_TRUE(dbf);
  EXPECT_STREQ(DBFGetCodePage(dbf.get()), "1252");
  struct want_field {
    const char* name;
    char native;
    int width, decimals;
  };
  // Numbers as wide as their values: 2000000000; 1234.500 and 0.125; 65.
  const want_field fields[] = {{"CODICE", 'N', 10, 0},
                               {"SUPERF", 'N', 8, 3},
                               {"NOME", 'C', 20, 0},
                               {"NOTE", 'C', 12, 0},
                               {"FLAG", 'N', 2, 0}};
  ASSERT_EQ(DBFGetFieldCount(dbf.get()), 5);  // the binary column has none
  for (int f = 0; f < 5; ++f) {
    char name[12] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(dbf.get(), f, name, &width, &decimals);
    EXPECT_STREQ(name, fields[f].name);
    EXPECT_EQ(DBFGetNativeFieldType(dbf.get(), f), fields[f].native) << fields[f].name;
    EXPECT_EQ(width, fields[f].width) << fields[f].name;
    EXPECT_EQ(decimals, fields[f].decimals) << fields[f].name;
  }
  ASSERT_EQ(DBFGetRecordCount(dbf.get()), 4);
  EXPECT_EQ(DBFReadIntegerAttribute(dbf.get(), 0, 0), 101);
  EXPECT_EQ(DBFReadIntegerAttribute(dbf.get(), 1, 0), -7);
  EXPECT_EQ(DBFReadIntegerAttribute(dbf.get(), 2, 0), 2000000000);
  EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(dbf.get(), 0, 1), 1234.5);
  EXPECT_TRUE(DBFIsAttributeNULL(dbf.get(), 1, 1));
  EXPECT_FALSE(DBFIsAttributeNULL(dbf.get(), 3, 1));
  EXPECT_STREQ(DBFReadStringAttribute(dbf.get(), 0, 2), "Citt\xE0 d'\xC8lba");
  EXPECT_STREQ(DBFReadStringAttribute(dbf.get(), 0, 3), "perch\xE9 \xB0");
  EXPECT_EQ(DBFReadIntegerAttribute(dbf.get(), 0, 4), 'A');
}

TEST(ShapefileExport, ReadByGdal) {
  platform::temp_dir dir;
  map_control ctl;
  add_parcels(ctl);
  map_layer* picked = ctl.add_selection_layer("parcels_picked", "parcels");
  ASSERT_TRUE(picked);
  picked->pick_set()->add(2);
  picked->pick_set()->add(3);
  ASSERT_TRUE(ctl.export_shapefile("parcels", dir.file("all.shp")));
  ASSERT_TRUE(ctl.export_shapefile("parcels_picked", dir.file("picked.shp")));

  const std::vector<std::string> all = ogrinfo(dir.file("all.shp"));
  const char* const want_all[] = {
      "Geometry: Polygon",
      "Feature Count: 4",
      "SUPERF: Real (8.3)",
      "NOME: String (20.0)",
      "NOTE: String (12.0)",
      "OGRFeature(all):0",
      "  NOME (String) = Citt\xC3\xA0 d'\xC3\x88lba",  // UTF-8 from the .cpg's 1252
      "  NOTE (String) = perch\xC3\xA9 \xC2\xB0",
      "  SUPERF (Real) = 1234.500",
      "OGRFeature(all):1",
      "  CODICE (Integer64) = -7",
      "  CODICE (Integer64) = 2000000000",
      "CODICE: Integer64 (10.0)",
      "  SUPERF (Real) = (null)",
  };
  for (const char* w : want_all) EXPECT_TRUE(has_line(all, w)) << w;
  // Every contour of the third parcel, each a polygon of its own.
  const auto multi = std::find_if(all.begin(), all.end(), [](const std::string& l) {
    return l.rfind("  MULTIPOLYGON (((", 0) == 0;
  });
  ASSERT_NE(multi, all.end());
  EXPECT_EQ(std::count(multi->begin(), multi->end(), '('), 2 * kManyContours + 1);

  const std::vector<std::string> sel = ogrinfo(dir.file("picked.shp"));
  for (const char* w : {"Feature Count: 2", "OGRFeature(picked):0", "  NOME (String) = due",
                        "OGRFeature(picked):1", "  NOME (String) = molti"})
    EXPECT_TRUE(has_line(sel, w)) << w;
  EXPECT_FALSE(has_line(sel, "OGRFeature(picked):2"));
}

TEST(ShapefileExport, PointsAndMultipoints) {
  platform::temp_dir dir;
  map_control ctl;
  map_layer* pts = ctl.add_layer("trees", geometry_kind::point);
  pts->recordset()->add_geometry(geo_point{kE + 1.5, kN + 2.5}, 7);
  pts->recordset()->add_geometry(geo_point{kE + 3, kN + 4}, 9);
  map_layer* multi = ctl.add_layer("rows", geometry_kind::multipoint);
  multi->recordset()->add_geometry(vertex_list{{{kE, kN}, {kE + 1, kN}, {kE + 2, kN + 1}}}, 1);
  multi->recordset()->add_geometry(vertex_list{}, 2);
  ASSERT_TRUE(ctl.export_shapefile("trees", dir.file("trees.whatever")));
  ASSERT_TRUE(ctl.export_shapefile("rows", dir.file("rows.shp")));

  struct Case {
    const char* file;
    int type;
    std::vector<int> vertices;
    int32_t kind;
  };
  const Case cases[] = {{"trees.shp", SHPT_POINT, {1, 1}, 0},
                        {"rows.shp", SHPT_MULTIPOINT, {3, 0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ctl.check_shapefile(dir.file(c.file)), c.kind);
    const std::unique_ptr<SHPInfo, shp_closer> shp(SHPOpen(dir.file(c.file).c_str(), "rb"));
    ASSERT_TRUE(shp);
    int count = 0, type = 0;
    SHPGetInfo(shp.get(), &count, &type, nullptr, nullptr);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(count, int(c.vertices.size()));
    for (int i = 0; i < count; ++i) {
      const shape_ptr o(SHPReadObject(shp.get(), i));
      ASSERT_TRUE(o);
      EXPECT_EQ(o->nVertices, c.vertices[size_t(i)]);
      EXPECT_EQ(o->nParts, 0);
      for (int v = 0; v < o->nVertices; ++v) EXPECT_EQ(o->padfZ[v], 0.0);
    }
  }
  const std::unique_ptr<SHPInfo, shp_closer> shp(SHPOpen(dir.file("trees.shp").c_str(), "rb"));
  const shape_ptr o(SHPReadObject(shp.get(), 1));
  EXPECT_EQ((geo_point{o->padfX[0], o->padfY[0]}), (geo_point{kE + 3, kN + 4}));
}

TEST(ShapefileExport, FailuresLeaveTheOldFiles) {
  platform::temp_dir dir;
  map_control ctl;
  add_parcels(ctl);
  const std::string path = dir.file("parcels.shp");
  ASSERT_TRUE(ctl.export_shapefile("parcels", path));
  std::vector<std::string> before;
  for (const char* ext : {".shp", ".shx", ".dbf", ".cpg"})
    before.push_back(bytes_of(dir.file(std::string("parcels") + ext)));

  ctl.add_layer("roads", geometry_kind::line)
      ->recordset()
      ->add_geometry(vertex_list{{{kE, kN}, {kE + 5, kN}}}, 1);
  ctl.add_layer("table", geometry_kind::none);
  struct Case {
    const char* layer;
    std::string path;
  };
  const Case cases[] = {{"missing", path},
                        {"roads", path},
                        {"table", path},
                        {"parcels", dir.file("no/such/folder/parcels.shp")}};
  for (const Case& c : cases) {
    EXPECT_FALSE(ctl.export_shapefile(c.layer, c.path)) << c.layer;
    std::vector<std::string> after;
    for (const char* ext : {".shp", ".shx", ".dbf", ".cpg"})
      after.push_back(bytes_of(dir.file(std::string("parcels") + ext)));
    EXPECT_EQ(after, before) << c.layer;
  }
  EXPECT_EQ(platform::list_folder(dir.path()).size(), 4u) << "no temporary file is left";
}

// ogrinfo's value of field `name` in each feature, in feature order, and the
// field's decimals from its definition line ("NAME: Real (24.15)").
struct read_field {
  std::vector<std::string> values;
  int decimals = -1;
};

read_field field_of(const std::vector<std::string>& lines, const std::string& name) {
  read_field f;
  for (const std::string& l : lines) {
    if (l.rfind(name + ": ", 0) == 0) {
      const size_t dot = l.rfind('.');
      if (dot != std::string::npos) f.decimals = std::atoi(l.c_str() + dot + 1);
    }
    const std::string lead = "  " + name + " (";
    const size_t eq = l.find(") = ");
    if (l.rfind(lead, 0) == 0 && eq != std::string::npos) f.values.push_back(l.substr(eq + 4));
  }
  return f;
}

// Layers that other programs read whole: one feature per record with every
// value, the id standing in for a table the layer does not have.
TEST(ShapefileExport, OtherReadersGetEveryFeatureAndValue) {
  platform::temp_dir dir;
  map_control ctl;
  // A union or hull result: polygons without columns, ids 3 and 8.
  map_layer* bare = ctl.add_layer("union_all", geometry_kind::polygon);
  polygon a, b;
  a.add_contour(square(kE, kN, 40, false), 0);
  b.add_contour(square(kE + 100, kN, 40, false), 0);
  bare->recordset()->add_geometry(a, 3);
  bare->recordset()->add_geometry(b, 8);
  // Only a binary column, which has no field either.
  ctl.create_recordset("bin_def", "B bin");
  map_layer* bin = ctl.add_layer("blobs", geometry_kind::point, "bin_def");
  bin->recordset()->add_geometry(geo_point{kE, kN}, 12);

  struct Case {
    const char* layer;
    std::vector<std::string> ids;
  };
  const Case cases[] = {{"union_all", {"3", "8"}}, {"blobs", {"12"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    const std::string path = dir.file(std::string(c.layer) + ".shp");
    ASSERT_TRUE(ctl.export_shapefile(c.layer, path));
    const std::vector<std::string> lines = ogrinfo(path);
    EXPECT_TRUE(has_line(lines, "Feature Count: " + std::to_string(c.ids.size())));
    EXPECT_EQ(field_of(lines, "ID").values, c.ids);
    EXPECT_EQ(ctl.dbf_column_spec(path), "ID int");
  }

  // Populations, areas in square metres, coordinates, fractions: every one
  // written, and read back equal within the field's decimals.
  struct Row {
    int32_t count;
    double value;  // NAN: absent
  };
  const Row rows[] = {{2147483647, 1e12 + 0.25},
                      {-2147483647 - 1, -3e8},
                      {0, 1.0 / 3.0},
                      {1500000000, 7},
                      {-100000000, 1e-7},
                      {42, 2'440'123.456789},
                      {-5, 12345678901234567.0},
                      {7, 1e300},
                      {8, NAN}};
  ctl.create_recordset("wide_def", "POP long,AREA double");
  map_layer* wide = ctl.add_layer("wide", geometry_kind::point, "wide_def");
  int32_t id = 0;
  for (const Row& r : rows) {
    wide->recordset()->add_geometry(geo_point{kE + id, kN}, ++id);
    record& rec = *wide->recordset()->current_record();
    rec.set_long_at(0, r.count);
    if (!std::isnan(r.value)) rec.set_double_at(1, r.value);
  }
  ASSERT_TRUE(ctl.export_shapefile("wide", dir.file("wide.shp")));
  const std::vector<std::string> lines = ogrinfo(dir.file("wide.shp"));
  EXPECT_TRUE(has_line(lines, "Feature Count: 9"));
  const read_field pop = field_of(lines, "POP"), area = field_of(lines, "AREA");
  ASSERT_EQ(pop.values.size(), std::size(rows));
  ASSERT_EQ(area.values.size(), std::size(rows));
  ASSERT_GE(area.decimals, 1);
  const std::unique_ptr<DBFInfo, dbf_closer> dbf(DBFOpen(dir.file("wide.dbf").c_str(), "rb"));
  ASSERT_TRUE(dbf);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pop.values[i], std::to_string(rows[i].count));
    if (std::isnan(rows[i].value)) {
      EXPECT_EQ(area.values[i], "(null)");
      continue;
    }
    const double within =
        std::max(0.5 * std::pow(10.0, -area.decimals), std::fabs(rows[i].value) * 1e-15);
    EXPECT_NEAR(DBFReadDoubleAttribute(dbf.get(), int(i), 1), rows[i].value, within);
    // ogrinfo prints no more than 80 characters of a number.
    if (std::fabs(rows[i].value) > 1e60) continue;
    const double read = std::strtod(area.values[i].c_str(), nullptr);
    EXPECT_NEAR(read, rows[i].value, within) << area.values[i];
  }
}

// Files of each shape type written here with shapelib.
TEST(ShapefileExport, CheckShapefileCodes) {
  platform::temp_dir dir;
  map_control ctl;
  struct Case {
    int type;
    int32_t kind;
  };
  const Case cases[] = {{SHPT_POINT, 0},      {SHPT_POINTM, 0},      {SHPT_POINTZ, 4},
                        {SHPT_MULTIPOINT, 1}, {SHPT_MULTIPOINTM, 1}, {SHPT_MULTIPOINTZ, 4},
                        {SHPT_ARC, 2},        {SHPT_ARCM, 2},        {SHPT_ARCZ, 4},
                        {SHPT_POLYGON, 3},    {SHPT_POLYGONZ, 3},    {SHPT_POLYGONM, 3},
                        {SHPT_MULTIPATCH, 4}};
  for (const Case& c : cases) {
    const std::string path = dir.file("t" + std::to_string(c.type) + ".shp");
    SHPClose(SHPCreate(path.c_str(), c.type));
    EXPECT_EQ(ctl.check_shapefile(path), c.kind) << "type " << c.type;
  }
  EXPECT_EQ(ctl.check_shapefile(dir.file("none.shp")), 4);
  ASSERT_TRUE(platform::write_file_atomic(dir.file("junk.shp"), "not a shapefile"));
  EXPECT_EQ(ctl.check_shapefile(dir.file("junk.shp")), 4);
}

TEST(ShapefileExport, DbfColumnSpec) {
  platform::temp_dir dir;
  map_control ctl;
  const std::unique_ptr<DBFInfo, dbf_closer> dbf(DBFCreate(dir.file("t.dbf").c_str()));
  ASSERT_TRUE(dbf);
  DBFAddField(dbf.get(), "NAME", FTString, 20, 0);
  DBFAddField(dbf.get(), "CODE", FTInteger, 9, 0);
  DBFAddField(dbf.get(), "AREA", FTDouble, 19, 9);
  DBFAddNativeFieldType(dbf.get(), "OK", 'L', 1, 0);
  DBFAddNativeFieldType(dbf.get(), "WHEN", 'D', 8, 0);
  DBFAddField(dbf.get(), "LAST", FTString, 3, 0);
  DBFClose(const_cast<std::unique_ptr<DBFInfo, dbf_closer>&>(dbf).release());
  EXPECT_EQ(ctl.dbf_column_spec(dir.file("t.shp")),
            "NAME string(20),CODE int,AREA double,OK string(3),,LAST string(3)");
  EXPECT_EQ(ctl.dbf_column_spec(dir.file("missing.shp")), "");
}

// Field names that do not fit the format are fitted the same way on load,
// on export and when a file's fields meet a layer's columns.
TEST(ShapefileExport, FieldNamesAreFittedTheSameWayEverywhere) {
  struct Case {
    std::vector<std::string> names, fitted;
  } cases[] = {
      {{"NODOWN_HTTP", ""}, {"NODOWN_HTT", "CAMPO2"}},
      {{"DESCRIZIONE_A", "DESCRIZIONE_B", "descrizion"},
       {"DESCRIZION", "DESCRIZI_2", "descrizi_3"}},
      {{"SUP.HA", "Citt\xE0", "A B"}, {"SUP_HA", "Citt_", "A_B"}},
      {{"", "", "CAMPO1"}, {"CAMPO1", "CAMPO2", "CAMPO1_2"}},
      {{"NOME", "CODICE"}, {"NOME", "CODICE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shapefile_field_names(c.names), c.fitted) << c.names[0];
}

// A point file whose table has an 11-character field name and a field with
// an empty name and width 0 (a fuzz finding): loaded through its own column
// specification, exported and loaded again, its values come back under the
// same names, and no field is named after a type.
TEST(ShapefileExport, OddFieldNamesSurviveTheRoundTrip) {
  platform::temp_dir dir;
  const std::string in = std::string(VELMO_TEST_DATA_DIR) + "/odd_field_names.shp";
  map_control ctl;
  const std::string spec = ctl.dbf_column_spec(in);
  EXPECT_EQ(spec, "NODOWN_HTT string(32),CAMPO2 string(1)");
  auto load = [&](const std::string& layout, const std::string& layer, const std::string& path) {
    ctl.create_recordset(layout, ctl.dbf_column_spec(path));
    ctl.add_layer(layer, geometry_kind::point, layout);
    ctl.load_shapefile(path, layer, true, false);
    std::vector<std::string> rows;
    map_layer* l = ctl.find_layer(layer);
    for (l->first(); !l->eof(); l->next())
      rows.push_back(l->get_text_at(0) + "|" + l->get_text_at(1));
    return rows;
  };
  const std::vector<std::string> first = load("odd", "odd", in);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0] + first[1], "||") << "the texts are read";

  const std::string out = dir.file("out.shp");
  ASSERT_TRUE(ctl.export_shapefile("odd", out));
  {
    const std::unique_ptr<DBFInfo, dbf_closer> dbf(DBFOpen(dir.file("out.dbf").c_str(), "rb"));
    ASSERT_TRUE(dbf);
    ASSERT_EQ(DBFGetFieldCount(dbf.get()), 2);
    const char* want[] = {"NODOWN_HTT", "CAMPO2"};
    for (int j = 0; j < 2; ++j) {
      char name[XBASE_FLDNAME_LEN_READ + 1] = {};
      DBFGetFieldInfo(dbf.get(), j, name, nullptr, nullptr);
      EXPECT_STREQ(name, want[j]);
    }
  }
  EXPECT_EQ(load("again", "again", out), first) << "through the export's own specification";

  // A layer that names the column in full takes the export's values too.
  ctl.create_recordset("full", "NODOWN_HTTP string(32),EXTRA string(4)");
  ctl.add_layer("full", geometry_kind::point, "full");
  ctl.load_shapefile(out, "full", true, false);
  map_layer* full = ctl.find_layer("full");
  std::vector<std::string> texts;
  for (full->first(); !full->eof(); full->next()) texts.push_back(full->get_text_at(0));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0] + "|", first[0].substr(0, first[0].find('|') + 1));
  EXPECT_EQ(texts[1] + "|", first[1].substr(0, first[1].find('|') + 1));
}

}  // namespace
}  // namespace velmo
