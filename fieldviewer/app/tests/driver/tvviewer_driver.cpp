// The field viewer's application object run under the test hooks, for the
// tests that need a process of its own:
//   tvviewer_driver exit FOLDER   the user chooses FOLDER as the local
//                                 database folder, sets orthophoto year 1
//                                 and the GPS port, and ends with "Esci"
//   tvviewer_driver kill FOLDER   the same, then the process is killed
//   tvviewer_driver no-toolbars   a start whose toolbars are missing
// The exit code is how the main dialog ended (0 when it never ran); an
// unexpected dialog or box prints a line and ends the process with 99 (the
// box telling that the folder has no decode files is expected).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fieldviewer/app/tvviewer_app.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "platform/base/codepage.h"
#include "platform/base/process.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace {

// The application whose start leaves the toolbars out.
class no_toolbars_app : public velmo::CTvViewerApp {
 protected:
  void RegisterResources() override { velmo::register_tvviewer_windows(); }
};

}  // namespace

int main(int argc, char** argv) {
  namespace ui = platform::ui;
  const std::string mode = argc > 1 ? argv[1] : "";
  const std::string folder = argc > 2 ? argv[2] : "";
  std::unique_ptr<velmo::CTvViewerApp> made = mode == "no-toolbars"
                                                  ? std::make_unique<no_toolbars_app>()
                                                  : std::make_unique<velmo::CTvViewerApp>();
  velmo::CTvViewerApp& app = *made;
  ui::ModalHooks hooks;
  hooks.unanswered = [](const std::string& what) {
    std::printf("unanswered: %s\n", what.c_str());
    std::fflush(stdout);
    std::_Exit(99);
  };
  hooks.chooser = [&](const ui::ChooserCall&) -> std::optional<std::u16string> {
    return platform::cp1252_to_utf16(folder);
  };
  // The chosen folder has no decode files: that box is expected.
  hooks.message_box = [&](const ui::MessageBoxCall& c) {
    if (c.text.find(u"non contiene file di decodifica") != std::u16string::npos) return ui::IDOK;
    hooks.unanswered("message box: " + platform::utf16_to_cp1252(c.text));
    return ui::IDCANCEL;
  };
  hooks.dialog = [&](ui::Dialog& d) {
    auto* dlg = dynamic_cast<velmo::CTvViewerDlg*>(&d);
    if (!dlg) return ui::IDCANCEL;
    // The user's menu choices, on the dialog shown while its hook runs.
    if (!ui::user::choose_menu(*dlg, {u"File", u"Imposta percorso db locale"}))
      hooks.unanswered("no menu item File / Imposta percorso db locale");
    app.user_settings.set("orto_cov_1", folder + "/ortofoto", "BACKGROUND");
    app.user_settings.set("orto_ecw_1", "Y", "BACKGROUND");
    app.user_settings.set("orto_des_1", "Volo 2024", "BACKGROUND");
    app.user_settings.set("gps_port", "COM3", "GLOBAL");
    if (mode == "kill") platform::kill_process(platform::current_process_id());
    if (!ui::user::choose_menu(*dlg, {u"File", u"Esci"}))
      hooks.unanswered("no menu item File / Esci");
    return ui::kNoAnswer;
  };
  ui::set_modal_hooks(hooks);
  app.Run(argc, argv);
  ui::clear_modal_hooks();
  return app.dialog_result;
}
