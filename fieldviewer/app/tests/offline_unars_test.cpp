// The field viewer's tree-unit list of a parcel over the sheet layers: the
// load and its soil links, creating, details, "Salva", "Annulla" and the
// delete, each run as the user does through the modal hook.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/dialogs/unar_dettaglio.h"
#include "fieldviewer/app/offline_unars.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "platform/ui/controls.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

constexpr int32_t kParcel = 7;
constexpr int32_t kOther = 8;

class OfflineUnars : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    open(dir.path());
    // Three types; the box sorts them "1 ...", "2 ...", "3 ...".
    for (const char* code : {"1", "2", "3"}) {
      record& d = add("tolmunar_deco");
      d.set_long("tipo_unar", 0);
      d.set_text("nome_campo", "TIPO_UNAR");
      d.set_text("codice", code);
      d.set_text("descrizione", std::string("Tipo ") + code);
      d.set_text("flag", "0");
      layer("tolmunar_deco").recordset()->update_indexes(false, last_id);
    }
  }
  record& keyed(std::string_view layer_name, int32_t parcel, geometry_value g = {}) {
    record& r = add(layer_name, std::move(g));
    r.set_long("id_particella", parcel);
    layer(layer_name).recordset()->update_indexes(false, last_id);
    return r;
  }
  int32_t unit(int32_t parcel, int32_t unar, int32_t gruppo = 0) {
    record& r = keyed("tuttounar", parcel);
    r.set_long("unar", unar);
    r.set_long("tipo_unar", 1);
    r.set_long("gruppo", gruppo);
    return last_id;
  }
  int32_t soil(std::string_view layer_name, int32_t parcel, int32_t gruppo, double width = 10) {
    keyed(layer_name, parcel, grid_rect(kEast, kNorth, kEast + width, kNorth + 10))
        .set_long("gruppo", gruppo);
    return last_id;
  }
  // Runs the parcel's list; `steps` act while it runs and give its answer,
  // `detail` answers every detail dialog (Cancel when not given).
  int run(int32_t parcel, std::function<int(offline::CUnars&)> steps,
          std::function<int(CUnarDettaglio&)> detail = {}) {
    details = 0;
    hooks.dialog = [&](ui::Dialog& d) -> int {
      if (auto* list = dynamic_cast<offline::CUnars*>(&d)) return steps(*list);
      if (auto* unit = dynamic_cast<CUnarDettaglio*>(&d)) {
        ++details;
        return detail ? detail(*unit) : ui::IDCANCEL;
      }
      ADD_FAILURE() << "dialog " << d.template_id();
      return ui::IDCANCEL;
    };
    rehook();
    offline::CUnars list(ws, parcel, dlg.get());
    return list.DoModal();
  }
  // The "unar" numbers of a layer's records of the parcel, in layer order.
  std::vector<int32_t> numbers(std::string_view layer_name, int32_t parcel) {
    std::vector<int32_t> found;
    map_layer& l = layer(layer_name);
    for (l.first(); !l.eof(); l.next())
      if (l.get_long("id_particella") == parcel) found.push_back(l.get_long("unar"));
    return found;
  }
  static std::vector<std::string> column(const CReportCtrl& list, int c) {
    std::vector<std::string> texts;
    for (int r = 0; r < list.GetItemCount(); ++r) texts.push_back(list.GetItemTextA(r, c));
    return texts;
  }
  static int create(offline::CUnars& list, int type_index) {
    list.m_comboTipo.SetCurSel(type_index);
    list.OnCreaUnita();
    return list.m_listUnar.GetItemCount();
  }
  int details = 0;
};

TEST_F(OfflineUnars, FirstUnitOfAParcelWithoutUnitsIsSavedWithTheParcel) {
  unit(kOther, 4);
  const int result = run(
      kParcel,
      [&](offline::CUnars& list) {
        EXPECT_EQ(list.m_listUnar.GetItemCount(), 0);
        EXPECT_EQ(list.m_comboTipo.GetCount(), 3);
        EXPECT_EQ(create(list, -1), 0) << "no type chosen";
        EXPECT_EQ(create(list, 0), 0) << "the first item cannot create";
        EXPECT_EQ(details, 0);
        EXPECT_EQ(create(list, 1), 1);
        EXPECT_EQ(details, 1);
        EXPECT_EQ(column(list.m_listUnar, 0), std::vector<std::string>{"1"});
        EXPECT_EQ(column(list.m_listUnar, 1), std::vector<std::string>{"Tipo 2"});
        list.OnSalvaLocale();
        return ui::kNoAnswer;
      },
      [](CUnarDettaglio&) { return ui::IDOK; });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(numbers("tuttounar", kParcel), std::vector<int32_t>{1});
  EXPECT_EQ(numbers("tuttounar", kOther), std::vector<int32_t>{4});
  map_layer& all = layer("tuttounar");
  for (all.first(); !all.eof(); all.next()) {
    if (all.get_long("id_particella") == kParcel) {
      EXPECT_EQ(all.get_long("tipo_unar"), 2);
    }
  }
  EXPECT_EQ(layer("tuttounar_picked").count(), 0) << "Salva empties it";
  EXPECT_TRUE(boxes.empty()) << "no question about the link";
}

TEST_F(OfflineUnars, NextNumbersAndCancelDropsTheCreates) {
  unit(kParcel, 2);
  unit(kParcel, 5);
  // A pick in each of the sheet's soil and plant layers, clicked.
  for (const char* l : {"suolo_lav", "suolo_ext"}) {
    soil(l, kParcel, 0);
    click_pick(l, last_id);
  }
  for (const char* l : {"piante_lav", "piante_ext"}) {
    keyed(l, kParcel, vertex_list{{{kEast + 1, kNorth + 1}}});
    click_pick(l, last_id);
  }
  const int result = run(kParcel, [&](offline::CUnars& list) {
    for (const char* picked :
         {"suolo_lav_picked", "suolo_ext_picked", "piante_lav_picked", "piante_ext_picked"})
      EXPECT_EQ(layer(picked).count(), 0) << picked << " emptied by the opening";
    EXPECT_EQ(layer("tuttounar_picked").count(), 2);
    EXPECT_EQ(layer("tolmunar_suolo").count(), 2);
    EXPECT_EQ(layer("tolmunar_piante").count(), 2);
    EXPECT_EQ(column(list.m_listUnar, 0), (std::vector<std::string>{"2", "5"}));
    // The details cancelled keep the new unit and its number.
    EXPECT_EQ(create(list, 2), 2);
    EXPECT_EQ(numbers("tolmunar", kParcel), (std::vector<int32_t>{2, 5, 6}));
    create(list, 2);
    EXPECT_EQ(numbers("tolmunar", kParcel), (std::vector<int32_t>{2, 5, 6, 7}));
    return ui::IDCANCEL;
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(numbers("tuttounar", kParcel), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(layer("tuttounar_picked").count(), 2) << "kept after Annulla";
  run(kParcel, [&](offline::CUnars& list) {
    EXPECT_EQ(column(list.m_listUnar, 0), (std::vector<std::string>{"2", "5"}));
    return ui::IDCANCEL;
  });
}

TEST_F(OfflineUnars, SaveWithNoUnitsRemovesTheParcelsUnits) {
  unit(kParcel, 1);
  unit(kParcel, 2);
  unit(kOther, 1);
  run(kParcel, [&](offline::CUnars& list) {
    layer("tolmunar").clear();
    list.OnSalvaLocale();
    return ui::kNoAnswer;
  });
  EXPECT_TRUE(numbers("tuttounar", kParcel).empty());
  EXPECT_EQ(numbers("tuttounar", kOther), std::vector<int32_t>{1});
}

TEST_F(OfflineUnars, DeleteRemovesEveryUnitOfTheNumberAtOnce) {
  unit(kParcel, 3);
  unit(kParcel, 3);
  unit(kParcel, 4);
  unit(kOther, 3);
  run(kParcel, [&](offline::CUnars& list) {
    list.OnCancellaUnitaLocale();  // no selection mark: nothing
    EXPECT_EQ(list.m_listUnar.GetItemCount(), 3);
    list.m_listUnar.SetSelectionMark(1);
    list.OnCancellaUnitaLocale();
    EXPECT_EQ(column(list.m_listUnar, 0), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(numbers("tolmunar", kParcel), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(numbers("tuttounar", kParcel), (std::vector<int32_t>{4}));
    return ui::IDCANCEL;
  });
  EXPECT_EQ(numbers("tuttounar", kParcel), (std::vector<int32_t>{4})) << "Annulla keeps it";
  EXPECT_EQ(numbers("tuttounar", kOther), (std::vector<int32_t>{3}));
  EXPECT_TRUE(boxes.empty()) << "no question";
}

TEST_F(OfflineUnars, LinksBecomeSoilRecordIdsAndAreSavedAsTheSoilsGruppo) {
  soil("suolo_lav", kParcel, 10);
  soil("suolo_lav", kParcel, 20);
  soil("suolo_ext", kParcel, 20);
  soil("suolo_lav", kOther, 30);
  soil("suolo_ext", kParcel, 0);
  struct Case {
    int32_t unar, gruppo;
    int32_t soil_gruppo;  // of the soil record the unit links to; 0 none
    int32_t saved;
  } cases[] = {
      {1, 10, 10, 10},  // one soil record carries it
      {2, 20, 20, 20},  // several: the last, in layer order
      {3, 30, 0, 0},    // no soil record of the parcel carries it
      {4, 0, 0, 0},     // no link stays none
  };
  for (const Case& c : cases) unit(kParcel, c.unar, c.gruppo);
  run(kParcel, [&](offline::CUnars& list) -> int {
    map_layer& units = layer("tolmunar");
    map_layer& links = layer("tolmunar_suolo");
    EXPECT_EQ(links.count(), 4);
    std::vector<int32_t> soil_ids;
    links.all_ids(soil_ids);
    std::map<int32_t, int32_t> last_of;  // soil gruppo -> its last record id
    for (int32_t id : soil_ids)
      if (links.seek(id)) last_of[links.get_long("gruppo")] = id;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.unar);
      int32_t link = -1;
      for (units.first(); !units.eof(); units.next())
        if (units.get_long("unar") == c.unar) link = units.get_long("gruppo");
      EXPECT_EQ(link, c.soil_gruppo ? last_of[c.soil_gruppo] : 0);
    }
    list.OnSalvaLocale();
    return ui::kNoAnswer;
  });
  map_layer& all = layer("tuttounar");
  for (const Case& c : cases) {
    int32_t saved = -1;
    for (all.first(); !all.eof(); all.next())
      if (all.get_long("unar") == c.unar) saved = all.get_long("gruppo");
    EXPECT_EQ(saved, c.saved) << c.unar;
  }
}

TEST_F(OfflineUnars, DetailsLinkTheChosenSoilRecordWithItsArea) {
  soil("suolo_lav", kParcel, 0, 5);       // no gruppo of its own: saved as 0
  soil("suolo_lav", kParcel, 55, 12.75);  // 127.5 m2
  const int32_t id = unit(kParcel, 1);
  recordset& all_units = *layer("tuttounar").recordset();
  all_units.record_at(all_units.slot_of(id))->set_long("campagna", 2019);
  int32_t chosen = 0;
  run(
      kParcel,
      [&](offline::CUnars& list) {
        list.OnDettagliUnitaLocale();  // no selection mark: nothing
        EXPECT_EQ(details, 0);
        list.m_listUnar.SetSelectionMark(0);
        list.OnDettagliUnitaLocale();
        EXPECT_EQ(details, 1);
        map_layer& units = layer("tolmunar");
        units.first();
        EXPECT_EQ(units.get_long("gruppo"), chosen);
        EXPECT_EQ(units.get_long("area"), 127);
        EXPECT_EQ(units.get_long("campagna"), 2019) << "the campaign is left";
        EXPECT_EQ(layer("tolmunar_suolo_picked").count(), 0) << "the highlight goes";
        list.OnSalvaLocale();
        return ui::kNoAnswer;
      },
      [&](CUnarDettaglio& d) {
        auto* soils = d.Item<ui::ListBox>(IDC_UNAR_SUOLO);
        EXPECT_NE(soils, nullptr);
        if (!soils) return ui::IDCANCEL;
        EXPECT_EQ(soils->GetCount(), 2);
        EXPECT_EQ(soils->GetCurSel(), -1) << "the unit had no link";
        soils->SetCurSel(1);
        chosen = int32_t(soils->GetItemData(1));
        soils->NotifyParent(ui::LBN_SELCHANGE);
        EXPECT_EQ(d.GetDlgItemTextW(IDC_UNAR_AREA), u"127");
        return ui::IDOK;
      });
  map_layer& all = layer("tuttounar");
  all.first();
  EXPECT_EQ(all.get_long("gruppo"), 55);
  EXPECT_EQ(all.get_long("area"), 127);
}

}  // namespace
}  // namespace velmo
