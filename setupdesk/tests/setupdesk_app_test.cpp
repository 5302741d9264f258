// Setupdesk as the README starts it: the demo database served on loopback
// and the demo's own repository list (its port made the served one); the
// chooser, the main dialog and the server dialog answered by the modal
// hooks, with pictures of the chooser, of the main dialog for "Tolm Client
// V2" once its values are stored, and of an image button in its states.
#include "setupdesk/setupdesk_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/controls/image_button.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_ctrl.h"
#include "setupdesk/choose_app.h"
#include "setupdesk/main_dialog.h"
#include "setupdesk/server_dialog.h"
#include "setupdesk/tests/setupdesk_fixture.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::registry_values;
using testing::set_registry_values;
using values = std::map<std::string, std::string>;

std::unique_ptr<platform::gfx::Bitmap> shot(ui::Wnd& w) {
  ui::pump_until_idle();
  return ui::grab_window(w);
}

class SetupdeskApp : public testing::setupdesk_fixture {
 protected:
  void SetUp() override {
    setupdesk_fixture::SetUp();
    ASSERT_TRUE(velmo::testing::serve_demo(g));
  }

  // The chooser with `choose`, the main dialog with `main`, the server
  // dialog with `server`.
  void answer(std::function<int(CChooseApp&)> choose, std::function<void(CSetupdeskDlg&)> main = {},
              std::function<void(FinestraConfigurazioneServer&)> server = {}) {
    hooks.dialog = [=](ui::Dialog& d) {
      if (auto* s = dynamic_cast<FinestraConfigurazioneServer*>(&d)) {
        EXPECT_TRUE(server);
        if (server) server(*s);
        return s->IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
      }
      if (auto* m = dynamic_cast<CSetupdeskDlg*>(&d)) {
        EXPECT_TRUE(main);
        if (main) main(*m);
        return ui::IDCANCEL;
      }
      auto* c = dynamic_cast<CChooseApp*>(&d);
      EXPECT_NE(c, nullptr);
      return c ? choose(*c) : ui::IDCANCEL;
    };
    rehook();
  }
  static void press(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }

  velmo::testing::gisserver_process g;
  velmo::testing::scoped_env demo_repository{"TARNO_REPOSITORY", g.folder() + "repository"};
};

TEST_F(SetupdeskApp, StartingRewritesVersionAndPathEvenWhenLeftAtOnce) {
  set_registry_values("Software\\VELMO\\Setupdesk",
                      {{"VERSION", "1.0"}, {"PATH", "/vecchio/"}, {"ALTRO", "resta"}});
  answer([](CChooseApp& c) {
    press(c, IDC_ESCI);
    return ui::kNoAnswer;
  });
  CSetupdeskApp app;
  EXPECT_FALSE(app.InitInstance()) << "the program ends with the chooser";
  EXPECT_EQ(
      registry_values("Software\\VELMO\\Setupdesk"),
      (values{{"VERSION", "1.1"}, {"PATH", platform::program_folder() + "/"}, {"ALTRO", "resta"}}));
  // The repository was read at the start: the demo's one server.
  ASSERT_EQ(app.state->session.server_list.size(), 1u);
  EXPECT_EQ(app.state->session.server_list[0].name, "Demo");
}

TEST_F(SetupdeskApp, ConfiguresTheMainProgramOnTheDemo) {
  // As an earlier run left them, on the port the demo's list names.
  set_registry_values("Software\\VELMO\\TolmviewV2\\USER", {{"SERVER", "127.0.0.1"},
                                                            {"PORT", "8080"},
                                                            {"USERNAME", "demo"},
                                                            {"PROXY", ""},
                                                            {"PASSWORD", "sua"},
                                                            {"PROV_RIF", "VT"}});
  const std::string port = std::to_string(g.port);
  bool main_seen = false;
  answer(
      [&](CChooseApp& c) {
        velmo::testing::expect_golden(*shot(c), "chooser_105.png");
        press(c, 1025);
        press(c, ui::IDOK);
        EXPECT_TRUE(main_seen);
        press(c, IDC_ESCI);
        return ui::kNoAnswer;
      },
      [&](CSetupdeskDlg& d) {
        main_seen = true;
        velmo::testing::expect_golden(*shot(d), "main_102_tolmviewv2.png");
        press(d, IDC_CONFIGURA_LPIS);
        EXPECT_EQ(d.GetDlgItemText(IDC_STATUS), "Configurazione server salvata correttamente");
        EXPECT_TRUE(d.GetDlgItem(IDC_STATUS)->IsWindowVisible());
        auto* list = d.Item<ui::ListCtrl>(IDC_LIST_LPIS);
        EXPECT_EQ(list->GetItemText(1, 1), port);
        EXPECT_EQ(list->GetItemText(3, 1), "tolmviewv2");
        EXPECT_EQ(d.Item<ui::ListCtrl>(IDC_LIST_PROD)->GetItemCount(), 0) << "kind 0 not read";
      },
      [&](FinestraConfigurazioneServer& s) {
        EXPECT_EQ(combo_items(s, IDC_SERVER_LIST), (std::vector<std::string>{"Demo (127.0.0.1)"}));
        platform::ui::user::choose(*s.Item<ui::ComboBox>(IDC_SERVER_LIST), 0);
        // The demo's hello offers the main program's one connection.
        EXPECT_EQ(combo_items(s, IDC_CONNECTION_LIST), (std::vector<std::string>{"tolmviewv2"}));
        EXPECT_EQ(s.Item<ui::ComboBox>(IDC_CONNECTION_LIST)->GetCurSel(), 0);
        platform::ui::user::type_into(*s.GetDlgItem(IDC_USER_NAME), std::string("demo"));
        platform::ui::user::type_into(*s.GetDlgItem(IDC_PASSWORD), std::string("demo"));
        press(s, IDC_CONNETTI);
        EXPECT_EQ(boxes.back(), "Test di connessione eseguito con successo");
        press(s, IDC_SALVA);
      });
  {
    CSetupdeskApp app;
    EXPECT_FALSE(app.InitInstance());
  }
  EXPECT_EQ(g.stat("login tolmviewv2 ok"), 1);
  // The main program's user settings; its own values stay.
  EXPECT_EQ(registry_values("software\\velmo\\TolmviewV2\\USER"), (values{{"PASSWORD", "sua"},
                                                                          {"PROV_RIF", "VT"},
                                                                          {"SERVER", "127.0.0.1"},
                                                                          {"PORT", port},
                                                                          {"USERNAME", "demo"},
                                                                          {"PROXY", ""}}));
}

// Four buttons of the tool, one in each state.
ui::DialogTemplate states_template() {
  ui::DialogTemplate t{u"Pulsanti", {}};
  for (int i = 0; i < 4; ++i)
    t.controls.push_back(ui::ctl(ui::ControlKind::Button, 1500 + i, u"Connetti", ui::BS_OWNERDRAW)
                             .at(0, i)
                             .size(120, 44));
  return t;
}

class StatesDlg : public ui::Dialog {
 public:
  StatesDlg() : ui::Dialog(states_template()) {
    for (int i = 0; i < 4; ++i)
      buttons.push_back(std::make_unique<CImageButton>(image_button_form::kGreyedCopy));
  }
  std::vector<std::unique_ptr<CImageButton>> buttons;

 protected:
  void DoDataExchange(ui::DataExchange& dx) override {
    for (int i = 0; i < 4; ++i) ui::DDX_Control(dx, 1500 + i, *buttons[i]);
  }
};

class ImageButtonStates : public testing::setupdesk_fixture {};

TEST_F(ImageButtonStates, OnePictureOfTheFour) {
  StatesDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  for (auto& b : dlg.buttons) ASSERT_TRUE(b->SetBitmap(IDB_CONNETTI));
  dlg.buttons[1]->SetFocus();  // normal, focused, pressed, disabled
  dlg.buttons[2]->SetState(true);
  dlg.buttons[3]->EnableWindow(false);
  velmo::testing::expect_golden(*shot(dlg), "image_button_states.png");
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace velmo
