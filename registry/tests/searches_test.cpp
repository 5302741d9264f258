// The postal searches against the demo server: the filter rules and what
// they send, the search at once for a seed, no match, the choice by button
// and by double click.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "registry/peoplebook_resources.h"
#include "registry/searches.h"
#include "registry/tests/editor_fixture.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {
namespace {

using searches = editor_fixture;

void type(ui::Dialog& d, int32_t id, const std::string& text) {
  platform::ui::user::type_into(*d.GetDlgItem(id), text);
}
void click(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }

TEST_F(searches, FilterRulesWarnOrSendTheirTextsWithFlags) {
  const std::string kOne = "Valorizzare almeno un parametro";
  const std::string kStreet = "Inserire almeno le prime due lettere del comune o dell'indirizzo";
  const std::string kAddress = "Inserire almeno le prime due lettere dell'indirizzo";
  struct Case {
    int32_t dialog;
    std::vector<std::pair<int32_t, std::string>> typed;
    int type_item;  // street type selected, -1 none
    const char* service;
    std::string params;  // "" when nothing is sent
    std::vector<std::string> boxes;
    int rows;
  };
  const Case cases[] = {
      {IDD_RICERCA_COMUNE, {{IDC_COMUNE_PROV, "F"}}, -1, "elenco_comuni", "", {kOne}, 0},
      {IDD_RICERCA_COMUNE, {}, -1, "elenco_comuni", "", {kOne}, 0},
      {IDD_RICERCA_COMUNE,
       {{IDC_COMUNE_PROV, "FC"}},
       -1,
       "elenco_comuni",
       T("FC") + I(0) + T("") + I(1),
       {},
       2},
      {IDD_RICERCA_COMUNE,
       {{IDC_COMUNE_PROV, "F"}, {IDC_COMUNE_NOME, "ces"}},
       -1,
       "elenco_comuni",
       T("F") + I(0) + T("ces") + I(0),
       {},
       0},
      {IDD_RICERCA_COMUNE,
       {{IDC_COMUNE_NOME, " for%l "}},
       -1,
       "elenco_comuni",
       T("") + I(1) + T("forl") + I(0),
       {},
       1},
      {IDD_RICERCA_COMUNE, {{IDC_COMUNE_NOME, "%"}}, -1, "elenco_comuni", "", {kOne}, 0},
      {IDD_RICERCA_CAP, {{IDC_CAP_TESTO, "F"}}, -1, "elenco_cap", "", {kAddress}, 0},
      {IDD_RICERCA_CAP, {{IDC_CAP_TESTO, "fo%"}}, -1, "elenco_cap", T("fo"), {}, 2},
      {IDD_RICERCA_VIE,
       {{IDC_VIE_COMUNE, "F"}, {IDC_VIE_VIA, "R"}},
       -1,
       "elenco_vie",
       "",
       {kStreet},
       0},
      {IDD_RICERCA_VIE,
       {{IDC_VIE_COMUNE, "Forl"}},
       -1,
       "elenco_vie",
       T("Forl") + I(0) + T("") + I(1) + T("") + I(1),
       {},
       3},
      {IDD_RICERCA_VIE,
       {{IDC_VIE_VIA, "ga"}},
       0,
       "elenco_vie",
       T("") + I(1) + T("PIAZZA") + I(0) + T("ga") + I(0),
       {},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog) + " " + c.params);
    int rows = -1;
    on_dialog = [&](ui::Dialog& d) {
      sent(c.service);  // nothing from the start: no seed
      for (const auto& [id, text] : c.typed) type(d, id, text);
      if (c.type_item >= 0)
        platform::ui::user::choose(*d.Item<ui::ComboBox>(IDC_VIE_TIPO), c.type_item);
      const int32_t search = c.dialog == IDD_RICERCA_COMUNE ? IDC_COMUNE_CERCA
                             : c.dialog == IDD_RICERCA_CAP  ? IDC_CAP_CERCA
                                                            : IDC_VIE_CERCA;
      click(d, search);
      rows = dynamic_cast<postal_search&>(d).list().GetItemCount();
      return int(ui::IDCANCEL);
    };
    int result = 0;
    if (c.dialog == IDD_RICERCA_COMUNE) result = RicercaComune(*context, nullptr).DoModal();
    if (c.dialog == IDD_RICERCA_CAP) result = RicercaCAP(*context, nullptr).DoModal();
    if (c.dialog == IDD_RICERCA_VIE) result = RicercaVIE(*context, nullptr).DoModal();
    EXPECT_EQ(result, ui::IDCANCEL);
    const std::vector<std::string> params = sent(c.service);
    EXPECT_EQ(params,
              c.params.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.params});
    EXPECT_EQ(box_texts(), c.boxes);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(searches, StreetTypesComeFromTheServerNoneSelected) {
  std::vector<std::string> items;
  int selected = 0;
  on_dialog = [&](ui::Dialog& d) {
    auto* types = d.Item<ui::ComboBox>(IDC_VIE_TIPO);
    for (int i = 0; i < types->GetCount(); ++i) items.push_back(types->GetLBText(i));
    selected = types->GetCurSel();
    return int(ui::IDCANCEL);
  };
  RicercaVIE(*context, nullptr).DoModal();
  EXPECT_EQ(items, (std::vector<std::string>{"PIAZZA", "VIA", "VIALE"}));
  EXPECT_EQ(selected, -1);
}

TEST_F(searches, OneCharacterSeedSearchesAtOnceAndConfermaTakesTheRow) {
  RicercaCAP cap(*context, nullptr);
  cap.filtro = "F";
  std::string status;
  on_dialog = [&](ui::Dialog& d) {
    auto& s = dynamic_cast<RicercaCAP&>(d);
    status = s.status().GetWindowText();
    s.list().SelectItem(1);
    return int(ui::IDOK);
  };
  EXPECT_EQ(cap.DoModal(), ui::IDOK);
  EXPECT_EQ(sent("elenco_cap"), (std::vector<std::string>{T("F")}));
  EXPECT_EQ(status, "Records trovati: 2");
  EXPECT_EQ(cap.cap, "47122");  // ordered by address: the second is VIALE DELL'APPENNINO
  EXPECT_TRUE(boxes.empty());
}

TEST_F(searches, NoMatchEmptiesTheListAndConfermaWarns) {
  RicercaComune comune(*context, nullptr);
  comune.comune = "Nowhere";
  bool still_open = false;
  std::string status;
  int rows = -1;
  on_dialog = [&](ui::Dialog& d) {
    auto& s = dynamic_cast<RicercaComune&>(d);
    status = s.status().GetWindowText();
    rows = s.list().GetItemCount();
    click(d, ui::IDOK);
    still_open = d.IsModalRunning();
    return int(ui::IDCANCEL);
  };
  EXPECT_EQ(comune.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(status, "Nessun record trovato!!!");
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(still_open);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Devi selezionare un elemento");
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING);
  EXPECT_EQ(comune.comune, "");  // the seed is gone, no result came
}

TEST_F(searches, DoubleClickReturnsTheRowAsConferma) {
  RicercaComune comune(*context, nullptr);
  comune.comune = "forl";
  on_dialog = [&](ui::Dialog& d) {
    platform::ui::user::double_click_item(dynamic_cast<RicercaComune&>(d).list(), 0);
    return ui::kNoAnswer;
  };
  EXPECT_EQ(comune.DoModal(), ui::IDOK);
  EXPECT_EQ(comune.comune, "D704 FORL\xCC FC");

  RicercaVIE vie(*context, nullptr);
  vie.comune = "FORL\xCC";
  on_dialog = [&](ui::Dialog& d) {
    platform::ui::user::double_click_item(dynamic_cast<RicercaVIE&>(d).list(), 1);
    return ui::kNoAnswer;
  };
  EXPECT_EQ(vie.DoModal(), ui::IDOK);
  // FORLÌ's streets by name: DELL'APPENNINO, ROMA, SAFFI.
  EXPECT_EQ(vie.tipo_via, "VIA");
  EXPECT_EQ(vie.via, "ROMA");
}

}  // namespace
}  // namespace velmo::testing
