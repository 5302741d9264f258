// The main window logged in to the demo GIS server: the parcel search by
// id, and the window itself with one sheet's parcels and islands, compared
// with reference pictures (scripts/update_main_window_pictures writes them
// again for a person to look at).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/entities/entita_area.h"
#include "client/entities/entita_particelle.h"
#include "client/tests/demo_window_fixture.h"
#include "client/views/view_commands.h"
#include "mapctl/tests/golden_image.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class DemoWindowTest : public testing::demo_window_test {
 protected:
  void SetUp() override {
    demo_window_test::SetUp();
    if (HasFatalFailure()) return;
    doc->link.show_message("", 3);
    doc->campaign_year = 2026;
    parcels.SetKeys(u"Particelle", u"Vista corr.", 1, 0);
    doc->parcel_entity = &parcels;
  }
  void TearDown() override {
    doc->parcel_entity = nullptr;
    demo_window_test::TearDown();
  }

  entitaParticelle parcels;
};

TEST_F(DemoWindowTest, ParticellaByIdCentresAndSelectsOrSaysNessunRisultato) {
  set_view_at_host_size();
  view->FindParticellaById(u"999999");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Nessun risultato");
  EXPECT_EQ(boxes[0].caption, u"Tolmview V2");
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes[0].owner, view);

  boxes.clear();
  view->FindParticellaById(u"1105");
  EXPECT_TRUE(boxes.empty());
  map_layer* tolmpart = doc->map.find_layer("tolmpart");
  ASSERT_GT(tolmpart->count(), 1) << "the parcels around it were loaded";
  const int32_t id = tolmpart->recordset()->seek_key("1105");
  ASSERT_NE(id, 0);
  const double* box = tolmpart->recordset()->record_at(tolmpart->recordset()->slot_of(id))->bbox();
  const geo_point centre = doc->map.view_extent.centre();
  EXPECT_NEAR(centre.x, (box[0] + box[2]) / 2, 1e-6);
  EXPECT_NEAR(centre.y, (box[1] + box[3]) / 2, 1e-6);
  map_layer* picked = doc->map.find_layer("tolmpart_picked");
  ASSERT_EQ(picked->count(), 1);
  picked->first();
  EXPECT_EQ(picked->get_long("id_particella"), 1105);
}

TEST_F(DemoWindowTest, TheSheetWithItsParcelsAndIslandsThenWorkedIslands) {
  parcels.LoadFoglio(doc->map, doc->main_session, 1);
  entitaIsoleContinuo islands;
  islands.campaign_year = &doc->campaign_year;
  islands.filter_number = &doc->filter_number;
  islands.reference_province = &doc->reference_province;
  islands.filter_text = &doc->filter_text;
  islands.sheet_id = 1;
  ASSERT_TRUE(islands.Load(doc->map, doc->main_session));
  ASSERT_GT(doc->map.find_layer("ilo_azienda")->count(), 10);
  ASSERT_EQ(doc->map.find_layer("tolmpart")->count(), 300);
  ASSERT_TRUE(doc->map.zoom_to_layer("tolmpart"));
  ui::pump_until_idle();
  auto shot = ui::grab_window(*frame);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "main_window_sheet.png", 16, 0.005);

  for (int32_t id : {ID_TEMA_ISOLE_LAVORATE, ID_ETICHETTA_TIPO_ISOLA, ID_SPEGNI_CAMPITURE})
    ASSERT_TRUE(frame->SendCommand(id)) << id;
  ui::pump_until_idle();
  shot = ui::grab_window(*frame);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "main_window_worked_islands.png", 16, 0.005);
}

}  // namespace
}  // namespace velmo
