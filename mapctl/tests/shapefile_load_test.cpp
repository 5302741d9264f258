// Shapefile loading: files made here with shapelib, and real ones written
// by GDAL's ogr2ogr from a GeoJSON fixture.
#include <shapefil.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry_measures.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"

namespace velmo {
namespace {

constexpr double kE = 1720000.0, kN = 4630000.0;

struct shp_field {
  const char* name;
  DBFFieldType type;
  int width, decimals;
};

// A value of a dbf row: text, or null.
struct cell {
  const char* text;  // null: a null attribute
};

struct shape_spec {
  std::vector<std::vector<geo_point>> parts;
  std::vector<cell> values;
};

// Writes path (.shp, .shx, .dbf) with shapes of the type and their rows.
void write_shapefile(const std::string& path, int type, const std::vector<shp_field>& fields,
                     const std::vector<shape_spec>& shapes) {
  SHPHandle shp = SHPCreate(path.c_str(), type);
  ASSERT_NE(shp, nullptr);
  DBFHandle dbf = DBFCreate((path.substr(0, path.size() - 4) + ".dbf").c_str());
  ASSERT_NE(dbf, nullptr);
  for (const shp_field& f : fields) DBFAddField(dbf, f.name, f.type, f.width, f.decimals);
  for (size_t i = 0; i < shapes.size(); ++i) {
    std::vector<double> x, y, z;
    std::vector<int> starts;
    for (const auto& part : shapes[i].parts) {
      starts.push_back(int(x.size()));
      for (const geo_point& p : part) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(7.0);
      }
    }
    const bool with_parts = type == SHPT_POLYGON || type == SHPT_ARC;
    SHPObject* o = SHPCreateObject(type, -1, with_parts ? int(starts.size()) : 0,
                                   with_parts ? starts.data() : nullptr, nullptr, int(x.size()),
                                   x.data(), y.data(), z.data(), nullptr);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    for (size_t j = 0; j < fields.size(); ++j) {
      const cell& c = shapes[i].values[j];
      if (!c.text) DBFWriteNULLAttribute(dbf, int(i), int(j));
      else if (fields[j].type == FTInteger)
        DBFWriteIntegerAttribute(dbf, int(i), int(j), std::stoi(c.text));
      else if (fields[j].type == FTDouble)
        DBFWriteDoubleAttribute(dbf, int(i), int(j), std::stod(c.text));
      else DBFWriteStringAttribute(dbf, int(i), int(j), c.text);
    }
  }
  SHPClose(shp);
  DBFClose(dbf);
}

std::vector<geo_point> square(double e, double n, double side, bool clockwise) {
  std::vector<geo_point> r = {{e, n}, {e + side, n}, {e + side, n + side}, {e, n + side}, {e, n}};
  if (clockwise) std::reverse(r.begin(), r.end());
  return r;
}

const std::vector<shp_field> kFields = {{"NOME", FTString, 20, 0},
                                        {"EXTRA", FTString, 5, 0},
                                        {"ANNO", FTInteger, 6, 0},
                                        {"SUPERF", FTDouble, 12, 3}};

// Two polygons: a clockwise square with a counter-clockwise hole, and two
// clockwise squares; the second has a null ANNO.
std::vector<shape_spec> polygon_shapes() {
  return {{{square(kE, kN, 100, true), square(kE + 10, kN + 10, 20, false)},
           {{"primo"}, {"e1"}, {"2020"}, {"1.5"}}},
          {{square(kE + 500, kN, 50, true), square(kE + 600, kN, 50, true)},
           {{"secondo"}, {"e2"}, {nullptr}, {"7.125"}}}};
}

struct counts {
  int32_t outer = 0, holes = 0;
};

counts rings_of(const polygon& p) {
  counts c;
  for (int32_t h : p.hole) (h ? c.holes : c.outer)++;
  return c;
}

TEST(ShapefileLoad, PolygonsWithFieldsByNameAndByPosition) {
  platform::temp_dir dir;
  const std::string path = dir.file("parcels.shp");
  write_shapefile(path, SHPT_POLYGON, kFields, polygon_shapes());
  map_control ctl;
  ctl.create_recordset("defs", "SUPERF double,ANNO int,NOME string(20),KEEP string(5)");
  map_layer* layer = ctl.add_layer("parcels", geometry_kind::polygon, "defs");
  layer->recordset()->set_index_field(0, "NOME");
  ASSERT_TRUE(ctl.load_layer_file("parcels", path, "shp"));
  ASSERT_EQ(layer->count(), 2);
  layer->first();
  EXPECT_EQ(layer->get_text("NOME"), "primo");
  EXPECT_EQ(layer->get_long("ANNO"), 2020);
  EXPECT_EQ(layer->get_double("SUPERF"), 1.5);
  EXPECT_TRUE(layer->is_null("KEEP"));  // EXTRA has no column
  const polygon& first = std::get<polygon>(*layer->current_geometry());
  EXPECT_EQ(rings_of(first).outer, 1);
  EXPECT_EQ(rings_of(first).holes, 1);
  EXPECT_DOUBLE_EQ(polygon_area(first), 10000.0 - 400.0);
  layer->next();
  EXPECT_TRUE(layer->is_null("ANNO"));
  EXPECT_EQ(layer->get_double("SUPERF"), 7.125);
  EXPECT_EQ(rings_of(std::get<polygon>(*layer->current_geometry())).outer, 2);
  EXPECT_EQ(layer->recordset()->seek_key("secondo"), 2);  // key indexes updated

  // By position: field j into column j (NOME into SUPERF reads 0, EXTRA
  // into ANNO, ANNO into NOME as text, SUPERF into KEEP as the text of its number).
  map_layer* by_pos = ctl.add_layer("by_pos", geometry_kind::polygon, "defs");
  ctl.load_shapefile(path, "by_pos", false, false);
  ASSERT_EQ(by_pos->count(), 2);
  by_pos->first();
  EXPECT_EQ(by_pos->get_text("NOME"), "2020");
  EXPECT_EQ(by_pos->get_text("KEEP"), "1.5");
  by_pos->next();
  EXPECT_TRUE(by_pos->is_null("NOME"));
}

TEST(ShapefileLoad, KindsAndRefusedFiles) {
  platform::temp_dir dir;
  const std::vector<shp_field> one = {{"NOME", FTString, 10, 0}};
  const std::string polys = dir.file("polys.shp"), points = dir.file("points.shp"),
                    multi = dir.file("multi.shp"), pointz = dir.file("pointz.shp"),
                    lines = dir.file("lines.shp");
  write_shapefile(polys, SHPT_POLYGON, one, {{{square(kE, kN, 10, true)}, {{"p"}}}});
  write_shapefile(points, SHPT_POINT, one,
                  {{{{{kE + 1, kN + 2}}}, {{"a"}}}, {{{{kE + 3, kN + 4}}}, {{"b"}}}});
  write_shapefile(multi, SHPT_MULTIPOINT, one,
                  {{{{{kE, kN}, {kE + 5, kN + 5}, {kE + 9, kN}}}, {{"m"}}}});
  write_shapefile(pointz, SHPT_POINTZ, one, {{{{{kE, kN}}}, {{"z"}}}});
  write_shapefile(lines, SHPT_ARC, one, {{{{{kE, kN}, {kE + 5, kN + 5}}}, {{"l"}}}});
  struct Case {
    const char* name;
    std::string path;
    geometry_kind kind;
    int32_t count;
    std::vector<geo_point> first_vertices;
  };
  const Case cases[] = {
      {"points", points, geometry_kind::point, 2, {{kE + 1, kN + 2}}},
      {"multipoint",
       multi,
       geometry_kind::multipoint,
       1,
       {{kE, kN}, {kE + 5, kN + 5}, {kE + 9, kN}}},
      {"multipoint into points", multi, geometry_kind::point, 1, {{kE, kN}}},
      {"polygon into points", polys, geometry_kind::point, 1, {{kE, kN}}},
      {"points do not convert to polygons", points, geometry_kind::polygon, 0, {}},
      {"PointZ refused", pointz, geometry_kind::point, 0, {}},
      {"line file refused", lines, geometry_kind::polygon, 0, {}},
      {"line layer loads nothing", points, geometry_kind::line, 0, {}},
      {"table layer loads nothing", points, geometry_kind::none, 0, {}},
  };
  for (const Case& c : cases) {
    map_control ctl;
    ctl.create_recordset("defs", "NOME string(10)");
    map_layer* layer = ctl.add_layer("l", c.kind, "defs");
    ctl.load_shapefile(c.path, "l", true, false);
    ASSERT_EQ(layer->count(), c.count) << c.name;
    if (c.count == 0) continue;
    layer->first();
    EXPECT_FALSE(layer->get_text("NOME").empty()) << c.name;
    const geometry_value& g = *layer->current_geometry();
    std::vector<geo_point> got;
    if (auto* p = std::get_if<geo_point>(&g)) got = {*p};
    if (auto* v = std::get_if<vertex_list>(&g)) got = v->points;
    if (auto* p = std::get_if<polygon>(&g)) got = {p->contour[0].points[0]};
    EXPECT_EQ(got, c.first_vertices) << c.name;
  }
  // A layer file load of a shapefile that is not there: false, layer empty.
  map_control ctl;
  map_layer* layer = ctl.add_layer("l", geometry_kind::point);
  ctl.load_shapefile(points, "l", true, false);
  ASSERT_EQ(layer->count(), 2);
  EXPECT_FALSE(ctl.load_layer_file("l", dir.file("none.shp"), "SHAPE_FILE"));
  EXPECT_EQ(layer->count(), 0);
  // Without a table beside it the shapes still load.
  platform::remove_file(dir.file("points.dbf"));
  EXPECT_TRUE(ctl.load_layer_file("l", points, "shape_file=1"));
  EXPECT_EQ(layer->count(), 2);

  // An index whose header announces far more records than it holds is
  // refused before shapelib sizes its tables by it.
  std::string index;
  ASSERT_TRUE(platform::read_file(dir.file("points.shx"), index));
  index[24] = char(0x10);  // about 268 million words
  ASSERT_TRUE(platform::write_file_atomic(dir.file("points.shx"), index));
  ctl.load_shapefile(points, "l", true, false);
  EXPECT_EQ(layer->count(), 2) << "nothing added";
}

// Another writer's file: outer rings counter-clockwise, holes clockwise.
// Read by nesting, with or without rewinding, every parcel keeps its area,
// so an area filter finds it and merging small pieces leaves it alone.
TEST(ShapefileLoad, CounterClockwiseOuterRingsAreParcels) {
  platform::temp_dir dir;
  const std::string path = dir.file("other_writer.shp");
  write_shapefile(
      path, SHPT_POLYGON, {{"NOME", FTString, 10, 0}},
      {{{square(kE, kN, 100, false)}, {{"ettaro"}}},
       {{square(kE + 100, kN, 100, false), square(kE + 110, kN + 10, 20, true)}, {{"vicino"}}}});
  for (bool rewind : {false, true}) {
    SCOPED_TRACE(rewind ? "rewound" : "as written");
    map_control ctl;
    ctl.create_recordset("defs", "nome string(10)");
    map_layer* layer = ctl.add_layer("suolo", geometry_kind::polygon, "defs");
    ctl.load_shapefile(path, "suolo", true, rewind);
    ASSERT_EQ(layer->count(), 2);
    const std::vector<int32_t> want_holes[] = {{0}, {0, 1}};
    const double want_area[] = {10000, 9600};
    int i = 0;
    for (layer->first(); !layer->eof(); layer->next(), ++i) {
      const polygon& p = std::get<polygon>(*layer->current_geometry());
      EXPECT_EQ(p.hole, want_holes[i]) << i;
      EXPECT_NEAR(polygon_area(p), want_area[i], 1e-6) << i;
    }
    ctl.define_filter("grandi", "geometry:area > 5000");
    EXPECT_TRUE(ctl.apply_filter("suolo_picked", "grandi"));
    EXPECT_EQ(ctl.find_layer("suolo_picked")->pick_set()->count(), 2);
    ctl.polygon_command("suolo", "sup_compose:10");
    ASSERT_EQ(layer->count(), 2) << "no parcel is merged into its neighbour";
    layer->first();
    EXPECT_EQ(layer->get_text("nome"), "ettaro");
  }
}

// Rings of both orientations and a multipolygon; accents in a text.
constexpr const char* kGeoJson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"nome":"citt\u00e0","anno":2020,"superf":1.5,"note":null},
 "geometry":{"type":"Polygon","coordinates":[[[1720000,4630000],[1720100,4630000],[1720100,4630100],[1720000,4630100],[1720000,4630000]],[[1720010,4630010],[1720010,4630030],[1720030,4630030],[1720030,4630010],[1720010,4630010]]]}},
{"type":"Feature","properties":{"nome":"b","anno":2019,"superf":2.25,"note":"x"},
 "geometry":{"type":"Polygon","coordinates":[[[1720500,4630000],[1720500,4630040],[1720700,4630040],[1720700,4630000],[1720500,4630000]],[[1720510,4630010],[1720550,4630010],[1720550,4630030],[1720510,4630030],[1720510,4630010]]]}},
{"type":"Feature","properties":{"nome":"m","anno":null,"superf":0.5,"note":"y"},
 "geometry":{"type":"MultiPolygon","coordinates":[[[[1721000,4630000],[1721060,4630000],[1721060,4630060],[1721000,4630060],[1721000,4630000]]],[[[1721100,4630000],[1721100,4630060],[1721160,4630060],[1721160,4630000],[1721100,4630000]],[[1721110,4630010],[1721150,4630010],[1721150,4630050],[1721110,4630050],[1721110,4630010]]]]}}
]})";

TEST(ShapefileLoad, FilesWrittenByGdal) {
  platform::temp_dir dir;
  const std::string json = dir.file("in.geojson");
  ASSERT_TRUE(platform::write_file_atomic(json, kGeoJson));
  struct Case {
    const char* name;
    std::vector<std::string> options;
  };
  const Case cases[] = {{"default encoding", {}}, {"UTF-8 table", {"-lco", "ENCODING=UTF-8"}}};
  for (const Case& c : cases) {
    const std::string shp = dir.file(std::string(c.name[0] == 'd' ? "plain" : "utf8") + ".shp");
    std::vector<std::string> args = {"-f", "ESRI Shapefile", shp, json};
    args.insert(args.end(), c.options.begin(), c.options.end());
    platform::net::child_process ogr;
    ASSERT_TRUE(ogr.start("/usr/bin/ogr2ogr", args)) << "gdal-bin (scripts/setup) gives ogr2ogr";
    ASSERT_EQ(ogr.wait(), 0) << c.name;

    map_control ctl;
    ctl.create_recordset("defs", "nome string(20),anno int,superf double,note string(5)");
    map_layer* layer = ctl.add_layer("isole", geometry_kind::polygon, "defs");
    ASSERT_TRUE(ctl.load_layer_file("isole", shp, "SHP")) << c.name;
    ASSERT_EQ(layer->count(), 3) << c.name;
    struct expected {
      const char* nome;
      bool anno_null;
      double superf;
      int32_t outer, holes;
      double area;
    };
    const expected rows[3] = {{"citt\xE0", false, 1.5, 1, 1, 10000.0 - 400.0},
                              {"b", false, 2.25, 1, 1, 8000.0 - 800.0},
                              {"m", true, 0.5, 2, 1, 3600.0 + 3600.0 - 1600.0}};
    int i = 0;
    for (layer->first(); !layer->eof(); layer->next(), ++i) {
      SCOPED_TRACE(std::string(c.name) + " record " + std::to_string(i));
      EXPECT_EQ(layer->get_text("nome"), rows[i].nome);
      EXPECT_EQ(layer->is_null("anno"), rows[i].anno_null);
      EXPECT_EQ(layer->get_double("superf"), rows[i].superf);
      const polygon& p = std::get<polygon>(*layer->current_geometry());
      EXPECT_EQ(rings_of(p).outer, rows[i].outer);
      EXPECT_EQ(rings_of(p).holes, rows[i].holes);
      EXPECT_NEAR(polygon_area(p), rows[i].area, 1e-6);
    }
    layer->first();
    EXPECT_TRUE(layer->is_null("note"));
  }
}

}  // namespace
}  // namespace velmo
