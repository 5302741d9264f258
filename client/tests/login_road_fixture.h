// The login road's fixture: a `gisserver demo` started on loopback whose
// port the user settings name, and the login dialog and the choice dialogs
// answered by the modal hook, one scripted step each; every box is kept and
// answered OK.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/scegli_data.h"
#include "client/dialogs/scegli_lavoro.h"
#include "client/tests/app_fixture.h"
#include "client/tolmview_app.h"
#include "client/user_settings.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

namespace ui = platform::ui;
using step = std::function<int(ui::Dialog&)>;

// The login dialog filled by typing and closed by a click on OK; an empty
// connection keeps the preset one.
inline step login_as(std::string user, std::string password, std::string connection = {}) {
  return [user, password, connection](ui::Dialog& d) {
    EXPECT_TRUE(starts_with(platform::utf16_to_cp1252(d.GetWindowTextW()), "Login - "));
    ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_USER), user);
    ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_PASSWORD), password);
    if (!connection.empty())
      ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_CONNECTION), connection);
    ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
  };
}
inline step cancel() {
  return [](ui::Dialog&) { return ui::IDCANCEL; };
}
// Clicks a row of the choice dialog, then OK.
inline step pick(int row) {
  return [row](ui::Dialog& d) {
    auto* c = dynamic_cast<CScegliLavoro*>(&d);
    EXPECT_NE(c, nullptr) << "a choice dialog";
    if (!c) return ui::IDCANCEL;
    ui::user::click_item(c->list, row);
    ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
  };
}
inline step day(int32_t y, int32_t m, int32_t d) {
  return [=](ui::Dialog& dlg) {
    dlg.Item<ui::MonthCalCtrl>(IDC_SCEGLI_CALENDAR)->SetCurSel({y, m, d});
    return ui::IDOK;
  };
}

class login_road_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(g.db().c_str());
    ASSERT_EQ(gisserver_command({"demo", g.db()}), 0);
  }
  void TearDown() override { hooks.reset(); }

  void start(std::vector<std::string> options = {}) {
    ASSERT_TRUE(g.start(options));
    app.user_settings.set("port", std::to_string(g.port), kUserSection);
  }
  // The server again, on the port it had.
  void restart() { ASSERT_TRUE(g.start({"--listen", "127.0.0.1:" + std::to_string(g.port)})); }
  // The steps answer the dialogs in order; every box is kept and answered OK.
  void script(std::vector<step> s) {
    steps.assign(s.begin(), s.end());
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [](uint32_t) {};
    h.dialog = [this](ui::Dialog& d) {
      captions.push_back(d.GetWindowTextW());
      if (steps.empty()) {
        ADD_FAILURE() << "unexpected dialog " << platform::utf16_to_utf8(d.GetWindowTextW());
        return ui::IDCANCEL;
      }
      step next = steps.front();
      steps.pop_front();
      return next(d);
    };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return ui::IDOK;
    };
    hooks.reset();
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
  }
  int login_dialogs() const {
    int n = 0;
    for (const std::u16string& c : captions) n += c.rfind(u"Login - ", 0) == 0;
    return n;
  }
  // The services asked since the last call, in order.
  std::vector<std::string> services() {
    std::vector<std::string> out;
    for (const auto& r : g.requests()) out.push_back(r.service);
    return out;
  }
  // Those of the login road's own steps among them.
  static std::vector<std::string> road_steps(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (const std::string& s : all)
      if (s == "get_id_indirizzo" || s == "anno_lavori" || s == "elenco_overlays" ||
          s == "elenco_lavorazione" || s == "elenco_lavori")
        out.push_back(s);
    return out;
  }

  gisserver_process g;
  app_folders folders;
  CTolmviewV2App app;
  std::unique_ptr<ui::ScopedModalHooks> hooks;
  std::deque<step> steps;
  std::vector<std::u16string> captions;
  std::vector<ui::MessageBoxCall> boxes;
};

}  // namespace velmo::testing
