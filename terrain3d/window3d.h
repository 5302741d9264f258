// Window3D: the frame of a 3D terrain window (caption, system menu, sizing
// border, minimise and maximise boxes, icon 128) holding one Win3D view that
// fills its client area. It opens with the client size asked and the user
// may resize it down to 800 x 600 pixels, never below (a smaller size asked
// is held there too); the view follows the client area, refits its viewport
// and repaints. When the frame moves, the view's chart window follows it.
// Escape or the close box clear the view's data and hide the window; the
// object stays until it is deleted. The frame owns its view; UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/types.h"
#include "terrain3d/win3d.h"

namespace terrain3d {

inline constexpr platform::ui::Size kWindow3DMinimumSize{800, 600};

class Window3D : public platform::ui::Dialog {
 public:
  Window3D(std::u16string title, int32_t x, int32_t y, int32_t width, int32_t height);
  ~Window3D() override;

  // Builds the window, places it at x, y and shows it (not above other windows);
  // false when the window or its GL view could not be made.
  bool Open();

  Win3D& view() { return view_; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnMove(int32_t x, int32_t y) override;

 private:
  int32_t x_, y_, width_, height_;
  Win3D view_;
};

}  // namespace terrain3d
