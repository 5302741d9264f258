// The tree-unit detail dialog over the tree-unit layers of the main
// program's map, answered by the modal hook; its picture with a unit of
// the demo server.
#include "client/dialogs/unar_dettaglio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/unar/tests/unar_fixture.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::add_record;
using testing::set_fields;

std::string narrow(const std::u16string& s) { return to_narrow(s); }

// The dialog's state as text, one control a line: "id=text" ("!" when
// disabled), "id=[a|b*]" for lists ("*" the selected item), "id=shown" or
// "hidden" for the editing notice and the soil-buffer button.
std::string view(ui::Dialog& d) {
  std::string out;
  for (int32_t id : {IDC_UNAR_NUMERO, IDC_UNAR_TIPO, IDC_UNAR_CAMPAGNA, IDC_UNAR_TIPO_VARI,
                     IDC_UNAR_ANNO, IDC_UNAR_AREA, IDC_UNAR_AREA_SERV, IDC_UNAR_CEPPI,
                     IDC_UNAR_PROD, IDC_UNAR_SESTO_SU, IDC_UNAR_SESTO_TRA, IDC_UNAR_IDEN_REGI}) {
    ui::Wnd* w = d.GetDlgItem(id);
    out += std::to_string(id) + "=" + narrow(w->GetWindowTextW()) +
           (w->IsWindowEnabled() ? "" : "!") + "\n";
  }
  out += "1051=" + std::to_string(d.IsDlgButtonChecked(IDC_UNAR_SUPPL)) + "\n";
  for (int32_t id : {IDC_UNAR_TIPO_IMPI, IDC_UNAR_TIPO_VIGN}) {
    auto* c = d.Item<ui::ComboBox>(id);
    out += std::to_string(id) + "=[";
    for (int i = 0; i < c->GetCount(); ++i)
      out += (i ? "|" : "") + narrow(c->GetLBTextW(i)) + (i == c->GetCurSel() ? "*" : "");
    out += "]\n";
  }
  for (int32_t id :
       {IDC_UNAR_FORMA, IDC_UNAR_DEST, IDC_UNAR_VARIETA, IDC_UNAR_SUOLO, IDC_UNAR_PIANTE}) {
    auto* l = d.Item<ui::ListBox>(id);
    out += std::to_string(id) + "=[";
    for (int i = 0; i < l->GetCount(); ++i)
      out += (i ? "|" : "") + narrow(l->GetTextW(i)) + (i == l->GetCurSel() ? "*" : "");
    out += "]\n";
  }
  for (int32_t id : {IDC_UNAR_EDITING, IDC_UNAR_BUFFER})
    out += std::to_string(id) + "=" + (d.GetDlgItem(id)->IsWindowVisible() ? "shown" : "hidden") +
           (id == IDC_UNAR_EDITING ? "\n" : "");
  return out;
}

class UnarDettaglioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::make_unar_layers(map);
    soil1 = add_record(map, kUnarSoilLayer, testing::square(2479100, 4639700, 25));
    set_fields(map, kUnarSoilLayer,
               {{"prog_poligono", "1"},
                {"gruppo", "1"},
                {"cod_varieta", "401"},
                {"area_colt", "640.25"},
                {"id_particella", "1003"}});
    soil2 = add_record(map, kUnarSoilLayer, testing::square(2479125, 4639700, 35));
    set_fields(map, kUnarSoilLayer,
               {{"prog_poligono", "2"},
                {"gruppo", "2"},
                {"cod_varieta", "102"},
                {"area_colt", "1250.5"},
                {"id_particella", "1003"}});
    plant1 = add_record(map, kUnarPlantLayer, testing::trees(2479128.5, 4639703.5, 4));
    set_fields(map, kUnarPlantLayer,
               {{"prog_poligono", "2"},
                {"cod_varieta", "102"},
                {"nume_pian", "37"},
                {"id_particella", "1003"}});
    plant2 = add_record(map, kUnarPlantLayer, testing::trees(2479103.5, 4639703.5, 2));
    set_fields(map, kUnarPlantLayer,
               {{"prog_poligono", "1"},
                {"cod_varieta", "401"},
                {"nume_pian", "5"},
                {"id_particella", "1003"}});
    unit = add_record(map, kUnarLayer);
    set_fields(map, kUnarLayer,
               {{"unar", "1"},
                {"tipo_unar", "1"},
                {"gruppo", "2"},
                {"area", "800"},
                {"area_serv", "35"},
                {"sesto_su_fila", "700"},
                {"sesto_tra_file", "650"},
                {"num_ceppi", "30"},
                {"anno_impi", "1998"},
                {"forma_all", "v"},
                {"flag_irri", "0"},
                {"cod_dest_prod", "1"},
                {"cod_tipo_colt", "1"},
                {"cod_varieta", "102"},
                {"num_pian_prod", "28"},
                {"cod_tipo_vari", "9"},
                {"campagna", "2025"},
                {"cod_tipo_vign", "1"},
                {"tipo_impi", "2"},
                {"iden_regi", "VL1003-1"},
                {"supplementari", "1"},
                {"id_particella", "1003"},
                {"prog_poligono", "2"}});
    catalogue.set("lbl_info", "Informazione", "GLOBAL");
    catalogue.set("err_esci", "Uscire dalla fase di editing grafico", "error_edit");
    catalogue.set("err_no_collegamento",
                  "L'unar non \xE8 stata collegata ad alcun poligono, vuoi continuare?",
                  "error_edit");
    context.map = &map;
    context.catalogue = &catalogue;
    context.campaign_year = 2026;
  }

  // Runs the dialog; `act` drives it and gives the id that ends it. Every
  // message box is kept and answered with `answer`.
  int run(std::function<int(CUnarDettaglio&)> act, bool values_mode = true,
          int answer = ui::IDYES) {
    CUnarDettaglio dlg(context);
    dlg.values_mode = values_mode;
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this, answer](const ui::MessageBoxCall& c) {
      boxes.push_back(narrow(c.caption) + "|" + narrow(c.text) + "|" + std::to_string(c.icon) +
                      "|" + std::to_string(c.buttons));
      return answer;
    };
    h.dialog = [&](ui::Dialog& d) { return act(static_cast<CUnarDettaglio&>(d)); };
    ui::ScopedModalHooks hooks(h);
    return dlg.DoModal();
  }
  // The unit's fields as "name=value" texts, in the layer's column order.
  std::string unit_fields() {
    map_layer* l = map.find_layer(kUnarLayer);
    EXPECT_TRUE(l->seek(unit));
    std::string out;
    for (int32_t c = 0; c < l->schema()->column_count(); ++c)
      out += l->schema()->column_name(c) + "=" + l->get_text_at(c) + ";";
    return out;
  }
  std::string field(const char* name) {
    map_layer* l = map.find_layer(kUnarLayer);
    EXPECT_TRUE(l->seek(unit));
    return l->get_text(name);
  }
  std::vector<int32_t> picked(std::string_view layer) {
    std::vector<int32_t> ids;
    map.find_layer(layer)->all_ids(ids);
    return ids;
  }
  // Presses OK; true when the dialog stayed open.
  static bool press_ok(ui::Dialog& d) {
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning();
  }

  map_control map;
  settings_store catalogue;
  unar_detail_context context;
  int32_t soil1 = 0, soil2 = 0, plant1 = 0, plant2 = 0, unit = 0;
  std::vector<std::string> boxes;
};

TEST_F(UnarDettaglioTest, OpensTheUnitInBothValuesModes) {
  const std::string coded =
      "1049=[1 Tradizionale|2 Intensivo*]\n"
      "1050=[1 Piante singole*|2 Filari]\n"
      "1013=[M Monocono|V Vaso*]\n"
      "1014=[1 Olio*|2 Mensa]\n"
      "1015=[101 Leccino|102 Frantoio*|103 Coratina]\n";
  struct Case {
    const char* what;
    bool values_mode, editing;
    std::vector<std::pair<const char*, std::string>> changes;  // to the unit first
    std::string expected;
  } cases[] = {
      {"values mode",
       true,
       false,
       {},
       "1053=1\n1054=Oliveto\n1055=2025\n1056=Aggiornamento d'ufficio\n1004=1998\n1003=800\n"
       "1002=35\n1005=30\n1006=28\n1007=700\n1008=650\n1009=VL1003-1\n1051=1\n" +
           coded +
           "1052=[1) 401 - 640.25 mq|2) 102 - 1250.5 mq*]\n"
           "1057=[1) 401 - 5 piante|2) 102 - 37 piante]\n1078=hidden\n1074=hidden"},
      {"values mode off: no surface, counts or links",
       false,
       false,
       {},
       "1053=1\n1054=Oliveto\n1055=2025\n1056=Aggiornamento d'ufficio\n1004=1998\n1003=!\n"
       "1002=\n1005=!\n1006=!\n1007=700\n1008=650\n1009=VL1003-1\n1051=1\n" +
           coded + "1052=[]\n1057=[]\n1078=hidden\n1074=hidden"},
      {"codes without entries shown bare, no campaign, no polygon, during editing",
       true,
       true,
       {{"tipo_unar", "7"},
        {"campagna", ""},
        {"cod_tipo_vari", "5"},
        {"gruppo", "3"},
        {"supplementari", "0"},
        {"forma_all", "X"},
        {"tipo_impi", ""}},
       "1053=1\n1054=N.D.\n1055=INS\n1056=INS\n1004=1998\n1003=800\n"
       "1002=35\n1005=30\n1006=28\n1007=700\n1008=650\n1009=VL1003-1\n1051=0\n"
       "1049=[]\n1050=[1 Piante singole*|2 Filari]\n1013=[M Monocono|V Vaso|X*]\n1014=[1*]\n"
       "1015=[102*]\n"
       "1052=[1) 401 - 640.25 mq|2) 102 - 1250.5 mq]\n"
       "1057=[1) 401 - 5 piante|2) 102 - 37 piante]\n1078=shown\n1074=hidden"},
  };
  for (const Case& c : cases) {
    map.find_layer(kUnarLayer)->seek(unit);
    set_fields(map, kUnarLayer, c.changes);
    context.graphic_editing = c.editing;
    std::string shown;
    std::string title;
    EXPECT_EQ(run(
                  [&](CUnarDettaglio& d) {
                    title = narrow(d.GetWindowTextW());
                    shown = view(d);
                    return ui::IDCANCEL;
                  },
                  c.values_mode),
              ui::IDCANCEL)
        << c.what;
    EXPECT_EQ(title, "Dettagli unit\xE0 arborea") << c.what;
    EXPECT_EQ(shown, c.expected) << c.what;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UnarDettaglioTest, VarietiesFollowTheTypeAndTheDestination) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> unit;
    int choose_destination;  // -1: none
    std::string before, after;
  } cases[] = {
      {"destination 1, then 2",
       {},
       1,
       "[101 Leccino|102 Frantoio*|103 Coratina]",
       "[102 Frantoio*|103 Coratina|201 Nocellara]"},
      // The stored variety stays chosen, shown by its code, where the list has it not.
      {"type 1 without a destination: the single varieties",
       {{"cod_dest_prod", ""}},
       0,
       "[102*|900 Variet\xE0 unica]",
       "[101 Leccino|102 Frantoio*|103 Coratina]"},
      {"destination 0 of type 1",
       {{"cod_dest_prod", "0"}},
       -1,
       "[102*|900 Variet\xE0 unica]",
       "[102*|900 Variet\xE0 unica]"},
      {"another type has no varieties of type 1", {{"tipo_unar", "2"}}, -1, "[102*]", "[102*]"},
  };
  for (const Case& c : cases) {
    map.find_layer(kUnarLayer)->seek(unit);
    set_fields(map, kUnarLayer,
               {{"tipo_unar", "1"}, {"cod_dest_prod", "1"}, {"cod_varieta", "102"}});
    set_fields(map, kUnarLayer, c.unit);
    std::string before, after;
    run([&](CUnarDettaglio& d) {
      auto list = [&] {
        auto* l = d.Item<ui::ListBox>(IDC_UNAR_VARIETA);
        std::string s = "[";
        for (int i = 0; i < l->GetCount(); ++i)
          s += (i ? "|" : "") + narrow(l->GetTextW(i)) + (i == l->GetCurSel() ? "*" : "");
        return s + "]";
      };
      before = list();
      if (c.choose_destination >= 0)
        platform::ui::user::choose(*d.Item<ui::ListBox>(IDC_UNAR_DEST), c.choose_destination);
      after = list();
      return ui::IDCANCEL;
    });
    EXPECT_EQ(before, c.before) << c.what;
    EXPECT_EQ(after, c.after) << c.what;
  }
}

TEST_F(UnarDettaglioTest, SoilAndPlantLinesMoveTheHighlightAndFillTheCounts) {
  run([&](CUnarDettaglio& d) {
    auto* soil = d.Item<ui::ListBox>(IDC_UNAR_SUOLO);
    auto* plants = d.Item<ui::ListBox>(IDC_UNAR_PIANTE);
    EXPECT_EQ(d.soil_line, 1) << "the unit's own polygon";
    platform::ui::user::choose(*soil, 0);
    EXPECT_EQ(d.soil_line, 0);
    EXPECT_EQ(narrow(d.GetDlgItemTextW(IDC_UNAR_AREA)), "640.25");
    EXPECT_EQ(picked("tolmunar_suolo_picked"), std::vector<int32_t>{soil1});
    EXPECT_TRUE(picked("tolmunar_piante_picked").empty());
    d.SetDlgItemText(IDC_UNAR_IDEN_REGI, std::u16string(u"typed"));
    platform::ui::user::choose(*plants, 1);  // "2) 102 - 37 piante"
    EXPECT_EQ(narrow(d.GetDlgItemTextW(IDC_UNAR_CEPPI)), "37");
    EXPECT_EQ(narrow(d.GetDlgItemTextW(IDC_UNAR_PROD)), "37");
    EXPECT_EQ(narrow(d.GetDlgItemTextW(IDC_UNAR_AREA)), "640.25") << "the surface stays";
    EXPECT_EQ(narrow(d.GetDlgItemTextW(IDC_UNAR_IDEN_REGI)), "typed") << "edits kept";
    EXPECT_EQ(picked("tolmunar_piante_picked"), std::vector<int32_t>{plant1});
    EXPECT_TRUE(picked("tolmunar_suolo_picked").empty());
    EXPECT_EQ(soil->GetCurSel(), 0) << "the soil line stays chosen";
    platform::ui::user::choose(*soil, 1);
    EXPECT_EQ(narrow(d.GetDlgItemTextW(IDC_UNAR_AREA)), "1250.5");
    EXPECT_EQ(picked("tolmunar_suolo_picked"), std::vector<int32_t>{soil2});
    EXPECT_TRUE(picked("tolmunar_piante_picked").empty());
    return ui::IDCANCEL;
  });
  EXPECT_TRUE(picked("tolmunar_suolo_picked").empty()) << "emptied with the dialog";
}

TEST_F(UnarDettaglioTest, SurfaceRuleAndLink) {
  struct Case {
    const char* what;
    int soil;  // line chosen, -1 none
    std::u16string typed;
    const char* area;
    const char* gruppo;
    size_t questions;
  } cases[] = {
      {"the polygon is larger than the typed surface", 1, u"100", "1250", "2", 0},
      {"the typed surface is larger", 1, u"2000", "2000", "2", 0},
      {"no surface typed", 1, u"", "1250", "2", 0},
      {"not a number", 1, u"abc", "1250", "2", 0},
      {"no soil line, no surface", -1, u"", "800", "0", 1},
      {"no soil line, a surface", -1, u"640", "640", "0", 1},
  };
  for (const Case& c : cases) {
    map.find_layer(kUnarLayer)->seek(unit);
    set_fields(map, kUnarLayer, {{"area", "800"}, {"gruppo", c.soil < 0 ? "9" : "2"}});
    boxes.clear();
    EXPECT_EQ(run([&](CUnarDettaglio& d) {
                if (c.soil >= 0) platform::ui::user::choose(*d.Item<ui::ListBox>(IDC_UNAR_SUOLO), c.soil);
                d.SetDlgItemText(IDC_UNAR_AREA, c.typed);
                return ui::IDOK;
              }),
              ui::IDOK)
        << c.what;
    EXPECT_EQ(field("area"), c.area) << c.what;
    EXPECT_EQ(field("gruppo"), c.gruppo) << c.what;
    ASSERT_EQ(boxes.size(), c.questions) << c.what;
    if (c.questions) {
      EXPECT_EQ(
          boxes[0],
          "Informazione|L'unar non \xE8 stata collegata ad alcun poligono, vuoi continuare?|" +
              std::to_string(ui::MB_ICONQUESTION) + "|" + std::to_string(ui::MB_YESNO));
    }
  }
}

TEST_F(UnarDettaglioTest, NoToTheLinkQuestionLeavesTheRecordAsItWas) {
  map.find_layer(kUnarLayer)->seek(unit);
  set_fields(map, kUnarLayer, {{"gruppo", "9"}});  // no polygon 9: no soil line
  const std::string before = unit_fields();
  map.find_layer(kUnarLayer)->recordset()->set_modified(false);
  bool stayed = false;
  EXPECT_EQ(run(
                [&](CUnarDettaglio& d) {
                  d.SetDlgItemText(IDC_UNAR_AREA, std::u16string(u"999"));
                  d.SetDlgItemText(IDC_UNAR_ANNO, std::u16string(u"2001"));
                  stayed = press_ok(d);
                  return ui::IDCANCEL;
                },
                true, ui::IDNO),
            ui::IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(unit_fields(), before);
  EXPECT_FALSE(map.find_layer(kUnarLayer)->recordset()->modified());
}

TEST_F(UnarDettaglioTest, StoringWritesEveryFieldWithTheSurveyKind) {
  struct Case {
    const char* what;
    std::string technician;
    bool values_mode;
    std::function<void(CUnarDettaglio&)> act;
    std::vector<std::pair<const char*, const char*>> expected;
  } cases[] = {
      {"office update, edits and choices",
       "",
       true,
       [](CUnarDettaglio& d) {
         d.SetDlgItemText(IDC_UNAR_ANNO, std::u16string(u"2004"));
         d.SetDlgItemText(IDC_UNAR_CEPPI, std::u16string(u"41"));
         d.SetDlgItemText(IDC_UNAR_PROD, std::u16string(u"40"));
         d.SetDlgItemText(IDC_UNAR_SESTO_SU, std::u16string(u"600"));
         d.SetDlgItemText(IDC_UNAR_SESTO_TRA, std::u16string(u"550"));
         d.SetDlgItemText(IDC_UNAR_IDEN_REGI, std::u16string(u"VL9"));
         d.CheckDlgButton(IDC_UNAR_SUPPL, 0);
         platform::ui::user::choose(*d.Item<ui::ComboBox>(IDC_UNAR_TIPO_IMPI), 0);
         platform::ui::user::choose(*d.Item<ui::ListBox>(IDC_UNAR_FORMA), 0);
         platform::ui::user::choose(*d.Item<ui::ListBox>(IDC_UNAR_DEST), 1);
         platform::ui::user::choose(*d.Item<ui::ListBox>(IDC_UNAR_VARIETA), 2);
       },
       {{"anno_impi", "2004"},
        {"num_ceppi", "41"},
        {"num_pian_prod", "40"},
        {"sesto_su_fila", "600"},
        {"sesto_tra_file", "550"},
        {"iden_regi", "VL9"},
        {"supplementari", "0"},
        {"tipo_impi", "1"},
        {"cod_tipo_vign", "1"},
        {"forma_all", "M"},
        {"cod_dest_prod", "2"},
        {"cod_varieta", "201"},
        {"campagna", "2026"},
        {"COD_TIPO_VARI", "9"},
        {"gruppo", "2"},
        {"area", "800"}}},  // neither the surface nor the soil line touched
      {"field survey, nothing chosen",
       "T002",
       true,
       [](CUnarDettaglio& d) {
         d.Item<ui::ComboBox>(IDC_UNAR_TIPO_VIGN)->SetCurSel(-1);
         d.Item<ui::ListBox>(IDC_UNAR_VARIETA)->SetCurSel(-1);
       },
       {{"cod_tipo_vign", ""},
        {"cod_varieta", ""},
        {"tipo_impi", "2"},
        {"COD_TIPO_VARI", "8"},
        {"supplementari", "1"},
        {"num_ceppi", "30"}}},
      {"values mode off keeps the counts",
       "",
       false,
       [](CUnarDettaglio& d) { d.SetDlgItemText(IDC_UNAR_ANNO, std::u16string(u"2010")); },
       {{"anno_impi", "2010"},
        {"num_ceppi", "30"},
        {"num_pian_prod", "28"},
        {"area", "800"},
        {"gruppo", "0"},
        {"COD_TIPO_VARI", "9"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map.find_layer(kUnarLayer)->seek(unit);
    set_fields(map, kUnarLayer,
               {{"area", "800"},
                {"gruppo", "2"},
                {"num_ceppi", "30"},
                {"num_pian_prod", "28"},
                {"campagna", ""},
                {"tipo_impi", "2"},
                {"supplementari", "1"},
                {"cod_dest_prod", "1"},
                {"cod_varieta", "102"},
                {"forma_all", "V"}});
    context.field_survey_technician = c.technician;
    EXPECT_EQ(run(
                  [&](CUnarDettaglio& d) {
                    c.act(d);
                    return ui::IDOK;
                  },
                  c.values_mode),
              ui::IDOK);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(field(name), value) << name;
  }
}

// Codes the decode table has no entry for (tipo_impi 7, forma_all X,
// variety 977) and a surface smaller than the linked polygon's: OK writes
// only what the user changed.
TEST_F(UnarDettaglioTest, OkWritesOnlyWhatTheUserChanged) {
  namespace user = platform::ui::user;
  struct Case {
    const char* what;
    std::function<void(CUnarDettaglio&)> act;
    int result;
    std::vector<std::pair<const char*, const char*>> changed;  // the other fields stay
  } cases[] = {
      {"nothing touched: nothing written, ends as Cancel",
       [](CUnarDettaglio&) {},
       ui::IDCANCEL,
       {}},
      {"the year typed: it, the campaign and the kind of update",
       [](CUnarDettaglio& d) { user::type_into(*d.GetDlgItem(IDC_UNAR_ANNO), u"2004"); },
       ui::IDOK,
       {{"ANNO_IMPI", "2004"}, {"CAMPAGNA", "2026"}, {"COD_TIPO_VARI", "9"}}},
      {"a listed form chosen in place of the bare code",
       [](CUnarDettaglio& d) { user::choose(*d.Item<ui::ListBox>(IDC_UNAR_FORMA), 0); },
       ui::IDOK,
       {{"FORMA_ALL", "M"}, {"CAMPAGNA", "2026"}, {"COD_TIPO_VARI", "9"}}},
      {"another destination: the stored variety stays until one is chosen",
       [](CUnarDettaglio& d) { user::choose(*d.Item<ui::ListBox>(IDC_UNAR_DEST), 1); },
       ui::IDOK,
       {{"COD_DEST_PROD", "2"}, {"CAMPAGNA", "2026"}, {"COD_TIPO_VARI", "9"}}},
      {"the soil line chosen again: the surface rule runs",
       [](CUnarDettaglio& d) {
         user::choose(*d.Item<ui::ListBox>(IDC_UNAR_SUOLO), 0);
         user::choose(*d.Item<ui::ListBox>(IDC_UNAR_SUOLO), 1);
       },
       ui::IDOK,
       {{"AREA", "1250"}, {"CAMPAGNA", "2026"}, {"COD_TIPO_VARI", "9"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_layer* units = map.find_layer(kUnarLayer);
    units->seek(unit);
    set_fields(map, kUnarLayer,
               {{"tipo_impi", "7"},
                {"forma_all", "X"},
                {"cod_varieta", "977"},
                {"cod_dest_prod", "1"},
                {"area", "800"},
                {"gruppo", "2"},
                {"campagna", "2025"},
                {"cod_tipo_vari", "1"},
                {"anno_impi", "1998"}});
    units->recordset()->set_modified(false);
    std::string expected = unit_fields();
    for (const auto& [name, value] : c.changed) {
      const std::string key = std::string(name) + "=";
      const size_t at = expected.find(key);
      ASSERT_NE(at, std::string::npos) << name << " in " << expected;
      const size_t end = expected.find(';', at);
      expected.replace(at + key.size(), end - at - key.size(), value);
    }
    std::vector<std::string> kept;
    EXPECT_EQ(run([&](CUnarDettaglio& d) {
                for (int32_t id : {IDC_UNAR_FORMA, IDC_UNAR_VARIETA}) {
                  auto* l = d.Item<ui::ListBox>(id);
                  kept.push_back(l->GetCurSel() < 0 ? "" : narrow(l->GetTextW(l->GetCurSel())));
                }
                kept.push_back(narrow(
                    d.Item<ui::ComboBox>(IDC_UNAR_TIPO_IMPI)
                        ->GetLBTextW(d.Item<ui::ComboBox>(IDC_UNAR_TIPO_IMPI)->GetCurSel())));
                c.act(d);
                return press_ok(d) ? ui::IDCANCEL : ui::kNoAnswer;
              }),
              c.result);
    EXPECT_EQ(kept, (std::vector<std::string>{"X", "977", "7"})) << "the bare codes chosen";
    EXPECT_EQ(unit_fields(), expected);
    EXPECT_EQ(units->recordset()->modified(), !c.changed.empty());
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(UnarDettaglioTest, RefusedDuringGraphicEditing) {
  context.graphic_editing = true;
  const std::string before = unit_fields();
  bool stayed = false, notice = false;
  EXPECT_EQ(run([&](CUnarDettaglio& d) {
              notice = d.GetDlgItem(IDC_UNAR_EDITING)->IsWindowVisible();
              d.SetDlgItemText(IDC_UNAR_ANNO, std::u16string(u"2001"));
              stayed = press_ok(d);
              return ui::IDCANCEL;
            }),
            ui::IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(notice);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Informazione|Uscire dalla fase di editing grafico|" +
                          std::to_string(ui::MB_ICONINFORMATION) + "|" + std::to_string(ui::MB_OK));
  EXPECT_EQ(unit_fields(), before);
}

TEST_F(UnarDettaglioTest, DestructionEmptiesTheThreeSelectionLayers) {
  const int32_t toll = add_record(map, "tolmunar_toll", testing::square(2479100, 4639700, 5));
  map.find_layer("tolmunar_toll_picked")->pick_set()->add(toll);
  map.find_layer("tolmunar_suolo_picked")->pick_set()->add(soil1);
  map.find_layer("tolmunar_piante_picked")->pick_set()->add(plant2);
  map.find_layer("tolmpart_picked")->pick_set()->add(0);
  const int32_t parcels = int32_t(picked("tolmpart_picked").size());
  { CUnarDettaglio dlg(context); }
  for (const char* layer :
       {"tolmunar_toll_picked", "tolmunar_suolo_picked", "tolmunar_piante_picked"})
    EXPECT_TRUE(picked(layer).empty()) << layer;
  EXPECT_EQ(int32_t(picked("tolmpart_picked").size()), parcels) << "other selections stay";
}

// ---- the picture, with a unit of the demo server ----

TEST(UnarDettaglioImage, ADemoUnitAsItOpens) {
  testing::gisserver_process g;
  testing::make_demo_database(g);
  ASSERT_TRUE(g.start());
  map_control map;
  testing::make_unar_layers(map);
  server_session* s = testing::log_in_demo(g, map);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(LoadParcelUnar(map, s->server_id, 1003));
  // The parcel's unit of type 1, the type the decode table describes.
  map_layer* units = map.find_layer(kUnarLayer);
  for (units->first(); !units->eof() && units->get_long("tipo_unar") != 1; units->next()) {
  }
  ASSERT_FALSE(units->eof());
  unar_detail_context context;
  context.map = &map;
  CUnarDettaglio dlg(context);
  std::unique_ptr<platform::gfx::Bitmap> shot;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [&](ui::Dialog& d) {
    ui::pump_until_idle();
    shot = ui::grab_window(d);
    return ui::IDCANCEL;
  };
  ui::ScopedModalHooks hooks(h);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "unar_dettaglio.png");
}

}  // namespace
}  // namespace velmo
