// The standing layers after the set-up: the inventory, the canonical dump
// against its golden file, and a second set-up.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/setup/layer_setup.h"
#include "client/setup/setup_tables.h"
#include "client/setup/tests/setup_dump.h"
#include "client/setup/tests/setup_fixture.h"
#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"
#include "testsupport/files.h"

namespace velmo {
namespace {

using testing::reference_clock;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(SetupLayers, InventoryOfTheStandingLayers) {
  reference_clock clock;
  map_control ctl;
  SetupLayers(ctl);

  // 40 layers, each with its selection layer, and the work selection.
  EXPECT_EQ(ctl.layers().size(), 81u);
  ASSERT_EQ(standing_layers().size(), 40u);
  std::set<std::string> not_pickable;
  for (const layer_row& row : standing_layers()) {
    SCOPED_TRACE(std::string(row.name));
    const map_layer* layer = ctl.find_layer(row.name);
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(layer->is_selection());
    EXPECT_EQ(layer->recordset()->kind(), row.kind);
    EXPECT_EQ(layer->schema() ? layer->schema()->name() : "", row.definition);
    const map_layer* picked = ctl.find_layer(std::string(row.name) + "_picked");
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(picked->is_selection());
    EXPECT_EQ(picked->recordset(), layer->recordset());
    if (!layer->is_pickable()) not_pickable.insert(layer->name);
  }
  const map_layer* work = ctl.find_layer("tolmpart_work");
  ASSERT_NE(work, nullptr);
  EXPECT_TRUE(work->is_selection());
  EXPECT_EQ(work->recordset(), ctl.find_layer("tolmpart")->recordset());

  // The 16 plain tables and the five switched off.
  std::set<std::string> expected = {"0ortofoto", "1mappa", "gis_comu", "gis_tavo_foglio",
                                    "tolmpart_ext"};
  for (const layer_row& row : standing_layers())
    if (row.kind == geometry_kind::none) expected.insert(std::string(row.name));
  EXPECT_EQ(expected.size(), 21u);
  EXPECT_EQ(not_pickable, expected);

  // Rasters name their image column and draw under everything else.
  for (const char* raster : {"0ortofoto", "1mappa"}) {
    const recordset& rs = *ctl.find_layer(raster)->recordset();
    EXPECT_EQ(rs.raster_path_column, rs.schema()->column_index("filename")) << raster;
    EXPECT_TRUE(rs.is_raster()) << raster;
  }
  auto first = ctl.layers().begin();
  EXPECT_EQ(first->first, "0ortofoto");
  ++first;
  ++first;  // "0ortofoto_picked"
  EXPECT_EQ(first->first, "1mappa");

  EXPECT_EQ(ctl.find_layer("tolmunar_deco")->recordset()->unique_index().key_field,
            "tipo_unar || nome_campo || codice || flag");
  EXPECT_EQ(ctl.find_layer("tolmsuolo")->recordset()->multi_index().key_field, "id_particella");
  EXPECT_EQ(ctl.mode.mode, 13);
  EXPECT_EQ(ctl.mode.argument, 13);
  EXPECT_TRUE(ctl.options.right_pick_clear);
}

TEST(SetupLayers, KeyIndexesKeepOneOrSeveralRecordsPerKey) {
  reference_clock clock;
  map_control ctl;
  SetupLayers(ctl);
  struct Case {
    const char* layer;
    size_t records_found;
  };
  // Two records with one id_particella: the unique index keeps the later,
  // the soil layer's index both.
  for (const Case& c : {Case{"tolmpart", 1}, Case{"area_lav", 1}, Case{"tolmsuolo", 2}}) {
    map_layer& layer = *ctl.find_layer(c.layer);
    for (int32_t id = 1; id <= 2; ++id) {
      layer.recordset()->add_geometry(testing::grid_square(1720000.0 + 50.0 * id, 4630000.0, 20.0),
                                      0);
      layer.set_long("id_particella", 4711);
      layer.update_indexes();
    }
    std::vector<int32_t> ids;
    if (c.records_found == 1) {
      EXPECT_NE(layer.recordset()->seek_key("4711"), 0) << c.layer;
      EXPECT_EQ(layer.recordset()->unique_index().size(), 1u) << c.layer;
    } else {
      EXPECT_EQ(layer.recordset()->find_key_all("4711", ids), 2) << c.layer;
    }
  }
}

TEST(SetupLayers, CanonicalDumpIsGoldenAndSurvivesASecondSetup) {
  reference_clock clock;
  map_control ctl;
  SetupLayers(ctl);
  const std::string first = testing::setup_dump(ctl);
  EXPECT_EQ(first, testing::slurp(VELMO_TEST_DATA_DIR "/setup_dump.txt"));

  std::vector<record_schema*> definitions;
  for (const recordset_row& r : main_recordsets())
    definitions.push_back(ctl.find_recordset(r.name));
  SetupLayers(ctl);
  EXPECT_EQ(testing::setup_dump(ctl), first);
  EXPECT_EQ(ctl.recordset_definitions().size(), 36u);
  for (size_t i = 0; i < definitions.size(); ++i)
    EXPECT_EQ(ctl.find_recordset(main_recordsets()[i].name), definitions[i]);

  // A day later only the two dated soil filters differ, by their date.
  clock.clock.set_wall_seconds(testing::kReferenceNoon + testing::kDaySeconds);
  SetupLayers(ctl);
  const std::vector<std::string> before = lines_of(first),
                                 after = lines_of(testing::setup_dump(ctl));
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    changed.push_back(before[i - 1]);
    EXPECT_EQ(replace_all(before[i], "20260315", "20260316"), after[i]);
  }
  EXPECT_EQ(changed, (std::vector<std::string>{"filter:suolo_maggiore", "filter:suolo_minore"}));
}

}  // namespace
}  // namespace velmo
