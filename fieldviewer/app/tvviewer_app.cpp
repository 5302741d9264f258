#include "fieldviewer/app/tvviewer_app.h"

#include "client/views/map_host.h"
#include "core/files.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "fieldviewer/sheet/sheet_files.h"
#include "platform/base/folders.h"

namespace velmo {

namespace {

constexpr std::string_view kMaker = "velmo";
constexpr std::string_view kProgram = "TolmviewLT";

}  // namespace

CTvViewerApp::CTvViewerApp() : WinApp(u"TvViewer") {
  RegisterMapHostClass();
  const std::string data = platform::user_data_folder();
  work_folder = data + "/tolmviewlt/";
  // With the data folder when a new account has none; an error changes
  // nothing.
  make_path(data + "/tolmviewlt");
  message_catalogue.set("prendi_punto", "Prendi punto di calibrazione", "calib");
}

CTvViewerApp::~CTvViewerApp() {
  // A later copy never loaded the settings, so it writes none back.
  if (settings_loaded_) user_settings.save("software", kMaker, kProgram);
}

bool CTvViewerApp::InitInstance() {
  if (!instance.claim()) {
    instance.tell_first();
    return false;
  }
  RegisterResources();
  user_settings.load(registry_root::current_user, "software", kMaker, kProgram);
  settings_loaded_ = true;
  workspace.local_db_folder = user_settings.get("db_path", kGlobalSection, "");
  // Held from the start, so that an upload finds the folder open; when an
  // upload holds it, the open-sheet dialog says so.
  hold_work_folder(workspace);
  make_photo_folder(workspace.local_db_folder);
  CTvViewerDlg dlg(workspace, user_settings, &instance);
  dlg.m_strWorkFolder = work_folder;
  set_main_wnd(&dlg);
  dialog_result = dlg.DoModal();
  set_main_wnd(nullptr);
  return false;
}

void CTvViewerApp::RegisterResources() { register_tvviewer_resources(); }

}  // namespace velmo
