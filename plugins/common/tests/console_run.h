// A step plug-in as the data console runs it, for the plug-ins' picture
// tests: a repository holding the served demo's command catalogue and a
// server list naming its port (TARNO_REPOSITORY while the object lives),
// the console's login as demo/demo, the command chosen in its group, the
// plug-in loaded from the programs' folder and its step dialog handed to
// the test. Every message box fails the test, unless the test takes them
// (`boxes`).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/command_list_dialog.h"
#include "console/console_resources.h"
#include "console/console_state.h"
#include "console/login_dialog.h"
#include "console/repository/session_opener.h"
#include "console/step_dialog.h"
#include "core/files.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {

class console_run {
 public:
  explicit console_run(gisserver_process& g) : console_run(g.folder(), g.port) {}
  // The same for a demo served by another process: the folder of its
  // database (ending in "/") and its port.
  console_run(const std::string& server_folder, int32_t port)
      : repository_("TARNO_REPOSITORY", repo_.path()) {
    register_console_resources();
    EXPECT_TRUE(copy_file(server_folder + "repository/client.tvlt.config",
                          repo_.file("client.tvlt.config"), false));
    EXPECT_TRUE(platform::write_file_atomic(
        repo_.file("demo.config"), "<server>\n<name>Demo</name>\n<ip>127.0.0.1</ip>\n<port>" +
                                       std::to_string(port) +
                                       "</port>\n<application>tvlt</application>\n</server>\n"));
  }

  // Runs the command; the number of step dialogs that opened (each handed
  // to `step`, then cancelled).
  int run(const std::u16string& group, const std::u16string& command,
          const std::function<void(CTrnCommand&)>& step) {
    namespace ui = platform::ui;
    auto press = [](ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); };
    auto choose = [](ui::ComboBox* c, const std::u16string& text) {
      const int at = c->FindStringExact(-1, text);
      if (at >= 0) platform::ui::user::choose(*c, at);
      return at >= 0;
    };
    int step_dialogs = 0;
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      if (boxes) boxes->push_back(c);
      else ADD_FAILURE() << "box: " << platform::utf16_to_utf8(c.text);
      return ui::IDOK;
    };
    h.chooser = [this](const ui::ChooserCall&) -> std::optional<std::u16string> {
      if (!folder_answer_) ADD_FAILURE() << "chooser";
      return std::exchange(folder_answer_, std::nullopt);
    };
    h.dialog = [&](ui::Dialog& d) -> int {
      if (auto* login = dynamic_cast<CtolmconsolleDlg*>(&d)) {
        EXPECT_TRUE(choose(login->Item<ui::ComboBox>(IDC_SERVER), u"Demo"));
        platform::ui::user::type_into(*login->GetDlgItem(IDC_USER), std::string("demo"));
        platform::ui::user::type_into(*login->GetDlgItem(IDC_PASSWORD), std::string("demo"));
        press(*login, ui::IDOK);
        return ui::kNoAnswer;
      }
      if (auto* list = dynamic_cast<Coperation*>(&d)) {
        EXPECT_TRUE(choose(list->Item<ui::ComboBox>(IDC_GROUPS), group));
        auto* commands = list->Item<ui::ListBox>(IDC_COMMANDS);
        const int at = commands->FindStringExact(-1, command);
        EXPECT_GE(at, 0);
        platform::ui::user::choose(*commands, at);
        press(*list, IDC_ESEGUI);
        press(*list, ui::IDOK);  // "Chiudi"
        return ui::kNoAnswer;
      }
      if (auto* s = dynamic_cast<CTrnCommand*>(&d)) {
        ++step_dialogs;
        step(*s);
        press(*s, ui::IDOK);  // "Chiudi"
        return ui::kNoAnswer;
      }
      ADD_FAILURE() << "dialog " << d.template_id();
      return ui::IDCANCEL;
    };
    ui::ScopedModalHooks scoped(h);
    map_control map;
    session_table sessions(map);
    console_state state;
    Coperation dlg(sessions, state, std::string(VELMO_BINARY_DIR) + "/bin");
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    return step_dialogs;
  }

  // The folder chosen with the step dialog's "..." beside the folder field
  // (the console makes it the current folder too).
  void pick_folder(CTrnCommand& step, const std::u16string& folder) {
    folder_answer_ = folder;
    platform::ui::user::click(*step.Item<platform::ui::Button>(IDC_PICK_FOLDER));
    EXPECT_FALSE(folder_answer_) << "no folder chooser opened";
    folder_answer_.reset();
  }

  // When set, the message boxes shown (each answered OK).
  std::vector<platform::ui::MessageBoxCall>* boxes = nullptr;

 private:
  std::optional<std::u16string> folder_answer_;
  platform::temp_dir repo_;
  scoped_env repository_;
};

}  // namespace velmo::testing
