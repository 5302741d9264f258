// A push button's icon from the icon resources.
#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"

namespace platform::ui {
namespace {

// Pixels of the button that are pure red.
int red_pixels(const Wnd& w) {
  const auto shot = grab_window(w);
  if (!shot) return -1;
  int n = 0;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x)
      if (shot->get_pixel(x, y) == gfx::Color(255, 0, 0)) ++n;
  return n;
}

TEST(ButtonIcon, ShownOnlyForADecodableIconResource) {
  constexpr int32_t kIcon = 7228, kBroken = 7229, kMissing = 7230, kBitmapOnly = 7231;
  gfx::Bitmap image(16, 16, gfx::PixelFormat::kArgb32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.set_pixel(x, y, gfx::Color(255, 0, 0));
  std::vector<uint8_t> png;
  ASSERT_EQ(gfx::encode_image(image, "image/png", &png), gfx::Status::kOk);
  resources::add_icon(kIcon, png);
  resources::add_bitmap(kBitmapOnly, png);
  resources::add_icon(kBroken, {'n', 'o'});

  DialogTemplate t;
  t.controls = {ctl(ControlKind::Button, 10, u"Conferma")};
  Dialog dlg(t);
  ASSERT_TRUE(dlg.Create(nullptr, true));
  auto& button = *dlg.Item<Button>(10);
  pump_until_idle();
  for (int32_t id : {kBroken, kMissing, kBitmapOnly}) EXPECT_FALSE(button.SetButtonIcon(id)) << id;
  EXPECT_EQ(red_pixels(button), 0);
  EXPECT_TRUE(button.SetButtonIcon(kIcon));
  pump_until_idle();
  EXPECT_GT(red_pixels(button), 16);
  EXPECT_EQ(button.GetWindowTextW(), u"Conferma");
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace platform::ui
