// CTvViewerApp: the field viewer's application object. Its construction
// makes the sheet workspace, the work folder <data>/tolmviewlt/ and the one
// catalogue entry the program has; InitInstance lets only the first copy a
// user starts go on (a later one tells the first to come forward and
// ends), loads the user settings of software\velmo\TolmviewLT, takes the
// local database folder from GLOBAL db_path (its photo folder "scatti" made
// when missing), and runs the main dialog modally; the process then ends.
// Its destruction saves the settings: what changed while the dialog ran
// (folder, orthophoto years, GPS port) reaches the registry only then, so a
// killed process loses it.
//
// The resources (tvviewer_resources.h) are registered once the process
// knows it is the first, by RegisterResources. One per process; UI thread
// only.
#pragma once

#include <string>

#include "core/settings_store.h"
#include "fieldviewer/app/single_instance.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "platform/ui/app.h"

namespace velmo {

class CTvViewerApp : public platform::ui::WinApp {
 public:
  CTvViewerApp();
  ~CTvViewerApp() override;

  bool InitInstance() override;

  sheet_workspace workspace;
  settings_store user_settings;
  settings_store message_catalogue;
  std::string work_folder;  // with a final "/"
  single_instance instance;
  // How the main dialog ended (IDOK, IDCANCEL); 0 when it never ran.
  int dialog_result = 0;

 protected:
  // Every resource of the program; a test's start may leave some out.
  virtual void RegisterResources();

 private:
  bool settings_loaded_ = false;
};

}  // namespace velmo
