// A run of the command list for the console's tests: a repository folder of
// its own with a server without address (application "tvlt"), so the login
// accepts at once with no user, and the catalogue the test writes; the dialogs, boxes,
// choosers and menus answered through the modal hooks; the recording
// plug-in's calls read back from its log. The plug-ins are the test tree's
// (VELMO_STEP_PLUGIN_FIXTURES).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/command_list_dialog.h"
#include "console/console_resources.h"
#include "console/console_state.h"
#include "console/login_dialog.h"
#include "console/repository/session_opener.h"
#include "console/step_dialog.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "testsupport/scoped_env.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {

namespace ui = platform::ui;

class console_run {
 public:
  console_run() {
    register_console_resources();
    EXPECT_TRUE(platform::write_file_atomic(
        repo.file("locale.config"),
        "<server>\n<name>Locale</name>\n<application>tvlt</application>\n</server>\n"));
  }

  void write_catalogue(const std::string& text, const std::string& application = "tvlt") {
    EXPECT_TRUE(platform::write_file_atomic(repo.file("client." + application + ".config"), text));
  }

  // Runs the command list: the login accepted, then `on_commands`, then
  // "Chiudi". The id it ended with.
  int run() {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return box_answer ? box_answer(c) : ui::IDOK;
    };
    h.chooser = [this](const ui::ChooserCall& c) -> std::optional<std::u16string> {
      choosers.push_back(c);
      if (!chooser) ADD_FAILURE() << "chooser";
      return chooser ? chooser(c) : std::nullopt;
    };
    h.popup_menu = [this](const ui::PopupMenuCall& c) {
      if (!popup) ADD_FAILURE() << "popup menu";
      return popup ? popup(c) : 0;
    };
    h.open_url = [this](const std::u16string& target) {
      opened.push_back(target);
      return true;
    };
    h.dialog = [this](ui::Dialog& d) -> int {
      if (auto* login = dynamic_cast<CtolmconsolleDlg*>(&d)) {
        ui::ComboBox* servers = login->Item<ui::ComboBox>(IDC_SERVER);
        login_at = login->GetWindowRect();
        platform::ui::user::choose(*servers, servers->FindStringExact(-1, u"Locale"));
        // Without an address the user and password are read-only: no user.
        EXPECT_TRUE(login->Item<ui::Edit>(IDC_USER)->IsReadOnly());
        platform::ui::user::click(*login->Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      }
      if (auto* list = dynamic_cast<Coperation*>(&d)) {
        if (on_commands) on_commands(*list);
        close(*list, ui::IDOK);  // "Chiudi"
        return ui::kNoAnswer;
      }
      if (auto* step = dynamic_cast<CTrnCommand*>(&d)) {
        ++step_dialogs;
        close(*step, on_step ? on_step(*step) : ui::IDOK);
        return ui::kNoAnswer;
      }
      ADD_FAILURE() << "dialog " << d.template_id();
      return ui::IDCANCEL;
    };
    ui::ScopedModalHooks scoped(h);
    Coperation dlg(sessions, state, VELMO_STEP_PLUGIN_FIXTURES);
    return dlg.DoModal();
  }

  // Ends a dialog still open as the user does: "Chiudi" for IDOK, Escape for
  // IDCANCEL (the dialogs' "Annulla" is hidden).
  static void close(ui::Dialog& d, int answer) {
    if (!d.IsWindowVisible()) return;
    if (answer == ui::IDOK) platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    else if (answer == ui::IDCANCEL) platform::ui::user::key(d, ui::VK_ESCAPE);
    else d.EndDialog(answer);
  }

  // The recording plug-in's calls since the last look.
  std::vector<std::string> calls() {
    std::string text;
    platform::read_file(log_file, text);
    platform::remove_file(log_file);
    return split(text, "\n");
  }

  platform::temp_dir repo;
  scoped_env repository{"TARNO_REPOSITORY", repo.path()};
  platform::temp_dir work;
  std::string log_file = work.file("calls");
  scoped_env log{"VELMO_STEP_RECORDER_LOG", log_file};
  // The step dialog's parameters live in the registry: one of this run's.
  std::string registry_file = work.file("registry");
  scoped_env registry{"VELMO_REGISTRY", registry_file};
  map_control map;
  session_table sessions{map};
  console_state state;

  std::function<void(Coperation&)> on_commands;
  std::function<int(CTrnCommand&)> on_step;
  std::function<int(const ui::MessageBoxCall&)> box_answer;
  std::function<std::optional<std::u16string>(const ui::ChooserCall&)> chooser;
  std::function<int32_t(const ui::PopupMenuCall&)> popup;
  std::vector<ui::MessageBoxCall> boxes;
  std::vector<ui::ChooserCall> choosers;
  std::vector<std::u16string> opened;
  int step_dialogs = 0;
  platform::ui::Rect login_at;  // where the login opened
};

// Chooses the group and then the command by their descriptions, as the user
// does; false when one is missing.
inline bool choose(Coperation& d, const std::u16string& group, const std::u16string& command) {
  auto* groups = d.Item<ui::ComboBox>(IDC_GROUPS);
  const int g = groups->FindStringExact(-1, group);
  if (g < 0) return false;
  platform::ui::user::choose(*groups, g);
  if (command.empty()) return true;
  auto* commands = d.Item<ui::ListBox>(IDC_COMMANDS);
  const int c = commands->FindStringExact(-1, command);
  if (c < 0) return false;
  platform::ui::user::choose(*commands, c);
  return true;
}

inline void press(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }

// A block of the catalogue format, one tag a line.
inline std::string block(const std::string& tag, const std::vector<std::string>& lines) {
  std::string text = "<" + tag + ">\n";
  for (const std::string& l : lines) text += l + "\n";
  return text + "</" + tag + ">\n";
}
inline std::string value(const std::string& tag, const std::string& v) {
  return "<" + tag + ">" + v + "</" + tag + ">";
}

}  // namespace velmo::testing
