// Dialog 134 answered through the test hook: the municipality and sheet
// lists, the technician's code, the work sets, the islands, refused
// openings, and leaving the dialog without a sheet.
#include "fieldviewer/sheet/input_co_fo_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/files.h"
#include "core/lock_file.h"
#include "core/settings_store.h"
#include "core/work_folder_lock.h"
#include "fieldviewer/sheet/sheet_files.h"
#include "fieldviewer/sheet/tests/open_sheet_by_hand.h"
#include "fieldviewer/sheet/tests/sheet_fixture.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::add_record;
using testing::kEast;
using testing::kNorth;

class OpenSheetDialog : public ::testing::Test, public testing::sheet_fixture {
 protected:
  void TearDown() override { ui::clear_modal_hooks(); }

  // Runs the dialog; `drive` acts on it and gives the id to end it with
  // (kNoAnswer when it ended itself). Message boxes are collected.
  int run(const std::function<int(InputCoFoDlg&)>& drive) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(platform::utf16_to_cp1252(c.caption) + ": " +
                      platform::utf16_to_cp1252(c.text));
      return ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& d) { return drive(dynamic_cast<InputCoFoDlg&>(d)); };
    ui::set_modal_hooks(h);
    InputCoFoDlg dlg(ws, settings);
    dlg.map = &map;
    const int result = dlg.DoModal();
    ui::clear_modal_hooks();
    comune = dlg.m_comune;
    foglio = dlg.m_foglio;
    return result;
  }

  static std::vector<std::string> municipalities(InputCoFoDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_listComuni.GetCount(); ++i) out.push_back(d.m_listComuni.GetText(i));
    return out;
  }
  static std::vector<std::string> sheets(InputCoFoDlg& d) {
    std::vector<std::string> out;
    for (int r = 0; r < d.m_listFogli.GetItemCount(); ++r)
      out.push_back(d.m_listFogli.GetItemTextA(r, 0) + "|" + d.m_listFogli.GetItemTextA(r, 1) +
                    "|" + d.m_listFogli.GetItemTextA(r, 2) + "|" +
                    std::to_string(d.m_listFogli.GetItemData(r)));
    return out;
  }
  static void choose(InputCoFoDlg& d, std::string_view prefix) {
    testing::click_municipality(d, prefix);
  }
  // Chooses the municipality, types the code, sets the box, chooses the
  // sheet and presses "Apri foglio", all by hand.
  static void open(InputCoFoDlg& d, std::string_view code, int32_t sheet, bool to_do,
                   const std::string& technician = "t001") {
    testing::open_sheet_by_hand(d, code, sheet, to_do, technician);
  }
  // Opens a sheet through the dialog; true when it ended with IDOK.
  bool open_through_dialog(std::string_view code, int32_t sheet, bool to_do) {
    return run([&](InputCoFoDlg& d) {
             open(d, code, sheet, to_do);
             return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
           }) == ui::IDOK;
  }

  std::set<int32_t> parcels_of(std::string_view name) {
    std::set<int32_t> out;
    map_layer& l = layer(name);
    for (l.first(); !l.eof(); l.next()) out.insert(l.get_long("id_particella"));
    return out;
  }

  settings_store settings;
  std::vector<std::string> boxes;
  std::string comune;
  int32_t foglio = 0;
};

TEST_F(OpenSheetDialog, MunicipalityRowsFromParcelFiles) {
  write_small_municipality("V001");
  for (const char* f : {"v001_tolmpart_2024.slt", "V002_tolmsuolo.slt", "V002_lavorazioni.slt",
                        "ABCDE_tolmpart.slt"})
    ASSERT_TRUE(platform::write_file_atomic(file(f), ""));
  struct Case {
    bool with_names;
    std::vector<std::string> rows;
  } cases[] = {
      {false, {"ABCDE ", "V001 "}},
      {true, {"ABCDE ", "V001  - Valdoliva (VL)"}},
  };
  for (const Case& c : cases) {
    if (c.with_names)
      write("comuni.slt", geometry_kind::none, "deco_comuni", [](recordset& rs) {
        record& r = add_record(rs);
        r.set_text("COD_NAZIONALE", "V001");
        r.set_text("NOME", "Valdoliva");
        r.set_text("SIGLA_PROV", "VL");
      });
    std::vector<std::string> rows;
    run([&](InputCoFoDlg& d) {
      rows = municipalities(d);
      // A five-character code is cut to four when chosen.
      choose(d, "ABCDE");
      return ui::IDCANCEL;
    });
    EXPECT_EQ(rows, c.rows) << c.with_names;
    EXPECT_EQ(comune, "ABCD");
    EXPECT_EQ(layer("deco_comuni").count(), 0) << "emptied once listed";
  }
}

TEST_F(OpenSheetDialog, SheetRowsWithDistancesAndWorkToDo) {
  write_small_municipality("V001");
  struct Case {
    const char* what;
    bool fix;
    std::vector<std::string> rows;
  } cases[] = {
      // Sheet 1: L, N, X and none of four work records are to do.
      {"no GPS fix", false, {"1|0|3/4|1", "2|0|1/1|2"}},
      // The fix 3 m east and 4 m north of sheet 1's north-east corner.
      {"a GPS fix", true, {"1|5|3/4|1", "2|47|1/1|2"}},
  };
  for (const Case& c : cases) {
    layer("gps_point").clear();
    if (c.fix) layer("gps_point").recordset()->add_point(0, kEast + 53, kNorth + 14);
    std::vector<std::string> rows, refreshed;
    run([&](InputCoFoDlg& d) {
      choose(d, "V001");
      rows = sheets(d);
      platform::ui::user::click(*d.Item<ui::Button>(IDC_ORDINA_GPS));
      refreshed = sheets(d);
      return ui::IDCANCEL;
    });
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(refreshed, c.rows) << c.what;
  }
}

TEST_F(OpenSheetDialog, TechnicianCodeRequiredAndStoredUpperCase) {
  write_small_municipality("V001");
  std::string shown_first, typed_after;
  EXPECT_EQ(run([&](InputCoFoDlg& d) {
              open(d, "V001", 1, false, "");
              EXPECT_TRUE(d.IsModalRunning());
              EXPECT_EQ(layer("tuttopart").count(), 0);
              open(d, "V001", 1, false, "t001");
              typed_after = d.GetDlgItemText(IDC_CODICE_TECNICO);
              return ui::kNoAnswer;
            }),
            ui::IDOK);
  EXPECT_EQ(boxes, std::vector<std::string>{"TolmviewV2 LT: Non hai indicato il codice tecnico"});
  EXPECT_EQ(typed_after, "t001");
  EXPECT_EQ(ws.cod_tecnico, "T001");
  EXPECT_EQ(settings.get("cod_tecnico", "GLOBAL", ""), "T001");
  EXPECT_EQ(comune, "V001");
  EXPECT_EQ(foglio, 1);
  run([&](InputCoFoDlg& d) {
    shown_first = d.GetDlgItemText(IDC_CODICE_TECNICO);
    // No sheet chosen: nothing happens.
    choose(d, "V001");
    platform::ui::user::click(*d.Item<ui::Button>(IDC_APRI_FOGLIO));
    EXPECT_TRUE(d.IsModalRunning());
    return ui::IDCANCEL;
  });
  EXPECT_EQ(shown_first, "T001");
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OpenSheetDialog, WorkSetsAndIslands) {
  write_small_municipality("V001");
  struct Case {
    bool to_do;
    std::set<int32_t> work, other;
    std::set<int32_t> work_soil_parcels;
    size_t work_soil_records;
    std::multiset<std::pair<std::string, double>> islands;  // cuaa, area
  } cases[] = {
      // Declared parcels: 11 and 12 of farm A touch, 15 of A lies apart,
      // 14 has no farm.
      {false, {11, 12, 14, 15}, {13}, {11, 12, 14, 15}, 5, {{"A", 200.0}, {"A", 100.0}}},
      // Only the unprocessed ("N") work records of the sheet.
      {true, {12}, {11, 13, 14, 15}, {12}, 1, {{"A", 100.0}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(open_through_dialog("V001", 1, c.to_do)) << c.to_do;
    EXPECT_EQ(parcels_of("part_lav"), c.work) << c.to_do;
    EXPECT_EQ(parcels_of("part_ext"), c.other) << c.to_do;
    EXPECT_EQ(parcels_of("suolo_lav"), c.work_soil_parcels) << c.to_do;
    EXPECT_EQ(size_t(layer("suolo_lav").count()), c.work_soil_records) << c.to_do;
    EXPECT_EQ(layer("suolo_lav").count() + layer("suolo_ext").count(), 6) << c.to_do;
    EXPECT_EQ(layer("piante_lav").count() + layer("piante_ext").count(), 1) << c.to_do;
    EXPECT_EQ(ws.work_parcels, c.work) << c.to_do;
    std::multiset<std::pair<std::string, double>> islands;
    map_layer& isole = layer("isole");
    for (isole.first(); !isole.eof(); isole.next())
      islands.emplace(isole.get_text("cuaa"), std::round(isole.area(isole.current_id())));
    EXPECT_EQ(islands, c.islands) << c.to_do;
    // The map shows the worked parcels.
    const extent& worked = layer("part_lav").recordset()->get_extent();
    EXPECT_LE(map.view_extent.x1, worked.x1 + 1e-6) << c.to_do;
    EXPECT_GE(map.view_extent.x2, worked.x2 - 1e-6) << c.to_do;
    EXPECT_EQ(layer("dich_part_picked").count(), 0);
    EXPECT_EQ(layer("lavorazioni_picked").count(), 2) << "the N records";
  }
}

TEST_F(OpenSheetDialog, NoParcelToWorkKeepsTheDialogOpen) {
  write_small_municipality("V001");
  std::u16string state;
  EXPECT_EQ(run([&](InputCoFoDlg& d) {
              open(d, "V001", 2, false);
              state = d.GetDlgItemTextW(IDC_STATO);
              EXPECT_TRUE(d.IsModalRunning());
              return ui::IDCANCEL;
            }),
            ui::IDCANCEL);
  EXPECT_EQ(boxes, std::vector<std::string>{"TolmviewV2 LT: Nessuna particella da lavorare"});
  EXPECT_EQ(state, u"sto caricando");
  EXPECT_TRUE(ws.work_parcels.empty());
  EXPECT_EQ(layer("part_lav").count() + layer("part_ext").count(), 0);
}

TEST_F(OpenSheetDialog, LeavingWithoutASheetWritesNoOtherMunicipalitysFiles) {
  write_small_municipality("A001");
  write_small_municipality("B001");
  ASSERT_TRUE(open_through_dialog("A001", 1, false));
  save_sheet_layers(ws);  // as the open-sheet command does first
  const auto slots = ws.layer_files;
  std::map<std::string, std::string> b_files;
  for (const auto& e : platform::list_folder(dir.path()))
    if (e.name.starts_with("B001")) b_files[e.name] = bytes(e.name);
  // Browse B, then leave through "Annulla" and by Enter.
  for (int leave : {int(ui::IDCANCEL), int(ui::IDOK)}) {
    EXPECT_EQ(run([&](InputCoFoDlg& d) {
                choose(d, "B001");
                EXPECT_EQ(file_name_of(ws.layer_files[kSlotTolmsuolo]), "B001_tolmsuolo.slt");
                return leave;
              }),
              ui::IDCANCEL);
    EXPECT_EQ(ws.layer_files, slots) << leave;
    EXPECT_EQ(layer("lavorazioni").count(), 5) << leave;
    save_sheet_layers(ws);
    for (const auto& [name, content] : b_files) EXPECT_EQ(bytes(name), content) << name;
    EXPECT_EQ(platform::list_folder(dir.path()).size(), b_files.size() * 2 + 3 + 1)
        << "A's files, the three named beside its soil file and the folder's lock";
  }
}

TEST_F(OpenSheetDialog, RefusedOpeningKeepsTheOpenSheetsSoil) {
  write_small_municipality("V001");
  ASSERT_TRUE(open_through_dialog("V001", 2, true));
  EXPECT_EQ(ws.work_parcels, std::set<int32_t>{21});
  save_sheet_layers(ws);
  const std::string soil = renumbered("V001_tolmsuolo.slt", geometry_kind::polygon, "tolmsuolo");
  run([&](InputCoFoDlg& d) {
    open(d, "V001", 2, false);  // refused: sheet 2 has no declaration
    return ui::IDCANCEL;
  });
  ASSERT_EQ(boxes.size(), 1u);
  save_sheet_layers(ws);
  EXPECT_EQ(renumbered("V001_tolmsuolo.slt", geometry_kind::polygon, "tolmsuolo"), soil);
  EXPECT_EQ(layer("tuttosuolo").count(), 7);
}

// A work file that does not load whole, opened by hand: the message names
// it, no sheet opens, and no save writes any file of the municipality.
TEST_F(OpenSheetDialog, ADamagedWorkFileIsReportedAndNeverWrittenOver) {
  enum class damage { truncated, bad_count, bad_block };
  struct File {
    const char* name;
    bool has_geometry;
  } const files[] = {{"V001_tolmsuolo.slt", true},
                     {"V001_tolmpart.slt", true},
                     {"V001_tolmpiante.slt", true},
                     {"V001_dich_part.slt", false},
                     {"V001_lavorazioni.slt", false}};
  for (const File& f : files)
    for (const damage d : {damage::truncated, damage::bad_count, damage::bad_block}) {
      const std::string what = std::string(f.name) + " damage " + std::to_string(int(d));
      for (const auto& e : platform::list_folder(dir.path()))
        if (e.name[0] != '.') platform::remove_file(file(e.name));
      write_small_municipality("V001");
      std::string b = bytes(f.name);
      switch (d) {
        case damage::truncated:
          b.resize(b.size() / 2);
          break;
        case damage::bad_count:
          b[0] = char(uint8_t(b[0]) + 1);
          break;
        case damage::bad_block:
          if (f.has_geometry) b[12] = '\x09';        // the first geometry's kind byte
          else b.replace(8, 4, "\xF0\xFF\xFF\x7F");  // the first value block's length
          break;
      }
      ASSERT_TRUE(platform::write_file_atomic(file(f.name), b));
      std::map<std::string, std::string> before;
      for (const auto& e : platform::list_folder(dir.path()))
        if (e.name[0] != '.') before[e.name] = bytes(e.name);
      boxes.clear();
      EXPECT_NE(run([&](InputCoFoDlg& dlg) {
                  open(dlg, "V001", 1, false);
                  return dlg.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
                }),
                ui::IDOK)
          << what;
      EXPECT_EQ(boxes, std::vector<std::string>{std::string(kFieldViewerCaption) +
                                                ": file danneggiato: " + f.name})
          << what;
      // The exit's save, and a save of what a user may have drawn.
      layer("suolo_lav").recordset()->add_geometry(testing::parcel_square(0), 0);
      const sheet_save_result saved = save_sheet_layers(ws);
      EXPECT_TRUE(save_refusal_text(saved).empty()) << what << ": nothing open, nothing said";
      std::map<std::string, std::string> after;
      for (const auto& e : platform::list_folder(dir.path()))
        if (e.name[0] != '.') after[e.name] = bytes(e.name);
      EXPECT_EQ(after, before) << what;
    }
}

// A file rewritten by another program after the sheet opened (the upload
// marked the parcels "L"): the save writes nothing and says which file;
// while another program holds the folder, nothing is written either.
TEST_F(OpenSheetDialog, ASaveNeverWritesOverAnotherProgramsWork) {
  write_small_municipality("V001");
  ASSERT_TRUE(open_through_dialog("V001", 1, false));
  const std::string uploaded = "the upload's own bytes";
  ASSERT_TRUE(platform::write_file_atomic(file("V001_lavorazioni.slt"), uploaded));
  const std::string soil = bytes("V001_tolmsuolo.slt");
  sheet_save_result r = save_sheet_layers(ws);
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.changed, std::vector<std::string>{"V001_lavorazioni.slt"});
  EXPECT_NE(save_refusal_text(r).find("V001_lavorazioni.slt"), std::string::npos);
  EXPECT_EQ(bytes("V001_lavorazioni.slt"), uploaded);
  EXPECT_EQ(bytes("V001_tolmsuolo.slt"), soil);

  // The lock held by another holder (as the upload holds it).
  ws.folder_lock.reset();
  lock_file upload(dir.file(std::string(kWorkFolderLockName)));
  ASSERT_TRUE(upload.locked());
  r = save_sheet_layers(ws);
  EXPECT_TRUE(r.folder_busy);
  EXPECT_EQ(save_refusal_text(r), std::string(kFolderBusyText));
  EXPECT_EQ(bytes("V001_tolmsuolo.slt"), soil);
}

}  // namespace
}  // namespace velmo
