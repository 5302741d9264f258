// console_picture: a dialog's static shown as an image resource (a bitmap
// or an icon, resources.h) centred in it, over the dialog's own background.
// A right click asks `context_menu` (when set) with the point on screen:
// the desktop offers no system menu to add items to, so a dialog puts its
// window commands there. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/custom_wnd.h"

namespace platform::gfx {
class Bitmap;
}

namespace velmo {

class console_picture : public platform::ui::CustomWnd {
 public:
  enum class kind { bitmap, icon };
  console_picture(int32_t resource_id, kind k);
  ~console_picture() override;

  std::function<void(platform::ui::Point screen)> context_menu;

 protected:
  void OnPaint(platform::gfx::Graphics& g) override;
  void OnRButtonUp(uint32_t flags, platform::ui::Point p) override;

 private:
  std::unique_ptr<platform::gfx::Bitmap> image_;
};

}  // namespace velmo
