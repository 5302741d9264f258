#include "client/views/gis_view.h"

#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"

namespace velmo {

namespace {
constexpr int32_t kMapHostId = 1;
}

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

void CGISView::OnPlugin(int32_t command) {
  if (CTolmviewV2Doc* doc = document()) doc->RunPlugin(command);
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CGISView, View)
  on_command_range(ID_PLUGIN_FIRST, ID_PLUGIN_LAST, &CGISView::OnPlugin),
VELMO_END_MESSAGE_MAP()
// clang-format on

void CGISView::OnSize(int32_t cx, int32_t cy) {
  if (host_) host_->MoveWindow({0, 0, cx, cy});
}

}  // namespace velmo
