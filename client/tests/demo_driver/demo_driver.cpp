// The main program as the demo check runs it (scripts/demo with
// VELMO_DEMO_PROGRAM naming this): the real application object, window and
// loop, with the modal hook answering as a user would. Once the loop runs
// it chooses File/Login — the login dialog gets the user "demo" and its
// password, each choice dialog its first row — then File/Esci.
//
// Prints "logged in: year Y, work list W" (or "not logged in") and every
// box it was shown; exit code 0 when it logged in, chose a year and a work
// list, met no box and the loop ended normally, else 1. Runs offscreen
// (QT_QPA_PLATFORM=offscreen).
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "client/dialogs/scegli_lavoro.h"
#include "client/tests/once_running.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"
#include "client/views/main_frame.h"
#include "platform/base/codepage.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"

namespace {

namespace ui = platform::ui;

int answer(ui::Dialog& d) {
  if (auto* choice = dynamic_cast<velmo::CScegliLavoro*>(&d)) {
    choice->list.SelectItem(0);
    return ui::IDOK;
  }
  if (platform::utf16_to_utf8(d.GetWindowTextW()).rfind("Login - ", 0) == 0) {
    d.SetDlgItemText(platform::login::IDC_LOGIN_USER, std::string("demo"));
    d.SetDlgItemText(platform::login::IDC_LOGIN_PASSWORD, std::string("demo"));
    return ui::IDOK;
  }
  std::cout << "unexpected dialog: " << platform::utf16_to_utf8(d.GetWindowTextW()) << "\n";
  return ui::IDCANCEL;
}

// The timer needs the toolkit's application, which Run makes before
// InitInstance.
class driven_app : public velmo::CTolmviewV2App {
 public:
  explicit driven_app(std::function<void()> drive) : drive_(std::move(drive)) {}
  bool InitInstance() override {
    if (!CTolmviewV2App::InitInstance()) return false;
    start_ = std::make_unique<velmo::testing::once_running>(drive_);
    return true;
  }
  int ExitInstance() override {
    start_.reset();
    return CTolmviewV2App::ExitInstance();
  }

 private:
  std::function<void()> drive_;
  std::unique_ptr<velmo::testing::once_running> start_;
};

}  // namespace

int main(int argc, char** argv) {
  bool logged_in = false;
  velmo::CTolmviewV2App* program = nullptr;
  driven_app app([&] {
    velmo::CMainFrame* frame = program->main_frame();
    frame->SendCommand(velmo::ID_FILE_LOGIN);
    const velmo::CTolmviewV2Doc* doc = frame->document();
    logged_in = doc->main_session != 0 && doc->campaign_year != 0 && doc->work_list_id != 0;
    if (logged_in)
      std::cout << "logged in: year " << doc->campaign_year << ", work list " << doc->work_list_id
                << "\n";
    else std::cout << "not logged in\n";
    std::cout.flush();
    frame->SendCommand(velmo::ID_APP_EXIT);
  });
  program = &app;
  int troubles = 0;
  ui::ModalHooks h;
  h.dialog = answer;
  h.message_box = [&](const ui::MessageBoxCall& c) {
    std::cout << "box: " << platform::utf16_to_utf8(c.caption) << ": "
              << platform::utf16_to_utf8(c.text) << "\n";
    ++troubles;
    return ui::IDOK;
  };
  h.unanswered = [&](const std::string& what) {
    std::cout << "unanswered: " << what << "\n";
    ++troubles;
  };
  h.beep = [](uint32_t) {};
  ui::ScopedModalHooks hooks(h);
  const int code = app.Run(argc, argv);
  return code == 0 && logged_in && troubles == 0 ? 0 : 1;
}
