// The CXF and calibration point layers the document makes on first use,
// over the map the login's set-up built.
#include <gtest/gtest.h>

#include <string>

#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tolmview_doc.h"
#include "core/record_schema.h"
#include "core/recordset.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"

namespace velmo {
namespace {

class CxfLayers : public ::testing::Test {
 protected:
  void SetUp() override { SetupLayers(doc.map); }
  // The style as a fresh control reads the text.
  static std::string style_of(std::string_view text) {
    map_control fresh;
    fresh.define_style("s", text);
    return fresh.find_style("s")->to_text();
  }
  std::string style_name(std::string_view layer) {
    const map_layer* l = doc.map.find_layer(layer);
    return l && l->style ? l->style->name : "";
  }
  testing::app_folders folders;
  CTolmviewV2App app;
  CTolmviewV2Doc doc;
};

TEST_F(CxfLayers, CxfLayersWithTheirDefinitionsStylesAndEnvironment) {
  const size_t before = doc.map.layers().size();
  doc.CreateCxfLayers();
  EXPECT_EQ(doc.map.layers().size(), before + 8) << "four layers, each with its selection";
  struct Case {
    const char* layer;
    const char* definition;
    const char* style;
    const char* selection_style;
    const char* description;
  };
  const Case cases[] = {
      {"cxf_particella", "cxf_particella", "cxf_particella", "cxf_part_sel", "CXF Particelle"},
      {"cxf_foglio", "cxf_foglio", "cxf_foglio", "", "CXF Foglio"},
      {"cxf_particella_calib", "cxf_particella", "", "", ""},
      {"cxf_foglio_calib", "cxf_foglio", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    const map_layer* l = doc.map.find_layer(c.layer);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->recordset()->kind(), geometry_kind::polygon);
    ASSERT_NE(l->schema(), nullptr);
    EXPECT_EQ(l->schema()->name(), c.definition);
    EXPECT_EQ(style_name(c.layer), c.style);
    EXPECT_EQ(style_name(std::string(c.layer) + "_picked"), c.selection_style);
    EXPECT_EQ(platform::utf16_to_cp1252(l->description), c.description);
    EXPECT_EQ(doc.map.get_env(c.layer, "on_off"), "on");
  }
  EXPECT_EQ(doc.map.find_layer("cxf_particella")->schema()->column_count(), 4);
  const std::pair<const char*, const char*> styles[] = {
      {"cxf_particella",
       "fill_color:0,255,120,120;line_color:150,120,120,0;on_off:on;label_field:particella;"
       "label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
      {"cxf_part_sel",
       "fill_color:150,120,120,0;line_color:255,255,255,0;on_off:on;label_field:particella;"
       "label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0"},
      {"cxf_foglio",
       "fill_color:0,255,120,120;line_color:150,50,50,0;line_width:3;on_off:on;"
       "label_field:particella;label_on_off:off;label_size:14;label_flags:1;"
       "text_color:255,0,0,0"},
  };
  for (const auto& [name, text] : styles) {
    ASSERT_NE(doc.map.find_style(name), nullptr) << name;
    EXPECT_EQ(doc.map.find_style(name)->to_text(), style_of(text)) << name;
  }
}

TEST_F(CxfLayers, CalibPointLayersArePointPickingPointLayers) {
  const size_t definitions = doc.map.recordset_definitions().size();
  EXPECT_EQ(definitions, 36u);
  doc.CreateCalibPointLayers();
  EXPECT_EQ(doc.map.recordset_definitions().size(), 37u);
  const record_schema* def = doc.map.find_recordset("calib_points");
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->column_count(), 1);
  EXPECT_EQ(def->column_index("pid"), 0);
  struct Case {
    const char* layer;
    const char* description;
    const char* style;
  };
  const Case cases[] = {
      {"puntid", "Calib punti Dest",
       "line_width:10;fill_color:255,255,255,255;label_flags:1;line_color:255,100,100,100;"
       "label_on_off:on;label_size:14;text_color:255,0,0,0;label_field:pid"},
      {"puntio", "",
       "line_width:10;fill_color:255,255,255,0;label_flags:1;line_color:255,255,100,100;"
       "label_on_off:on;label_size:14;text_color:255,0,0,0;label_field:pid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    const map_layer* l = doc.map.find_layer(c.layer);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->recordset()->kind(), geometry_kind::point);
    EXPECT_EQ(l->schema(), def);
    EXPECT_FALSE(l->is_pickable());
    EXPECT_TRUE(l->point_picking);
    EXPECT_EQ(platform::utf16_to_cp1252(l->description), c.description);
    EXPECT_EQ(style_name(c.layer), c.layer);
    EXPECT_EQ(doc.map.find_style(c.layer)->to_text(), style_of(c.style));
  }
}

// Each group is made once: a second run finds its first layer and leaves
// the layers with what they hold, even when the rest was changed since.
TEST_F(CxfLayers, MadeOnceAndKeptWithTheirContents) {
  doc.CreateCxfLayers();
  doc.CreateCalibPointLayers();
  map_layer& part = *doc.map.find_layer("cxf_particella");
  map_layer& points = *doc.map.find_layer("puntid");
  part.recordset()->add_rectangle(2479000, 4639600, 2479120, 4639700);
  points.recordset()->add_point(0, 2479010, 4639610);
  doc.map.set_layer_style("", "cxf_foglio");
  const size_t layers = doc.map.layers().size();
  const size_t styles = doc.map.styles().size();
  doc.CreateCxfLayers();
  doc.CreateCalibPointLayers();
  EXPECT_EQ(doc.map.layers().size(), layers);
  EXPECT_EQ(doc.map.styles().size(), styles);
  EXPECT_EQ(doc.map.find_layer("cxf_particella")->count(), 1);
  EXPECT_EQ(doc.map.find_layer("puntid")->count(), 1);
  EXPECT_EQ(doc.map.find_layer("cxf_foglio")->style, nullptr) << "the guard found the group";
  EXPECT_EQ(doc.map.recordset_definitions().size(), 37u);
}

}  // namespace
}  // namespace velmo
