// The view's year choice and map-sheet commands in the main window logged
// in to the demo GIS server.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "client/dialogs/nota.h"
#include "client/tests/demo_window_fixture.h"
#include "client/tolmview_resources.h"
#include "client/views/view_commands.h"
#include "client/views/view_resources.h"
#include "core/files.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/menu.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class OrtofotoCommands : public testing::demo_window_test {
 protected:
  void SetUp() override {
    demo_window_test::SetUp();
    if (HasFatalFailure()) return;
    doc->map.set_extent(2479000.0, 4640400.0, 2481000.0, 4639600.0);
    doc->client_number = doc->map.register_client(doc->main_session, "tolmviewv2",
                                                  "caption:Errore server remoto", "");
    doc->ortofoto_loader.reset();  // the loads' sources are tested elsewhere
    doc->outside.choose_code = [this](std::string_view layer,
                                      ui::Wnd*) -> std::optional<std::string> {
      looked_up.emplace_back(layer);
      if (before_choice) before_choice();
      return code;
    };
  }
  std::string setting(const char* key) const {
    return app.user_settings.get(key, "BACKGROUND", "<none>");
  }

  std::optional<std::string> code;
  std::function<void()> before_choice;
  std::vector<std::string> looked_up;
};

TEST_F(OrtofotoCommands, YearChoiceWritesTheKeysResetsTheShiftAndLoadsTheSlot) {
  const std::string folder = app.work_folder + "ecw_2019";
  ASSERT_TRUE(make_path(folder));
  struct Case {
    const char* code;
    const char* chosen_folder;  // null: the chooser is cancelled
    const char* note;           // null: the note is cancelled
    int32_t raster_id;
    std::string cov, ecw, description, id_key;
  } cases[] = {
      {"1", nullptr, nullptr, 1, "", "", "Volo 2021 - 0,5 m", "1"},
      {"ECW", "ecw_2019", "Volo locale 2019", 0, folder, "Y", "Volo locale 2019", "0"},
      {"ECW", "ecw_2019", nullptr, 0, folder, "Y", "N.D.", "0"},
      {"cov_ortofoto_2023", nullptr, nullptr, 0, "cov_ortofoto_2023", "", "cov_ortofoto_2023", "0"},
      // No folder: the slot keeps what it had, its description written again.
      {"ECW", nullptr, nullptr, 0, "cov_ortofoto_2023", "", "cov_ortofoto_2023", "0"},
  };
  for (const Case& c : cases) {
    ortofoto_slot& s = doc->ortofoto_slots[1];
    s.shift_x = 4;
    s.shift_y = -3;
    doc->current_ortofoto_slot = 0;
    code = c.code;
    chooser_answer = [&](const ui::ChooserCall& call) -> std::optional<std::u16string> {
      EXPECT_EQ(call.kind, ui::ChooserKind::Folder);
      EXPECT_EQ(call.title, u"Seleziona percorso cartella locale...");
      if (!c.chosen_folder) return std::nullopt;
      return platform::cp1252_to_utf16(app.work_folder + c.chosen_folder);
    };
    on_dialog = [&](ui::Dialog& d) {
      auto* note = dynamic_cast<CNota*>(&d);
      if (!note || !c.note) return ui::IDCANCEL;
      note->SetDlgItemText(IDC_NOTA, std::string(c.note));
      return ui::IDOK;
    };
    const std::string where =
        std::string(c.code) + (c.chosen_folder ? " folder" : "") + (c.note ? " note" : "");
    ASSERT_TRUE(frame->SendCommand(ID_IMPOSTA_ANNUALITA_2)) << where;
    EXPECT_EQ(looked_up.back(), "quadri_ortofoto") << where;
    EXPECT_EQ(s.raster_id, c.raster_id) << where;
    EXPECT_EQ(s.folder, c.cov) << where;
    EXPECT_EQ(s.ecw_flag, c.ecw) << where;
    EXPECT_EQ(s.description, c.description) << where;
    EXPECT_EQ(setting("orto_id_2"), c.id_key) << where;
    EXPECT_EQ(setting("orto_cov_2"), c.cov) << where;
    EXPECT_EQ(setting("orto_ecw_2"), c.ecw) << where;
    EXPECT_EQ(setting("orto_des_2"), c.description) << where;
    const bool kept = std::string(c.code) == "ECW" && !c.chosen_folder;
    EXPECT_EQ(s.shift_x, kept ? 4 : 0) << where;
    EXPECT_EQ(s.shift_y, kept ? -3 : 0) << where;
    EXPECT_EQ(doc->current_ortofoto_slot, 1) << where << ": the slot is loaded";
  }
  EXPECT_EQ(setting("orto_id_1"), "<none>") << "other slots are left alone";

  // A cancelled look-up changes nothing and loads nothing.
  code.reset();
  doc->current_ortofoto_slot = 0;
  ASSERT_TRUE(frame->SendCommand(ID_IMPOSTA_ANNUALITA_2));
  EXPECT_EQ(doc->current_ortofoto_slot, 0);
  EXPECT_EQ(setting("orto_des_2"), "cov_ortofoto_2023");
}

TEST_F(OrtofotoCommands, LocalFolderIsStoredAndACancelEmptiesIt) {
  const std::string chosen = app.work_folder + "locali";
  chooser_answer = [&](const ui::ChooserCall&) -> std::optional<std::u16string> {
    return platform::cp1252_to_utf16(chosen);
  };
  ASSERT_TRUE(frame->SendCommand(ID_IMPOSTA_PERCORSO_LOCALE));
  EXPECT_EQ(doc->ortofoto_local_folder, chosen);
  EXPECT_EQ(setting("orto_local"), chosen);
  chooser_answer = [](const ui::ChooserCall&) -> std::optional<std::u16string> {
    return std::nullopt;
  };
  ASSERT_TRUE(frame->SendCommand(ID_IMPOSTA_PERCORSO_LOCALE));
  EXPECT_EQ(doc->ortofoto_local_folder, "");
  EXPECT_EQ(setting("orto_local"), "");
}

TEST_F(OrtofotoCommands, MapSheetFromTheArchivePlacedByItsWorldFile) {
  const std::string image = app.work_folder + "mappa.tif";
  const std::string world = app.work_folder + "mappa.tfw";
  code = "VL2";
  ASSERT_TRUE(frame->SendCommand(ID_CARICA_MAPPA));
  EXPECT_EQ(looked_up.back(), "quadri_mappe");
  ASSERT_TRUE(file_exists(image));
  std::string tfw;
  ASSERT_TRUE(platform::read_file(world, tfw));
  EXPECT_EQ(tfw, "4.000000\n0.000000\n0.000000\n-4.000000\n2480000.000000\n4640400.000000\n");
  map_layer* sheet = doc->map.find_layer("1mappa");
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->count(), 1);
  const extent box = sheet->recordset()->get_extent();
  EXPECT_NEAR(box.x1, 2480000.0, 1e-6);
  EXPECT_NEAR(box.x2, 2481000.0, 1e-6);
  EXPECT_NEAR(std::min(box.y1, box.y2), 4639600.0, 1e-6);
  EXPECT_NEAR(std::max(box.y1, box.y2), 4640400.0, 1e-6);
  EXPECT_TRUE(boxes.empty());

  // A sheet the archive lacks: the fetch fails (the control tells), no
  // stale image stays behind and the shown sheet is kept.
  code = "VL9";
  before_choice = [this] {
    map_layer* index = doc->map.find_layer("quadri_mappe");
    recordset& rs = *index->recordset();
    const int32_t id = rs.insert_geometry(0, geometry_value{});
    ASSERT_TRUE(index->seek(id));
    index->set_text("codice", "VL9");
    index->set_text("descrizione", "assente.tif");
    index->set_text("provincia", "VL");
    rs.update_indexes(true, 0);
  };
  ASSERT_TRUE(frame->SendCommand(ID_CARICA_MAPPA));
  EXPECT_FALSE(file_exists(image));
  EXPECT_FALSE(file_exists(world));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(sheet->count(), 1);

  // Another entity made current takes the sheet away.
  doc->SetCurrentEntita(doc->work_area);
  EXPECT_EQ(sheet->count(), 0);
}

TEST_F(OrtofotoCommands, ZoomWindowMeasureAndPresetZooms) {
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_FINESTRA));
  EXPECT_EQ(doc->link.mode(), 2);
  ASSERT_TRUE(frame->SendCommand(ID_MISURA));
  EXPECT_EQ(doc->link.mode(), 7);
  EXPECT_EQ(doc->map.get_env("", "current"), "ll_misura");
  const int32_t argument = doc->map.mode.argument;
  ASSERT_TRUE(frame->SendCommand(ID_MISURA));
  EXPECT_EQ(doc->link.mode(), 7);
  EXPECT_EQ(doc->map.mode.argument, argument) << "pressed twice, the first drawing stays";
  EXPECT_EQ(argument, 2) << "the mode it came from";

  // The preset zooms: menu 216 at the cursor.
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_PREDEFINITI));
  ASSERT_EQ(popups.size(), 1u);
  std::vector<int32_t> ids;
  for (const auto& item : popups[0].items) ids.push_back(item.id);
  for (int32_t id : {ID_ZOOM_LIMITE_FOGLIO, ID_ZOOM_ISOLE, ID_ZOOM_SCALA_1500})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST_F(OrtofotoCommands, SfondiAggiuntiviMenuHoldsTheBackgroundCommands) {
  ui::Menu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  // Found by its first command: the menus before it come and go.
  ui::Menu* sfondi = nullptr;
  for (int i = 0; i < menu.GetMenuItemCount() && !sfondi; ++i) {
    ui::Menu* popup = menu.GetSubMenu(i);
    if (popup && popup->GetMenuItemCount() > 0 &&
        popup->GetMenuItemID(0) == ID_IMPOSTA_PERCORSO_LOCALE)
      sfondi = popup;
  }
  ASSERT_NE(sfondi, nullptr);
  const struct {
    int32_t id;
    std::u16string text;
  } items[] = {{ID_IMPOSTA_PERCORSO_LOCALE, u"Imposta percorso ortofoto in locale"},
               {ID_MULTI_FINESTRA_ORTOFOTO, u"Visualizza multi-finestra ortofoto"},
               {ID_APRI_CARTELLA_STAMPE, u"Apri cartella stampe"}};
  // The three commands, then the side panel's "Shapefile" submenu.
  ASSERT_EQ(sfondi->GetMenuItemCount(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sfondi->GetMenuItemID(i), items[i].id) << i;
    EXPECT_EQ(sfondi->GetMenuItemText(items[i].id), items[i].text) << i;
  }
  ui::Menu* shapefile = sfondi->GetSubMenu(3);
  ASSERT_NE(shapefile, nullptr);
  EXPECT_EQ(shapefile->GetMenuItemCount(), 3);
  EXPECT_EQ(shapefile->GetMenuItemText(ID_LOAD_SHAPEFILE), u"Carica da disco");
  chooser_answer = [](const ui::ChooserCall&) -> std::optional<std::u16string> {
    return u"/srv/orto";
  };
  ASSERT_TRUE(frame->SendCommand(ID_IMPOSTA_PERCORSO_LOCALE)) << "the view takes it";
  EXPECT_EQ(doc->ortofoto_local_folder, "/srv/orto");
}

}  // namespace
}  // namespace velmo
