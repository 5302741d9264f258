#include "client/views/multi_foto.h"

#include "core/files.h"
#include "platform/base/codepage.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_state.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int32_t kGap = 5;

int32_t register_template() {
  ui::DialogTemplate t;
  t.caption = u"Ortofoto multiple";
  t.style = ui::DS_PLACED;
  t.min_width = 320;
  t.min_height = 240;
  for (int32_t i = 0; i < 4; ++i)
    t.controls.push_back(
        ui::ctl(ui::ControlKind::Static, IDC_MULTI_FOTO_1 + i, u"", ui::SS_OWNERDRAW));
  ui::resources::add_dialog(IDD_MULTI_FOTO, std::move(t));
  return IDD_MULTI_FOTO;
}

}  // namespace

std::string multi_foto_snapshot(const std::string& folder, int32_t slot) {
  return add_trailing_backslash(folder) + "screen" + std::to_string(slot) + ".jpg";
}

std::array<ui::Rect, 4> multi_foto_panes(const ui::Rect& c) {
  const int32_t mx = c.right / 2, my = c.bottom / 2;
  return {ui::Rect{c.left, c.top, mx - kGap, my - kGap},
          ui::Rect{mx + kGap, c.top, c.right, my - kGap},
          ui::Rect{c.left, my + kGap, mx - kGap, c.bottom},
          ui::Rect{mx + kGap, my + kGap, c.right, c.bottom}};
}

CMultiFoto::CMultiFoto(ui::Wnd* parent, std::string snapshot_folder)
    : Dialog(register_template(), parent), folder(std::move(snapshot_folder)) {}

bool CMultiFoto::OnInitDialog() {
  Dialog::OnInitDialog();
  ShowMaximized();
  for (size_t i = 0; i < panes.size(); ++i)
    panes[i].SubclassDlgItem(IDC_MULTI_FOTO_1 + int32_t(i), this);
  CutPanes();
  for (CImagePreviewStatic& pane : panes) pane.Initialize();
  size_t next = 0;
  for (int32_t slot = 0; slot < 4; ++slot) {
    const std::string path = multi_foto_snapshot(folder, slot);
    if (file_exists(path)) panes[next++].SetImageFile(platform::cp1252_to_utf16(path));
  }
  return true;
}

void CMultiFoto::CutPanes() {
  const std::array<ui::Rect, 4> rects = multi_foto_panes(GetClientRect());
  for (size_t i = 0; i < panes.size(); ++i) {
    panes[i].MoveWindow(rects[i]);
    panes[i].Invalidate();
  }
}

void CMultiFoto::OnSize(int32_t, int32_t) {
  // The maximised state comes before its size; a resize of the restored
  // dialog moves nothing.
  if (ui::IsZoomed(*this)) CutPanes();
}

}  // namespace velmo
