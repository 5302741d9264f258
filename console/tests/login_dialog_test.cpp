// The console's login dialog against the real GIS server on loopback, its
// combos over repository files of a test folder, answered by the modal
// hooks.
#include "console/login_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console_resources.h"
#include "console/repository/session_opener.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::vector<std::u16string> entries(CtolmconsolleDlg& d, int32_t id) {
  std::vector<std::u16string> out;
  ui::ComboBox* c = d.Item<ui::ComboBox>(id);
  for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetLBTextW(i));
  return out;
}

// Chooses the entry as the user does; false when the combo has no such text.
bool choose(CtolmconsolleDlg& d, int32_t id, const std::u16string& text) {
  ui::ComboBox* c = d.Item<ui::ComboBox>(id);
  const int at = c->FindStringExact(-1, text);
  if (at < 0) return false;
  platform::ui::user::choose(*c, at);
  return true;
}

void press_login(CtolmconsolleDlg& d, const std::string& user, const std::string& password) {
  platform::ui::user::type_into(*d.GetDlgItem(IDC_USER), user);
  platform::ui::user::type_into(*d.GetDlgItem(IDC_PASSWORD), password);
  platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
}

// "Quit", clicked; the hook's answer then.
int quit(CtolmconsolleDlg& d) {
  platform::ui::user::click(*d.Item<ui::Button>(ui::IDCANCEL));
  return ui::kNoAnswer;
}

std::string server_block(const std::string& name, const std::string& ip, int32_t port,
                         const std::vector<std::string>& applications) {
  std::string text = "<server>\n<name>" + name + "</name>\n";
  if (!ip.empty()) text += "<ip>" + ip + "</ip>\n<port>" + std::to_string(port) + "</port>\n";
  for (const std::string& a : applications) text += "<application>" + a + "</application>\n";
  return text + "</server>\n";
}

class ConsoleLogin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    register_console_resources();
    g = new testing::gisserver_process;
    // tvlt's connections: app1 (method 1, rossi/secret), late (wants a
    // newer client), ghost (announced, not served); solo's: app0 alone.
    ASSERT_EQ(g->command({"app", "app1", "0", "1", "--announce", "tvlt"}), 0);
    ASSERT_EQ(g->command({"app", "late", "4", "0", "--announce", "tvlt"}), 0);
    ASSERT_EQ(g->command({"app", "app0", "0", "0", "--announce", "solo"}), 0);
    ASSERT_TRUE(g->start({"--hello", "conn:tvlt.ghost"}));
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  void SetUp() override { write_repository(server_block("Prova", "127.0.0.1", g->port, {"tvlt"})); }
  void TearDown() override { ui::clear_modal_hooks(); }

  void write_repository(const std::string& text) {
    ASSERT_TRUE(platform::write_file_atomic(repo.file("test.config"), text));
  }

  // Runs the dialog with `drive` as its hook; the id it ended with.
  int run(const std::function<int(CtolmconsolleDlg&)>& drive) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [](const ui::MessageBoxCall& c) {
      ADD_FAILURE() << "box: " << platform::utf16_to_utf8(c.text);
      return ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& d) {
      auto* login = dynamic_cast<CtolmconsolleDlg*>(&d);
      EXPECT_NE(login, nullptr);
      return login ? drive(*login) : ui::IDCANCEL;
    };
    ui::ScopedModalHooks scoped(h);
    CtolmconsolleDlg dlg(sessions, context);
    return dlg.DoModal();
  }

  static testing::gisserver_process* g;
  platform::temp_dir repo;
  testing::scoped_env repository_variable{"TARNO_REPOSITORY", repo.path()};
  map_control map;
  session_table sessions{map};
  console_state context;
};
testing::gisserver_process* ConsoleLogin::g = nullptr;

TEST_F(ConsoleLogin, LoginCodesShowTheirMessages) {
  struct Case {
    const char* connection;
    const char* password;
    int refuse_catalogue;  // the server refuses the next catalogue with it; 0 none
    std::u16string message;
  } cases[] = {
      {"app1", "wrong", 0, u"Nome utente/password errato"},
      {"ghost", "secret", 0, u"Il server non riconosce il servizio richiesto"},
      {"late", "secret", 0,
       u"Il server è troppo 'recente' per il client corrente, è necessario aggiornare il "
       u"software."},
      {"app1", "secret", 5, u"Errore in fase di connessione al server remoto"},
  };
  const int versions = g->stat("client_version_999");
  int32_t logged_in = 0;
  const int result = run([&](CtolmconsolleDlg& d) -> int {
    EXPECT_TRUE(choose(d, IDC_SERVER, u"Prova"));
    // The only application is chosen at once and its connections listed
    // through session 1, closed again.
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_APPLICATION)->GetCurSel(), 0);
    EXPECT_EQ(entries(d, IDC_CONNECTION),
              (std::vector<std::u16string>{u"app1", u"ghost", u"late"}));
    EXPECT_EQ(map.find_server_id(1)->session_id, 0u);
    int32_t id = 1;
    for (const Case& c : cases) {
      if (c.refuse_catalogue) {
        EXPECT_TRUE(g->refuse_catalogue(c.refuse_catalogue));
      }
      EXPECT_TRUE(choose(d, IDC_CONNECTION, platform::cp1252_to_utf16(c.connection)));
      press_login(d, "rossi", c.password);
      ++id;  // a new session per try
      EXPECT_TRUE(d.IsModalRunning()) << c.connection;
      EXPECT_EQ(d.GetDlgItemTextW(IDC_MESSAGE), c.message) << c.connection;
      EXPECT_EQ(context.session_id, 0) << c.connection;
      const server_session* tried = map.find_server_id(id);
      EXPECT_NE(tried, nullptr) << c.connection;
      if (tried) {
        EXPECT_EQ(tried->session_id, 0u) << c.connection << ": closed";
      }
      EXPECT_EQ(d.GetDlgItemTextW(IDC_PASSWORD), u"") << c.connection << ": wiped";
      EXPECT_TRUE(d.password.empty());
      EXPECT_TRUE(context.password.empty());
    }
    EXPECT_TRUE(choose(d, IDC_CONNECTION, u"app1"));
    press_login(d, "rossi", "secret");
    logged_in = id + 1;
    EXPECT_FALSE(d.IsModalRunning());
    return ui::kNoAnswer;
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(context.session_id, logged_in);
  EXPECT_NE(map.find_server_id(logged_in)->session_id, 0u) << "the session stays open";
  EXPECT_EQ(context.server, "127.0.0.1");
  EXPECT_EQ(context.port, g->port);
  EXPECT_EQ(context.application, "tvlt");
  EXPECT_EQ(context.connection, "app1");
  EXPECT_EQ(context.user, "rossi");
  EXPECT_EQ(context.password, "secret");
  EXPECT_EQ(context.tag, "gis");
  // The open's user, and the login's fields as the server and the map saw them.
  EXPECT_EQ(find_session(sessions, logged_in)->user, "rossi");
  server_connection* c = map.find_connection("gis");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "app1");
  EXPECT_EQ(c->user, "rossi");
  EXPECT_EQ(c->version, 999);
  EXPECT_EQ(g->stat("client_version_999"), versions + 5) << "one catalogue request a try";
  EXPECT_GE(g->stat("login app1 ok"), 1);
}

TEST_F(ConsoleLogin, AServerThatStopsAnswersGivesTheOpenMessage) {
  testing::gisserver_process own;
  ASSERT_EQ(own.command({"app", "app1", "0", "1", "--announce", "tvlt"}), 0);
  ASSERT_TRUE(own.start());
  write_repository(server_block("Prova", "127.0.0.1", own.port, {"tvlt"}));
  const int result = run([&](CtolmconsolleDlg& d) -> int {
    EXPECT_TRUE(choose(d, IDC_SERVER, u"Prova"));
    EXPECT_EQ(d.selected_connection, 0);  // app1, the one connection
    own.stop();
    press_login(d, "rossi", "secret");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_MESSAGE), u"Impossibile aprire una connessione con il server");
    EXPECT_EQ(context.session_id, 0);
    return quit(d);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
}

TEST_F(ConsoleLogin, ChoicesFollowTheCombos) {
  // File order Zeta, Alfa; the combo sorts, its item data keeps the order.
  write_repository(server_block("Zeta", "127.0.0.1", g->port, {"solo"}) +
                   server_block("Alfa", "", 0, {"b_app", "a_app"}));
  const int result = run([&](CtolmconsolleDlg& d) -> int {
    ui::ComboBox* servers = d.Item<ui::ComboBox>(IDC_SERVER);
    EXPECT_EQ(entries(d, IDC_SERVER), (std::vector<std::u16string>{u"Alfa", u"Zeta"}));
    EXPECT_EQ(servers->GetItemData(0), 1);
    EXPECT_EQ(servers->GetItemData(1), 0);
    EXPECT_EQ(servers->GetCurSel(), -1) << "nothing preselected";

    // A server without address: its applications, no connection yet.
    EXPECT_TRUE(choose(d, IDC_SERVER, u"Alfa"));
    EXPECT_EQ(d.current_server.name, "Alfa");
    EXPECT_EQ(entries(d, IDC_APPLICATION), (std::vector<std::u16string>{u"a_app", u"b_app"}));
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_APPLICATION)->GetCurSel(), -1);
    EXPECT_TRUE(entries(d, IDC_CONNECTION).empty());
    // Its application is the one connection; user and password read-only.
    EXPECT_TRUE(choose(d, IDC_APPLICATION, u"a_app"));
    EXPECT_EQ(entries(d, IDC_CONNECTION), (std::vector<std::u16string>{u"a_app"}));
    EXPECT_EQ(d.selected_connection, 0);
    EXPECT_TRUE(d.Item<ui::Edit>(IDC_USER)->IsReadOnly());
    EXPECT_TRUE(d.Item<ui::Edit>(IDC_PASSWORD)->IsReadOnly());
    EXPECT_EQ(map.find_server_id(1), nullptr) << "no session for a server without address";

    // One application of one connection: both chosen at once.
    EXPECT_TRUE(choose(d, IDC_SERVER, u"Zeta"));
    EXPECT_EQ(d.current_server.name, "Zeta");
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_APPLICATION)->GetCurSel(), 0);
    EXPECT_EQ(entries(d, IDC_CONNECTION), (std::vector<std::u16string>{u"app0"}));
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_CONNECTION)->GetCurSel(), 0);
    EXPECT_EQ(d.selected_application, 0);
    EXPECT_EQ(d.selected_connection, 0);
    EXPECT_FALSE(d.Item<ui::Edit>(IDC_USER)->IsReadOnly());
    EXPECT_FALSE(d.Item<ui::Edit>(IDC_PASSWORD)->IsReadOnly());

    // A server change empties both lower choices; Login then does nothing.
    EXPECT_TRUE(choose(d, IDC_SERVER, u"Alfa"));
    EXPECT_EQ(d.Item<ui::ComboBox>(IDC_APPLICATION)->GetCurSel(), -1);
    EXPECT_TRUE(entries(d, IDC_CONNECTION).empty());
    EXPECT_EQ(d.selected_application, -1);
    EXPECT_EQ(d.selected_connection, -1);
    press_login(d, "", "");
    EXPECT_TRUE(d.IsModalRunning());
    EXPECT_EQ(map.find_server_id(2), nullptr);

    // Without address Login accepts at once, with no session.
    EXPECT_TRUE(choose(d, IDC_APPLICATION, u"b_app"));
    press_login(d, "", "");
    EXPECT_FALSE(d.IsModalRunning());
    return ui::kNoAnswer;
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(context.session_id, 0);
  EXPECT_EQ(context.server, "");
  EXPECT_EQ(context.application, "b_app");
  EXPECT_EQ(context.connection, "b_app");
  EXPECT_EQ(map.find_server_id(2), nullptr);
}

TEST_F(ConsoleLogin, OneApplicationOfOneConnectionLogsInAtOnce) {
  write_repository(server_block("Zeta", "127.0.0.1", g->port, {"solo"}));
  const int result = run([&](CtolmconsolleDlg& d) -> int {
    EXPECT_TRUE(choose(d, IDC_SERVER, u"Zeta"));
    press_login(d, "chiunque", "");
    return ui::kNoAnswer;
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(context.session_id, 2);  // 1 listed the connections
  EXPECT_EQ(context.connection, "app0");
  ASSERT_NE(map.find_connection("gis"), nullptr);
  EXPECT_EQ(map.find_connection("gis")->user, "chiunque");
}

TEST_F(ConsoleLogin, QuitEndsTheDialog) {
  EXPECT_EQ(run([](CtolmconsolleDlg& d) { return quit(d); }), ui::IDCANCEL);
  EXPECT_EQ(context.session_id, 0);
}

TEST_F(ConsoleLogin, ThePictureOffersTheAboutBox) {
  std::vector<ui::PopupMenuCall::Item> offered;
  std::u16string about_caption;
  bool about_is_100 = false;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.popup_menu = [&](const ui::PopupMenuCall& call) {
    offered = call.items;
    return IDM_ABOUTBOX;
  };
  h.dialog = [&](ui::Dialog& d) {
    if (auto* login = dynamic_cast<CtolmconsolleDlg*>(&d)) {
      EXPECT_NE(ui::grab_window_icon(*login, {32, 32}), nullptr) << "icon 128";
      ui::Wnd* picture = login->GetDlgItem(IDC_PICTURE);
      EXPECT_NE(picture, nullptr);
      if (picture) platform::ui::user::click(*picture, {20, 20}, ui::MouseButton::Right);
      return quit(*login);
    }
    about_caption = d.GetWindowTextW();
    about_is_100 = d.template_id() == IDD_ABOUTBOX;
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return ui::kNoAnswer;
  };
  ui::ScopedModalHooks scoped(h);
  CtolmconsolleDlg dlg(sessions, context);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].id, IDM_ABOUTBOX);
  EXPECT_EQ(offered[0].text, u"&Informazioni su tolmconsolle...");
  EXPECT_EQ(about_caption, u"Informazioni su tolmconsolle");
  EXPECT_TRUE(about_is_100);
}

// Dialog 102 over the demo's own repository list, its server chosen.
TEST_F(ConsoleLogin, ScreenshotWithTheDemoServerChosen) {
  platform::temp_dir demo;
  ASSERT_EQ(testing::gisserver_command({"demo", demo.file("demo.db")}), 0);
  testing::scoped_env variable("TARNO_REPOSITORY", demo.file("repository"));
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run([&](CtolmconsolleDlg& d) -> int {
    EXPECT_TRUE(choose(d, IDC_SERVER, u"Demo"));
    EXPECT_EQ(entries(d, IDC_APPLICATION),
              (std::vector<std::u16string>{u"tolmviewv2", u"tvlt", u"vonk_manager"}));
    EXPECT_EQ(d.current_server.port, 8080);
    EXPECT_EQ(d.current_server.default_user_name, "demo");
    ui::pump_until_idle();
    shot = ui::grab_window(d);
    return quit(d);
  });
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "login_dialog_demo.png");
}

}  // namespace
}  // namespace velmo
