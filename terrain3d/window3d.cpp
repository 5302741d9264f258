#include "terrain3d/window3d.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/fixed_client.h"
#include "terrain3d/frame_icon.h"
#include "terrain3d/frame_open.h"

namespace terrain3d {
namespace {

platform::ui::DialogTemplate view_template(const std::u16string& title) {
  using namespace platform::ui;
  return DialogTemplate{title, {ctl(ControlKind::Custom, kViewId).at(0, 0)}, DS_RESIZABLE};
}

}  // namespace

Window3D::Window3D(std::u16string title, int32_t x, int32_t y, int32_t width, int32_t height)
    : Dialog(view_template(title)), x_(x), y_(y), width_(width), height_(height) {}

// The view goes first: its window lives inside the frame's.
Window3D::~Window3D() {
  view_.ClearData();
  view_.DestroyWindow();
  DestroyWindow();
}

bool Window3D::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.on_escape = [this] { OnCancel(); };
  set_frame_icon(*this);
  SetMinTrackSize(kWindow3DMinimumSize);
  view_.SetModelAspect(width_, height_);
  if (!view_.Create(nullptr, kViewId)) return false;
  if (!HostCustom(kViewId, view_)) {
    view_.DestroyWindow();
    return false;
  }
  // From here the frame's layout keeps the view on the whole client area,
  // and the view refits its viewport and repaints in its own size handler.
  size_client(*this, {width_, height_});
  return true;
}

bool Window3D::Open() { return open_frame(*this, view_, {x_, y_}, nullptr); }

void Window3D::OnMove(int32_t x, int32_t y) { view_.FollowFrame(x, y); }

void Window3D::OnCancel() {
  view_.ClearData();
  Dialog::OnCancel();
}

}  // namespace terrain3d
