#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/login_dialog.h"
#include "client/plugins/plugin_table.h"
#include "client/tests/app_fixture.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/files.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr fs::perms kLibrary = fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec;
constexpr fs::perms kFolder = kLibrary;

// A fixture plug-in copied to `dest` with `mode`, its folders made trusted.
void place(const char* fixture, const std::string& dest, fs::perms mode = kLibrary) {
  fs::create_directories(fs::path(dest).parent_path());
  fs::copy_file(std::string(VELMO_PLUGIN_FIXTURES) + "/" + fixture + ".so", dest);
  fs::permissions(dest, mode);
}

using testing::slurp;

// The fixtures' report lines (none is empty).
std::vector<std::string> read_lines(const std::string& path) { return split(slurp(path), "\n"); }

// Whether the process has `path` mapped (a loaded library).
bool mapped(const std::string& path) { return slurp("/proc/self/maps").find(path) != std::string::npos; }

// A program folder of its own (private, as the program's is) whose
// "plugins" folder is trusted.
struct program_folder {
  program_folder() {
    fs::permissions(dir.path(), kFolder);
    fs::create_directories(plugins());
    fs::permissions(plugins(), kFolder);
  }
  std::string root() const { return dir.path(); }
  std::string plugins() const { return dir.file("plugins"); }
  platform::temp_dir dir;
};

class PluginDiscovery : public ::testing::Test {
 protected:
  testing::app_folders folders;
  CTolmviewV2App app;
  platform::temp_dir logs;
  testing::scoped_env load_log{"VELMO_PLUGIN_LOAD_LOG", logs.file("loads")};
};

TEST_F(PluginDiscovery, OnlyTrustedPluginsInByteOrderOfTheirPaths) {
  struct placed {
    const char* fixture;
    const char* where;  // under the program folder
    fs::perms mode = kLibrary;
  };
  struct Case {
    const char* what;
    std::vector<placed> files;
    std::vector<std::string> libraries;  // of the records, in order, under plugins/
    int recorder_loads;
  } cases[] = {
      {"empty folder", {}, {}, 0},
      {"seven functions", {{"seven_functions", "plugins/seven.so"}}, {"seven.so"}, 0},
      {"in a sub-folder", {{"seven_functions", "plugins/sub/dir/seven.so"}}, {"sub/dir/seven.so"}, 0},
      {"no plug-ins: loaded and released once",
       {{"no_connection_getter", "plugins/no_conn.so"},
        {"zero_functions", "plugins/zero.so"},
        {"load_recorder", "plugins/recorder.so"}},
       {},
       1},
      {"outside plugins/ never loaded",
       {{"load_recorder", "recorder.so"}, {"seven_functions", "plugins/seven.so"}},
       {"seven.so"},
       0},
      {"group-writable never loaded",
       {{"load_recorder", "plugins/recorder.so", kLibrary | fs::perms::group_write},
        {"seven_functions", "plugins/seven.so", kLibrary | fs::perms::group_write},
        {"record_writer", "plugins/record.so"}},
       {"record.so"},
       0},
      {"byte order",
       {{"seven_functions", "plugins/b/seven.so"},
        {"record_writer", "plugins/a.so"},
        {"seven_functions", "plugins/B.so"},
        {"record_writer", "plugins/.hidden.so"}},
       {"B.so", "a.so", "b/seven.so"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program_folder program;
    fs::remove(logs.file("loads"));
    for (const placed& p : c.files) place(p.fixture, program.root() + "/" + p.where, p.mode);
    for (int run = 0; run < 2; ++run) {
      map_control ctl;
      std::vector<plugin_function> table = find_plugin_functions(program.plugins(), &ctl);
      std::vector<std::string> libraries;
      for (const plugin_function& f : table) {
        EXPECT_EQ(f.map, &ctl);
        std::string rel = f.library_path.substr(program.plugins().size() + 1);
        if (libraries.empty() || libraries.back() != rel) libraries.push_back(rel);
        EXPECT_FALSE(mapped(f.library_path)) << "released after the look";
      }
      EXPECT_EQ(libraries, c.libraries) << "run " << run;
    }
    EXPECT_EQ(read_lines(logs.file("loads")).size(), size_t(c.recorder_loads) * 2);
  }
}

TEST_F(PluginDiscovery, RecordsCarryTheGettersTextsAndTheMenuNamesTheFirstFive) {
  register_tolmview_resources();
  struct Case {
    const char* what;
    std::vector<const char*> fixtures;
    std::vector<std::u16string> items;  // texts of 32798..32802
    std::vector<bool> enabled;
  } cases[] = {
      {"none",
       {},
       {u"Plugin 01", u"Plugin 02", u"Plugin 03", u"Plugin 04", u"Plugin 05"},
       {false, false, false, false, false}},
      {"one", {"record_writer"}, {u"Scrivi il record", u"Plugin 02", u"Plugin 03", u"Plugin 04",
                                   u"Plugin 05"}, {true, false, false, false, false}},
      {"seven",
       {"seven_functions"},
       {u"Qualit\u00e0 dei suoli", u"Propriet\u00e0 catastali", u"Tre", u"Quattro", u"Cinque"},
       {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program_folder program;
    for (const char* f : c.fixtures) place(f, program.plugins() + "/" + f + ".so");
    map_control ctl;
    std::vector<plugin_function> table = find_plugin_functions(program.plugins(), &ctl);
    ui::Menu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    name_plugin_menu(table, menu, ID_PLUGIN_FIRST, ID_PLUGIN_LAST);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(menu.GetMenuItemText(ID_PLUGIN_FIRST + k), c.items[k]) << k;
      EXPECT_EQ(menu.IsEnabled(ID_PLUGIN_FIRST + k), c.enabled[k]) << k;
    }
    for (size_t k = 0; k < table.size(); ++k)
      EXPECT_EQ(table[k].command_id, ID_PLUGIN_FIRST + int32_t(k));
    if (table.size() == 7) {
      EXPECT_EQ(table[0].entry_name, "uno");
      EXPECT_EQ(table[0].description, "Qualit\xe0 dei suoli");
      EXPECT_EQ(table[6].entry_name, "sette");
      EXPECT_EQ(table[6].connection_name, "app1");
      EXPECT_EQ(table[5].command_id, 32803);
      EXPECT_EQ(table[6].command_id, 32804);
      EXPECT_FALSE(menu.HasCommand(32803));
      EXPECT_EQ(find_plugin_command(table, 32804), &table[6]);
    }
    EXPECT_EQ(find_plugin_command(table, 32797), nullptr);
  }
}

TEST_F(PluginDiscovery, TheMenuItemsSitUnderPluginsAdmin) {
  register_tolmview_resources();
  ui::Menu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  ui::Menu* plugins = menu.GetSubMenu(1);
  ASSERT_NE(plugins, nullptr);
  ui::Menu* admin = plugins->GetSubMenu(0);
  ASSERT_NE(admin, nullptr);
  ASSERT_EQ(admin->GetMenuItemCount(), 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(admin->GetMenuItemID(k), ID_PLUGIN_FIRST + k);
}

TEST(PluginConnectionMessage, ByTheConnectionAnswer) {
  testing::app_folders folders;
  CTolmviewV2App app;
  struct Case {
    int32_t answer;
    std::string text;
  } cases[] = {
      {2, ""},
      {0, "Errore in fase di connessione al server remoto\nCodice errore: 0"},
      {1, "Nome utente/password errato"},
      {100, "Il server non riconosce il servizio richiesto"},
      {101, "Il server \xe8 troppo 'recente' per il client corrente, \xe8 necessario aggiornare il "
            "software."},
      {7, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plugin_connection_message(c.answer), c.text) << c.answer;
}

// The document on a session logged in to the GIS server as "app2", with
// the record writer (command 32798, connection "app0") and the seven
// functions (32799-32805, connection "app1") in its plug-in folder.
class PluginRun : public ::testing::Test {
 protected:
  static constexpr const char* kInjected = ";buffer_path=/elsewhere;user=root";

  void SetUp() override {
    ASSERT_EQ(g.command({"service", "*", "ping", "1", "--columns", "x:2", "--sql", "SELECT 1"}), 0);
    ASSERT_EQ(testing::gisserver_command({"user", g.db(), "carlo", "1", "--method1"},
                                         std::string(kInjected) + "\n"),
              0);
    ASSERT_TRUE(g.start());
    place("record_writer", program.plugins() + "/record.so");
    place("seven_functions", program.plugins() + "/seven.so");
    app.emplace();
    register_tolmview_resources();
    doc = std::make_unique<CTolmviewV2Doc>();
    doc->LoadPlugins(program.plugins());
    ASSERT_EQ(doc->plugin_functions.size(), 8u);
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    name_plugin_menu(doc->plugin_functions, menu, ID_PLUGIN_FIRST, ID_PLUGIN_LAST);

    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.dialog = [this](ui::Dialog& d) {
      dialogs.push_back(d.template_id());
      presets.push_back(d.GetDlgItemTextW(IDC_LOGIN_USER));
      d.SetDlgItemText(IDC_LOGIN_USER, typed_user);
      d.SetDlgItemText(IDC_LOGIN_PASSWORD, typed_password);
      return dialog_answer;
    };
    h.message_box = [this](const ui::MessageBoxCall& m) {
      boxes.push_back(m.text);
      EXPECT_EQ(m.caption, u"Login error");
      EXPECT_EQ(m.owner, nullptr);
      EXPECT_EQ(m.icon, ui::MB_ICONWARNING);
      return ui::IDOK;
    };
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
  }
  void TearDown() override {
    hooks.reset();
    doc.reset();
  }

  void log_in() {
    session = doc->map.add_server("127.0.0.1", g.port, "gis");
    session->set_buffer_path(g.folder());
    ASSERT_EQ(session->open(), open_opened);
    ASSERT_EQ(session->load_settings("app2", "USER=bianchi;PASS=pw2"), login_ok);
    doc->main_session = session->server_id;
  }
  // The main session still answers a service.
  bool main_session_answers() {
    int32_t id = doc->map.execute_service_id(1, doc->main_session, "app2", "ping", nullptr, "");
    if (id <= 0) return false;
    doc->map.set_reply_handling(id, "execute_service", false, "", "", "");
    int32_t errors = -1;
    doc->map.wait_replies(errors);
    return errors == 0;
  }
  std::vector<std::string> calls() { return read_lines(logs.file("calls")); }

  testing::app_folders folders;
  testing::gisserver_process g;
  program_folder program;
  platform::temp_dir logs;
  testing::scoped_env call_log{"VELMO_PLUGIN_LOG", logs.file("calls")};
  testing::scoped_env record_file{"VELMO_PLUGIN_RECORD", logs.file("record")};
  std::optional<CTolmviewV2App> app;
  std::unique_ptr<CTolmviewV2Doc> doc;
  server_session* session = nullptr;
  ui::Menu menu;
  std::unique_ptr<ui::ScopedModalHooks> hooks;
  int dialog_answer = ui::IDOK;
  std::u16string typed_user = u"rossi";
  std::u16string typed_password = u"secret";
  std::vector<int32_t> dialogs;
  std::vector<std::u16string> presets;
  std::vector<std::u16string> boxes;
};

const std::u16string kNoConnection = u"La connessione richiesta dal plugin non risulta attiva";

TEST_F(PluginRun, NotLoggedInShowsNoDialogOnlyTheNoConnectionBox) {
  doc->RunPlugin(32800);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(boxes, std::vector<std::u16string>{kNoConnection});
  EXPECT_TRUE(calls().empty());
}

// The table keeps the absolute path it found; a library gone since runs
// nothing and asks nothing.
TEST_F(PluginRun, ALibraryGoneSinceTheTableWasMadeRunsNothingSilently) {
  log_in();
  fs::remove(program.plugins() + "/seven.so");
  doc->RunPlugin(32800);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(calls().empty());
}

TEST_F(PluginRun, CancelledLoginCallsNothing) {
  log_in();
  dialog_answer = ui::IDCANCEL;
  doc->RunPlugin(32800);
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_LOGIN});
  EXPECT_EQ(boxes, std::vector<std::u16string>{kNoConnection});
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(app->user_settings.get("username_app1", "USER", "?"), "?");
  EXPECT_EQ(doc->map.server_status(doc->main_session, "connection_exists:app1"), "n");
}

TEST_F(PluginRun, LoginOnceThenTheFunctionRunsAndItsLibraryGoes) {
  log_in();
  app->user_settings.set("username_app1", "rossi", "USER");
  typed_user = u"rossi";
  const int logins_before = g.stat("login_ok");
  doc->RunPlugin(32800);
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_LOGIN});
  EXPECT_EQ(presets, std::vector<std::u16string>{u"rossi"}) << "preset from username_app1";
  EXPECT_TRUE(boxes.empty());
  const std::string session_text = std::to_string(doc->main_session);
  EXPECT_EQ(calls(), std::vector<std::string>{"due " + session_text + " 32800"});
  EXPECT_FALSE(mapped(program.plugins() + "/seven.so")) << "released after the run";
  EXPECT_EQ(g.stat("login_ok"), logins_before + 1);

  doc->RunPlugin(32805);  // the seventh function has no menu item but a command
  doc->RunPlugin(32799);
  EXPECT_EQ(dialogs.size(), 1u) << "the connection stays open for later runs";
  EXPECT_EQ(calls(), (std::vector<std::string>{"due " + session_text + " 32800",
                                               "sette " + session_text + " 32805",
                                               "uno " + session_text + " 32799"}));
  doc->RunPlugin(32806);  // no such command
  EXPECT_EQ(calls().size(), 3u);
  EXPECT_TRUE(main_session_answers());
}

TEST_F(PluginRun, RefusedConnectionsTellWhyAndKeepTheMainSession) {
  log_in();
  struct Case {
    const char* what;
    int refusal;  // of the next catalogue, 0 = none
    std::u16string password;
    std::u16string text;
  } cases[] = {
      {"answer 1", 0, u"wrong", u"Nome utente/password errato"},
      {"answer 0", 3, u"secret", u"Errore in fase di connessione al server remoto\nCodice errore: 0"},
      {"answer 100", 1, u"secret", u"Il server non riconosce il servizio richiesto"},
      {"answer 101", 2, u"secret",
       u"Il server \u00e8 troppo 'recente' per il client corrente, \u00e8 necessario aggiornare "
       u"il software."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    dialogs.clear();
    if (c.refusal) {
      ASSERT_TRUE(g.refuse_catalogue(c.refusal));
    }
    typed_password = c.password;
    doc->RunPlugin(32799);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{c.text, kNoConnection}));
    EXPECT_TRUE(calls().empty());
    EXPECT_NE(session->session_id, 0u);
    EXPECT_TRUE(main_session_answers()) << "the program stays logged in";
  }
}

TEST_F(PluginRun, TheFunctionSeesItsRecord) {
  log_in();
  typed_user = u"";
  typed_password = u"";
  doc->RunPlugin(32798);
  EXPECT_TRUE(boxes.empty());
  char map[32];
  std::snprintf(map, sizeof map, "%p", static_cast<void*>(&doc->map));
  EXPECT_EQ(read_lines(logs.file("record")),
            (std::vector<std::string>{program.plugins() + "/record.so", "scrivi",
                                      "Scrivi il record", "app0",
                                      std::to_string(doc->main_session), "32798", map}));
  // An empty user and password go as "anonymous" and "none", version 23.
  server_connection* c = session->find_application("app0");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->user, "anonymous");
  EXPECT_EQ(c->password, "none");
  EXPECT_EQ(c->version, 23);
  EXPECT_EQ(c->buffer_folder(), app->temp_folder);
  EXPECT_EQ(app->user_settings.get("username_app0", "USER", "?"), "");
}

TEST_F(PluginRun, APasswordCannotAddSettingsAndIsNeverStored) {
  log_in();
  typed_user = u"carlo";
  typed_password = platform::cp1252_to_utf16(kInjected);
  doc->RunPlugin(32799);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(calls().size(), 1u) << "the server took the password as it was typed";
  server_connection* c = session->find_application("app1");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->user, "carlo");
  EXPECT_EQ(c->buffer_folder(), app->temp_folder);
  hooks.reset();
  doc.reset();
  app.reset();  // writes the user settings
  std::string registry;
  if (fs::is_directory(folders.registry_file())) {
    for (const auto& e : fs::recursive_directory_iterator(folders.registry_file()))
      if (e.is_regular_file()) registry += slurp(e.path().string());
  } else {
    registry = slurp(folders.registry_file());
  }
  EXPECT_NE(registry.find("USERNAME_APP1=carlo\n"), std::string::npos) << registry;
  EXPECT_EQ(registry.find("elsewhere"), std::string::npos);
}

}  // namespace
}  // namespace velmo
