// Window2D: the frame of a chart window (a tool window with a caption, a
// close box and icon 128, not resizable) holding one Win2D view that fills its client
// area. The slope window is 265 x 210 pixels, the profile window 500 x 270.
//
// Open builds it, places it at x, y above its owner and shows it;
// Escape or the close box only hide it, the object and its values stay.
// The frame owns its view; destroying the frame destroys both windows. UI
// thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/types.h"
#include "terrain3d/terrain_point.h"
#include "terrain3d/win2d.h"

namespace terrain3d {

inline constexpr platform::ui::Size kSlopeWindowSize{265, 210};
inline constexpr platform::ui::Size kProfileWindowSize{500, 270};
inline constexpr int32_t kChartViewId = 1055;
// The coordinates a slope panel shows before it is fed.
inline constexpr char16_t kNoCoordinate[] = u"0\u00B0 0' 0''";

class Window2D : public platform::ui::Dialog {
 public:
  Window2D(std::u16string title, int32_t x, int32_t y, platform::ui::Size size, int32_t kind);
  ~Window2D() override;

  // False when the window could not be made (nothing is shown then).
  bool Open(platform::ui::Wnd* owner = nullptr);

  // Texts are converted to Windows-1252 for the view; both windows repaint.
  void SetParams(const std::u16string& longitude, const std::u16string& latitude, int32_t altitude,
                 int32_t slope, int32_t direction);
  void SetPoints(std::span<const terrain_point> points);
  // What a chart shows until it is fed: the slope panel no coordinates and
  // zeros, the profile two points at the origin.
  void SetInitialContent();

  int32_t kind() const { return kind_; }
  Win2D& view() { return view_; }
  const Win2D& view() const { return view_; }

 protected:
  bool OnInitDialog() override;

 private:
  int32_t x_, y_;
  platform::ui::Size size_;
  int32_t kind_;
  Win2D view_;
};

}  // namespace terrain3d
