#include <gtest/gtest.h>

#include <string>

#include "client/controls/image_preview.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace pui = platform::ui;
namespace gfx = platform::gfx;

constexpr int32_t IDC_PREVIEW = 1057;

// A picture of `w` x `h`: left half `left`, right half `right`.
std::u16string write_picture(const platform::temp_dir& dir, const char* name, int w, int h,
                             gfx::Color left, gfx::Color right) {
  gfx::Bitmap b(w, h, gfx::PixelFormat::kRgb32);
  gfx::Graphics g(b);
  g.fill_rectangle(gfx::SolidBrush(left), 0, 0, w / 2.0, h);
  g.fill_rectangle(gfx::SolidBrush(right), w / 2.0, 0, w / 2.0, h);
  std::string path = dir.file(name);
  EXPECT_EQ(gfx::save_image(b, path, "image/png"), gfx::Status::kOk);
  return platform::cp1252_to_utf16(path);
}

uint32_t rgb(const gfx::Bitmap& b, int x, int y) { return b.get_pixel(x, y).argb() & 0xFFFFFF; }

class ImagePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pui::ModalHooks hooks;
    hooks.message_box = [](const pui::MessageBoxCall& c) -> int {
      ADD_FAILURE() << "unexpected message box";
      (void)c;
      return pui::IDOK;
    };
    hooks_ = std::make_unique<pui::ScopedModalHooks>(hooks);
    dlg_ = std::make_unique<pui::Dialog>(
        pui::DialogTemplate{u"Ortofoto multiple",
                            {pui::ctl(pui::ControlKind::Static, IDC_PREVIEW, u"", pui::SS_OWNERDRAW)
                                 .at(0, 0)
                                 .size(40, 40)}});
    ASSERT_TRUE(dlg_->Create(nullptr, true));
    pui::pump_until_idle();
    ASSERT_TRUE(preview_.SubclassDlgItem(IDC_PREVIEW, dlg_.get()));
    ASSERT_EQ(preview_.Initialize(), 1);
  }
  void TearDown() override { dlg_->DestroyWindow(); }

  std::unique_ptr<gfx::Bitmap> Shot() {
    preview_.MoveWindow({0, 0, 40, 40});
    pui::pump_until_idle();
    return pui::grab_window(preview_);
  }

  platform::temp_dir dir_;
  std::unique_ptr<pui::ScopedModalHooks> hooks_;
  std::unique_ptr<pui::Dialog> dlg_;
  CImagePreviewStatic preview_;
};

TEST_F(ImagePreviewTest, AWidePictureIsStretchedToTheSquareNotLetterboxed) {
  preview_.SetImageFile(
      write_picture(dir_, "screen1.png", 80, 20, gfx::Color(255, 0, 0), gfx::Color(0, 0, 255)));
  ASSERT_TRUE(preview_.has_image());
  auto shot = Shot();
  ASSERT_EQ(shot->width(), 40);
  // Both halves keep half the width, and the picture covers every row.
  for (int y : {0, 20, 39}) {
    EXPECT_EQ(rgb(*shot, 2, y), 0xFF0000u) << y;
    EXPECT_EQ(rgb(*shot, 17, y), 0xFF0000u) << y;
    EXPECT_EQ(rgb(*shot, 23, y), 0x0000FFu) << y;
    EXPECT_EQ(rgb(*shot, 37, y), 0x0000FFu) << y;
  }
  // A new file replaces the picture at once.
  preview_.SetImageFile(
      write_picture(dir_, "screen2.png", 10, 10, gfx::Color(0, 255, 0), gfx::Color(0, 255, 0)));
  auto replaced = Shot();
  EXPECT_EQ(rgb(*replaced, 2, 2), 0x00FF00u);
  EXPECT_EQ(rgb(*replaced, 37, 37), 0x00FF00u);
}

TEST_F(ImagePreviewTest, MissingOrCorruptFilesDrawNothingAndShowNothing) {
  auto empty = Shot();
  const uint32_t background = rgb(*empty, 20, 20);
  std::string corrupt = dir_.file("screen3.jpg");
  ASSERT_TRUE(platform::write_file_atomic(corrupt, "non un'immagine"));
  for (const std::u16string& path :
       {platform::cp1252_to_utf16(dir_.file("manca.jpg")), platform::cp1252_to_utf16(corrupt)}) {
    preview_.SetImageFile(
        write_picture(dir_, "prima.png", 8, 8, gfx::Color(255, 0, 0), gfx::Color(255, 0, 0)));
    preview_.SetImageFile(path);
    EXPECT_FALSE(preview_.has_image());
    EXPECT_EQ(preview_.path(), path);
    auto shot = Shot();
    for (int y = 0; y < 40; y += 13)
      for (int x = 0; x < 40; x += 13) EXPECT_EQ(rgb(*shot, x, y), background) << x << "," << y;
  }
}

TEST(ImagePreviewNoWindowTest, InitializeWithoutAWindowGivesZero) {
  CImagePreviewStatic preview;
  EXPECT_EQ(preview.Initialize(), 0);
}

}  // namespace
}  // namespace velmo
