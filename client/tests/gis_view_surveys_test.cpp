// The vineyard survey commands of the map view (menu 233) in the offscreen
// main window: drawing a new survey, opening the card of the one selected
// survey, and soil of code 410 from the selected surveys during editing,
// on small national-grid fixtures.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/setup/layer_setup.h"
#include "client/tests/main_window_fixture.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "platform/base/codepage.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

polygon rectangle(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour({{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

class SurveyCommands : public testing::main_window_test {
 protected:
  void SetUp() override {
    main_window_test::SetUp();
    if (HasFatalFailure()) return;
    SetupLayers(doc->map);
    set_view_at_host_size();
    doc->outside.survey_card = [this](int32_t card, int32_t polygon) {
      cards.push_back({card, polygon});
    };
  }

  map_layer* layer(const char* name) { return doc->map.find_layer(name); }
  int32_t survey(const polygon& p, int32_t card) {
    const int32_t id = layer("rili_sche_vino")->recordset()->add_geometry(p, 0);
    layer("rili_sche_vino")->seek(id);
    layer("rili_sche_vino")->set_long("iden_sche", card);
    return id;
  }
  int32_t put(const char* name, const polygon& p, int32_t parcel, std::optional<int32_t> code) {
    map_layer* l = layer(name);
    const int32_t id = l->recordset()->add_geometry(p, 0);
    l->seek(id);
    l->set_long("id_particella", parcel);
    if (code) l->set_long("cod_varieta", *code);
    return id;
  }
  std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& b : boxes) out.push_back(platform::utf16_to_cp1252(b.text));
    return out;
  }

  std::vector<std::pair<int32_t, int32_t>> cards;
};

TEST_F(SurveyCommands, ANewSurveyIsDrawnAsAPolygonOnTheSurveys) {
  doc->map.set_env("rili_sche_vino", "drawing_polygon_cut:cut_drawn");
  host->set_cursor(177);
  const size_t stacked = doc->map.mode_stack.size();
  view->OnNuovoRilievoVino();
  EXPECT_EQ(doc->link.mode(), 7);
  EXPECT_EQ(doc->map.mode.argument, 7);
  EXPECT_EQ(doc->map.mode.layer, layer("rili_sche_vino"));
  EXPECT_EQ(doc->map.get_env("rili_sche_vino", "drawing_polygon_cut"), "off");
  EXPECT_EQ(host->cursor, kMapCursor);
  view->OnNuovoRilievoVino();
  EXPECT_EQ(doc->map.mode_stack.size(), stacked + 1) << "already drawing: not entered again";

  // A survey layer without its description: nothing.
  while (doc->map.mode_stack.size() > stacked) doc->link.set_mode(0, 0);
  layer("rili_sche_vino")->description.clear();
  view->OnNuovoRilievoVino();
  EXPECT_EQ(doc->map.mode_stack.size(), stacked);
}

TEST_F(SurveyCommands, TheCardOfTheOneSelectedSurvey) {
  map_layer* picked = layer("rili_sche_vino_picked");
  // A lone survey is taken by itself.
  const int32_t lone = survey(rectangle(1500000, 5000000, 1500050, 5000050), 77);
  view->OnSchedaRilievoVino();
  EXPECT_EQ(cards, (std::vector<std::pair<int32_t, int32_t>>{{77, 0}}));
  EXPECT_EQ(picked->count(), 1);
  EXPECT_TRUE(picked->pick_set()->contains(lone));

  // Two surveys, none selected: the message, no card.
  cards.clear();
  picked->clear();
  const int32_t other = survey(rectangle(1500100, 5000000, 1500150, 5000050), 78);
  view->OnSchedaRilievoVino();
  EXPECT_TRUE(cards.empty());
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Selezionare uno e un solo rilievo!"});

  // Two selected: the chooser keeps the one double-clicked.
  boxes.clear();
  picked->pick_set()->add(lone);
  picked->pick_set()->add(other);
  doc->outside.choose_in_selection = [&](std::string_view data, std::string_view selection) {
    EXPECT_EQ(data, "rili_sche_vino");
    EXPECT_EQ(selection, "rili_sche_vino_picked");
    picked->clear();
    picked->pick_set()->add(other);
  };
  view->OnSchedaRilievoVino();
  EXPECT_EQ(cards, (std::vector<std::pair<int32_t, int32_t>>{{78, 0}}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SurveyCommands, SoilFromSurveysOnlyWhileEditingAndOnlyFromSomeSurvey) {
  survey(rectangle(1500000, 5000000, 1500050, 5000050), 77);
  survey(rectangle(1500100, 5000000, 1500150, 5000050), 78);
  doc->edit_lock_id = 0;
  view->OnSuoloDaRilievoVino();
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Non sei in fase di editing!"});
  boxes.clear();
  doc->edit_lock_id = 4;
  layer("tolmsuolo_picked")
      ->pick_set()
      ->add(put("tolmsuolo", rectangle(1500000, 5000000, 1500010, 5000010), 1, 201));
  view->OnSuoloDaRilievoVino();
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Selezionare uno o pi\xF9 rilievi!"});
  EXPECT_EQ(layer("tolmsuolo_picked")->count(), 0) << "every selection emptied";
  EXPECT_EQ(layer("tolmsuolo")->count(), 1) << "the soil untouched";
  doc->edit_lock_id = 0;
}

// Two parcels side by side, each with its own soil; a code-less polygon.
class SoilFromSurveys : public SurveyCommands {
 protected:
  void SetUp() override {
    SurveyCommands::SetUp();
    if (HasFatalFailure()) return;
    put("tolmpart", rectangle(1500000, 5000000, 1500100, 5000100), 11, std::nullopt);
    put("tolmpart", rectangle(1500100, 5000000, 1500200, 5000100), 12, std::nullopt);
    put("tolmsuolo", rectangle(1500000, 5000000, 1500100, 5000100), 11, 201);
    put("tolmsuolo", rectangle(1500100, 5000000, 1500200, 5000100), 12, 201);
    put("tolmsuolo", rectangle(1500010, 5000080, 1500020, 5000090), 11, std::nullopt);
    layer("ll_misura")->recordset()->add_geometry(rectangle(1500000, 5000000, 1500005, 5000005), 0);
    doc->edit_lock_id = 4;
  }
  void TearDown() override {
    doc->edit_lock_id = 0;
    SurveyCommands::TearDown();
  }
  struct soil_piece {
    int32_t parcel, code;
    polygon shape;
  };
  std::vector<soil_piece> soil() {
    std::vector<soil_piece> out;
    map_layer* l = layer("tolmsuolo");
    for (l->first(); !l->eof(); l->next())
      out.push_back({l->get_long("id_particella"),
                     l->is_null("cod_varieta") ? -1 : l->get_long("cod_varieta"),
                     std::get<polygon>(*l->current_geometry())});
    return out;
  }
};

TEST_F(SoilFromSurveys, ALoneSurveyAcrossTwoParcelsBecomesTheirVineyardSoil) {
  // 40 x 20 m over the boundary at x 1,500,100; grown by 3 m: 46 x 26.
  survey(rectangle(1500080, 5000030, 1500120, 5000050), 77);
  view->OnSuoloDaRilievoVino();
  EXPECT_TRUE(boxes.empty());
  double vineyard = 0, other = 0;
  std::set<int32_t> vineyard_parcels;
  for (const soil_piece& s : soil()) {
    EXPECT_NE(s.code, -1) << "code-less soil is gone, not recoded";
    const extent b = polygon_bbox(s.shape);
    if (s.code == 410) {
      vineyard += polygon_area(s.shape);
      vineyard_parcels.insert(s.parcel);
      EXPECT_TRUE(b.x2 <= 1500100 + 1e-6 || b.x1 >= 1500100 - 1e-6) << "divided at the boundary";
      EXPECT_EQ(s.parcel, b.x1 < 1500100 - 1e-6 ? 11 : 12) << "with the parcel it lies in";
    } else {
      EXPECT_EQ(s.code, 201);
      other += polygon_area(s.shape);
    }
  }
  EXPECT_EQ(vineyard_parcels, (std::set<int32_t>{11, 12}));
  EXPECT_NEAR(vineyard, 46.0 * 26.0, 0.5) << "the survey grown by 3 m";
  EXPECT_NEAR(vineyard + other, 200.0 * 100.0, 0.5) << "the two parcels still covered";
  EXPECT_EQ(layer("ll_misura")->count(), 0) << "the measures are gone";
  EXPECT_EQ(layer("rili_sche_vino_picked")->count(), 0);
  EXPECT_EQ(doc->map.find_layer("ll_tmp"), nullptr);
  EXPECT_EQ(doc->map.find_layer("ll_tmp2"), nullptr);
}

TEST_F(SoilFromSurveys, TwoOverlappingSurveysLeaveNoOverlap) {
  map_layer* picked = layer("rili_sche_vino_picked");
  picked->pick_set()->add(survey(rectangle(1500020, 5000020, 1500060, 5000060), 77));
  picked->pick_set()->add(survey(rectangle(1500040, 5000040, 1500080, 5000080), 78));
  survey(rectangle(1500150, 5000020, 1500190, 5000060), 79);  // not selected
  view->OnSuoloDaRilievoVino();
  const std::vector<soil_piece> pieces = soil();
  double vineyard = 0, total = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    total += polygon_area(pieces[i].shape);
    if (pieces[i].code == 410) vineyard += polygon_area(pieces[i].shape);
    for (size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_LT(
          polygon_area(geometry_clip(clip_op::intersection, pieces[i].shape, pieces[j].shape)),
          1e-3)
          << i << " and " << j << " overlap";
  }
  // Two 46 m squares overlapping by 26 x 26, all inside parcel 11.
  EXPECT_NEAR(vineyard, 2 * 46.0 * 46.0 - 26.0 * 26.0, 0.5);
  EXPECT_NEAR(total, 200.0 * 100.0, 0.5);
  for (const soil_piece& s : pieces) {
    if (s.code == 410) {
      EXPECT_EQ(s.parcel, 11);
    }
  }
}

}  // namespace
}  // namespace velmo
