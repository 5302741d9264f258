#include "client/tolmview_app.h"

#include <stdexcept>

#include "client/message_catalogue.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"
#include "client/user_settings.h"
#include "client/views/main_frame.h"
#include "client/views/map_host.h"
#include "client/views/map_link.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace {

CTolmviewV2App* g_app = nullptr;

}  // namespace

app_instance_guard::app_instance_guard() {
  if (g_app) throw std::logic_error("TolmviewV2: the application object exists already");
}
app_instance_guard::~app_instance_guard() = default;

CTolmviewV2App& theApp() { return *g_app; }

// The construction steps in order; those without a counterpart here (the
// graphics library's start) do nothing.
CTolmviewV2App::CTolmviewV2App() : WinApp(u"TolmviewV2") {
  g_app = this;
  RegisterMapHostClass();
  program_folder = platform::program_folder();
  std::string temp = platform::private_temp_folder();
  temp_folder = temp.empty() ? temp : temp + "/";
  std::string data = platform::user_data_folder();
  work_folder = data + "/tolmviewv2/";
  make_path(data);
  platform::make_private_dir(data + "/tolmviewv2");
  load_user_settings(user_settings);
  settings_at_load_ = user_settings;
  user_settings.set("PATH", program_folder, kGlobalSection);
  user_settings.set("VERSION", kBuildVersion, kGlobalSection);
  fill_message_catalogue(message_catalogue);
  ortho_id = 0;
}

CTolmviewV2App::~CTolmviewV2App() {
  frame_.reset();
  save_user_settings(user_settings, settings_at_load_);
  g_app = nullptr;
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CTolmviewV2App, WinApp)
  on_command(ID_APP_ABOUT, &CTolmviewV2App::OnAppAbout),
  on_command(ID_APP_EXIT, &CTolmviewV2App::OnAppExit),
  on_command(ID_FILE_NEW, &CTolmviewV2App::OnFileNew),
  on_command(ID_FILE_OPEN, &CTolmviewV2App::OnFileOpen),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    // Common controls, OLE, ActiveX hosting, the recent-file list and the
    // shell registration of ".tv2" have no counterpart here.
    bool CTolmviewV2App::InitInstance() {
  register_tolmview_resources();
  frame_ = std::make_unique<CMainFrame>();
  if (!frame_->LoadFrame(std::make_unique<CTolmviewV2Doc>())) {
    frame_.reset();
    return false;
  }
  set_main_wnd(frame_.get());
  // A ".tv2" file named on the command line opens and reads nothing.
  if (!args().empty() && !frame_->document()->OnOpenDocument(args().front())) return false;
  frame_->InitialUpdateFrame(true);
  return true;
}

int CTolmviewV2App::ExitInstance() {
  // Windows go before the toolkit's application does.
  set_main_wnd(nullptr);
  frame_.reset();
  return WinApp::ExitInstance();
}

void CTolmviewV2App::OnAppAbout() {
  platform::ui::Dialog about(IDD_ABOUTBOX, frame_.get());
  about.DoModal();
}

void CTolmviewV2App::OnAppExit() {
  if (frame_) frame_->Close();
}

void CTolmviewV2App::OnFileNew() {
  if (frame_ && frame_->document()) frame_->document()->OnNewDocument();
}

// The document holds no content: a chosen ".tv2" file opens and nothing is
// read from it.
void CTolmviewV2App::OnFileOpen() {
  platform::ui::FileDialogOptions o;
  o.filter = u"TolmviewV2 Files (*.tv2)|*.tv2||";
  auto path = platform::ui::ChooseOpenFile(frame_.get(), o);
  if (path && frame_ && frame_->document())
    frame_->document()->OnOpenDocument(platform::utf16_to_cp1252(*path));
}

void CTolmviewV2App::ApplyOrtofotoShift(map_link& map, std::string caption, bool hide) {
  if (caption.empty()) caption = ortho_caption;
  ortho_caption = caption;
  int32_t dx = string_to_int(map.map().get_env("0ortofoto", "deltax"));
  int32_t dy = string_to_int(map.map().get_env("0ortofoto", "deltay"));
  if (dx != 0 || dy != 0) caption += " (SHIFT)";
  map.show_message(caption, hide ? 2 : 1);
  map.set_scale_bar(!hide);
}

}  // namespace velmo
