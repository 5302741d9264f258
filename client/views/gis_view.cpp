#include "client/views/gis_view.h"

#include "client/setup/label_switches.h"
#include "client/setup/map_commands.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"

namespace velmo {

namespace {
constexpr int32_t kMapHostId = 1;
constexpr int32_t kIslandWorkedTheme = 32922;  // "isola_lavorata" on ilo_azienda
}  // namespace

VELMO_BEGIN_MESSAGE_MAP(CGISView, View)
  on_command(ID_FILE_LOGIN, &CGISView::OnLogin),
  on_command_range(ID_PLUGIN_FIRST, ID_PLUGIN_LAST, &CGISView::OnPlugin),
VELMO_END_MESSAGE_MAP()

CGISView::CGISView() = default;

// The host goes before the view's window, whose child it is.
CGISView::~CGISView() { host_.reset(); }

CTolmviewV2Doc* CGISView::document() const { return dynamic_cast<CTolmviewV2Doc*>(GetDocument()); }

void CGISView::OnInitialUpdate() {
  if (!host_ && document()) {
    host_ = std::make_unique<MapHost>(document()->link);
    platform::ui::Rect r = GetClientRect();
    host_->Create(this, kMapHostId, r);
    host_->MoveWindow(r);
    // Plug-ins are looked for once, with the map's callbacks in place; the
    // main frame names their menu items when the message arrives.
    document()->LoadPlugins();
    if (platform::ui::FrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_PLUGINS_LOADED);
  }
  View::OnInitialUpdate();
}

void CGISView::OnLogin() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  doc->Login();
  if (doc->job_id != 0) {
    run_map_command(doc->map, kIslandWorkedTheme);
    SetIsoleLabel(doc->map, "TIPO_ISOLA");
  }
}

void CGISView::OnPlugin(int32_t command) {
  if (CTolmviewV2Doc* doc = document()) doc->RunPlugin(command);
}

void CGISView::OnSize(int32_t cx, int32_t cy) {
  if (host_) host_->MoveWindow({0, 0, cx, cy});
}

}  // namespace velmo
