// The demo's local database folder written by `gisserver demo`: every file
// loads into its layer of the catalogue, twice the same bytes, and sheet 1
// of V001 opens through dialog 134 with its declared parcels as the work
// set; a picture of the dialog on it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/files.h"
#include "core/settings_store.h"
#include "fieldviewer/sheet/input_co_fo_dlg.h"
#include "fieldviewer/sheet/local_layers.h"
#include "fieldviewer/sheet/tests/open_sheet_by_hand.h"
#include "mapctl/layer_file.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

constexpr const char* kDecoColumns =
    "COD_NAZIONALE string,NOME string,SIGLA_PROV string,FLAG_CATA int,ID_COMUNE int,ID_SEZIONE int";

class DemoCampo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = new platform::temp_dir;
    ASSERT_EQ(testing::gisserver_command({"demo", root->file("demo.db")}), 0);
  }
  static void TearDownTestSuite() {
    delete root;
    root = nullptr;
  }
  void SetUp() override {
    ws.local_db_folder = folder();
    setup_local_layers(ws, &map);
    map.create_recordset("deco_comuni", kDecoColumns);
    map.add_layer("deco_comuni", geometry_kind::none, "deco_comuni");
  }
  void TearDown() override { ui::clear_modal_hooks(); }

  static std::string folder() { return root->file("campo"); }
  static std::string bytes(const std::string& path) {
    std::string b;
    EXPECT_TRUE(platform::read_file(path, b)) << path;
    return b;
  }
  map_layer& load(const std::string& layer, const std::string& name) {
    EXPECT_TRUE(map.load_layer_file(layer, folder() + "/" + name, "")) << name;
    return *map.find_layer(layer);
  }

  static platform::temp_dir* root;
  map_control map;
  sheet_workspace ws;
};
platform::temp_dir* DemoCampo::root = nullptr;

TEST_F(DemoCampo, EveryFileLoadsIntoItsLayerByteForByte) {
  const std::pair<const char*, const char*> files[] = {
      {"V001_tolmpart.slt", "tuttopart"},
      {"V001_tolmsuolo.slt", "tuttosuolo"},
      {"V001_tolmpiante.slt", "tuttopiante"},
      {"V001_fogli.slt", "fogli"},
      {"V001_lavorazioni.slt", "lavorazioni"},
      {"V001_dich_part.slt", "dich_part"},
      {"V001_dich_colt.slt", "dich_colt"},
      {"V001_tolmunar.slt", "tuttounar"},
      {"V001_tv2_scatti.slt", "tv2_scatti"},
      {"comuni.slt", "deco_comuni"},
      {"cods_vari.slt", "decvari"},
      {"cods_elva.slt", "decelva"},
      {"cods_util.slt", "decutil"},
      {"cods_cond.slt", "deccond"},
      {"cods_unar.slt", "tolmunar_deco"},
  };
  std::set<std::string> names;
  for (const auto& e : platform::list_folder(folder())) names.insert(e.name);
  EXPECT_EQ(names.size(), std::size(files)) << "no condition or GPS file";
  for (const auto& [name, layer] : files) {
    map_layer& l = load(layer, name);
    EXPECT_GT(l.count(), 0) << name;
    // The layout is the layer's: written again, the same bytes.
    EXPECT_EQ(layer_file_bytes(l), bytes(folder() + "/" + name)) << name;
  }
  EXPECT_EQ(load("tv2_scatti", "V001_tv2_scatti.slt").count(), 2);
  // Parcels: a farm only in 2026 islands; SUB " " and a few "2".
  std::map<std::string, int> subs;
  int with_farm = 0;
  map_layer& parcels = load("tuttopart", "V001_tolmpart.slt");
  for (parcels.first(); !parcels.eof(); parcels.next()) {
    ++subs[parcels.get_text("SUB")];
    with_farm += !parcels.is_null("cuaa");
  }
  EXPECT_EQ(subs.size(), 2u);
  EXPECT_GT(subs[" "], 10 * subs["2"]);
  EXPECT_GT(subs["2"], 0);
  EXPECT_GT(with_farm, 0);
  EXPECT_LT(with_farm, parcels.count());
  // The work list of the island parcels: L, N, S and none in turn.
  map_layer& work = load("lavorazioni", "V001_lavorazioni.slt");
  EXPECT_EQ(work.count(), with_farm);
  std::vector<std::string> codes;
  for (work.first(); !work.eof() && codes.size() < 5; work.next())
    codes.push_back(work.is_null("cod_lavorazione") ? "null" : work.get_text("cod_lavorazione"));
  EXPECT_EQ(codes, (std::vector<std::string>{"L", "N", "S", "null", "L"}));
  // Couplings ACC and DIS; one variety in none.
  std::set<std::string> couplings;
  std::set<int32_t> coupled;
  map_layer& elva = load("decelva", "cods_elva.slt");
  for (elva.first(); !elva.eof(); elva.next()) {
    couplings.insert(elva.get_text("accoppiato"));
    coupled.insert(elva.get_long("cod_vari"));
  }
  EXPECT_EQ(couplings, (std::set<std::string>{"ACC", "DIS"}));
  EXPECT_EQ(load("decvari", "cods_vari.slt").count(), int32_t(coupled.size()) + 1);
  map_layer& types = load("tolmunar_deco", "cods_unar.slt");
  types.first();
  EXPECT_EQ(types.get_text("nome_campo") + " " + types.get_text("codice") + " " +
                types.get_text("descrizione"),
            "TIPO_UNAR 0 Selezionare tipo");
  map_layer& names_layer = load("deco_comuni", "comuni.slt");
  names_layer.first();
  EXPECT_EQ(names_layer.eval_expression("COD_NAZIONALE||' '||NOME||' '||SIGLA_PROV"),
            "V001 Valdoliva VL");
}

TEST_F(DemoCampo, TheSameBytesOnEveryRun) {
  platform::temp_dir again;
  ASSERT_EQ(testing::gisserver_command({"demo", again.file("demo.db")}), 0);
  for (const auto& e : platform::list_folder(folder()))
    EXPECT_EQ(bytes(again.file("campo/" + e.name)), bytes(folder() + "/" + e.name)) << e.name;
}

TEST_F(DemoCampo, SheetOneOpensWithItsDeclaredParcels) {
  settings_store settings;
  settings.set("cod_tecnico", "T001", "GLOBAL");
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  std::unique_ptr<platform::gfx::Bitmap> shot;
  h.dialog = [&](ui::Dialog& d) {
    auto& dlg = dynamic_cast<InputCoFoDlg&>(d);
    // One municipality, chosen by nobody yet: no sheet listed until the
    // technician clicks it.
    EXPECT_EQ(dlg.m_listComuni.GetCount(), 1);
    EXPECT_EQ(dlg.m_listComuni.GetCurSel(), -1);
    EXPECT_EQ(dlg.m_listFogli.GetItemCount(), 0);
    testing::click_municipality(dlg, "V001");
    EXPECT_GT(dlg.m_listFogli.GetItemCount(), 0) << "the sheets of the municipality clicked";
    testing::click_sheet(dlg, 1);
    ui::pump_until_idle();
    shot = ui::grab_window(dlg);
    platform::ui::user::click(*dlg.Item<ui::Button>(IDC_APRI_FOGLIO));
    return ui::kNoAnswer;
  };
  ui::set_modal_hooks(h);
  InputCoFoDlg dlg(ws, settings);
  dlg.map = &map;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  ui::clear_modal_hooks();
  EXPECT_EQ(dlg.m_comune, "V001");
  EXPECT_EQ(dlg.m_foglio, 1);
  std::set<int32_t> declared, worked;
  map_layer& d = *map.find_layer("dich_part");
  for (d.first(); !d.eof(); d.next()) declared.insert(d.get_long("ID_PARTICELLA_TOLM"));
  map_layer& w = *map.find_layer("part_lav");
  for (w.first(); !w.eof(); w.next()) worked.insert(w.get_long("id_particella"));
  EXPECT_FALSE(declared.empty());
  EXPECT_EQ(worked, declared);
  EXPECT_EQ(ws.work_parcels, declared);
  EXPECT_GT(map.find_layer("isole")->count(), 0);
  EXPECT_GT(map.find_layer("part_ext")->count(), 0);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "dialog_134.png");
}

}  // namespace
}  // namespace velmo
