// The main dialog and the chooser, answered by the modal hooks: what each
// application may do, the work folder, and the outcome of the server dialog
// (against the real GIS server on loopback).
#include "setupdesk/main_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/ui/list_ctrl.h"
#include "setupdesk/choose_app.h"
#include "setupdesk/server_dialog.h"
#include "setupdesk/tests/setupdesk_fixture.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::registry_values;
using testing::repository_block;
using testing::set_registry_values;
using values = std::map<std::string, std::string>;

constexpr const char* kNotAvailable = "Funzionalit\xE0 non disponibile!!!";

// A list's rows as "name=value".
std::vector<std::string> rows_of(CSetupdeskDlg& d, int32_t id) {
  std::vector<std::string> out;
  auto* list = d.Item<ui::ListCtrl>(id);
  for (int r = 0; r < list->GetItemCount(); ++r)
    out.push_back(list->GetItemText(r, 0) + "=" + list->GetItemText(r, 1));
  return out;
}

std::vector<std::string> profile_rows(const std::string& address, const std::string& port,
                                      const std::string& resource, const std::string& connection,
                                      const std::string& user) {
  return {"Indirizzo IP=" + address, "Porta=" + port, "Risorsa=" + resource,
          "Connessione=" + connection, "Utente=" + user};
}

class MainDialog : public testing::setupdesk_fixture {
 protected:
  static void SetUpTestSuite() {
    g = new velmo::testing::gisserver_process;
    for (const char* app : {"lpis_a", "lpis_b"})
      ASSERT_EQ(g->command({"app", app, "0", "1", "--announce", "copia_gis"}), 0);
    ASSERT_TRUE(g->start());
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  void SetUp() override {
    setupdesk_fixture::SetUp();
    write_repository(repository_block("Prova", "127.0.0.1", g->port));
  }

  // Runs the main dialog for the application; `drive` answers it, `server`
  // (when given) the server dialog it opens.
  void run(setupdesk_state& state, const std::function<void(CSetupdeskDlg&)>& drive,
           const std::function<void(FinestraConfigurazioneServer&)>& server = {}) {
    hooks.dialog = [&, server](ui::Dialog& d) {
      if (auto* s = dynamic_cast<FinestraConfigurazioneServer*>(&d)) {
        EXPECT_TRUE(server) << "no server dialog expected";
        if (server) server(*s);
        return s->IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
      }
      auto* main = dynamic_cast<CSetupdeskDlg*>(&d);
      EXPECT_NE(main, nullptr);
      if (main) drive(*main);
      return ui::IDCANCEL;
    };
    rehook();
    CSetupdeskDlg dlg(state);
    dlg.DoModal();
  }
  static std::string status(CSetupdeskDlg& d) {
    ui::Wnd* s = d.GetDlgItem(IDC_STATUS);
    return s->IsWindowVisible() ? s->GetWindowText() : "(hidden) " + s->GetWindowText();
  }
  static void press(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }

  static velmo::testing::gisserver_process* g;
};
velmo::testing::gisserver_process* MainDialog::g = nullptr;

TEST_F(MainDialog, WhatEachApplicationMayDo) {
  const values stored = {{"PROD_INDIRIZZO", "10.0.0.1"}, {"PROD_PORTA", "81"}, {"PROD_CONN", "a"},
                         {"LPIS_INDIRIZZO", "10.0.0.2"}, {"LPIS_PORTA", "82"}, {"LPIS_CONN", "b"},
                         {"INDIRIZZO", "10.0.0.3"},      {"PORTA", "83"},      {"CONN", "c"},
                         {"SERVER", "10.0.0.4"},         {"PORT", "84"},       {"USERNAME", "u"},
                         {"TEMP_FOLDER", "/lavoro/"}};
  for (const char* key : {"Software\\VELMO\\lpis_rilascio", "Software\\VELMO\\copia_gis",
                          "Software\\VELMO\\vonk_manager", "Software\\VELMO\\TolmviewV2\\USER"})
    set_registry_values(key, stored);
  const auto kind1 = profile_rows("10.0.0.2", "82", "", "b", "");
  struct Case {
    const char* app;
    std::vector<std::string> list0, list1;
    const char* folder_label;
    bool configure0, folder;
  } cases[] = {
      {"lpis_rilascio", profile_rows("10.0.0.1", "81", "", "a", ""), kind1, "[/lavoro/]", true,
       true},
      {"copia_gis", profile_rows("10.0.0.1", "81", "", "a", ""), kind1,
       "[ NESSUNA CARTELLA DI APPOGGIO SELEZIONATA ]", false, false},
      {"vonk_manager",
       {},
       profile_rows("10.0.0.3", "83", "", "c", ""),
       "[ NESSUNA CARTELLA DI APPOGGIO SELEZIONATA ]",
       false,
       false},
      {"tolmviewv2",
       {},
       profile_rows("10.0.0.4", "84", "", "", "u"),
       "[ NESSUNA CARTELLA DI APPOGGIO SELEZIONATA ]",
       false,
       false},
  };
  for (const Case& c : cases) {
    auto state = fresh_state(c.app);
    hooks.chooser = [](const ui::ChooserCall&) { return std::optional<std::u16string>(); };
    run(*state, [&](CSetupdeskDlg& d) {
      EXPECT_EQ(d.GetWindowTextW(), u"Centro di configurazione unico");
      EXPECT_EQ(rows_of(d, IDC_LIST_PROD), c.list0) << c.app;
      EXPECT_EQ(rows_of(d, IDC_LIST_LPIS), c.list1) << c.app;
      EXPECT_EQ(d.Item<ui::ListCtrl>(IDC_LIST_LPIS)->GetColumnHeading(1), u"Valore Parametro");
      EXPECT_NE(d.Item<ui::ListCtrl>(IDC_LIST_LPIS)->GetExtendedStyle() & ui::LVS_EX_GRIDLINES, 0u);
      EXPECT_EQ(d.GetDlgItemText(IDC_FOLDER), c.folder_label) << c.app;
      EXPECT_EQ(status(d), "(hidden) ") << c.app;
      if (!c.configure0) {
        press(d, IDC_CONFIGURA_PROD);
        EXPECT_EQ(status(d), kNotAvailable) << c.app;
      }
      press(d, IDC_SELEZIONA);
      EXPECT_EQ(status(d), c.folder ? "Cartella di appoggio non modificata" : kNotAvailable)
          << c.app;
    });
    EXPECT_EQ(state->connection[1], c.list1[3].substr(12)) << c.app;
    EXPECT_EQ(state->server[1], c.list1[0].substr(13) + ":" + c.list1[1].substr(6)) << c.app;
  }
}

TEST_F(MainDialog, AChosenFolderIsStoredWithASeparatorAndBecomesTheCurrentOne) {
  const std::string before = platform::current_folder();
  platform::temp_dir chosen;
  std::u16string initial;
  hooks.chooser = [&](const ui::ChooserCall& c) {
    EXPECT_EQ(c.kind, ui::ChooserKind::Folder);
    initial = c.initial;
    return std::optional<std::u16string>(platform::cp1252_to_utf16(chosen.path()));
  };
  set_registry_values("Software\\VELMO\\quillo_lt", {{"TEMP_FOLDER", "/prima/"}});
  auto state = fresh_state("quillo_lt");
  run(*state, [&](CSetupdeskDlg& d) {
    press(d, IDC_SELEZIONA);
    EXPECT_EQ(status(d), "Cartella di appoggio salvata correttamente nel registro");
    EXPECT_EQ(d.GetDlgItemText(IDC_FOLDER), "[" + chosen.path() + "/]");
  });
  EXPECT_EQ(initial, u"/prima/");
  EXPECT_EQ(state->work_folder, chosen.path() + "/");
  EXPECT_EQ(registry_values("Software\\VELMO\\quillo_lt"),
            (values{{"TEMP_FOLDER", chosen.path() + "/"}}));
  EXPECT_EQ(platform::current_folder(), chosen.path());
  ASSERT_TRUE(platform::set_current_folder(before));
}

TEST_F(MainDialog, AKeyThatCannotBeReadShowsEmptyValues) {
  set_registry_values("Software\\VELMO\\lpis_rilascio",
                      {{"LPIS_INDIRIZZO", "10.0.0.2"}, {"LPIS_PORTA", "82"}, {"LPIS_CONN", "b"}});
  auto state = fresh_state("lpis_rilascio");
  run(*state, [](CSetupdeskDlg&) {});
  // Quillo has no key: its lists do not show what lpis_rilascio's read left.
  state->key = fresh_state("quillo_lt")->key;
  run(*state, [&](CSetupdeskDlg& d) {
    EXPECT_EQ(rows_of(d, IDC_LIST_LPIS), profile_rows("", "", "", "", ""));
    EXPECT_EQ(rows_of(d, IDC_LIST_PROD), profile_rows("", "", "", "", ""));
  });
}

TEST_F(MainDialog, TheServerDialogsOutcomeFillsTheListOnlyWhenSaved) {
  auto state = fresh_state("copia_gis");
  std::vector<std::string> shown_before;
  run(
      *state,
      [&](CSetupdeskDlg& d) {
        shown_before = rows_of(d, IDC_LIST_LPIS);
        // Closed without saving, after choosing a server and a connection.
        press(d, IDC_CONFIGURA_LPIS);
        EXPECT_EQ(rows_of(d, IDC_LIST_LPIS), shown_before);
        EXPECT_EQ(status(d), "(hidden) ");
        EXPECT_FALSE(registry_values("Software\\VELMO\\copia_gis"));
        // Saved.
        press(d, IDC_CONFIGURA_LPIS);
        EXPECT_EQ(status(d), "Configurazione server salvata correttamente");
        EXPECT_EQ(rows_of(d, IDC_LIST_LPIS),
                  profile_rows("127.0.0.1", std::to_string(g->port), "", "lpis_b", "rossi"));
      },
      [&, tries = 0](FinestraConfigurazioneServer& s) mutable {
        platform::ui::user::choose(*s.Item<ui::ComboBox>(IDC_SERVER_LIST), 0);
        platform::ui::user::choose(*s.Item<ui::ComboBox>(IDC_CONNECTION_LIST), 1);
        platform::ui::user::type_into(*s.GetDlgItem(IDC_USER_NAME), std::string("rossi"));
        if (tries++ == 1) press(s, IDC_SALVA);
      });
  EXPECT_EQ(state->connection[1], "lpis_b");
  EXPECT_EQ(state->server[1], "127.0.0.1:" + std::to_string(g->port));
  EXPECT_EQ(state->result_message, "");
  EXPECT_EQ(boxes, (std::vector<std::string>(2, "Nessuna configurazione caricata da registro")))
      << "no key at either opening";
}

TEST_F(MainDialog, TheChooserWarnsWithoutAChoiceAndStaysOpenAfterTheMainDialog) {
  setupdesk_state state;
  int main_dialogs = 0;
  hooks.dialog = [&](ui::Dialog& d) {
    if (dynamic_cast<CSetupdeskDlg*>(&d)) {
      ++main_dialogs;
      EXPECT_EQ(state.chosen_app(), "tolmviewv2");
      return ui::IDCANCEL;
    }
    auto* chooser = dynamic_cast<CChooseApp*>(&d);
    EXPECT_NE(chooser, nullptr);
    if (!chooser) return ui::IDCANCEL;
    EXPECT_EQ(d.GetWindowTextW(), u"VELMO Configurator");
    EXPECT_EQ(d.GetDlgItemText(IDC_CHOOSE_LABEL), "Selezionare l'applicazione da configurare");
    for (const application_row& a : applications()) EXPECT_EQ(d.IsDlgButtonChecked(a.button), 0);
    press(d, ui::IDOK);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Attenzione: nessun software selezionato!!!"}));
    EXPECT_TRUE(d.IsModalRunning());
    press(d, 1025);
    EXPECT_EQ(state.key.registry_maker_path, "VELMO\\TolmviewV2\\USER");
    press(d, ui::IDOK);
    press(d, ui::IDOK);  // the choice stays after the main dialog
    EXPECT_TRUE(d.IsModalRunning());
    press(d, 1017);
    EXPECT_EQ(state.chosen_app(), "lpis_rilascio");
    press(d, IDC_ESCI);
    EXPECT_FALSE(d.IsModalRunning());
    return ui::kNoAnswer;
  };
  rehook();
  CChooseApp chooser(state);
  EXPECT_EQ(chooser.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(main_dialogs, 2);
  EXPECT_EQ(state.chosen_app(), "") << "Esci clears the choice";
}

}  // namespace
}  // namespace velmo
