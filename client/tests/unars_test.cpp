// The tree-unit list of a parcel opened through the document's show_unars
// against `gisserver demo`: its rows, creating and editing units through
// the detail dialog, the save of the parcel's set, and the commands that
// delete, uproot and prepare the split of a unit at once on the server.
// Every dialog and message box is answered by the modal hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/decode_tables.h"
#include "client/dialogs/scegli_poli_est.h"
#include "client/dialogs/unar_dettaglio.h"
#include "client/dialogs/unars.h"
#include "client/document/tests/save_fixture.h"
#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::kS1;
using testing::kW1;
using testing::params;

constexpr int32_t kParcel = 1003;  // units 1, 2, 3 of soil polygon 2

// What the dialogs do when they open; each gives the id that ends it.
struct script {
  std::function<int(CUnars&)> list;
  std::function<int(CUnarDettaglio&)> detail;
  std::function<int(CScegliPoliEst&)> areas;
  int answer = ui::IDYES;  // every message box
};

// The list's rows, "record:cell|cell|..." each.
std::vector<std::string> rows(CUnars& d) {
  std::vector<std::string> out;
  for (int r = 0; r < d.m_listUnar.GetItemCount(); ++r) {
    std::string line = std::to_string(d.m_listUnar.GetItemData(r)) + ":";
    for (int c = 0; c < 7; ++c) line += (c ? "|" : "") + to_narrow(d.m_listUnar.GetItemTextW(r, c));
    out.push_back(line);
  }
  return out;
}
std::string cancel_text(CUnars& d) { return to_narrow(d.GetDlgItemTextW(ui::IDCANCEL)); }
void press(ui::Dialog& d, int32_t id) { d.Item<ui::Button>(id)->Click(); }
// Selects the row as a click does (the selection mark follows).
void choose(CUnars& d, int row) { d.m_listUnar.ClickItem(row); }
// Chooses the type item of the sorted box that shows `text`.
void type_item(CUnars& d, const char* text) {
  auto* combo = d.Item<ui::ComboBox>(IDC_UNARS_TIPO);
  for (int i = 0; i < combo->GetCount(); ++i)
    if (to_narrow(combo->GetLBTextW(i)) == text) {
      combo->SetCurSel(i);
      return;
    }
  ADD_FAILURE() << "no type " << text;
}

class UnarsTest : public testing::save_phase {
 public:
  void SetUp() override {
    std::vector<std::vector<std::string>> commands = {{"service", "tolmviewv2", "t_query", "1",
                                                       "--columns", "value:3:255", "--sql",
                                                       "SELECT ''"}};
    for (const std::string& s : left_out()) commands.push_back({"unservice", "tolmviewv2", s});
    start(commands);
    doc.user_name = "demo";
    doc.id_indirizzo = 7001;
    LoadDecodeTables(doc.map, doc.main_session, g.folder());
    server_time("20260301101500");
    g.requests();
  }
  virtual std::vector<std::string> left_out() const { return {}; }

  // Runs the list of `parcel`; the document's answer (true: OK).
  bool run(const script& s, int32_t parcel = kParcel, int32_t polygon = 0) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered " << what; };
    h.message_box = [this, &s](const ui::MessageBoxCall& c) {
      boxes.push_back(to_narrow(c.caption) + "|" + to_narrow(c.text) + "|" +
                      std::to_string(c.icon));
      return s.answer;
    };
    h.dialog = [&s](ui::Dialog& d) -> int {
      if (auto* list = dynamic_cast<CUnars*>(&d)) return s.list(*list);
      if (auto* detail = dynamic_cast<CUnarDettaglio*>(&d))
        return s.detail ? s.detail(*detail) : ui::IDCANCEL;
      if (auto* areas = dynamic_cast<CScegliPoliEst*>(&d))
        return s.areas ? s.areas(*areas) : ui::IDCANCEL;
      ADD_FAILURE() << "another dialog";
      return ui::IDCANCEL;
    };
    ui::ScopedModalHooks hooks(h);
    return doc.show_unars(parcel, polygon);
  }
  // Changes the server's tables (one statement, its RETURNING row ignored).
  void change(const std::string& sql) { query(sql + " RETURNING 'x'"); }
  std::string units_on_server(int32_t parcel = kParcel) {
    return query1(
        "SELECT coalesce(group_concat(unar, ','), '') FROM (SELECT unar FROM tolmunar "
        "WHERE id_particella = " +
        std::to_string(parcel) + " ORDER BY unar)");
  }

  std::vector<std::string> boxes;
};

TEST_F(UnarsTest, OpeningEmptiesThePickedParcelsAndListsTheUnits) {
  change("UPDATE tolmunar SET tipo_unar = 3 WHERE id_particella = 1003");
  change(
      "UPDATE tolmunar SET sesto_su_fila = NULL, sesto_tra_file = NULL WHERE id_particella = "
      "1003 AND unar = 1");
  change(
      "UPDATE tolmunar SET sesto_tra_file = NULL, tipo_unar = 9 WHERE id_particella = 1003 "
      "AND unar = 3");
  const int32_t parcel =
      put("tolmpart", testing::rect(kW1, kS1, kW1 + 10, kS1 + 10), {{"id_particella", 1001}});
  doc.map.find_layer("tolmpart_picked")->pick_set()->add(parcel);
  int repaints = 0;
  doc.map.set_repaint_now_callback([](void* n) { ++*static_cast<int*>(n); }, &repaints);
  std::vector<std::string> shown;
  bool filter_shown = true;
  int picked_at_open = -1, repaints_at_open = -1;
  EXPECT_FALSE(run({[&](CUnars& d) {
    picked_at_open = doc.map.find_layer("tolmpart_picked")->count();
    repaints_at_open = repaints;
    shown = rows(d);
    filter_shown = d.GetDlgItem(IDC_UNARS_FILTRO)->IsWindowVisible();
    return ui::IDCANCEL;
  }}));
  EXPECT_EQ(picked_at_open, 0);
  EXPECT_GE(repaints_at_open, 1);
  EXPECT_FALSE(filter_shown);
  // The rows, as the server's units and the demo's decode table give them.
  const std::vector<std::string> server = query(
      "SELECT unar || '|' || tipo_unar || '|' || area || '|' || num_ceppi || '|' || "
      "coalesce(sesto_su_fila, '') || '|' || coalesce(sesto_tra_file, '') || '|' || anno_impi || "
      "'|' || campagna FROM tolmunar WHERE id_particella = 1003 ORDER BY unar");
  ASSERT_EQ(server.size(), 3u);
  ASSERT_EQ(shown.size(), 3u);
  map_layer* units = doc.map.find_layer("tolmunar");
  struct Case {
    int row;
    std::string type, sesti;
  } cases[] = {
      {0, "Olivi sparsi", "N.D."}, {1, "Olivi sparsi", "700 x 700"}, {2, "N.D.", "700 x "}};
  for (const Case& c : cases) {
    const std::vector<std::string> f = split_keep_empty(server[size_t(c.row)], "|");
    const std::string record = shown[size_t(c.row)].substr(0, shown[size_t(c.row)].find(':'));
    EXPECT_TRUE(units->seek(std::stoi(record))) << c.row;
    EXPECT_EQ(units->get_text("unar"), f[0]) << "row data is the unit's record";
    EXPECT_EQ(shown[size_t(c.row)], record + ":" + f[0] + "|" + c.type + "|" + f[2] + "|" + f[3] +
                                        "|" + c.sesti + "|" + f[6] + "|" + f[7])
        << c.row;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UnarsTest, CreatingAndEditingThroughTheDetailDialog) {
  change("DELETE FROM tolmunar WHERE id_particella = 1003 AND unar IN (1, 3)");
  change(
      "INSERT INTO tolmunar SELECT id_particella, 5, tipo_unar, gruppo, area, area_serv, "
      "sesto_su_fila, sesto_tra_file, num_ceppi, anno_impi, forma_all, flag_irri, "
      "cod_dest_prod, cod_tipo_colt, cod_varieta, num_pian_prod, cod_tipo_vari, campagna, "
      "cod_tipo_vign, tipo_impi, iden_regi, supplementari, prog_poligono FROM tolmunar WHERE "
      "id_particella = 1003 AND unar = 2");
  struct Case {
    const char* what;
    bool editing;
    std::function<void(CUnars&)> act;
    int detail_answer;  // -1: the detail dialog must not open
    size_t rows;        // listed after the act
    int32_t units;      // in tolmunar after the act
    std::string cancel_text;
    bool changed;
    std::string new_unit;  // "unar:tipo_unar" of the highest record; "" none made
    size_t boxes;
  } cases[] = {
      {"no type chosen", false, [](CUnars& d) { press(d, IDC_UNARS_CREA); }, -1, 2, 2, "Chiudi",
       false, "", 0},
      {"the first item of the sorted types", false,
       [](CUnars& d) {
         EXPECT_EQ(to_narrow(d.Item<ui::ComboBox>(IDC_UNARS_TIPO)->GetLBTextW(0)),
                   "0 Selezionare tipo");
         d.Item<ui::ComboBox>(IDC_UNARS_TIPO)->SetCurSel(0);
         press(d, IDC_UNARS_CREA);
       },
       -1, 2, 2, "Chiudi", false, "", 0},
      {"a type, the detail ends with OK", false,
       [](CUnars& d) {
         type_item(d, "2 Oliveto consociato");
         press(d, IDC_UNARS_CREA);
       },
       ui::IDOK, 3, 3, "Annulla", true, "6:2", 1 /* no soil link: asked */},
      {"a type, the detail cancelled: the record stays, the state does not change", false,
       [](CUnars& d) {
         type_item(d, "3 Olivi sparsi");
         press(d, IDC_UNARS_CREA);
       },
       ui::IDCANCEL, 2, 3, "Chiudi", false, "6:3", 0},
      {"details of the chosen unit", false,
       [](CUnars& d) {
         choose(d, 1);
         press(d, IDC_UNARS_DETTAGLI);
       },
       ui::IDOK, 2, 2, "Annulla", true, "", 0},
      {"details without a chosen unit", false, [](CUnars& d) { press(d, IDC_UNARS_DETTAGLI); }, -1,
       2, 2, "Chiudi", false, "", 0},
      {"create refused during graphic editing", true,
       [](CUnars& d) {
         type_item(d, "2 Oliveto consociato");
         press(d, IDC_UNARS_CREA);
       },
       -1, 2, 2, "Chiudi", false, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    doc.edit_lock_id = c.editing ? 77 : 0;
    int details = 0;
    size_t listed = 0;
    std::string cancel;
    bool changed = false;
    run({[&](CUnars& d) {
           EXPECT_EQ(d.m_maxUnar, 5) << "units 2 and 5";
           c.act(d);
           listed = size_t(d.m_listUnar.GetItemCount());
           cancel = cancel_text(d);
           changed = d.m_bModificato;
           return ui::IDCANCEL;
         },
         [&](CUnarDettaglio&) {
           ++details;
           return c.detail_answer;
         }});
    EXPECT_EQ(details, c.detail_answer < 0 ? 0 : 1);
    EXPECT_EQ(listed, c.rows);
    map_layer* units = doc.map.find_layer("tolmunar");
    EXPECT_EQ(units->count(), c.units);
    EXPECT_EQ(cancel, c.cancel_text);
    EXPECT_EQ(changed, c.changed);
    if (!c.new_unit.empty()) {
      units->seek(int32_t(units->recordset()->last_id()));
      EXPECT_EQ(units->get_text("unar") + ":" + units->get_text("tipo_unar"), c.new_unit);
    }
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.editing)
      EXPECT_EQ(boxes[0], "Informazione|Uscire dalla fase di editing grafico|" +
                              std::to_string(ui::MB_ICONINFORMATION));
  }
  doc.edit_lock_id = 0;
}

}  // namespace
}  // namespace velmo
