// The imports into the soil and the overlay layers on hand-made layers:
// what each source and cut option adds, cuts and selects, the numbers of
// the new soil polygons, the soil buffer through its dialog, and the
// overlay import with and without a current overlay.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/buffer_val.h"
#include "client/editing/soil_import.h"
#include "client/entities/entita_overlay.h"
#include "client/tests/soil_edit_fixture.h"

namespace velmo {
namespace {

using testing::box_polygon;
using testing::kE0;
using testing::kN0;

class SoilImport : public testing::soil_document {
 protected:
  // Parcels 1001 (west) and 1005 (east), 40 x 40 each; the soil of 1001's
  // west half (code 301, number 1), picked.
  void SetUp() override {
    put("tolmpart", box_polygon(kE0, kN0, kE0 + 40, kN0 + 40), {{"id_particella", 1001}});
    put("tolmpart", box_polygon(kE0 + 40, kN0, kE0 + 80, kN0 + 40), {{"id_particella", 1005}});
    old_soil = put("tolmsuolo", box_polygon(kE0, kN0, kE0 + 20, kN0 + 40),
                   {{"id_particella", 1001}, {"cod_varieta", 301}, {"prog_poligono", 1}});
    pick("tolmsuolo_picked", old_soil);
  }
  void pick(const char* selection, int32_t id) {
    doc.map.find_layer(selection)->pick_set()->add(id);
  }
  // Records of `layer` by id: parcel, prog_poligono and area (to 1e-4).
  struct soil_row {
    int32_t parcel, prog;
    double area;
    bool operator==(const soil_row&) const = default;
  };
  std::map<int32_t, soil_row> rows(const char* layer) {
    std::map<int32_t, soil_row> out;
    map_layer* l = doc.map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) {
      const polygon* p = std::get_if<polygon>(l->current_geometry());
      const double a = p ? double(int64_t(polygon_area(*p) * 10000 + 0.5)) / 10000 : 0;
      out[l->current_id()] = {l->get_long("id_particella"), l->get_long("prog_poligono"), a};
    }
    return out;
  }
  int32_t old_soil = 0;
};

TEST_F(SoilImport, EachSourceAddsWhatIsLeftAndTheNewPolygonsAreTheSelection) {
  struct piece {
    int32_t parcel;
    double area;
  };
  struct Case {
    const char* what;
    int32_t command;
    const char* layer;         // the source's data layer
    polygon source;            // for tolmpart: the parcel 1001 it is
    double old_area;           // of the soil there before
    std::vector<piece> added;  // in id order; none: nothing added
  } cases[] = {
      {"a parcel over soil adds only the uncovered part",
       32852,
       "tolmpart",
       box_polygon(kE0, kN0, kE0 + 40, kN0 + 40),
       800,
       {{1001, 800}}},
      {"a GPS polygon cut to the soil",
       32964,
       "pocket_gpspolygons",
       box_polygon(kE0 + 10, kN0, kE0 + 30, kN0 + 40),
       800,
       {{1001, 400}}},
      {"a GPS polygon cutting the soil replaces what lies under it",
       32975,
       "pocket_gpspolygons",
       box_polygon(kE0 + 10, kN0, kE0 + 30, kN0 + 40),
       400,
       {{1001, 800}}},
      {"an island across two parcels gives one polygon in each",
       32851,
       "ilo_azienda",
       box_polygon(kE0 + 20, kN0, kE0 + 60, kN0 + 40),
       800,
       {{1001, 800}, {1005, 800}}},
      {"a work area",
       32856,
       "area_lav",
       box_polygon(kE0 + 20, kN0, kE0 + 30, kN0 + 10),
       800,
       {{1001, 100}}},
      {"continuous soil, what lies outside the parcels dropped",
       32857,
       "suolo_cont",
       box_polygon(kE0 + 70, kN0 + 30, kE0 + 90, kN0 + 50),
       800,
       {{1005, 100}}},
      {"wholly under the soil: nothing",
       32964,
       "pocket_gpspolygons",
       box_polygon(kE0 + 5, kN0 + 5, kE0 + 15, kN0 + 15),
       800,
       {}},
      {"outside every parcel: nothing",
       32964,
       "pocket_gpspolygons",
       box_polygon(kE0 + 500, kN0, kE0 + 540, kN0 + 40),
       800,
       {}},
      {"1 m² cutting the soil: cut, and nothing added",
       32975,
       "pocket_gpspolygons",
       box_polygon(kE0 + 5, kN0 + 5, kE0 + 6, kN0 + 6),
       799,
       {}},
      {"2 m² left is not enough",
       32964,
       "pocket_gpspolygons",
       box_polygon(kE0 + 20, kN0, kE0 + 21, kN0 + 2),
       800,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.map.clear_layers("*");
    SetUp();
    // A parcel is imported as it is; every other source is put.
    const int32_t source =
        std::string(c.layer) == "tolmpart" ? ids("tolmpart")[0] : put(c.layer, c.source, {});
    pick((std::string(c.layer) + "_picked").c_str(), source);
    const uint32_t last = doc.map.find_layer("tolmsuolo")->recordset()->last_id();

    soil_import(doc, nullptr).RunImportCommand(c.command);

    const auto after = rows("tolmsuolo");
    ASSERT_EQ(after.count(old_soil), 1u);
    EXPECT_EQ(after.at(old_soil), (soil_row{1001, 1, c.old_area})) << "the soil there before";
    std::vector<int32_t> added_ids;
    std::set<std::pair<int32_t, int32_t>> numbers;  // parcel, prog_poligono
    numbers.insert({1001, 1});
    for (const auto& [id, r] : after) {
      if (uint32_t(id) <= last) continue;
      added_ids.push_back(id);
      EXPECT_GT(r.prog, 0) << "every new polygon is numbered";
      EXPECT_TRUE(numbers.insert({r.parcel, r.prog}).second) << "a fresh number: " << r.prog;
    }
    ASSERT_EQ(added_ids.size(), c.added.size());
    for (size_t i = 0; i < added_ids.size(); ++i) {
      EXPECT_EQ(after.at(added_ids[i]).parcel, c.added[i].parcel) << i;
      EXPECT_EQ(after.at(added_ids[i]).area, c.added[i].area) << i;
    }
    EXPECT_EQ(ids("tolmsuolo_picked"), c.added.empty() ? std::vector<int32_t>{old_soil} : added_ids)
        << "the new polygons are the selection, else it stays";
    EXPECT_EQ(doc.map.find_layer("tmp_graf_s"), nullptr);
    EXPECT_TRUE(shown.empty());
  }
}

TEST_F(SoilImport, WithoutItsSourceOrItsSoilNothingHappens) {
  const auto before = rows("tolmsuolo");
  soil_import(doc, nullptr).ImportIntoSuolo("nessun_layer_picked", true, 150);
  EXPECT_EQ(rows("tolmsuolo"), before);
  EXPECT_EQ(doc.map.find_layer("tmp_graf_s"), nullptr);

  // The side panel has no soil entity: the layer check refuses.
  const int32_t parcel = ids("tolmpart")[0];
  pick("tolmpart_picked", parcel);
  doc.soil_entity = nullptr;
  soil_import(doc, nullptr).OnImportSuoloFromParticelle();
  EXPECT_EQ(rows("tolmsuolo"), before);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SoilImport, TheReadOutIsRefreshedOnceWhateverWasAdded) {
  int refreshed = 0;
  pick("tolmpart_picked", ids("tolmpart")[0]);
  soil_import(doc, nullptr, [&] { ++refreshed; }).OnImportSuoloFromParticelle();
  EXPECT_EQ(refreshed, 1);
  soil_import(doc, nullptr, [&] { ++refreshed; }).OnImportSuoloFromParticelle();
  EXPECT_EQ(refreshed, 2) << "also when nothing is left to add";
}

TEST_F(SoilImport, BufferSuoloGrowsTheSelectionCutsTheSoilAroundAndDividesByParcels) {
  // 1001: the old west half and an east half, picked; 1005 wholly covered.
  const int32_t east = put("tolmsuolo", box_polygon(kE0 + 20, kN0, kE0 + 40, kN0 + 40),
                           {{"id_particella", 1001}, {"cod_varieta", 301}, {"prog_poligono", 2}});
  const int32_t other = put("tolmsuolo", box_polygon(kE0 + 40, kN0, kE0 + 80, kN0 + 40),
                            {{"id_particella", 1005}, {"cod_varieta", 201}, {"prog_poligono", 1}});
  doc.map.find_layer("tolmsuolo_picked")->clear();
  pick("tolmsuolo_picked", east);
  app.user_settings.set("buff_val_cm", "150", "USER");
  std::u16string proposed;
  dialog_answer = [&](platform::ui::Dialog& d) {
    proposed = d.GetDlgItemTextW(IDC_BUFFER_VAL);
    return int(platform::ui::IDOK);
  };

  soil_import(doc, nullptr).OnBufferSuolo();

  EXPECT_EQ(proposed, u"150");
  const auto after = rows("tolmsuolo");
  EXPECT_EQ(after.count(east), 0u) << "wholly under its own buffer";
  EXPECT_EQ(after.at(old_soil).area, 740);
  EXPECT_EQ(after.at(other).area, 1540);
  std::map<int32_t, double> picked;
  for (int32_t id : ids("tolmsuolo_picked")) picked[after.at(id).parcel] = after.at(id).area;
  EXPECT_EQ(picked, (std::map<int32_t, double>{{1001, 860}, {1005, 60}}))
      << "the grown polygon, 1.5 m each side, in the two parcels";
  EXPECT_EQ(area_by_parcel("tolmsuolo"), (std::map<int32_t, double>{{1001, 1600}, {1005, 1600}}));

  // Cancelled: nothing changes.
  dialog_answer = [](platform::ui::Dialog&) { return int(platform::ui::IDCANCEL); };
  soil_import(doc, nullptr).OnBufferSuolo();
  EXPECT_EQ(rows("tolmsuolo"), after);
}

TEST_F(SoilImport, TheOverlayImportLeavesOutWhatTheOverlayCovers) {
  const int32_t parcel = ids("tolmpart")[0];
  pick("tolmpart_picked", parcel);
  const auto soil_before = rows("tolmsuolo");
  // No current overlay: nothing.
  soil_import(doc, nullptr).OnImportOverlayFromParticelle();
  EXPECT_EQ(rows("tolmsuolo"), soil_before);

  entitaOverlay prototype;
  prototype.SetKeys(u"overlayFromId", {}, 7, 0);
  doc.NewEntita(&prototype);
  entitaBase& overlay = *doc.entities.at(doc.last_entity_number);
  doc.entities_loaded_for_edit.insert(doc.last_entity_number);
  doc.overlay_entities.push_back(&overlay);
  doc.map.add_layer(overlay.GetLayerName(), geometry_kind::polygon);
  const std::string layer = overlay.GetLayerName();
  const int32_t held = put(layer, box_polygon(kE0, kN0, kE0 + 10, kN0 + 40), {});
  soil_import(doc, nullptr).OnImportOverlayFromParticelle();
  EXPECT_EQ(count(layer.c_str()), 1) << "still no current overlay";

  doc.current_overlay = 0;
  int refreshed = 0;
  soil_import(doc, nullptr, [&] { ++refreshed; }).OnImportOverlayFromParticelle();
  const std::vector<int32_t> all = ids(layer);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], held);
  EXPECT_EQ(ids(layer + "_picked"), std::vector<int32_t>{all[1]});
  EXPECT_DOUBLE_EQ(doc.map.find_layer(layer)->area(all[1]), 1200);
  EXPECT_EQ(rows("tolmsuolo"), soil_before) << "the soil is left alone";
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(doc.map.find_layer("tmp_graf_s"), nullptr);

  // Wholly covered now: nothing more, the selection stays.
  soil_import(doc, nullptr).OnImportOverlayFromParticelle();
  EXPECT_EQ(ids(layer), all);
  EXPECT_EQ(ids(layer + "_picked"), std::vector<int32_t>{all[1]});
  EXPECT_TRUE(shown.empty());
}

TEST(SoilImportMenus, EveryItemOfBothMenusHasItsSourceAndCut) {
  std::set<int32_t> seen;
  for (const import_row& r : ImportRows()) {
    EXPECT_TRUE(seen.insert(r.id).second) << r.id;
    EXPECT_TRUE(r.menu == IDR_MENU_IMPORT_SUOLO || r.menu == IDR_MENU_IMPORT_OVERLAY) << r.id;
    EXPECT_TRUE(std::string(r.source).ends_with("_picked")) << r.id;
  }
  EXPECT_EQ(seen.size(), 12u);
}

}  // namespace
}  // namespace velmo
