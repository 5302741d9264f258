// The main dialog's soil, conditionality and plant editing at national-grid
// coordinates: two 20 m work parcels side by side (1234 west, 5678 east), a
// third one (9999) further east; drawings stored as the map control stores
// them and ended with the right button as the user ends them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "client/dialogs/lookups.h"
#include "core/geometry_measures.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "mapctl/control_mode.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

constexpr int32_t kWest = 1234, kEastParcel = 5678, kFar = 9999;

class Editing : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    open(dir.path());
    const struct {
      int32_t id;
      double x;
    } parcels[] = {{kWest, 0}, {kEastParcel, 20}, {kFar, 60}};
    for (const auto& p : parcels) {
      add("part_lav", grid_rect(kEast + p.x, kNorth, kEast + p.x + 20, kNorth + 20))
          .set_long("ID_PARTICELLA", p.id);
      parcel_ids[p.id] = last_id;
    }
    dlg->m_runVarietyChoice = [this](int32_t& code) {
      ++variety_asked;
      code = 77;
      return variety_answer;
    };
  }
  // Stores the ring as the map control stores a drawn polygon in its mode
  // layer, then the right button that ends the drawing.
  void draw(const polygon& p) {
    map().drawn_points = p.contour.front().points;
    int32_t id = 0;
    map_layer* into = nullptr;
    map().create_polygon_from_points(id, into);
    dlg->OnPointEntered(2, p.contour.front().points[0].x, p.contour.front().points[0].y);
  }
  // A click on the record of the selection's layer, as the user picks it.
  void pick(std::string_view selection, int32_t id) {
    click_pick(selection.substr(0, selection.size() - std::string_view("_picked").size()), id);
  }
  // A selection made while the map's clicks belong to another work (dots,
  // a drawing the test ended for the map), where no click could pick it.
  void select_while_busy(std::string_view selection, int32_t id) {
    layer(selection).pick_set()->add(id);
  }
  // Each record of the layer: (parcel id, code text), and the total area.
  std::multiset<std::pair<int32_t, std::string>> records(std::string_view name,
                                                         std::string_view code) {
    std::multiset<std::pair<int32_t, std::string>> out;
    map_layer& l = layer(name);
    for (l.first(); !l.eof(); l.next())
      out.insert({l.get_long("ID_PARTICELLA"), l.is_null(code) ? "null" : l.get_text(code)});
    return out;
  }
  double total_area(std::string_view name) { return layer(name).area(0); }
  size_t plant_count(int32_t id) {
    map_layer& plants = layer("piante_lav");
    if (!plants.seek(id)) return 0;
    const auto* g = std::get_if<vertex_list>(plants.current_geometry());
    return g ? g->points.size() : 0;
  }
  int32_t add_group(std::vector<geo_point> points) {
    add("piante_lav", vertex_list{std::move(points)});
    return last_id;
  }

  std::map<int32_t, int32_t> parcel_ids;  // id_particella -> record id
  int variety_asked = 0;
  int variety_answer = ui::IDOK;
};

TEST_F(Editing, SoilDrawnAcrossTwoParcelsEndsAsTwoCodedPieces) {
  // A loaded polygon without a code in the far parcel, and a coded one in
  // the west parcel that the drawing overlaps.
  add("suolo_lav", grid_rect(kEast + 62, kNorth + 2, kEast + 70, kNorth + 10))
      .set_long("ID_PARTICELLA", kFar);
  record& coded = add("suolo_lav", grid_rect(kEast + 2, kNorth + 2, kEast + 12, kNorth + 12));
  coded.set_long("ID_PARTICELLA", kWest);
  coded.set_long("COD_VARIETA", 5);

  ASSERT_TRUE(command(ID_SUOLO_RITAGLIA_PRESENTI));
  EXPECT_EQ(ws.busy_kind, kBusySoilDraw);
  EXPECT_EQ(dlg->m_nInteraction, kInteractSoilDraw);
  EXPECT_EQ(map().mode.mode, 7);
  EXPECT_EQ(map().get_env("suolo_lav", "drawing_polygon_cut"), "cut_layer");
  draw(grid_rect(kEast + 10, kNorth + 5, kEast + 30, kNorth + 15));

  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_EQ(dlg->m_nInteraction, kInteractNone);
  EXPECT_EQ(records("suolo_lav", "COD_VARIETA"),
            (std::multiset<std::pair<int32_t, std::string>>{
                {kWest, "77"}, {kEastParcel, "77"}, {kWest, "5"}, {kFar, "null"}}));
  // The drawn 200 m² and what is left of the coded 100 m² (less 14 m²
  // under the drawing), and the untouched 64 m²: no overlap anywhere.
  EXPECT_NEAR(total_area("suolo_lav"), 200 + 86 + 64, 1e-6);
}

TEST_F(Editing, SoilCommandsRefusedWhileBusyOrWithoutEnoughSelected) {
  add("suolo_lav", grid_rect(kEast + 2, kNorth + 2, kEast + 8, kNorth + 8))
      .set_long("ID_PARTICELLA", kWest);
  const int32_t first = last_id;
  add("suolo_lav", grid_rect(kEast + 8, kNorth + 2, kEast + 14, kNorth + 8))
      .set_long("ID_PARTICELLA", kWest);
  pick("suolo_lav_picked", first);

  // Uniting one polygon does nothing.
  ASSERT_TRUE(command(ID_SUOLO_UNISCI));
  EXPECT_EQ(layer("suolo_lav").count(), 2);

  // While a cut runs, deleting does nothing; the right button ends it.
  ASSERT_TRUE(command(ID_SUOLO_TAGLIA));
  EXPECT_EQ(ws.busy_kind, kBusySoilCut);
  EXPECT_EQ(map().mode.mode, 8);
  ASSERT_TRUE(command(ID_SUOLO_CANCELLA));
  EXPECT_EQ(layer("suolo_lav").count(), 2);
  click_map(kEast + 30, kNorth + 30, ui::MouseButton::Right);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);

  // Busy kind 1 blocks the commands that check it, until the right button.
  ASSERT_TRUE(command(ID_SUOLO_RITAGLIA_DISEGNATO));
  EXPECT_EQ(map().get_env("suolo_lav", "drawing_polygon_cut"), "cut_drawn");
  const int asked = variety_asked;
  for (int32_t id :
       {ID_SUOLO_RITAGLIA_PRESENTI, ID_SUOLO_CANCELLA, ID_SUOLO_TAGLIA, ID_SUOLO_IMPORTA,
        ID_SUOLO_UNISCI, ID_PIANTE_PUNTINATURA, ID_PIANTE_CANCELLA_POLIGONO, ID_SCATTO_DA_MAPPA}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(command(id));
    EXPECT_EQ(ws.busy_kind, kBusySoilDraw);
    EXPECT_EQ(dlg->m_nInteraction, kInteractSoilDraw);
  }
  EXPECT_EQ(variety_asked, asked);
  EXPECT_EQ(layer("suolo_lav").count(), 2);
  dlg->OnPointEntered(2, kEast, kNorth);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  // The division by the parcels renewed the records.
  layer("suolo_lav").first();
  pick("suolo_lav_picked", layer("suolo_lav").current_id());
  ASSERT_TRUE(command(ID_SUOLO_CANCELLA));
  EXPECT_EQ(layer("suolo_lav").count(), 1) << "the picked one goes";

  // "Genera poligono suolo da piante" says its error and changes nothing.
  boxes.clear();
  ASSERT_TRUE(command(ID_SUOLO_DA_PIANTE));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(
      boxes[0].text,
      u"Error: #14937 - Cursor table is in an inconsistent state.\n\nPlease try again later!");
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONEXCLAMATION);
  EXPECT_EQ(layer("suolo_lav").count(), 1);
  EXPECT_TRUE(map().mode_message.empty());
}

TEST_F(Editing, VarietyCodeOfTheSelectedSoil) {
  for (double x : {2.0, 8.0}) {
    add("suolo_lav", grid_rect(kEast + x, kNorth + 2, kEast + x + 6, kNorth + 8))
        .set_long("COD_VARIETA", 3);
  }
  pick("suolo_lav_picked", last_id);
  variety_answer = ui::IDCANCEL;
  ASSERT_TRUE(command(ID_SUOLO_CODICE_VARIETA));
  EXPECT_EQ(records("suolo_lav", "COD_VARIETA").count({0, "3"}), 2u);
  variety_answer = ui::IDOK;
  ASSERT_TRUE(command(ID_SUOLO_CODICE_VARIETA));
  EXPECT_EQ(records("suolo_lav", "COD_VARIETA"),
            (std::multiset<std::pair<int32_t, std::string>>{{0, "3"}, {0, "77"}}));
}

TEST_F(Editing, FillAddsOnlyAboveTwoSquareMetresAndAlwaysDivides) {
  struct Case {
    const char* what;
    double covered_to;  // the soil covers the west parcel from kEast to here
    double added;       // area added to the soil
  };
  const Case cases[] = {
      {"half uncovered", kEast + 10, 200},
      {"1.8 m² uncovered", kEast + 19.91, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layer("suolo_lav").clear();
    layer("part_lav_picked").clear();
    // A soil polygon straying into the east parcel is divided in any case.
    add("suolo_lav", grid_rect(kEast, kNorth, c.covered_to, kNorth + 20))
        .set_long("ID_PARTICELLA", kWest);
    add("suolo_lav", grid_rect(kEast + 30, kNorth, kEast + 50, kNorth + 20))
        .set_long("ID_PARTICELLA", kEastParcel);
    const double covered = (c.covered_to - kEast) * 20;
    pick("part_lav_picked", parcel_ids[kWest]);
    ASSERT_TRUE(command(ID_SUOLO_IMPORTA));
    EXPECT_EQ(ws.busy_kind, kBusyIdle);
    // With the straying polygon's 200 m² inside the east parcel.
    EXPECT_NEAR(total_area("suolo_lav"), covered + c.added + 200, 1e-5);
    EXPECT_EQ(map().find_layer("tmp_graf_s"), nullptr);
    const auto got = records("suolo_lav", "COD_VARIETA");
    EXPECT_EQ(got.count({kWest, "77"}), c.added > 0 ? 1u : 0u);
    // Its part past 40 m lies outside every parcel and goes.
    EXPECT_EQ(got.count({kEastParcel, "null"}), 1u);
  }
}

TEST_F(Editing, ConditionalityLooksUpItsCodeAndIsDivided) {
  record& r = add("deccond");
  r.set_text("codice", "C01");
  r.set_text("descrizione", "Siepe");
  bool cancel = true;
  hooks.dialog = [&](ui::Dialog& d) {
    auto& lookup = dynamic_cast<CLookups&>(d);
    if (cancel) return ui::IDCANCEL;
    lookup.list.SelectItem(0);
    return ui::IDOK;
  };
  rehook();
  ASSERT_TRUE(command(ID_CONDIZ_DISEGNA));
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_EQ(dlg->m_nInteraction, kInteractNone);

  cancel = false;
  ASSERT_TRUE(command(ID_CONDIZ_DISEGNA));
  EXPECT_EQ(ws.busy_kind, kBusyCondizDraw);
  EXPECT_EQ(dlg->m_nInteraction, kInteractCondizDraw);
  draw(grid_rect(kEast + 15, kNorth + 5, kEast + 25, kNorth + 10));
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_EQ(records("condiz", "codice_dettaglio"),
            (std::multiset<std::pair<int32_t, std::string>>{{kWest, "C01"}, {kEastParcel, "C01"}}));
  pick("condiz_picked", int32_t(layer("condiz").recordset()->last_id()));
  ASSERT_TRUE(command(ID_CONDIZ_CANCELLA));
  EXPECT_EQ(layer("condiz").count(), 1);
}

TEST_F(Editing, DottedPlantsBecomeOneGroupWithItsParcel) {
  add("suolo_lav", grid_rect(kEast, kNorth, kEast + 20, kNorth + 20))
      .set_long("ID_PARTICELLA", kWest);
  const int32_t selected = add_group({{kEast + 50, kNorth + 5}});
  pick("piante_lav_picked", selected);
  ASSERT_TRUE(command(ID_PIANTE_PUNTINATURA));
  EXPECT_EQ(ws.busy_kind, kBusyPlants);
  EXPECT_EQ(layer("piante_lav_picked").count(), 0) << "the command lets the selection go";
  select_while_busy("piante_lav_picked", selected);
  // The first click only clears the selection; three more dot three trees.
  const geo_point clicks[] = {{kEast + 1, kNorth + 1},
                              {kEast + 2, kNorth + 2},
                              {kEast + 3, kNorth + 3},
                              {kEast + 4, kNorth + 4}};
  for (const geo_point& p : clicks) dlg->OnPointEntered(1, p.x, p.y);
  EXPECT_EQ(layer("piante_lav").count(), 4);
  dlg->OnPointEntered(2, kEast, kNorth);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  ASSERT_EQ(layer("piante_lav").count(), 2) << "the three points became one group";
  map_layer& plants = layer("piante_lav");
  int groups_of_three = 0;
  for (plants.first(); !plants.eof(); plants.next()) {
    const auto* g = std::get_if<vertex_list>(plants.current_geometry());
    if (!g || g->points.size() != 3) continue;
    ++groups_of_three;
    EXPECT_EQ(plants.get_long("COD_VARIETA"), 77);
    EXPECT_EQ(plants.get_long("ID_PARTICELLA"), kWest) << "divided by the soil";
    EXPECT_EQ(g->points[0], clicks[1]);
    EXPECT_EQ(g->points[2], clicks[3]);
  }
  EXPECT_EQ(groups_of_three, 1);
}

TEST_F(Editing, ADottedPointDeletedMeanwhileIsSkipped) {
  add("suolo_lav", grid_rect(kEast, kNorth, kEast + 20, kNorth + 20))
      .set_long("ID_PARTICELLA", kWest);
  ASSERT_TRUE(command(ID_PIANTE_PUNTINATURA));
  dlg->OnPointEntered(1, kEast + 1, kNorth + 1);
  const int32_t gone = int32_t(layer("piante_lav").recordset()->last_id());
  dlg->OnPointEntered(1, kEast + 2, kNorth + 2);
  // "Cancella gruppo" does not wait for the dotting to end.
  select_while_busy("piante_lav_picked", gone);
  ASSERT_TRUE(command(ID_PIANTE_CANCELLA));
  dlg->OnPointEntered(2, kEast, kNorth);
  ASSERT_EQ(layer("piante_lav").count(), 1);
  layer("piante_lav").first();
  EXPECT_EQ(plant_count(layer("piante_lav").current_id()), 1u);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
}

TEST_F(Editing, MergeEraseAndDeleteGroups) {
  add("suolo_lav", grid_rect(kEast, kNorth, kEast + 20, kNorth + 20))
      .set_long("ID_PARTICELLA", kWest);
  std::vector<geo_point> four, six;
  for (int i = 0; i < 4; ++i) four.push_back({kEast + 1 + i, kNorth + 1});
  for (int i = 0; i < 6; ++i) six.push_back({kEast + 1 + i, kNorth + 10});
  const int32_t a = add_group(four), b = add_group(six);

  // Fewer than two selected: the box, nothing merged.
  pick("piante_lav_picked", a);
  boxes.clear();
  ASSERT_TRUE(command(ID_PIANTE_UNISCI));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Selezionare almeno un gruppo di piante");
  pick("piante_lav_picked", b);
  dlg->m_nCodVarieta = 31;
  ASSERT_TRUE(command(ID_PIANTE_UNISCI));
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  ASSERT_EQ(layer("piante_lav").count(), 1);
  const int32_t merged = int32_t(layer("piante_lav").recordset()->last_id());
  EXPECT_EQ(plant_count(merged), 10u);
  EXPECT_EQ(layer("piante_lav").get_long("COD_VARIETA"), 31);

  // A polygon over the first three points of the lower row removes those.
  const int32_t other = add_group({{kEast + 60, kNorth + 1}, {kEast + 61, kNorth + 1}});
  ASSERT_TRUE(command(ID_PIANTE_CANCELLA_POLIGONO));
  EXPECT_EQ(ws.busy_kind, kBusyPlantErase);
  map().drawn_points = grid_rect(kEast, kNorth, kEast + 3.5, kNorth + 5).contour[0].points;
  int32_t id = 0;
  map_layer* into = nullptr;
  map().create_polygon_from_points(id, into);
  ASSERT_NE(id, 0);
  dlg->OnRightClick("cancella_piante", id);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_EQ(layer("cancella_piante").count(), 0);
  EXPECT_EQ(plant_count(merged), 7u);
  EXPECT_EQ(plant_count(other), 2u) << "a group the polygon misses stays whole";

  // Deleting needs a selection.
  layer("piante_lav_picked").clear();
  boxes.clear();
  ASSERT_TRUE(command(ID_PIANTE_CANCELLA));
  EXPECT_EQ(boxes.size(), 1u);
  select_while_busy("piante_lav_picked", other);
  ASSERT_TRUE(command(ID_PIANTE_CANCELLA));
  EXPECT_EQ(layer("piante_lav").count(), 1);
  EXPECT_EQ(layer("piante_lav_picked").count(), 0);
}

TEST_F(Editing, CountingWithoutOrthophotoAddsNoGroupAndCleansUp) {
  EXPECT_EQ(counting_options_text(),
            "type:olicount;th_min:0;th_max:80;size_min:3;size_max:8;ratio_min:0.5;ratio_max:1;"
            "surf_ratio_min:0.4;surf_ratio_max:0.8;search:4");
  EXPECT_EQ(counting_extent_text(2150000.25, 4650020.75, 2150020.5, 4649999.125),
            "ext_x1:2150000.25;ext_y1:4649999.125;ext_x2:2150020.5;ext_y2:4650020.75;"
            "pixel_value:1");
  boxes.clear();
  ASSERT_TRUE(command(ID_PIANTE_DA_ORTOFOTO));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Selezionare almeno una particella");
  pick("part_lav_picked", parcel_ids[kWest]);
  const int32_t kept = add_group({{kEast + 70, kNorth + 1}});
  pick("piante_lav_picked", kept);
  ASSERT_TRUE(command(ID_PIANTE_DA_ORTOFOTO));
  EXPECT_EQ(layer("piante_lav").count(), 1);
  EXPECT_TRUE(layer("piante_lav_picked").pick_set()->contains(kept));
  EXPECT_EQ(map().find_layer("ll_tmp_p"), nullptr);
  EXPECT_EQ(map().find_raster("segm"), nullptr);
}

TEST_F(Editing, TheDottingPromptGoesWithTheRightButton) {
  add("suolo_lav", grid_rect(kEast, kNorth, kEast + 20, kNorth + 20))
      .set_long("ID_PARTICELLA", kWest);
  map().zoom_to_rect(kEast - 5, kNorth - 5, kEast + 25, kNorth + 25);
  ui::pump_until_idle();
  const std::u16string before = map().mode_message;
  ASSERT_TRUE(command(ID_PIANTE_PUNTINATURA));
  EXPECT_EQ(map().mode_message, u"Puntinare le piante");
  click_map(kEast + 5, kNorth + 5);
  click_map(kEast + 10, kNorth + 10);
  EXPECT_EQ(layer("piante_lav").count(), 2);
  EXPECT_EQ(map().mode_message, u"Puntinare le piante") << "kept while dotting";
  click_map(kEast + 12, kNorth + 12, ui::MouseButton::Right);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_EQ(layer("piante_lav").count(), 1) << "one group";
  EXPECT_EQ(map().mode_message, before) << "the prompt goes with the dots";
}

TEST_F(Editing, TheZoomKeysOverTheMap) {
  map().zoom_to_rect(kEast - 5, kNorth - 5, kEast + 75, kNorth + 25);
  ui::pump_until_idle();
  const double width = map().view_extent.x2 - map().view_extent.x1;
  const geo_point centre{(map().view_extent.x1 + map().view_extent.x2) / 2,
                         (map().view_extent.y1 + map().view_extent.y2) / 2};
  const struct {
    int vk;
    double factor;  // of the width the view had at first
  } keys[] = {{'A', 0.5}, {'A', 0.25}, {'Z', 0.5}, {'Z', 1.0}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.vk);
    ui::user::key(dlg->m_host, k.vk);
    EXPECT_NEAR(map().view_extent.x2 - map().view_extent.x1, width * k.factor, width * 1e-6);
    EXPECT_NEAR((map().view_extent.x1 + map().view_extent.x2) / 2, centre.x, width * 1e-3)
        << "about the centre";
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace velmo
