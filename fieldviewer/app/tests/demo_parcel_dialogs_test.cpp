// The parcel information and the tree-unit list over sheet 1 of the demo:
// a unit linked to a soil polygon keeps its link through "Salva", the sheet
// save and the next opening, and pictures of both dialogs.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/unar_dettaglio.h"
#include "core/layer_file.h"
#include "fieldviewer/app/offline_unars.h"
#include "fieldviewer/app/parcel_info.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/fixed_client.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class DemoParcelDialogs : public testing::tvviewer_demo_sheet_fixture {
 protected:
  void SetUp() override {
    tvviewer_demo_sheet_fixture::SetUp();
    answer_sheet_one();
    ASSERT_TRUE(click_toolbar(ID_APRI_FOGLIO));
    hooks.dialog = nullptr;
    rehook();
  }
  // The first work parcel with tree units and a soil polygon with a gruppo
  // of its own, clicked on the map as the only parcel picked. 0 when none.
  int32_t pick_parcel_with_units() {
    map_layer& parcels = layer("part_lav");
    map_layer& units = layer("tuttounar");
    map_layer& soil = layer("suolo_lav");
    for (parcels.first(); !parcels.eof(); parcels.next()) {
      const int32_t id = parcels.current_id();
      const int32_t parcel = parcels.get_long("id_particella");
      bool has_units = false, has_soil = false;
      for (units.first(); !units.eof(); units.next())
        has_units = has_units || units.get_long("id_particella") == parcel;
      for (soil.first(); !soil.eof(); soil.next())
        has_soil =
            has_soil || (soil.get_long("id_particella") == parcel && soil.get_long("gruppo") > 0);
      if (!has_units || !has_soil) continue;
      click_toolbar(ID_PULISCI_SELEZIONE);
      click_record("part_lav", id);
      EXPECT_EQ(layer("part_lav_picked").count(), 1) << "the parcel clicked";
      return parcel;
    }
    return 0;
  }
  // The gruppo of the unit of the parcel numbered `unar` in "tuttounar".
  int32_t saved_link(int32_t parcel, int32_t unar) {
    map_layer& units = layer("tuttounar");
    for (units.first(); !units.eof(); units.next())
      if (units.get_long("id_particella") == parcel && units.get_long("unar") == unar)
        return units.get_long("gruppo");
    return -1;
  }
};

TEST_F(DemoParcelDialogs, ALinkedUnitKeepsItsLinkThroughTheSheetSave) {
  const int32_t parcel = pick_parcel_with_units();
  ASSERT_GT(parcel, 0);
  int32_t unar = 0, soil_gruppo = 0;
  hooks.dialog = [&](ui::Dialog& d) -> int {
    if (auto* list = dynamic_cast<offline::CUnars*>(&d)) {
      ui::user::choose(list->m_comboTipo, 1);
      ui::user::click(*list->Item<ui::Button>(IDC_UNARS_CREA));
      unar = list->m_maxUnar;
      ui::user::click(*list->Item<ui::Button>(ui::IDOK));
      return ui::kNoAnswer;
    }
    auto& detail = dynamic_cast<CUnarDettaglio&>(d);
    auto* soils = detail.Item<ui::ListBox>(IDC_UNAR_SUOLO);
    map_layer& links = layer("tolmunar_suolo");
    // The last soil polygon with a gruppo of its own.
    int chosen = -1;
    for (int line = 0; soils && line < soils->GetCount(); ++line)
      if (links.seek(int32_t(soils->GetItemData(line))) && links.get_long("gruppo") > 0) {
        chosen = line;
        soil_gruppo = links.get_long("gruppo");
      }
    if (chosen >= 0) ui::user::choose(*soils, chosen);
    return ui::IDOK;
  };
  rehook();
  ASSERT_TRUE(click_toolbar(ID_UNAR_PARTICELLA));
  ASSERT_GT(unar, 0);
  ASSERT_GT(soil_gruppo, 0);
  EXPECT_EQ(saved_link(parcel, unar), soil_gruppo);
  EXPECT_EQ(layer("part_lav_picked").count(), 0) << "emptied on OK";

  ASSERT_TRUE(click_toolbar(ID_SALVA_FOGLIO));
  recordset file(geometry_kind::none, "check", map().find_recordset("tolmunar"));
  ASSERT_TRUE(layer_file_load(file, ws.layer_files[kSlotTolmunar]));
  int32_t in_file = -1;
  for (int32_t slot = 0; slot < file.count(); ++slot) {
    const record& r = *file.record_at(slot);
    if (r.get_long("id_particella") == parcel && r.get_long("unar") == unar)
      in_file = r.get_long("gruppo");
  }
  EXPECT_EQ(in_file, soil_gruppo) << "as the work file holds it";
  answer_sheet_one();
  ASSERT_TRUE(click_toolbar(ID_APRI_FOGLIO));
  EXPECT_EQ(saved_link(parcel, unar), soil_gruppo);

  // Opened again, the unit links to the soil record and its line is chosen.
  ASSERT_EQ(pick_parcel_with_units(), parcel);
  int chosen_line = -2;
  hooks.dialog = [&](ui::Dialog& d) -> int {
    if (auto* list = dynamic_cast<offline::CUnars*>(&d)) {
      for (int row = 0; row < list->m_listUnar.GetItemCount(); ++row)
        if (list->m_listUnar.GetItemTextA(row, 0) == std::to_string(unar))
          ui::user::click_item(list->m_listUnar, row);
      ui::user::click(*list->Item<ui::Button>(IDC_UNARS_DETTAGLI));
      return ui::IDCANCEL;
    }
    auto* soils = dynamic_cast<CUnarDettaglio&>(d).Item<ui::ListBox>(IDC_UNAR_SUOLO);
    chosen_line = soils ? soils->GetCurSel() : -2;
    if (chosen_line >= 0 && layer("tolmunar_suolo").seek(int32_t(soils->GetItemData(chosen_line)))) {
      EXPECT_EQ(layer("tolmunar_suolo").get_long("gruppo"), soil_gruppo);
    }
    return ui::IDCANCEL;
  };
  rehook();
  ASSERT_TRUE(click_toolbar(ID_UNAR_PARTICELLA));
  EXPECT_GE(chosen_line, 0);
}

TEST_F(DemoParcelDialogs, PictureOfTheParcelInformation) {
  const int32_t parcel = pick_parcel_with_units();
  ASSERT_GT(parcel, 0);
  // A photo of the parcel in the photo folder.
  map_layer& shots = layer("tv2_scatti");
  shots.first();
  ASSERT_FALSE(shots.eof());
  make_photo_folder(campo);
  ASSERT_TRUE(platform::write_file_atomic(
      photo_file_name(campo, parcel, shots.get_long("id_scatto")), "\xFF\xD8\xFF\xD9", 0644));
  map_layer& picked = layer("part_lav_picked");
  const int32_t record_id = (picked.first(), picked.current_id());
  // "Informazioni particella", then the parcel clicked.
  ASSERT_TRUE(click_toolbar(ID_INFO_PARTICELLA));
  EXPECT_EQ(picked.count(), 0) << "the command clears the parcels picked";
  click_record("part_lav", record_id);
  auto* info = dynamic_cast<CInfoPart*>(dlg->m_pInfoPart.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_listParticella.GetItemCount(), 1);
  EXPECT_GT(info->m_listUnar.GetItemCount(), 0);
  EXPECT_GT(info->m_listPoligoni.GetItemCount(), 0);
  EXPECT_EQ(info->m_listFoto.GetItemCount(), 1);
  ui::pump_until_idle();
  auto shot = ui::grab_window(*info);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "info_part_148.png");
}

TEST_F(DemoParcelDialogs, PictureOfTheTreeUnitList) {
  ASSERT_GT(pick_parcel_with_units(), 0);
  bool shown = false;
  hooks.dialog = [&](ui::Dialog& d) -> int {
    auto& list = dynamic_cast<offline::CUnars&>(d);
    EXPECT_GT(list.m_listUnar.GetItemCount(), 0);
    ui::user::choose(list.m_comboTipo, 1);
    ui::pump_until_idle();
    auto shot = ui::grab_window(list);
    EXPECT_NE(shot, nullptr);
    if (shot) testing::expect_golden(*shot, "unars_199.png");
    shown = true;
    return ui::IDCANCEL;
  };
  rehook();
  ASSERT_TRUE(click_toolbar(ID_UNAR_PARTICELLA));
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace velmo
