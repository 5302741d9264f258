// The overlay lists of the save (closing, new polygons, parcels under the
// pieces, pieces), written after the keys the server gives: which polygons
// are closed and which sent again, and that a repeated preparation still
// closes the keys the polygons were loaded with.
#include <gtest/gtest.h>

#include <string>

#include "client/document/tests/save_fixture.h"
#include "core/bin_store.h"

namespace velmo {
namespace {

using testing::block;
using testing::kE1;
using testing::kN1;
using testing::kParcelA;
using testing::kS1;
using testing::kW1;
using testing::params;
using testing::rect;
using testing::rect_blob;

constexpr const char* kD = "20260512103000";
constexpr const char* kP = "20260512102959";

std::string written(CTolmviewV2Doc& doc) {
  bin_store store = bin_store::init_marked();
  doc.WriteOverlaySaveLists(kP, store, kD);
  return std::string(reinterpret_cast<const char*>(store.data()), store.size());
}

class OverlaySave : public testing::save_phase {
 protected:
  int32_t key_of(const std::string& layer, int32_t id) {
    map_layer* l = doc.map.find_layer(layer);
    return l->seek(id) ? l->get_long("pkid") : -1;
  }
};

TEST_F(OverlaySave, OnlyPolygonsWhollyInsideTheWindowAreClosedAndSentAgain) {
  open_phase();
  entitaOverlay& one = add_overlay(1);
  entitaOverlay& two = add_overlay(2);
  const char* o1 = one.layer.c_str();
  const int32_t deleted = put(o1, rect(kE1 + 10, kS1, kE1 + 20, kS1 + 10), {{"pkid", 11}});
  put(o1, rect(kE1 + 30, kS1, kE1 + 40, kS1 + 10), {{"pkid", 12}});     // outside W
  put(o1, rect(kE1 - 5, kS1 + 20, kE1 + 5, kS1 + 30), {{"pkid", 13}});  // across its border
  // On the border, from inside.
  const int32_t touching = put(o1, rect(kW1, kS1 + 40, kW1 + 10, kN1), {{"pkid", 14}},
                               {{"codice", "R1"}, {"codice_dettaglio", "R1A"}});
  // Two pieces of one loaded polygon, one of them across the border.
  put(o1, rect(kW1 + 20, kS1 + 50, kW1 + 30, kS1 + 60), {{"pkid", 15}});
  put(o1, rect(kW1 + 95, kS1 + 50, kW1 + 105, kS1 + 60), {{"pkid", 15}});
  one.IndexLoadedIds(doc.map, false);
  doc.map.find_layer(o1)->remove_ids(deleted);
  const int32_t drawn = put(o1, rect(kW1 + 40, kS1 + 40, kW1 + 50, kS1 + 50), {});
  const int32_t other = put(two.layer.c_str(), rect(kW1 + 60, kS1 + 60, kW1 + 70, kS1 + 70),
                            {{"pkid", 21}}, {{"codice", "C1"}});
  two.IndexLoadedIds(doc.map, false);

  for (int round = 0; round < 2; ++round) {
    // Each preparation gives new keys; the loaded ones are what is closed.
    ASSERT_TRUE(doc.AssignOverlayPkid()) << round;
    const int32_t k_touch = key_of(o1, touching), k_drawn = key_of(o1, drawn),
                  k_other = key_of(two.layer, other);
    EXPECT_GT(k_touch, 23) << round;
    EXPECT_NE(k_touch, k_drawn);
    doc.map.clear_layers(one.layer + "_part;" + two.layer + "_part");
    const std::string p1 = one.layer + "_part", p2 = two.layer + "_part";
    // 3 x 4.3 = 12.9 square metres; a piece on no parcel; the other
    // overlay's piece on the same parcel.
    const int32_t piece =
        put(p1.c_str(), rect(kW1, kS1 + 40, kW1 + 3, kS1 + 44.3),
            {{"derivada", touching}, {"id_particella", kParcelA}, {"pkid", k_touch}},
            {{"codice", "R1"}, {"codice_dettaglio", "R1A"}});
    const int32_t loose = put(p1.c_str(), rect(kW1 + 40, kS1 + 40, kW1 + 50, kS1 + 50),
                              {{"derivada", drawn}, {"id_particella", 0}, {"pkid", k_drawn}});
    put(p2.c_str(), rect(kW1 + 60, kS1 + 60, kW1 + 70, kS1 + 70),
        {{"derivada", other}, {"id_particella", kParcelA}, {"pkid", k_other}}, {{"codice", "C1"}});

    params e;
    e.item().t(kP).t("demo").i(11);  // deleted since loading, outside W
    e.item().t(kP).t("demo").i(14).item().t(kP).t("demo").i(21).end();
    e.item().i(k_touch).i(1).raw(block(rect_blob(kW1, kS1 + 40, kW1 + 10, kN1)));
    e.t(kD).t("demo").t("R1").t("R1A");
    e.item().i(k_drawn).i(1).raw(block(rect_blob(kW1 + 40, kS1 + 40, kW1 + 50, kS1 + 50)));
    e.t(kD).t("demo").t("").t("");
    e.item().i(k_other).i(2).raw(block(rect_blob(kW1 + 60, kS1 + 60, kW1 + 70, kS1 + 70)));
    e.t(kD).t("demo").t("C1").t("").end();
    e.item().t(kP).i(kParcelA).end();  // once for both overlays
    e.item().i(1).i(kParcelA).t("R1").t("R1A").i(12).i(k_touch);
    e.item().i(2).i(kParcelA).t("C1").t("").i(100).i(k_other).end();
    EXPECT_EQ(written(doc), e.b) << round;

    map_layer* pieces = doc.map.find_layer(p1);
    ASSERT_TRUE(pieces->seek(piece));
    EXPECT_EQ(pieces->get_long("salvami"), 1);
    ASSERT_TRUE(pieces->seek(loose));
    EXPECT_EQ(pieces->get_long("salvami"), 0);
  }
  // The polygons left out keep their loaded keys.
  std::set<int32_t> kept;
  map_layer* l = doc.map.find_layer(o1);
  for (l->first(); !l->eof(); l->next()) kept.insert(l->get_long("pkid"));
  for (int32_t k : {12, 13, 15}) EXPECT_EQ(kept.count(k), 1u) << k;
}

TEST_F(OverlaySave, WithoutOverlaysTheFourListsAreEmpty) {
  open_phase();
  EXPECT_TRUE(doc.AssignOverlayPkid());
  EXPECT_TRUE(doc.DivideOverlays());
  EXPECT_TRUE(services_run().empty());
  EXPECT_EQ(written(doc), params().end().end().end().end().b);
}

}  // namespace
}  // namespace velmo
