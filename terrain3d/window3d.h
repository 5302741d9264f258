// Window3D: the frame of a 3D terrain window (caption, system menu,
// minimise and maximise boxes) holding one Win3D view that fills its client
// area of the size asked. Escape or the close box clear the view's data and
// hide the window; the object stays until it is deleted. The frame owns
// its view; UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"
#include "terrain3d/win3d.h"

namespace terrain3d {

class Window3D : public platform::ui::Dialog {
 public:
  Window3D(std::u16string title, int32_t x, int32_t y, int32_t width, int32_t height);
  ~Window3D() override;

  // Builds the window, places it at x, y on top of others and shows it;
  // false when the window or its GL view could not be made.
  bool Open();

  Win3D& view() { return view_; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  int32_t x_, y_, width_, height_;
  Win3D view_;
};

}  // namespace terrain3d
