// CImagePreviewStatic: an owner-drawn static that shows one picture file
// stretched to fill the control in both directions (proportions are not
// kept). The multiple-orthophoto dialog shows saved snapshots in four.
//
// The dialog subclasses the static, calls Initialize once, then
// SetImageFile whenever the picture changes. A file that cannot be read
// leaves the preview empty and reports nothing. The preview owns the
// decoded picture. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/ui/custom_wnd.h"

namespace velmo {

class CImagePreviewStatic : public platform::ui::CustomWnd {
 public:
  CImagePreviewStatic();
  ~CImagePreviewStatic() override;

  // With a window: loads the stored path's picture and makes the preview
  // ready to draw; 1. Without a window: 0.
  virtual int32_t Initialize();
  // Stores the path, replaces the picture with the file's and redraws.
  void SetImageFile(const std::u16string& path);

  const std::u16string& path() const { return path_; }
  bool has_image() const { return image_ != nullptr; }

 protected:
  // Draws the picture stretched to the client rectangle; nothing without a
  // picture or before Initialize.
  void OnPaint(platform::gfx::Graphics& g) override;

 private:
  void Load();

  std::u16string path_;
  std::unique_ptr<platform::gfx::Bitmap> image_;
  bool ready_ = false;  // Initialize made the drawing surface
};

}  // namespace velmo
