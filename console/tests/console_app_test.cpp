// The console's application object as the README starts it: the demo
// database served on loopback, the demo's own repository list (its port
// made the served one), the login dialog and the command list answered by
// the modal hook.
#include "console/console_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/command_list_dialog.h"
#include "console/console_resources.h"
#include "console/login_dialog.h"
#include "console/repository/session_opener.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class ConsoleApp : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::serve_demo(g)); }
  void TearDown() override { ui::clear_modal_hooks(); }

  // Answers the login dialog with `drive`, the command list with `list`.
  void answer(std::function<int(CtolmconsolleDlg&)> drive,
              std::function<int(Coperation&)> list = {}) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.dialog = [drive, list](ui::Dialog& d) {
      if (auto* login = dynamic_cast<CtolmconsolleDlg*>(&d)) return drive(*login);
      auto* commands = dynamic_cast<Coperation*>(&d);
      EXPECT_NE(commands, nullptr);
      if (!commands) return ui::IDCANCEL;
      EXPECT_NE(list, nullptr) << "the command list opens after a login only";
      return list ? list(*commands) : ui::IDOK;
    };
    ui::set_modal_hooks(h);
  }

  testing::gisserver_process g;
  testing::scoped_env repository{"TARNO_REPOSITORY", g.folder() + "repository"};
};

TEST_F(ConsoleApp, LogsInToTheDemoAndClosesTheSessionAtTheEnd) {
  bool listed = false;
  answer(
      [](CtolmconsolleDlg& d) {
        ui::ComboBox* servers = d.Item<ui::ComboBox>(IDC_SERVER);
        platform::ui::user::choose(*servers, servers->FindStringExact(-1, u"Demo"));
        ui::ComboBox* apps = d.Item<ui::ComboBox>(IDC_APPLICATION);
        platform::ui::user::choose(*apps, apps->FindStringExact(-1, u"tvlt"));
        // The hello announces tvlt as tvlt's one connection.
        EXPECT_EQ(d.connection_names, (std::vector<std::string>{"tvlt"}));
        platform::ui::user::type_into(*d.GetDlgItem(IDC_USER), std::string("demo"));
        platform::ui::user::type_into(*d.GetDlgItem(IDC_PASSWORD), std::string("demo"));
        platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      },
      [&](Coperation& d) {
        listed = true;
        platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));  // "Chiudi"
        return ui::kNoAnswer;
      });
  int32_t session = 0;
  {
    CtolmconsolleApp app;
    EXPECT_EQ(app.plugin_folder, platform::program_folder());
    EXPECT_FALSE(app.InitInstance()) << "the program ends with its dialog";
    EXPECT_EQ(app.login_result, ui::IDOK);
    EXPECT_TRUE(listed);
    session = app.context.session_id;
    EXPECT_NE(session, 0);
    EXPECT_EQ(app.context.connection, "tvlt");
    EXPECT_EQ(app.context.server, "127.0.0.1");
    server_connection* c = app.map->find_connection("gis");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->user, "demo");
    EXPECT_EQ(g.stat("login tvlt ok"), 1);
    EXPECT_EQ(g.stat("close"), 1) << "the listing session's close only";
  }
  EXPECT_EQ(g.stat("close"), 2) << "the logged-in session closed at the end";
}

// Dialog 130 after a login to the demo, over a test catalogue of "tvlt".
TEST_F(ConsoleApp, ScreenshotOfTheCommandListAfterTheDemoLogin) {
  std::string text;
  ASSERT_TRUE(platform::read_file(std::string(VELMO_TEST_DATA_DIR) + "/client.tvlt.config", text));
  ASSERT_TRUE(platform::write_file_atomic(g.folder() + "repository/client.tvlt.config", text));
  std::unique_ptr<platform::gfx::Bitmap> shot;
  answer(
      [](CtolmconsolleDlg& d) {
        platform::ui::user::choose(*d.Item<ui::ComboBox>(IDC_SERVER), 0);
        platform::ui::user::choose(*d.Item<ui::ComboBox>(IDC_APPLICATION), d.Item<ui::ComboBox>(IDC_APPLICATION)->FindStringExact(-1, u"tvlt"));
        platform::ui::user::type_into(*d.GetDlgItem(IDC_USER), std::string("demo"));
        platform::ui::user::type_into(*d.GetDlgItem(IDC_PASSWORD), std::string("demo"));
        platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      },
      [&](Coperation& d) {
        auto* groups = d.Item<ui::ComboBox>(IDC_GROUPS);
        EXPECT_EQ(groups->GetCount(), 2);
        EXPECT_EQ(groups->GetLBTextW(groups->GetCurSel()), u"Carico dei risultati");
        platform::ui::user::choose(*groups, groups->FindStringExact(-1, u"Scarico dati per il rilievo"));
        auto* commands = d.Item<ui::ListBox>(IDC_COMMANDS);
        EXPECT_EQ(commands->GetCount(), 2);
        platform::ui::user::choose(*commands, commands->FindStringExact(-1, u"Scarico di un elenco di lavorazione"));
        ui::pump_until_idle();
        shot = ui::grab_window(d);
        platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));  // "Chiudi"
        return ui::kNoAnswer;
      });
  CtolmconsolleApp app;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.login_result, ui::IDOK);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "command_list_demo.png");
}

TEST_F(ConsoleApp, QuitEndsTheRunWithoutASession) {
  answer([](CtolmconsolleDlg& d) {
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDCANCEL));  // "Quit"
    return ui::kNoAnswer;
  });
  CtolmconsolleApp app;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.login_result, ui::IDCANCEL);
  EXPECT_EQ(app.context.session_id, 0);
}

}  // namespace
}  // namespace velmo
