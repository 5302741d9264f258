// The image fit, the image window and the wait window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/modal_hooks.h"
#include "registry/small_windows.h"
#include "registry/tests/peoplebook_fixture.h"

namespace velmo::testing {
namespace {

TEST(ImageFit, KeepsTheAspectRatioAndCentres) {
  struct Case {
    const char* name;
    int32_t w, h;
    double aspect;
    image_place expected;
  };
  const Case cases[] = {
      {"wide image, tall window", 200, 400, 4.0, {0, 175, 200, 50}},
      {"tall image, wide window", 400, 200, 0.5, {150, 0, 100, 200}},
      {"same ratio", 300, 150, 2.0, {0, 0, 300, 150}},
      {"window of no height", 300, 0, 2.0, {}},
      {"window of no width", 0, 300, 2.0, {}},
      {"image of no size", 300, 300, 0.0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_image(c.w, c.h, c.aspect), c.expected) << c.name;
}

using image_window = peoplebook_fixture;

TEST_F(image_window, MissingFileWarnsAndLeavesNoWindow) {
  profile_context context;
  FinestraImmagine window(context, nullptr);
  window.file_path = data.file("nessuna.png");
  on_dialog = [](ui::Dialog&) -> int {
    ADD_FAILURE() << "the window stayed open";
    return ui::IDCANCEL;
  };
  EXPECT_EQ(window.DoModal(), ui::IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "L'immagine da caricare non esiste o non \xE8 stata trovata");
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING);
  EXPECT_FALSE(window.IsWindow());
}

TEST_F(image_window, ShowsTheImageFittedAndKeepsItsMinimumSize) {
  // A wide red picture: in a square window it fills the width only.
  platform::gfx::Bitmap picture(200, 50, platform::gfx::PixelFormat::kRgb32);
  {
    platform::gfx::Graphics g(picture);
    g.clear(platform::gfx::Color(255, 0, 0));
  }
  for (const char* format : {"image/png", "image/bmp", "image/jpeg"}) {
    SCOPED_TRACE(format);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(platform::gfx::encode_image(picture, format, &bytes), platform::gfx::Status::kOk);
    const std::string path = data.file("immagine");
    ASSERT_TRUE(platform::write_file_atomic(path, std::string(bytes.begin(), bytes.end())));
    profile_context context;
    FinestraImmagine window(context, nullptr);
    window.file_path = path;
    on_dialog = [&](ui::Dialog&) -> int {
      window.MoveWindow({0, 0, 100, 100});
      const ui::Rect client = window.GetClientRect();
      EXPECT_GE(client.Width(), 400);
      EXPECT_GE(client.Height(), 400);
      EXPECT_TRUE(window.viewer().has_image());
      EXPECT_DOUBLE_EQ(window.viewer().aspect(), 4.0);
      EXPECT_EQ(window.viewer().GetClientRect(), client);
      ui::pump_until_idle();
      std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(window.viewer());
      EXPECT_NE(shot, nullptr);
      if (!shot) return ui::IDCANCEL;
      const int w = shot->width(), h = shot->height();
      const platform::gfx::Color centre = shot->get_pixel(w / 2, h / 2);
      const platform::gfx::Color top = shot->get_pixel(w / 2, 2);
      EXPECT_GT(centre.r(), 200);
      EXPECT_LT(centre.g(), 60);
      EXPECT_LT(top.r() - top.g(), 40) << "the band above the picture is the background";
      return ui::IDOK;
    };
    EXPECT_EQ(window.DoModal(), ui::IDOK);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(image_window, WaitWindowShowsItsMessage) {
  FinestraAttesa wait;
  ASSERT_TRUE(wait.CreateWait());
  wait.SetMessage("Caricamento in corso...");
  EXPECT_EQ(wait.GetWindowText(), "Attendere");
  EXPECT_EQ(wait.GetDlgItemText(IDC_ATTESA_LABEL), "Caricamento in corso...");
  wait.DestroyWindow();
}

}  // namespace
}  // namespace velmo::testing
