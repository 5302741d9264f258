// MapHost: the window that gives the map control one. It keeps two
// off-screen images of the client size: the map layers as the control last
// drew them, and those layers with the interaction overlay (prompts, rubber
// bands, the figure being drawn, the tool panels) on top. A paint redraws
// the layers only when the control asks for it (map_control::map_dirty),
// so uncovering the window or moving the mouse over a large map repaints
// the overlay on a copy of the cached layers; nothing is erased first.
//
// The host forwards the pointer to the control through the map link (which
// beeps on a point or drawing the control refuses) and shows `cursor`;
// while no control is bound it ignores the pointer and paints a yellow
// placeholder with a red diagonal. A key released over it goes to
// `on_key_up`, the owner's shortcut handling.
//
// Life: CreateMapHostWindow makes the window; the owner sets `control` and
// calls MapHostAttach, from when on the control's invalidate and
// repaint-now callbacks point here; every size change rebuilds both images
// and resets the control's window; MapHostRelease (the owner's destructor)
// unbinds. Captures: the next paint writes `capture_file` (what reaches the
// screen) and `map_capture_file` (the layers alone) as JPEG files; write
// failures are not reported.
//
// Owned by its owner (the map view); the control is borrowed. UI thread
// only; the repaint-now callback paints before it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/views/map_link.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/custom_wnd.h"

namespace velmo {

// The program's map cursor: an arrow with its hot spot at (1, 1).
inline constexpr int32_t kMapCursor = 104;
// The drawing cursors: the existing polygons cut by the drawn one, and
// the drawings from a line (the drawn one cut, the existing ones cut).
inline constexpr int32_t kCursorCutExisting = 176;
inline constexpr int32_t kCursorFromLine = 177;
inline constexpr int32_t kCursorFromLineCutExisting = 178;

// Registers the four cursors as resources (pictures 104, 176, 177, 178);
// again replaces them. CreateMapHostWindow registers them when missing.
void register_map_cursors();

class MapHost : public platform::ui::CustomWnd {
 public:
  MapHost() = default;
  ~MapHost() override;
  MapHost(const MapHost&) = delete;
  MapHost& operator=(const MapHost&) = delete;

  // The cursor resource shown over the window (0: the window's own);
  // set_cursor also shows it at once, false when the program has no such
  // resource (the window's own cursor stays).
  int32_t cursor = 0;
  bool set_cursor(int32_t cursor_id);

  std::unique_ptr<platform::gfx::Bitmap> map_buffer;
  std::unique_ptr<platform::gfx::Bitmap> screen_buffer;
  int32_t width = 0, height = 0;  // the size the images were made for
  std::string capture_file;       // Windows-1252 paths
  std::string map_capture_file;
  map_link* control = nullptr;
  std::function<void(int vk)> on_key_up;
  // Called as each paint begins (the owner may update the overlay's texts).
  std::function<void()> on_paint;

  // Paints so far, and how many of them drew the layers.
  int32_t paint_count() const { return paints_; }
  int32_t layer_draws() const { return layer_draws_; }

 protected:
  void OnPaint(platform::gfx::Graphics& g) override;
  void OnSize(int32_t cx, int32_t cy) override;
  bool OnSetCursor() override;
  void OnLButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnLButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnRButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnRButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnMButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnMButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnMouseMove(uint32_t flags, platform::ui::Point p) override;
  bool OnMouseWheel(uint32_t flags, int16_t delta, platform::ui::Point p) override;
  void OnKeyUp(int vk, uint32_t repeat) override;

 private:
  int32_t paints_ = 0;
  int32_t layer_draws_ = 0;
};

// The window needs no class of its own here; kept for the start-up step.
void RegisterMapHostClass();
// The host's window as a child of `parent` over its whole client area; the
// size is recorded and the cursor becomes kMapCursor. False when the window
// cannot be made.
bool CreateMapHostWindow(MapHost& host, platform::ui::Wnd* parent);
// Once `control` is set: the images at the recorded size and the control's
// window over them.
void MapHostAttach(MapHost& host);
// Drops both images; with a control bound, installs the callbacks, makes
// the images w x h and gives the control its window (0, 0, w - 1, h - 1).
void MapHostInit(MapHost& host, int32_t w, int32_t h);
// Drops the images, clears the control's callbacks and the captures.
void MapHostRelease(MapHost& host);
// Writes the layers (no overlay) to the JPEG file by painting now.
void MapHostSaveMapImage(MapHost& host, const std::string& file_name);
// The control's callbacks (user data: the host).
void MapHostInvalidate(void* host);
void MapHostRepaintNow(void* host);

}  // namespace velmo
