// Trees found on the demo's orthophoto of sheet 1, which draws a round
// crown for every olive tree of the demo's plant layer: the crowns of the
// demo parcel with the most trees are found, within a tolerance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "client/editing/tree_commands.h"
#include "client/entities/entita_particelle.h"
#include "client/entities/tests/field_session.h"

namespace velmo {
namespace {

// Sheet 1 of the demo, as `gisserver demo --help` places it.
constexpr double kSheetWest = 2479000, kSheetSouth = 4639600, kSheetEast = 2480000,
                 kSheetNorth = 4640400;

class TreeDetectionDemo : public testing::field_session {};

TEST_F(TreeDetectionDemo, TheCrownsOfADemoOliveGroveAreFound) {
  ASSERT_TRUE(load(make<entitaParticelle>()));
  entitaPiante& plants = make<entitaPiante>();
  ASSERT_TRUE(load(plants));
  doc.plant_entity = &plants;
  doc.entities_loaded_for_edit.insert(doc.last_entity_number);

  // The parcel of sheet 1 with the most trees.
  std::map<int32_t, int32_t> trees_of;
  map_layer* groves = doc.map.find_layer("tolmpiante");
  for (groves->first(); !groves->eof(); groves->next())
    if (const auto* v = std::get_if<vertex_list>(groves->current_geometry()))
      if (!v->empty() && v->points.front().x < kSheetEast)
        trees_of[groves->get_long("id_particella")] += int32_t(v->count());
  ASSERT_FALSE(trees_of.empty());
  auto most = trees_of.begin();
  for (auto it = trees_of.begin(); it != trees_of.end(); ++it)
    if (it->second > most->second) most = it;
  ASSERT_GE(most->second, 10);
  map_layer* parcels = doc.map.find_layer("tolmpart");
  for (parcels->first(); !parcels->eof(); parcels->next())
    if (parcels->get_long("id_particella") == most->first)
      doc.map.find_layer("tolmpart_picked")->pick_set()->add(parcels->current_id());
  ASSERT_EQ(count("tolmpart_picked"), 1);

  ASSERT_NE(doc.map.find_layer("0ortofoto")
                ->recordset()
                ->add_raster_file(g.folder() + "demo/ortofoto_foglio_1.tif", kSheetWest,
                                  kSheetSouth, kSheetEast, kSheetNorth),
            0);
  const int32_t before = count("tolmpiante");
  RicavaPianteDaOrtofoto(doc, nullptr);
  ASSERT_EQ(count("tolmpiante"), before + 1);
  ASSERT_TRUE(groves->seek(int32_t(groves->recordset()->last_id())));
  const auto* found = std::get_if<vertex_list>(groves->current_geometry());
  ASSERT_NE(found, nullptr);
  EXPECT_LE(std::abs(int32_t(found->count()) - most->second), most->second / 10 + 1)
      << found->count() << " crowns found of " << most->second << " trees of parcel "
      << most->first;
}

}  // namespace
}  // namespace velmo
