#include "terrain3d/window2d.h"

#include "core/text_utils.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/fixed_client.h"
#include "terrain3d/frame_icon.h"
#include "terrain3d/frame_open.h"

namespace terrain3d {
namespace {

platform::ui::DialogTemplate chart_template(const std::u16string& title) {
  using namespace platform::ui;
  return DialogTemplate{title, {ctl(ControlKind::Custom, kChartViewId).at(0, 0)}, DS_TOOLWINDOW};
}

}  // namespace

Window2D::Window2D(std::u16string title, int32_t x, int32_t y, platform::ui::Size size, int32_t kind)
    : Dialog(chart_template(title)), x_(x), y_(y), size_(size), kind_(kind),
      view_(kind) {}

// The view goes first: its window lives inside the frame's.
Window2D::~Window2D() {
  view_.DestroyWindow();
  DestroyWindow();
}

bool Window2D::OnInitDialog() {
  Dialog::OnInitDialog();
  set_frame_icon(*this);
  view_.on_escape = [this] { OnCancel(); };
  if (!view_.Create(nullptr, kChartViewId)) return false;
  if (!HostCustom(kChartViewId, view_)) {
    view_.DestroyWindow();
    return false;
  }
  fix_client_size(*this, size_);
  return true;
}

bool Window2D::Open(platform::ui::Wnd* owner) { return open_frame(*this, view_, {x_, y_}, owner); }

void Window2D::SetParams(const std::u16string& longitude, const std::u16string& latitude,
                         int32_t altitude, int32_t slope, int32_t direction) {
  view_.SetParams(velmo::to_narrow(longitude), velmo::to_narrow(latitude), altitude, slope, direction);
  Invalidate();
}

void Window2D::SetPoints(std::span<const terrain_point> points) {
  view_.SetPoints(points);
  Invalidate();
}

void Window2D::SetInitialContent() {
  if (kind_ == kChartSlope) {
    SetParams(kNoCoordinate, kNoCoordinate, 0, 0, 0);
  } else {
    const terrain_point origin[2] = {};
    SetPoints(origin);
  }
}

}  // namespace terrain3d
