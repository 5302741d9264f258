// The association dialog and the user card editor against the demo
// server, and the main dialog's commands that open them and the person
// editor.
#include <gtest/gtest.h>

#include "mapctl/map_layer.h"
#include "platform/ui/controls.h"
#include "registry/association.h"
#include "registry/control_helpers.h"
#include "registry/peoplebook_dialog.h"
#include "registry/peoplebook_resources.h"
#include "registry/person_editor.h"
#include "registry/tests/editor_fixture.h"
#include "registry/user_card.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {
namespace {

using association = editor_fixture;

const std::string kRossi = "RSSMRA70A01H501U";
const std::string kBianchi = "BNCNNA75D41L219K";

// The person user "demo" is associated with, as the server says.
std::string associated(profile_context& context) {
  bin_store p(1);
  p.put_string("demo");
  p.finish();
  map_layer* a = context.query_service("TrovaAssociazioneUtenteAnagrafica", &p);
  if (!a || a->count() != 1) return "";
  a->first();
  return a->get_text("SOGGETTO");
}

TEST_F(association, EmptyFiltersListEveryoneAndSelectTheFirst) {
  AssociaSoggetto dialog(*context, nullptr);
  std::vector<std::string> rows;
  std::string label, title;
  on_dialog = [&](ui::Dialog&) {
    for (int r = 0; r < dialog.list().GetItemCount(); ++r) {
      std::string row;
      for (int c = 0; c < 6; ++c) row += dialog.list().GetItemTextA(r, c) + "|";
      rows.push_back(row);
    }
    label = dialog.label().GetWindowText();
    title = dialog.GetWindowText();
    return int(ui::IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(sent("ElencoSoggettiAnagrafici"),
            (std::vector<std::string>{T("") + I(1) + T("") + I(1) + T("") + I(1)}));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      kBianchi + "|BIANCHI|ANNA|01/04/1975 TORINO TO|VALLEVERDE VL|TORINO TO|",
                      "DMCNCL80M15F205X|D'Amico|Nicol\xF2|15/08/1980 MILANO MI|VALLEVERDE VL||",
                      kRossi + "|ROSSI|MARIO|01/01/1970 ROMA RM|VALLEVERDE VL|VALLEVERDE VL|"}));
  EXPECT_EQ(label, "Soggetto selezionato: BIANCHI ANNA (" + kBianchi + ")");
  EXPECT_EQ(title, "Associa un soggetto anagrafico all'utente DEMO");
  EXPECT_EQ(dialog.cf_soggetto, kBianchi);
}

TEST_F(association, PresetSubjectIsSelectedAndConfirmingItAssociatesItAgain) {
  AssociaSoggetto dialog(*context, nullptr);
  dialog.cf_soggetto = kRossi;
  dialog.cognome = "ROSSI";
  dialog.nome = "MARIO";
  std::string label;
  std::vector<int> selected;
  on_dialog = [&](ui::Dialog&) {
    label = dialog.label().GetWindowText();
    dialog.list().GetSelectedItems(selected);
    return int(ui::IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), ui::IDOK);
  EXPECT_EQ(sent("ElencoSoggettiAnagrafici"),
            (std::vector<std::string>{T("ROSSI") + I(0) + T("MARIO") + I(0) + T("") + I(1)}));
  EXPECT_EQ(label, "Soggetto selezionato: ROSSI MARIO (" + kRossi + ")");
  EXPECT_EQ(selected, (std::vector<int>{0}));
  EXPECT_EQ(sent("DissociaUtenteAnagrafica"), (std::vector<std::string>{T("demo")}));
  EXPECT_EQ(sent("AssociaUtenteAnagrafica"), (std::vector<std::string>{T("demo") + T(kRossi)}));
  EXPECT_EQ(associated(*context), "S0001");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(association, NoRowWarnsAndAFailedChangeBindsThePreviousPersonAgain) {
  // The new binding fails for Anna Bianchi only (a null person breaks the
  // insert); the old one, by key, goes through.
  ASSERT_EQ(g.command({"service", kApplicationId, "AssociaUtenteAnagrafica", "2", "--parameters",
                       "u:3,cf:3", "--sql",
                       "INSERT INTO pb_associazioni(utente, soggetto) SELECT ?1, CASE WHEN ?2 = '" +
                           kBianchi +
                           "' THEN NULL ELSE (SELECT soggetto FROM pb_soggetti WHERE "
                           "cf_soggetto = ?2 OR soggetto = ?2) END"}),
            0);
  AssociaSoggetto dialog(*context, nullptr);
  dialog.cognome = "nobody";
  bool open_without_row = false, open_after_failure = false;
  on_dialog = [&](ui::Dialog& d) {
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    open_without_row = d.IsModalRunning();
    set_field_text(*d.GetDlgItem(IDC_ASSOCIA_COGNOME), "bian");
    platform::ui::user::click(*d.Item<ui::Button>(IDC_RICARICA));
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    open_after_failure = d.IsModalRunning();
    return int(ui::IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(open_without_row);
  EXPECT_TRUE(open_after_failure);
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{
                "Selezionare un elemento",
                "L'associazione con il soggetto anagrafico non \xE8 andata a buon fine"}));
  EXPECT_EQ(sent("AssociaUtenteAnagrafica"),
            (std::vector<std::string>{T("demo") + T(kBianchi), T("demo") + T("S0001")}));
  EXPECT_EQ(associated(*context), "S0001");
}

TEST_F(association, UserCardSendsElevenValuesAndStaysOpenOnFailure) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, std::string>> typed;
    bool fail;
    std::string params;
    int result;
  };
  const std::string e = T("");
  const Case cases[] = {
      {"all empty", {}, false, T("demo") + e + e + e + e + e + e + e + e + e + T("demo"), ui::IDOK},
      {"typed",
       {{IDC_EMAIL, " a@b.it "},
        {IDC_CELLULARE, "333"},
        {IDC_TEL_CASA, "0543"},
        {IDC_TEL_UFFICIO, "0544"},
        {IDC_FAX, "0545"},
        {IDC_SITOWEB, "http://s.it"},
        {IDC_SCHEDA_MSN, "m%sn"},
        {IDC_SCHEDA_SKYPE, "Sky"},
        {IDC_SCHEDA_URL, "http://u/x.gif"}},
       false,
       T("demo") + T("a@b.it") + T("333") + T("0543") + T("0544") + T("0545") + T("http://s.it") +
           T("msn") + T("Sky") + T("http://u/x.gif") + T("demo"),
       ui::IDOK},
      {"refused",
       {},
       true,
       T("demo") + e + e + e + e + e + e + e + e + e + T("demo"),
       ui::IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(g.command({"fail", kApplicationId, "AggiornaSchedaUtente", c.fail ? "9" : "0", "no"}),
              0);
    ModificaSchedaUtente card(*context, nullptr);
    bool open = false;
    on_dialog = [&](ui::Dialog& d) {
      for (int32_t id : {IDC_EMAIL, IDC_CELLULARE, IDC_TEL_CASA, IDC_TEL_UFFICIO, IDC_FAX,
                         IDC_SITOWEB, IDC_SCHEDA_MSN, IDC_SCHEDA_SKYPE, IDC_SCHEDA_URL})
        set_field_text(*d.GetDlgItem(id), "");
      for (const auto& [id, text] : c.typed) set_field_text(*d.GetDlgItem(id), text);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      open = d.IsModalRunning();
      return open ? int(ui::IDCANCEL) : ui::kNoAnswer;
    };
    EXPECT_EQ(card.DoModal(), c.result);
    EXPECT_EQ(open, c.fail);
    EXPECT_EQ(sent("AggiornaSchedaUtente"), (std::vector<std::string>{c.params}));
    EXPECT_EQ(box_texts(), c.fail ? std::vector<std::string>{"Errore in fase di aggiornamento"}
                                  : std::vector<std::string>{});
  }
}

TEST_F(association, MainDialogOpensTheEditorsFilledFromTheCards) {
  CPeoplebookDlg main(*context);
  std::vector<std::string> card, person;
  std::string title, preset;
  on_dialog = [&](ui::Dialog& d) -> int {
    if (d.template_id() == IDD_PEOPLEBOOK_DIALOG) {
      main.OnScheda();
      main.OnSoggetto();
      main.OnAssocia();
      return int(ui::IDCANCEL);
    }
    if (d.template_id() == IDD_SCHEDA_UTENTE) {
      for (int32_t id : {IDC_EMAIL, IDC_CELLULARE, IDC_SITOWEB, IDC_SCHEDA_URL})
        card.push_back(d.GetDlgItem(id)->GetWindowText());
      title = d.GetWindowText();
    }
    if (d.template_id() == IDD_ADD_EDIT_SOGGETTO)
      for (int32_t id : {IDC_PERS_COGNOME, IDC_PERS_CF, IDC_RES_VIA, IDC_DOM_TIPOVIA})
        person.push_back(d.GetDlgItem(id)->GetWindowText());
    if (d.template_id() == IDD_ASSOCIA_SOGGETTO)
      preset = dynamic_cast<AssociaSoggetto&>(d).cf_soggetto;
    return int(ui::IDCANCEL);
  };
  main.DoModal();
  EXPECT_EQ(card, (std::vector<std::string>{"demo@example.it", "3330001111", "www.example.it/demo",
                                            "http://127.0.0.1/demo.png"}));
  EXPECT_EQ(title, "Scheda utente DEMO");
  EXPECT_EQ(person, (std::vector<std::string>{"ROSSI", kRossi, "DEI MILLE", "PIAZZA"}));
  EXPECT_EQ(preset, kRossi);
}

TEST_F(association, CreatingAPersonAssociatesItWithTheUser) {
  CPeoplebookDlg main(*context);
  bool lists_after = false;
  std::string person_after;
  on_dialog = [&](ui::Dialog& d) -> int {
    if (d.template_id() == IDD_PEOPLEBOOK_DIALOG) {
      main.OnDissocia();  // answered Yes: no person any more
      main.OnSoggetto();
      lists_after = main.person_list().IsWindowVisible();
      person_after = main.person_list().GetItemTextA(3, 1);
      return int(ui::IDCANCEL);
    }
    const std::pair<int32_t, std::string> fields[] = {{IDC_PERS_COGNOME, "neri"},
                                                      {IDC_PERS_NOME, "ada"},
                                                      {IDC_PERS_CF, "nrxdaa90a41d704k"},
                                                      {IDC_NASC_CODICE, "D704"},
                                                      {IDC_NASC_CAP, "47121"}};
    for (const auto& [id, text] : fields) set_field_text(*d.GetDlgItem(id), text);
    d.Item<ui::DateTimeCtrl>(IDC_PERS_DATA)->SetTime({1990, 1, 25});
    return int(ui::IDOK);
  };
  answers = {ui::IDYES, ui::IDYES};
  main.DoModal();
  EXPECT_TRUE(lists_after);
  EXPECT_EQ(person_after, "NRXDAA90A41D704K");
  EXPECT_EQ(sent("AssociaUtenteAnagrafica"),
            (std::vector<std::string>{T("demo") + T("NRXDAA90A41D704K")}));
}

TEST_F(association, ANewPersonRefusedLeavesTheUserWithThePersonHeHad) {
  // "demo" keeps his association, but its person cannot be read: the main
  // dialog offers the creation; binding the new person then fails.
  ASSERT_EQ(
      g.command({"service", kApplicationId, "ElencoSoggettiAnagrafici", "1", "--columns",
                 text_columns(std::vector<std::string>(kPersonFields.begin(), kPersonFields.end())),
                 "--sql", "SELECT 1 WHERE 0"}),
      0);
  ASSERT_EQ(g.command({"service", kApplicationId, "AssociaUtenteAnagrafica", "2", "--parameters",
                       "u:3,cf:3", "--sql",
                       "INSERT INTO pb_associazioni(utente, soggetto) SELECT ?1, (SELECT soggetto "
                       "FROM pb_soggetti WHERE soggetto = ?2)"}),
            0);
  CPeoplebookDlg main(*context);
  on_dialog = [&](ui::Dialog& d) -> int {
    if (d.template_id() == IDD_PEOPLEBOOK_DIALOG) {
      EXPECT_FALSE(main.person_list().IsWindowVisible());
      main.OnSoggetto();
      return int(ui::IDCANCEL);
    }
    const std::pair<int32_t, std::string> fields[] = {{IDC_PERS_COGNOME, "neri"},
                                                      {IDC_PERS_NOME, "ada"},
                                                      {IDC_PERS_CF, "nrxdaa90a41d704k"},
                                                      {IDC_NASC_CODICE, "D704"},
                                                      {IDC_NASC_CAP, "47121"}};
    for (const auto& [id, text] : fields) set_field_text(*d.GetDlgItem(id), text);
    d.Item<ui::DateTimeCtrl>(IDC_PERS_DATA)->SetTime({1990, 1, 25});
    return int(ui::IDOK);
  };
  answers = {ui::IDOK, ui::IDYES};  // the unreadable person, the missing data
  main.DoModal();
  EXPECT_EQ(sent("DissociaUtenteAnagrafica"), (std::vector<std::string>{T("demo")}));
  EXPECT_EQ(sent("AssociaUtenteAnagrafica"),
            (std::vector<std::string>{T("demo") + T("NRXDAA90A41D704K"), T("demo") + T("S0001")}));
  EXPECT_EQ(box_texts().back(),
            "L'associazione con il soggetto anagrafico non \xE8 andata a buon fine");
  EXPECT_EQ(associated(*context), "S0001");
}

}  // namespace
}  // namespace velmo::testing
