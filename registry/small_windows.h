// The registry program's small windows: the modeless wait window
// FinestraAttesa (label 512), the image window FinestraImmagine with its
// viewer ImgViewerCtrl (an image scaled to fit, its aspect ratio kept,
// centred), and the information box FinestraInfo (label 511). Each shows
// the program's icon 104.
//
// An image that could not be decoded, or a viewer of no size, paints the
// background only. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "client/controls/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/custom_wnd.h"
#include "platform/ui/dialog.h"

namespace velmo {

class profile_context;

// Where an image of aspect ratio `aspect` (width / height) is drawn in a
// window of w x h pixels: as wide as the window when it is wider than the
// window's ratio, else as high, centred. Nothing (all 0) when the window or
// the image has no size.
struct image_place {
  double x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const image_place&, const image_place&) = default;
};
image_place fit_image(int32_t w, int32_t h, double aspect);

class FinestraAttesa : public platform::ui::Dialog {
 public:
  FinestraAttesa();
  // Made modeless without a parent and shown.
  bool CreateWait();
  // The text at 15 points.
  void SetMessage(const std::string& text_cp1252);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  CLabel label_;
};

class ImgViewerCtrl : public platform::ui::CustomWnd {
 public:
  ImgViewerCtrl();
  ~ImgViewerCtrl() override;
  // Loads the image and makes the viewer (id 134) over the rectangle.
  bool Create(const platform::ui::Rect& r, platform::ui::Wnd* parent, const std::u16string& path);
  bool has_image() const { return image_ != nullptr; }
  double aspect() const { return aspect_; }

 protected:
  void OnPaint(platform::gfx::Graphics& g) override;

 private:
  std::unique_ptr<platform::gfx::Bitmap> image_;
  double aspect_ = 0;
};

class FinestraImmagine : public platform::ui::Dialog {
 public:
  FinestraImmagine(profile_context& context, platform::ui::Wnd* parent);
  std::string file_path;  // Windows-1252, set before DoModal
  ImgViewerCtrl& viewer() { return viewer_; }

 protected:
  bool OnInitDialog() override;
  void OnSize(int32_t cx, int32_t cy) override;

 private:
  profile_context& context_;
  ImgViewerCtrl viewer_;
};

class FinestraInfo : public platform::ui::Dialog {
 public:
  explicit FinestraInfo(platform::ui::Wnd* parent = nullptr);
  std::string text;  // Windows-1252, set before DoModal

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  CLabel label_;
};

}  // namespace velmo
