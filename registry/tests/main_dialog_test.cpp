// The main dialog against the demo server: the two cards, the label, the
// dissociation, the clipboard, the log commands, the information text and
// the window as it is drawn.
#include <gtest/gtest.h>

#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "platform/ui/testing/user_driver.h"
#include "registry/peoplebook_dialog.h"
#include "registry/tests/peoplebook_fixture.h"

namespace velmo::testing {
namespace {

using main_dialog = peoplebook_fixture;

std::vector<std::string> rows_of(CReportCtrl& list) {
  std::vector<std::string> out;
  for (int r = 0; r < list.GetItemCount(); ++r)
    out.push_back(list.GetItemTextA(r, 0) + "=" + list.GetItemTextA(r, 1));
  return out;
}

const std::vector<std::string> kDemoPerson = {
    "SCHEDA ANAGRAFICA=",
    "Cognome=ROSSI",
    "Nome=MARIO",
    "Codice fiscale=RSSMRA70A01H501U",
    "Sesso=M",
    "Data e luogo di nascita=01/01/1970 - 00100 ROMA (RM)",
    "Residenza=01010 VALLEVERDE (VL), VIA DEI MILLE n.12",
    "Domicilio=01010 VALLEVERDE (VL), PIAZZA GARIBALDI n.3",
    "e-mail=mario.rossi@example.it",
    "cellulare=3331234567",
    "tel.casa=0761123456",
    "tel.ufficio=0761654321",
    "fax=0761000000",
    "sito web=www.example.it/rossi",
    "contatto msn=mrossi",
    "contatto skype=mario.rossi",
    "url immagine personale=http://127.0.0.1/rossi.jpg",
};
const std::vector<std::string> kDemoCard = {
    "SCHEDA UTENTE=",
    "e-mail=demo@example.it",
    "cellulare=3330001111",
    "tel.casa=0761111111",
    "tel.ufficio=0761222222",
    "fax=0761333333",
    "sito web=www.example.it/demo",
    "contatto msn=demo.msn",
    "contatto skype=demo.skype",
    "url immagine personale=http://127.0.0.1/demo.png",
};
const std::vector<std::string> kEmptyCard = {
    "SCHEDA UTENTE=", "e-mail=",   "cellulare=",    "tel.casa=",       "tel.ufficio=",
    "fax=",           "sito web=", "contatto msn=", "contatto skype=", "url immagine personale=",
};

// The person columns, in reply order.
const std::vector<std::string> kPersonColumns = {"COGNOME",
                                                 "NOME",
                                                 "CF_SOGGETTO",
                                                 "SESSO",
                                                 "DATA_NASCITA",
                                                 "COMU_NASCITA",
                                                 "DENOCOMU_NASCITA",
                                                 "PROV_NASCITA",
                                                 "CAP_NASCITA",
                                                 "COMU_RESIDENZA",
                                                 "DENOCOMU_RESIDENZA",
                                                 "PROV_RESIDENZA",
                                                 "CAP_RESIDENZA",
                                                 "TIPOVIA_RESIDENZA",
                                                 "VIA_RESIDENZA",
                                                 "NCIV_RESIDENZA",
                                                 "COMU_DOMICILIO",
                                                 "DENOCOMU_DOMICILIO",
                                                 "PROV_DOMICILIO",
                                                 "CAP_DOMICILIO",
                                                 "TIPOVIA_DOMICILIO",
                                                 "VIA_DOMICILIO",
                                                 "NCIV_DOMICILIO",
                                                 "EMAIL",
                                                 "CELLULARE",
                                                 "TEL_CASA",
                                                 "TEL_UFFICIO",
                                                 "FAX",
                                                 "SITOWEB",
                                                 "MSN",
                                                 "SKYPE",
                                                 "URL"};

struct shown {
  std::vector<std::string> person, card;
  bool lists_visible = false, label_visible = false;
  std::string label;
  std::string title;
};

class dialog_run : public main_dialog {
 protected:
  // Runs the main dialog for `user`; `inside` runs while it is open.
  shown run(const std::string& user, const std::function<void(CPeoplebookDlg&)>& inside = {}) {
    shown s;
    profile_context context;
    EXPECT_EQ(login(context, user), "");
    CPeoplebookDlg dlg(context);
    on_dialog = [&](ui::Dialog&) -> int {
      s.person = rows_of(dlg.person_list());
      s.card = rows_of(dlg.card_list());
      s.lists_visible = dlg.person_list().IsWindowVisible() && dlg.card_list().IsWindowVisible();
      s.label_visible = dlg.label().IsWindowVisible();
      s.label = dlg.label().GetWindowText();
      s.title = dlg.GetWindowText();
      if (inside) inside(dlg);
      return ui::IDCANCEL;
    };
    dlg.DoModal();
    return s;
  }
};

TEST_F(dialog_run, CardsOfTheDemoUserWithTheirHeaderRowsColoured) {
  start();
  const shown s = run("demo", [](CPeoplebookDlg& dlg) {
    for (CReportCtrl* list : {&dlg.person_list(), &dlg.card_list()}) {
      const CReportCtrl::row_record* header = list->record(0);
      ASSERT_NE(header, nullptr);
      for (const ui::Colour& c : header->back_colours) EXPECT_EQ(c, (ui::Colour{50, 50, 50}));
      for (const ui::Colour& c : header->text_colours) EXPECT_EQ(c, (ui::Colour{255, 255, 255}));
      EXPECT_EQ(list->GetHeaderText(0), u"NomeCampo");
      EXPECT_EQ(list->GetHeaderText(1), u"ValoreCampo");
    }
  });
  EXPECT_EQ(s.person, kDemoPerson);
  EXPECT_EQ(s.card, kDemoCard);
  EXPECT_TRUE(s.lists_visible);
  EXPECT_FALSE(s.label_visible);
  EXPECT_EQ(s.title, "Peoplebook DEMO");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(dialog_run, ServiceAnswersShapeTheLists) {
  struct Case {
    const char* name;
    const char* service;  // replaced by plain SQL; nullptr keeps the demo's
    std::string columns;
    const char* sql;
    const char* user;
    bool lists;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"no association", nullptr, "", "", "verdi", false, {}},
      {"two associations",
       "TrovaAssociazioneUtenteAnagrafica",
       "SOGGETTO:3",
       "SELECT 'S0001' UNION ALL SELECT 'S0002'",
       "demo",
       false,
       {}},
      {"no person record",
       "ElencoSoggettiAnagrafici",
       text_columns(kPersonColumns),
       "SELECT 1 WHERE 0",
       "demo",
       false,
       {"Nessuna corrispondenza con la scheda anagrafica"}},
      {"no card",
       "GetSchedaUtente",
       text_columns({"email"}),
       "SELECT 'x' WHERE 0",
       "demo",
       true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.stop();
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(g.db() + side);
    std::filesystem::copy_file(demo_dir()->file("demo.db"), g.db(),
                               std::filesystem::copy_options::overwrite_existing);
    if (c.service) {
      ASSERT_EQ(g.command({"service", kApplicationId, c.service, "1", "--columns", c.columns,
                           "--sql", c.sql}),
                0);
    }
    start();
    boxes.clear();
    const shown s = run(c.user);
    EXPECT_EQ(s.lists_visible, c.lists);
    EXPECT_EQ(s.label_visible, !c.lists);
    if (!c.lists) {
      EXPECT_EQ(s.label, "Nessun soggetto anagrafico associato");
    }
    if (std::string(c.name) == "no card") {
      EXPECT_EQ(s.person, kDemoPerson);
      EXPECT_EQ(s.card, kEmptyCard);
    }
    std::vector<std::string> seen;
    for (const seen_box& b : boxes) seen.push_back(b.text);
    EXPECT_EQ(seen, c.warnings);
  }
}

TEST_F(dialog_run, EmptyBirthDataAndDomicileLeaveOnlyTheSeparators) {
  // The person of the demo without a domicile, with birth data emptied.
  std::string select;
  for (const std::string& column : kPersonColumns) {
    const bool blank = column.find("NASCITA") != std::string::npos ||
                       column.find("DOMICILIO") != std::string::npos;
    select += std::string(select.empty() ? "" : ", ") + (blank ? "''" : column);
  }
  ASSERT_EQ(g.command({"service", kApplicationId, "ElencoSoggettiAnagrafici", "1", "--columns",
                       text_columns(kPersonColumns), "--sql",
                       "SELECT " + select + " FROM pb_soggetti WHERE soggetto = 'S0002'"}),
            0);
  start();
  const shown s = run("demo");
  ASSERT_EQ(s.person.size(), kDemoPerson.size());
  EXPECT_EQ(s.person[1], "Cognome=D'Amico");
  EXPECT_EQ(s.person[2], "Nome=Nicol\xF2");
  EXPECT_EQ(s.person[5], "Data e luogo di nascita= -   ()");
  EXPECT_EQ(s.person[7], "Domicilio=  (),   n.");
}

TEST_F(dialog_run, DissociationIsAskedDoneAndRefreshed) {
  start();
  struct Case {
    const char* name;
    int answer;
    bool fail;
    std::vector<std::string> boxes;
    bool lists_after;
  };
  const std::string ask = "Confermi la dissociazione tra utente e anagrafica?";
  const Case cases[] = {
      {"declined", ui::IDNO, false, {ask}, true},
      {"refused by the server",
       ui::IDYES,
       true,
       {ask,
        "La dissociazione tra utente corrente e soggetto anagrafico non \xE8 andata a buon fine"},
       true},
      {"done", ui::IDYES, false, {ask}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(g.command({"fail", kApplicationId, "DissociaUtenteAnagrafica", c.fail ? "9" : "0",
                         "rifiutata"}),
              0);
    boxes.clear();
    bool lists_after = false;
    run("demo", [&](CPeoplebookDlg& dlg) {
      answers = {c.answer};
      platform::ui::user::click_toolbar(dlg.toolbar(), ID_UTENTE_DISSOCIA);
      lists_after = dlg.person_list().IsWindowVisible();
    });
    std::vector<std::string> seen;
    for (const seen_box& b : boxes) seen.push_back(b.text);
    EXPECT_EQ(seen, c.boxes);
    EXPECT_EQ(lists_after, c.lists_after);
  }
  // The association is gone for good.
  EXPECT_FALSE(run("demo").lists_visible);
}

TEST_F(dialog_run, ClipboardTakesBothCardsOnlyWhenBothHaveRows) {
  start();
  ui::SetClipboardText("prima");
  run("verdi", [](CPeoplebookDlg& dlg) {
    platform::ui::user::click_toolbar(dlg.toolbar(), ID_UTENTE_APPUNTI);
  });
  EXPECT_EQ(ui::GetClipboardText(), "prima");
  EXPECT_TRUE(boxes.empty());

  run("demo", [](CPeoplebookDlg& dlg) {
    platform::ui::user::click_toolbar(dlg.toolbar(), ID_UTENTE_APPUNTI);
  });
  std::string expected;
  for (const std::string& row : kDemoPerson)
    expected += row.substr(0, row.find('=')) + ": " + row.substr(row.find('=') + 1) + "\n";
  expected += "\n";
  for (const std::string& row : kDemoCard)
    expected += row.substr(0, row.find('=')) + ": " + row.substr(row.find('=') + 1) + "\n";
  EXPECT_EQ(ui::GetClipboardText(), expected);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Tutti i dati della scheda anagrafica sono stati copiati negli appunti");
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONINFORMATION);
}

TEST_F(dialog_run, RightClickOffersTheUserMenuWhoseCommandsGoToTheDialog) {
  start();
  std::vector<int32_t> offered;
  hooks.popup_menu = [&](const ui::PopupMenuCall& call) -> int32_t {
    for (const ui::PopupMenuCall::Item& item : call.items) offered.push_back(item.id);
    return ID_UTENTE_APPUNTI;
  };
  rehook();
  for (int32_t list : {IDC_LIST_ANAGRAFICA, IDC_LIST_SCHEDA}) {
    SCOPED_TRACE(list);
    offered.clear();
    boxes.clear();
    ui::SetClipboardText("prima");
    run("demo", [&](CPeoplebookDlg& dlg) {
      CReportCtrl& rows = list == IDC_LIST_ANAGRAFICA ? dlg.person_list() : dlg.card_list();
      platform::ui::user::right_click_item(rows, 1);
    });
    std::vector<int32_t> commands;
    for (int32_t id : offered)
      if (id != 0) commands.push_back(id);
    EXPECT_EQ(commands,
              (std::vector<int32_t>{ID_UTENTE_SOGGETTO, ID_UTENTE_ASSOCIA, ID_UTENTE_DISSOCIA,
                                    ID_UTENTE_SCHEDA, ID_UTENTE_PASSWORD, ID_UTENTE_APPUNTI}));
    EXPECT_NE(ui::GetClipboardText(), "prima");
    EXPECT_EQ(boxes.size(), 1u);
  }
}

TEST_F(dialog_run, LogIsOpenedAndDeleted) {
  start();
  const std::string log = data.file("Peoplebook/log.txt");
  // "Errori" is a menu of the dialog's menu bar, which the driver cannot
  // open: its commands are run as the items run them.
  run("demo", [](CPeoplebookDlg& dlg) {
    dlg.OnConsultaLog();
    dlg.OnAzzeraLog();
    dlg.OnAzzeraLog();
    dlg.OnConsultaLog();
  });
  EXPECT_EQ(opened, std::vector<std::string>{log});
  std::vector<std::string> seen;
  for (const seen_box& b : boxes) seen.push_back(b.text);
  EXPECT_EQ(seen, (std::vector<std::string>{"Il file di log \xE8 stato cancellato",
                                            "Il file di log non \xE8 stato trovato o non esiste",
                                            "Il file di log non \xE8 stato trovato o non esiste"}));
  EXPECT_FALSE(platform::path_exists(log));
}

TEST_F(dialog_run, InformationTextNamesTheServerAndItsResource) {
  start();
  for (const std::string& resource : {std::string("gis"), std::string()}) {
    profile_context context;
    ASSERT_EQ(login(context, "demo", resource), "");
    std::string expected = "Peoplebook 3\n\nServer tarno: 127.0.0.1:" + std::to_string(g.port);
    if (!resource.empty()) expected += "\nRisorsa: gis";
    EXPECT_EQ(information_text(context), expected) << resource;
  }
  std::string label;
  run("demo", [&](CPeoplebookDlg& dlg) {
    on_dialog = [&](ui::Dialog& info) -> int {
      EXPECT_EQ(info.template_id(), IDD_FINESTRA_INFO);
      label = info.GetDlgItemText(IDC_INFO_LABEL);
      return ui::IDOK;
    };
    platform::ui::user::click_toolbar(dlg.toolbar(), ID_APP_INFO);
  });
  EXPECT_NE(label.find("Server tarno: 127.0.0.1:"), std::string::npos) << label;
}

TEST_F(dialog_run, ToolbarTooltipsComeFromTheStringResources) {
  start();
  run("demo", [](CPeoplebookDlg& dlg) {
    ASSERT_EQ(dlg.toolbar().GetButtonCount(), 7);
    EXPECT_EQ(dlg.toolbar().GetToolTip(ID_APP_INFO), u"Informazioni sull'applicazione Peoplebook");
    EXPECT_EQ(dlg.toolbar().GetToolTip(ID_UTENTE_DISSOCIA),
              u"Dissocia utente dal soggetto anagrafico");
    // The lists sit below the toolbar.
    EXPECT_GE(dlg.person_list().GetWindowRect().top, dlg.toolbar().GetWindowRect().bottom);
  });
  ui::resources::add_string(61001, u"prompt\nsuggerimento");
  ui::resources::add_string(61002, u"\nsenza prompt");
  ui::resources::add_string(61003, std::u16string(100, u'x'));
  EXPECT_EQ(command_tooltip(61001), u"suggerimento");
  EXPECT_EQ(command_tooltip(61002), u"\nsenza prompt");
  EXPECT_EQ(command_tooltip(61003), std::u16string(80, u'x'));
}

// The main window opens where the desktop centres it, not at the screen's
// corner, and the dialogs it opens are centred on it.
TEST_F(dialog_run, OpensCentredAndItsDialogsCentredOnIt) {
  start();
  profile_context context;
  ASSERT_EQ(login(context, "demo"), "");
  CPeoplebookDlg main(context);
  ui::Rect main_at, password_at;
  on_dialog = [&](ui::Dialog& d) -> int {
    if (&d == &main) {
      main_at = main.GetWindowRect();
      platform::ui::user::click_toolbar(main.toolbar(), ID_UTENTE_PASSWORD);
      return int(ui::IDCANCEL);
    }
    password_at = d.GetWindowRect();
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDCANCEL));
    return ui::kNoAnswer;
  };
  main.DoModal();
  EXPECT_GT(main_at.left, 0);
  EXPECT_GT(main_at.top, 0);
  ASSERT_GT(password_at.Width(), 0) << "the password change did not open";
  EXPECT_NEAR((password_at.left + password_at.right) / 2, (main_at.left + main_at.right) / 2, 2);
  EXPECT_NEAR((password_at.top + password_at.bottom) / 2, (main_at.top + main_at.bottom) / 2, 2);
}

TEST_F(dialog_run, ScreenshotOfTheDemoUsersCards) {
  start();
  run("demo", [](CPeoplebookDlg& dlg) {
    ui::pump_until_idle();
    std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(dlg);
    ASSERT_NE(shot, nullptr);
    expect_golden(*shot, "peoplebook_main.png");
  });
}

}  // namespace
}  // namespace velmo::testing
