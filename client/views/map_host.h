// MapHost: the window that shows the map control. It paints the map into
// one bitmap and the map with its overlay (prompts, rubber bands, drawn
// figure) into a second, then puts the second on the screen, so the
// overlay changes without the layers being drawn again. It forwards the
// buttons, moves, wheel and keys, with the state of the middle button,
// Ctrl and Alt at each event, to the control, and installs the control's
// invalidate and repaint-now callbacks, which it clears again when it
// goes.
//
// The host borrows the map link, which must outlive it. UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "client/map_link.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/custom_wnd.h"

namespace velmo {

// The host window needs no class of its own here; called once at start,
// before the first host is made.
void RegisterMapHostClass();

class MapHost : public platform::ui::CustomWnd {
 public:
  explicit MapHost(map_link& map);
  ~MapHost() override;
  MapHost(const MapHost&) = delete;
  MapHost& operator=(const MapHost&) = delete;

  // Paints done so far.
  int32_t paint_count() const { return paints_; }

 protected:
  void OnPaint(platform::gfx::Graphics& g) override;
  void OnSize(int32_t cx, int32_t cy) override;
  void OnLButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnLButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnRButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnRButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnMButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnMButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnMouseMove(uint32_t flags, platform::ui::Point p) override;
  bool OnMouseWheel(uint32_t flags, int16_t delta, platform::ui::Point p) override;
  void OnKeyDown(int vk, uint32_t repeat) override;
  void OnKeyUp(int vk, uint32_t repeat) override;

 private:
  static void invalidate_callback(void* host);
  static void repaint_now_callback(void* host);

  map_link& map_;
  std::unique_ptr<platform::gfx::Bitmap> map_image_;
  std::unique_ptr<platform::gfx::Bitmap> screen_image_;
  int32_t paints_ = 0;
};

}  // namespace velmo
