#include "client/views/gis_view.h"

#include "client/tolmview_doc.h"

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
  }
  View::OnInitialUpdate();
}

void CGISView::OnSize(int32_t cx, int32_t cy) {
  if (host_) host_->MoveWindow({0, 0, cx, cy});
}

}  // namespace velmo
