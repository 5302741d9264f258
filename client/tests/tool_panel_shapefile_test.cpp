// The side panel's shapefile layer: files written here with shapelib and by
// GDAL's ogr2ogr from a GeoJSON fixture, loaded through the open-file
// chooser; the shape types taken and refused, the styles by geometry, a
// second file replacing the first, emptying, zooming and the listing of
// the picked features.
#include <shapefil.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/setup/layer_setup.h"
#include "client/tests/panel_window_fixture.h"
#include "client/views/view_resources.h"
#include "mapctl/layer_style.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using platform::gfx::Color;

constexpr double kE = 1720000.0, kN = 4630000.0;

struct field_def {
  const char* name;
  DBFFieldType type;
  int width, decimals;
};

// Writes path.shp/.shx/.dbf: `count` shapes of the type, each a square
// ring (or its corner points) moved 100 m east per shape, with the rows'
// texts for the fields (the record number for an int field).
void write_shapes(const std::string& path, int type, int count,
                  const std::vector<field_def>& fields,
                  const std::vector<std::string>& texts = {}) {
  SHPHandle shp = SHPCreate((path + ".shp").c_str(), type);
  ASSERT_NE(shp, nullptr);
  DBFHandle dbf = DBFCreate((path + ".dbf").c_str());
  ASSERT_NE(dbf, nullptr);
  for (const field_def& f : fields) DBFAddField(dbf, f.name, f.type, f.width, f.decimals);
  for (int i = 0; i < count; ++i) {
    const double e = kE + 100.0 * i;
    std::vector<double> x = {e, e, e + 50, e + 50, e}, y = {kN, kN + 50, kN + 50, kN, kN},
                        z(5, 3.0);
    const bool point = type == SHPT_POINT || type == SHPT_POINTZ || type == SHPT_POINTM;
    const int n = point ? 1 : 5;
    SHPObject* o =
        SHPCreateObject(type, -1, 0, nullptr, nullptr, n, x.data(), y.data(), z.data(), nullptr);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    for (size_t j = 0; j < fields.size(); ++j) {
      if (fields[j].type == FTInteger) DBFWriteIntegerAttribute(dbf, i, int(j), i + 1);
      else if (fields[j].type == FTDouble) DBFWriteDoubleAttribute(dbf, i, int(j), i + 0.5);
      else
        DBFWriteStringAttribute(
            dbf, i, int(j),
            (size_t(i) < texts.size() ? texts[size_t(i)] : "r" + std::to_string(i)).c_str());
    }
  }
  SHPClose(shp);
  DBFClose(dbf);
}

class ShapefileLayer : public testing::panel_window_test {
 protected:
  void SetUp() override {
    panel_window_test::SetUp();
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return ui::IDOK;
    };
    h.chooser = [this](const ui::ChooserCall& c) -> std::optional<std::u16string> {
      EXPECT_EQ(c.kind, ui::ChooserKind::OpenFile);
      EXPECT_TRUE(c.filter.empty());
      if (!chosen) return std::nullopt;
      return platform::cp1252_to_utf16(*chosen);
    };
    hooks.reset();
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
    SetupLayers(doc->map);
    doc->map.set_window_rect(0, 0, 399, 299);
    doc->map.set_extent(2479100, 4640300, 2479499, 4640001);
  }
  // Chooses the file in the chooser of "Carica da disco".
  void load(const std::optional<std::string>& path) {
    chosen = path;
    frame->SendCommand(ID_LOAD_SHAPEFILE);
  }
  map_layer* shapes() { return doc->map.find_layer("shapefile"); }
  std::array<double, 4> view() const {
    const extent& e = doc->map.view_extent;
    return {e.x1, e.y1, e.x2, e.y2};
  }
  std::string listing() {
    boxes.clear();
    panel->FillLayerList();
    for (const auto& [row, name] : doc->layer_rows)
      if (name == "shapefile") panel->m_layerList.SetSelectionMark(row);
    frame->SendCommand(ID_INFO_ENTITA);
    if (boxes.size() != 1) {
      ADD_FAILURE() << boxes.size() << " boxes";
      return {};
    }
    EXPECT_EQ(boxes[0].caption, u"Informazione");
    EXPECT_EQ(boxes[0].icon, ui::MB_ICONINFORMATION);
    return platform::utf16_to_cp1252(boxes[0].text);
  }
  void pick_first(int n) {
    map_layer* picked = doc->map.find_layer("shapefile_picked");
    picked->clear();
    int i = 0;
    for (shapes()->first(); !shapes()->eof() && i < n; shapes()->next(), ++i)
      picked->pick_set()->add(shapes()->current_id());
  }

  platform::temp_dir dir;
  std::optional<std::string> chosen;
};

TEST_F(ShapefileLayer, TheShapeTypesTakenAndRefused) {
  const std::vector<field_def> fields = {{"NOME", FTString, 12, 0}, {"N", FTInteger, 6, 0}};
  struct Case {
    int type;
    int32_t kind;  // 4: refused
    int32_t records;
  } cases[] = {
      {SHPT_POINT, 0, 2},   {SHPT_MULTIPOINT, 1, 2}, {SHPT_ARC, 2, 0},
      {SHPT_POLYGON, 3, 2}, {SHPT_POLYGONZ, 3, 2},   {SHPT_POLYGONM, 3, 2},
      {SHPT_POINTZ, 4, 0},  {SHPT_ARCZ, 4, 0},       {SHPT_MULTIPOINTZ, 4, 0},
  };
  // A polygon file first: a refused one leaves it as it was.
  const std::string base = dir.file("base");
  write_shapes(base, SHPT_POLYGON, 3, fields);
  for (const Case& c : cases) {
    load(base + ".shp");
    ASSERT_NE(shapes(), nullptr);
    const std::string path = dir.file("t" + std::to_string(c.type));
    write_shapes(path, c.type, 2, fields);
    boxes.clear();
    load(path + ".shp");
    EXPECT_TRUE(boxes.empty()) << c.type << ": silently";
    ASSERT_NE(shapes(), nullptr) << c.type;
    if (c.kind == 4) {
      EXPECT_EQ(shapes()->count(), 3) << c.type << ": the loaded one stays";
      continue;
    }
    EXPECT_EQ(int32_t(shapes()->recordset()->kind()), c.kind) << c.type;
    EXPECT_EQ(shapes()->count(), c.records) << c.type;
    ASSERT_NE(doc->map.find_recordset("shp_struct"), nullptr);
    EXPECT_EQ(shapes()->recordset()->schema()->column_count(), 2) << c.type;
    // The styles by geometry.
    const layer_style* style = shapes()->style;
    const layer_style* picked = doc->map.find_layer("shapefile_picked")->style;
    ASSERT_NE(style, nullptr);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(style, doc->map.find_style("shapefile"));
    EXPECT_EQ(picked, doc->map.find_style("shapefile_evid"));
    if (c.kind == 3) {
      EXPECT_EQ(style->fill_color, Color(0, 255, 120, 120)) << c.type;
      EXPECT_EQ(style->line_color, Color(255, 120, 120, 120)) << c.type;
      EXPECT_EQ(picked->fill_color, Color(100, 255, 255, 0)) << c.type;
    } else {
      EXPECT_EQ(style->fill_color, Color(200, 255, 255, 255)) << c.type;
      EXPECT_EQ(style->line_color, Color(200, 0, 0, 0)) << c.type;
      EXPECT_EQ(style->line_width, 8) << c.type;
      EXPECT_EQ(picked->fill_color, Color(200, 0, 0, 0)) << c.type;
      EXPECT_EQ(picked->line_color, Color(200, 255, 255, 255)) << c.type;
    }
    EXPECT_EQ(doc->map.get_env("shapefile", "pickable"), "on");
    EXPECT_EQ(doc->current_layer_description, u"Shapefile") << "the pick layer";
  }
  // A cancelled chooser, a missing file, a field name the layout cannot
  // hold: nothing changes.
  load(base + ".shp");
  const std::string odd = dir.file("odd");
  write_shapes(odd, SHPT_POLYGON, 1, {{"A B", FTString, 4, 0}});
  for (const std::optional<std::string>& p :
       {std::optional<std::string>(), std::optional<std::string>(dir.file("none.shp")),
        std::optional<std::string>(odd + ".shp")}) {
    load(p);
    EXPECT_EQ(shapes()->count(), 3) << (p ? *p : "cancelled");
    EXPECT_EQ(doc->map.find_recordset("shp_struct")->column_count(), 2);
  }
}

// "Carica da disco" from the menu with a table whose field name the layout
// cannot hold: refused, the box names the field, the loaded file stays.
TEST_F(ShapefileLayer, AFieldNameTheLayoutCannotHoldIsRefusedByName) {
  const std::string base = dir.file("base");
  write_shapes(base, SHPT_POLYGON, 3, {{"NOME", FTString, 12, 0}});
  load(base + ".shp");
  ASSERT_NE(shapes(), nullptr);
  // The finding's point file: an 11-character name, then an empty one.
  const std::string finding = std::string(VELMO_TEST_DATA_DIR) + "/odd_field_names";
  struct Case {
    const char* what;
    std::vector<field_def> fields;
    std::string path;  // "" a file of the fields
    std::string text;
  } cases[] = {
      {"a blank",
       {{"NOME", FTString, 4, 0}, {"A B", FTString, 4, 0}},
       "",
       "Il campo \"A B\" della tabella dello shapefile ha un nome con caratteri non ammessi"},
      {"a dot",
       {{"SUP.HA", FTDouble, 10, 2}},
       "",
       "Il campo \"SUP.HA\" della tabella dello shapefile ha un nome con caratteri non ammessi"},
      {"the finding's nameless field",
       {},
       finding + ".shp",
       "Il campo n. 2 della tabella dello shapefile non ha nome"},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    if (path.empty()) {
      path = dir.file(std::string("odd_") + std::to_string(&c - cases)) + ".shp";
      write_shapes(path.substr(0, path.size() - 4), SHPT_POLYGON, 1, c.fields);
    }
    chosen = path;
    boxes.clear();
    ASSERT_TRUE(
        ui::user::choose_menu(*frame, {u"Sfondi Aggiuntivi", u"Shapefile", u"Carica da disco"}))
        << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(platform::utf16_to_cp1252(boxes[0].text),
              c.text + " (solo lettere, cifre e \"_\"): lo shapefile non \xE8 stato caricato.")
        << c.what;
    EXPECT_EQ(boxes[0].caption, u"Attenzione") << c.what;
    EXPECT_EQ(shapes()->count(), 3) << c.what << ": the loaded file stays";
  }
}

TEST_F(ShapefileLayer, ASecondFileReplacesTheFirstAndClearingKeepsTheRow) {
  // Before any load: zoom and clear do nothing.
  const auto extent = view();
  frame->SendCommand(ID_ZOOM_SHAPEFILE);
  frame->SendCommand(ID_CLEAR_SHAPEFILE);
  EXPECT_EQ(doc->map.find_layer("shapefile"), nullptr);
  EXPECT_EQ(view(), extent);

  const std::string first = dir.file("first"), second = dir.file("second");
  write_shapes(first, SHPT_POLYGON, 4, {{"NOME", FTString, 12, 0}, {"ANNO", FTInteger, 6, 0}});
  write_shapes(second, SHPT_POINT, 2, {{"CODICE", FTString, 8, 0}});
  load(first + ".shp");
  ASSERT_EQ(shapes()->count(), 4);
  EXPECT_NE(view(), extent) << "zoomed to the file";
  load(second + ".shp");
  ASSERT_EQ(shapes()->count(), 2);
  EXPECT_EQ(shapes()->recordset()->kind(), geometry_kind::point);
  const record_schema* layout = shapes()->recordset()->schema();
  ASSERT_EQ(layout->column_count(), 1);
  EXPECT_EQ(layout->column_name(0), "CODICE");

  // Away, then back.
  doc->map.set_extent(2479100, 4640300, 2479499, 4640001);
  const auto away = view();
  frame->SendCommand(ID_ZOOM_SHAPEFILE);
  EXPECT_NE(view(), away);

  frame->SendCommand(ID_CLEAR_SHAPEFILE);
  ASSERT_NE(shapes(), nullptr);
  EXPECT_EQ(shapes()->count(), 0);
  panel->FillLayerList();
  bool listed = false;
  for (const auto& [row, name] : doc->layer_rows) listed |= name == "shapefile";
  EXPECT_TRUE(listed) << "the Shapefile row stays";
}

TEST_F(ShapefileLayer, TheListingOfThePickedFeatures) {
  const std::string path = dir.file("listing");
  write_shapes(path, SHPT_POLYGON, 7, {{"NOME", FTString, 10, 0}, {"ANNO", FTInteger, 6, 0}});
  load(path + ".shp");
  ASSERT_EQ(shapes()->count(), 7);
  std::string block;
  auto blocks = [](int n) {
    std::string t;
    for (int i = 0; i < n; ++i)
      t += "NOME = r" + std::to_string(i) + "\nANNO = " + std::to_string(i + 1) +
           "\n---------------------\n";
    return t;
  };
  struct Case {
    int picked;
    std::string text;
  } cases[] = {
      {0, "Record trovati: 0"},
      {5, blocks(5) + "Record trovati: 5"},
      {7, blocks(5) + "Record trovati: 7\n(mostro solo i primi 5)"},
  };
  for (const Case& c : cases) {
    pick_first(c.picked);
    EXPECT_EQ(listing(), c.text) << c.picked;
    EXPECT_EQ(doc->map.find_layer("shapefile_picked")->count(), c.picked) << "the picks stay";
  }
}

TEST_F(ShapefileLayer, AccentedAttributesAsTheTableDeclaresThem) {
  // Windows-1252 bytes with a ".cpg" that says so.
  const std::string cp = dir.file("cp1252");
  write_shapes(cp, SHPT_POINT, 1, {{"NOME", FTString, 12, 0}}, {"citt\xE0"});
  ASSERT_TRUE(platform::write_file_atomic(cp + ".cpg", "1252"));
  // A real file of GDAL from GeoJSON, its table in UTF-8.
  const std::string json = dir.file("in.geojson");
  ASSERT_TRUE(platform::write_file_atomic(
      json, R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
            R"("properties":{"NOME":"citt\u00e0","ANNO":2021},)"
            R"("geometry":{"type":"Point","coordinates":[1720000.5,4630000.5]}}]})"));
  const std::string gdal = dir.file("gdal.shp");
  platform::net::child_process ogr;
  ASSERT_TRUE(
      ogr.start("/usr/bin/ogr2ogr", {"-f", "ESRI Shapefile", "-lco", "ENCODING=UTF-8", gdal, json}))
      << "gdal-bin (scripts/setup) gives ogr2ogr";
  ASSERT_EQ(ogr.wait(), 0);
  for (const std::string& file : {cp + ".shp", gdal}) {
    load(file);
    ASSERT_NE(shapes(), nullptr) << file;
    ASSERT_EQ(shapes()->count(), 1) << file;
    pick_first(1);
    const std::string text = listing();
    EXPECT_EQ(text.substr(0, text.find('\n')), "NOME = citt\xE0") << file;
  }
}

}  // namespace
}  // namespace velmo
