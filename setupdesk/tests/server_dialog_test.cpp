// The server configuration dialog against the real GIS server on loopback:
// the servers of a test repository, the connections the hello announces
// for lpis_rilascio (lpis_a, lpis_b, lpis_c) and tolmviewv2, the test
// login's results, and what a save leaves in the registry.
#include "setupdesk/server_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "server/server_session.h"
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

const std::vector<std::string> kLpis = {"lpis_a", "lpis_b", "lpis_c"};

TEST(PreselectConnection, StoredElseByTheOtherProfile) {
  const std::vector<std::string> one = {"lpis_a"}, two = {"lpis_a", "lpis_b"};
  struct Case {
    const char* what;
    std::vector<std::string> offered;
    const char* stored;
    bool same_server;
    const char* other;
    int chosen;
  } cases[] = {
      {"none offered", {}, "lpis_a", true, "", -1},
      {"stored offered", kLpis, "lpis_c", true, "lpis_a", 2},
      {"other servers: the first", kLpis, "altro", false, "lpis_a", 0},
      {"other servers, stored offered", kLpis, "lpis_b", false, "lpis_a", 1},
      {"one server, one connection", one, "altro", true, "lpis_a", 0},
      {"one server, two, the first the other's", two, "altro", true, "lpis_a", 1},
      {"one server, three, the first the other's", kLpis, "", true, "lpis_a", 1},
      {"one server, three, the first not the other's", kLpis, "", true, "lpis_b", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(preselect_connection(c.offered, c.stored, c.same_server, c.other), c.chosen)
        << c.what;
}

class ServerDialog : public testing::setupdesk_fixture {
 protected:
  static void SetUpTestSuite() {
    g = new velmo::testing::gisserver_process;
    for (const std::string& app : kLpis)
      ASSERT_EQ(g->command({"app", app, "0", "1", "--announce", "lpis_rilascio"}), 0);
    ASSERT_EQ(g->command({"app", "tolmviewv2", "0", "1", "--announce", "tolmviewv2"}), 0);
    ASSERT_TRUE(g->start({"--resource", "gis"}));
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  void SetUp() override {
    setupdesk_fixture::SetUp();
    write_repository(repository_block("Prova", "127.0.0.1", g->port, "gis"));
  }

  // Runs the dialog for the application and kind with `drive` as its hook.
  int run(setupdesk_state& state, int kind,
          const std::function<void(FinestraConfigurazioneServer&)>& drive) {
    state.profile_kind = kind;
    hooks.dialog = [&](ui::Dialog& d) {
      auto* dlg = dynamic_cast<FinestraConfigurazioneServer*>(&d);
      EXPECT_NE(dlg, nullptr);
      if (dlg) drive(*dlg);
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    rehook();
    FinestraConfigurazioneServer dlg(state);
    return dlg.DoModal();
  }
  static void choose(ui::Dialog& d, int32_t id, int index) {
    platform::ui::user::choose(*d.Item<ui::ComboBox>(id), index);
  }
  static void type(ui::Dialog& d, const std::string& user, const std::string& password) {
    platform::ui::user::type_into(*d.GetDlgItem(IDC_USER_NAME), std::string(user));
    platform::ui::user::type_into(*d.GetDlgItem(IDC_PASSWORD), std::string(password));
  }
  static void press(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }
  std::string port() const { return std::to_string(g->port); }

  static velmo::testing::gisserver_process* g;
};
velmo::testing::gisserver_process* ServerDialog::g = nullptr;

TEST_F(ServerDialog, TheConnectionTestsResultsAndTheMendedNewerServer) {
  struct Case {
    const char* password;
    int refuse_catalogue;  // the next catalogue refused with it; 0 none
    std::string box;
  } cases[] = {
      {"secret", 0, "Test di connessione eseguito con successo"},
      {"wrong", 0, "Nome utente/password errato"},
      {"secret", 1, "Il server non riconosce il servizio richiesto"},
      // 101 comes before any password check: never a success.
      {"wrong", 2,
       "Il server \xE8 troppo 'recente' per il client corrente, \xE8 necessario aggiornare il "
       "software."},
      {"secret", 5, "Errore in fase di connessione al server remoto"},
  };
  auto state = fresh_state("lpis_rilascio");
  const int logins = g->stat("login lpis_a ok");
  const int closes = g->stat("close");
  run(*state, 1, [&](FinestraConfigurazioneServer& d) {
    EXPECT_EQ(boxes, (std::vector<std::string>{"Nessuna configurazione caricata da registro"}));
    EXPECT_EQ(combo_items(d, IDC_SERVER_LIST), (std::vector<std::string>{"Prova (127.0.0.1)"}));
    choose(d, IDC_SERVER_LIST, 0);
    EXPECT_EQ(combo_items(d, IDC_CONNECTION_LIST), kLpis);
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_CONNECTION_LIST)->GetCurSel(), 0);
    EXPECT_EQ(state->server[1], "127.0.0.1:" + port());
    for (const Case& c : cases) {
      boxes.clear();
      if (c.refuse_catalogue) {
        EXPECT_TRUE(g->refuse_catalogue(c.refuse_catalogue));
      }
      type(d, "rossi", c.password);
      press(d, IDC_CONNETTI);
      EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.password << " " << c.refuse_catalogue;
      EXPECT_TRUE(d.IsModalRunning());
      EXPECT_EQ(state->session.connection_id, 0) << "no connection is left open";
      EXPECT_TRUE(state->session.password.empty()) << "wiped after the test";
    }
  });
  EXPECT_EQ(g->stat("login lpis_a ok"), logins + 1) << "one login went through";
  EXPECT_EQ(g->stat("close"), closes + 1 + 5) << "the listing's session and each test's closed";
  EXPECT_FALSE(state->session.has_engine()) << "closing drops the engine";
  EXPECT_FALSE(registry_values("Software\\VELMO\\lpis_rilascio")) << "a test saves nothing";
}

TEST_F(ServerDialog, SavingStoresTheProfileButNeverThePassword) {
  set_registry_values("Software\\VELMO\\lpis_rilascio", {{"LPIS_INDIRIZZO", "127.0.0.1"},
                                                         {"LPIS_PORTA", port()},
                                                         {"LPIS_PROXY", "vecchia"},
                                                         {"LPIS_CONN", "lpis_c"},
                                                         {"LPIS_UTENTE", "verdi"},
                                                         {"PROD_CONN", "lpis_a"}});
  auto state = fresh_state("lpis_rilascio");
  const int result = run(*state, 1, [&](FinestraConfigurazioneServer& d) {
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.GetWindowTextW(), u"Configurazione server LPIS");
    // The stored server, user, resource and connection, chosen at opening.
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_SERVER_LIST)->GetCurSel(), 0);
    EXPECT_EQ(text_of(d, IDC_USER_NAME), u"verdi");
    EXPECT_EQ(text_of(d, IDC_RESOURCE), u"vecchia");
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_CONNECTION_LIST)->GetCurSel(), 2);
    choose(d, IDC_CONNECTION_LIST, 1);
    // Typed but never tested: saved all the same.
    type(d, "rossi", "mai salvata");
    press(d, IDC_SALVA);
    EXPECT_FALSE(d.IsModalRunning()) << "a save closes the dialog";
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(state->result_message, "Configurazione server salvata correttamente");
  EXPECT_EQ(registry_values("Software\\VELMO\\lpis_rilascio"),
            (values{{"LPIS_INDIRIZZO", "127.0.0.1"},
                    {"LPIS_PORTA", port()},
                    {"LPIS_PROXY", "gis"},  // the chosen server's, not the shown one
                    {"LPIS_CONN", "lpis_b"},
                    {"LPIS_UTENTE", "rossi"},
                    {"PROD_CONN", "lpis_a"}}));
  EXPECT_EQ(state->profile.password, "");
  EXPECT_EQ(state->profile.server_name, "Prova");
}

TEST_F(ServerDialog, BothProfilesOnOneServerPreselectTheOtherConnection) {
  auto state = fresh_state("lpis_rilascio");
  set_registry_values("Software\\VELMO\\lpis_rilascio",
                      {{"LPIS_INDIRIZZO", "127.0.0.1"}, {"LPIS_PORTA", port()}});
  // As the main dialog leaves them: kind 0 on this server with lpis_a.
  state->server[0] = "127.0.0.1:" + port();
  state->connection[0] = "lpis_a";
  run(*state, 1, [&](FinestraConfigurazioneServer& d) {
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_CONNECTION_LIST)->GetCurSel(), 1);
    EXPECT_EQ(state->session.connection_name, "lpis_b");
  });
  // Kind 0 on another server: the first connection.
  state->server[0] = "10.9.9.9:80";
  run(*state, 1, [&](FinestraConfigurazioneServer& d) {
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_CONNECTION_LIST)->GetCurSel(), 0);
  });
}

TEST_F(ServerDialog, AnUnreachableServerLeavesTheConnectionsAsTheyWere) {
  velmo::testing::gisserver_process gone;
  ASSERT_TRUE(gone.start());
  const int32_t dead_port = gone.port;
  gone.stop();
  write_repository(repository_block("Prova", "127.0.0.1", g->port, "gis") +
                   repository_block("Spento", "127.0.0.1", dead_port));
  auto state = fresh_state("lpis_rilascio");
  run(*state, 1, [&](FinestraConfigurazioneServer& d) {
    choose(d, IDC_SERVER_LIST, 0);
    ASSERT_EQ(combo_items(d, IDC_CONNECTION_LIST), kLpis);
    choose(d, IDC_CONNECTION_LIST, 2);
    boxes.clear();
    choose(d, IDC_SERVER_LIST, 1);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{
                  "Si \xE8 verificato un errore durante la connessione al server selezionato!"}));
    EXPECT_EQ(combo_items(d, IDC_CONNECTION_LIST), kLpis);
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_CONNECTION_LIST)->GetCurSel(), 2);
    // The server chosen is the one that did not answer; its test says so.
    boxes.clear();
    type(d, "rossi", "secret");
    press(d, IDC_CONNETTI);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Impossibile aprire una connessione con il server"}));
  });
}

TEST_F(ServerDialog, NoServersOrAStoredAddressNoServerHas) {
  write_repository("");
  auto state = fresh_state("lpis_rilascio");
  run(*state, 0, [&](FinestraConfigurazioneServer& d) {
    EXPECT_EQ(d.GetWindowTextW(), u"Configurazione server Controlli Oggettivi");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Nessun server tarno trovato"}));
  });

  write_repository(repository_block("Prova", "127.0.0.1", g->port, "gis"));
  set_registry_values(
      "Software\\VELMO\\lpis_rilascio",
      {{"PROD_INDIRIZZO", "10.20.30.40"}, {"PROD_PORTA", port()}, {"PROD_UTENTE", "verdi"}});
  state = fresh_state("lpis_rilascio");
  boxes.clear();
  run(*state, 0, [&](FinestraConfigurazioneServer& d) {
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_SERVER_LIST)->GetCurSel(), -1) << "none chosen";
    EXPECT_EQ(text_of(d, IDC_USER_NAME), u"");
    EXPECT_TRUE(combo_items(d, IDC_CONNECTION_LIST).empty());
    type(d, "rossi", "secret");
    for (int32_t button : {IDC_CONNETTI, IDC_SALVA}) {
      boxes.clear();
      press(d, button);
      EXPECT_EQ(boxes, (std::vector<std::string>{"Indirizzo IP nullo"})) << button;
      EXPECT_TRUE(d.IsModalRunning());
    }
    EXPECT_EQ(state->result_message, "");
  });
  EXPECT_EQ(
      registry_values("Software\\VELMO\\lpis_rilascio"),
      (values{
          {"PROD_INDIRIZZO", "10.20.30.40"}, {"PROD_PORTA", port()}, {"PROD_UTENTE", "verdi"}}));
}

TEST_F(ServerDialog, AClientApplicationNeedsAConnectionChosenToSave) {
  // tolmviewv2's connections: only tolmviewv2 itself.
  auto state = fresh_state("tolmviewv2");
  run(*state, 1, [&](FinestraConfigurazioneServer& d) {
    choose(d, IDC_SERVER_LIST, 0);
    EXPECT_EQ(combo_items(d, IDC_CONNECTION_LIST), (std::vector<std::string>{"tolmviewv2"}));
    d.Item<ui::ComboBox>(IDC_CONNECTION_LIST)->SetCurSel(-1);
    state->session.connection_name.clear();
    type(d, "rossi", "secret");
    boxes.clear();
    press(d, IDC_SALVA);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Stringa di connessione nulla"}));
    choose(d, IDC_CONNECTION_LIST, 0);
    press(d, IDC_SALVA);
  });
  EXPECT_EQ(
      registry_values("Software\\VELMO\\TolmviewV2\\USER"),
      (values{{"SERVER", "127.0.0.1"}, {"PORT", port()}, {"USERNAME", "rossi"}, {"PROXY", "gis"}}));
}

}  // namespace
}  // namespace velmo
