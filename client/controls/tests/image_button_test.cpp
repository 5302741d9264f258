// The image button: its layout as a pure function of the sizes, and its
// drawing for each state of a draw request into a bitmap of its size, over a
// small picture of a black square (on white, or on a light blue that only
// the registry program's build can mask).
#include "client/controls/image_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {
namespace {

namespace pui = platform::ui;
namespace gfx = platform::gfx;
using pui::Colour;
using pui::Rect;
using pui::Size;

constexpr int32_t IDC_BUTTON = 1400;
constexpr int32_t kOnWhite = 9401;
constexpr int32_t kOnBlue = 9402;
constexpr int32_t kMissing = 9499;
constexpr Colour kBlue{0xA6, 0xCA, 0xF0};  // COLORREF 0xF0CAA6

TEST(ImageButtonLayoutTest, RectanglesForTheFlagsAndSizes) {
  struct Case {
    const char* what;
    int32_t flags;
    Size client, bitmap;
    Rect image, caption, focus;
  };
  // clang-format off
  const Case cases[] = {
      {"centred vertically, caption to the right", kImageButtonDefaultLayout, {120, 50}, {32, 32},
       {6, 9, 38, 41}, {44, 6, 114, 44}, {42, 4, 116, 46}},
      {"not taller than the bitmap: the top stays 6", kImageButtonDefaultLayout, {120, 30}, {32, 32},
       {6, 6, 38, 38}, {44, 6, 114, 24}, {42, 4, 116, 26}},
      {"as tall as the bitmap", kImageButtonDefaultLayout, {120, 32}, {32, 32},
       {6, 6, 38, 38}, {44, 6, 114, 26}, {42, 4, 116, 28}},
      {"little room: the top at least 4", kImageButtonDefaultLayout, {120, 39}, {32, 32},
       {6, 4, 38, 36}, {44, 6, 114, 33}, {42, 4, 116, 35}},
      {"right edge, caption to the left", 0x01 | 0x02 | 0x04, {100, 40}, {16, 16},
       {78, 12, 94, 28}, {6, 6, 72, 34}, {4, 4, 74, 36}},
      {"centred both ways", 0x01 | 0x04 | 0x10, {100, 40}, {16, 16},
       {42, 12, 58, 28}, {64, 6, 94, 34}, {62, 4, 96, 36}},
      {"centred across a narrow button: the left stays 6", 0x04 | 0x10, {20, 40}, {32, 32},
       {6, 4, 38, 36}, {}, {}},
      {"bottom, caption above", 0x01 | 0x08 | 0x10, {60, 80}, {20, 20},
       {20, 54, 40, 74}, {6, 6, 54, 48}, {4, 4, 56, 50}},
      {"bottom of a short button: the top at least 6", 0x01 | 0x08, {60, 24}, {20, 20},
       {6, 6, 26, 26}, {6, 6, 54, 0}, {4, 4, 56, 2}},
      {"neither: caption below the image", 0x01, {60, 80}, {20, 20},
       {6, 6, 26, 26}, {6, 32, 54, 74}, {4, 30, 56, 76}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const image_button_rects r = image_button_layout(c.flags, c.client, c.bitmap);
    EXPECT_EQ(r.image, c.image) << c.what;
    EXPECT_EQ(r.caption, c.caption) << c.what;
    EXPECT_EQ(r.focus, c.focus) << c.what;
  }
}

std::vector<uint8_t> square_png(Colour background) {
  gfx::Bitmap b(16, 16, gfx::PixelFormat::kRgb32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool ink = x >= 4 && x < 12 && y >= 4 && y < 12;
      b.set_pixel(x, y,
                  ink ? gfx::Color(0, 0, 0) : gfx::Color(background.r, background.g, background.b));
    }
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

class ButtonDlg : public pui::Dialog {
 public:
  explicit ButtonDlg(image_button_form form)
      : pui::Dialog(pui::DialogTemplate{
            u"Prova",
            {pui::ctl(pui::ControlKind::Button, IDC_BUTTON, u"Salva", pui::BS_OWNERDRAW)
                 .at(0, 0)
                 .size(120, 44)}}),
        button(form) {}
  CImageButton button;

 protected:
  void DoDataExchange(pui::DataExchange& dx) override { pui::DDX_Control(dx, IDC_BUTTON, button); }
};

uint32_t rgb(Colour c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
uint32_t rgb_at(const gfx::Bitmap& b, int x, int y) { return b.get_pixel(x, y).argb() & 0xFFFFFF; }

// The box of the pixels of one colour inside `area`; empty when none.
Rect box_of(const gfx::Bitmap& b, const Rect& area, uint32_t colour) {
  Rect box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (rgb_at(b, x, y) == colour) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box.left < box.right ? box : Rect{};
}

// The box of the caption's ink: pixels far from the face colour.
Rect ink_of(const gfx::Bitmap& b, const Rect& area) {
  const Colour face = pui::GetSysColor(pui::COLOR_BTNFACE);
  Rect box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const gfx::Color c = b.get_pixel(x, y);
      if (std::abs(c.r() - face.r) + std::abs(c.g() - face.g) + std::abs(c.b() - face.b) > 150) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
  return box.left < box.right ? box : Rect{};
}

Rect shifted(const Rect& r, int d) { return {r.left + d, r.top + d, r.right + d, r.bottom + d}; }

class ImageButtonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pui::resources::add_bitmap(kOnWhite, square_png({255, 255, 255}));
    pui::resources::add_bitmap(kOnBlue, square_png(kBlue));
  }
  void Open(image_button_form form) {
    if (dlg_) dlg_->DestroyWindow();
    dlg_ = std::make_unique<ButtonDlg>(form);
    ASSERT_TRUE(dlg_->Create(nullptr, true));
    pui::pump_until_idle();
    ASSERT_TRUE(button().IsWindow());
  }
  void TearDown() override {
    if (dlg_) dlg_->DestroyWindow();
  }
  CImageButton& button() { return dlg_->button; }

  // The button drawn for a request with these states, as the toolkit would.
  std::unique_ptr<gfx::Bitmap> Draw(uint32_t state, uint32_t action = pui::ODA_DRAWENTIRE) {
    const Rect client = button().GetClientRect();
    auto b =
        std::make_unique<gfx::Bitmap>(client.Width(), client.Height(), gfx::PixelFormat::kRgb32);
    gfx::Graphics g(*b);
    pui::DrawItemStruct item;
    item.ctl_id = IDC_BUTTON;
    item.action = action;
    item.state = state;
    item.item = client;
    item.graphics = &g;
    button().DrawItem(item);
    return b;
  }

  std::unique_ptr<ButtonDlg> dlg_;
};

TEST_F(ImageButtonTest, PressedMovesImageAndCaptionOnePixelWithoutTheFrame) {
  Open(image_button_form::kMaskPerCall);
  ASSERT_TRUE(button().SetBitmap(kOnWhite, {255, 255, 255}));
  const Rect client = button().GetClientRect();
  const image_button_rects& layout = button().layout();
  EXPECT_EQ(layout.image, (image_button_layout(kImageButtonDefaultLayout,
                                               {client.Width(), client.Height()}, {16, 16})
                               .image));
  const auto up = Draw(0);
  const auto down = Draw(pui::ODS_SELECTED);
  const Rect square{4, 4, 12, 12};  // in the picture
  // Round the image, clear of the frame.
  const Rect around{layout.image.left - 2, layout.image.top - 2, layout.image.right + 2,
                    layout.image.bottom + 2};
  const Rect image_up = box_of(*up, around, 0x000000);
  EXPECT_EQ(image_up, (Rect{layout.image.left + square.left, layout.image.top + square.top,
                            layout.image.left + square.right, layout.image.top + square.bottom}));
  EXPECT_EQ(box_of(*down, around, 0x000000), shifted(image_up, 1));
  // The white of the picture is masked: the face shows round the square.
  const uint32_t face = rgb(pui::GetSysColor(pui::COLOR_BTNFACE));
  EXPECT_EQ(rgb_at(*up, layout.image.left + 1, layout.image.top + 1), face);

  const Rect caption_up = ink_of(*up, layout.caption);
  ASSERT_NE(caption_up, Rect{}) << "the caption has ink";
  EXPECT_EQ(ink_of(*down, shifted(layout.caption, 1)), shifted(caption_up, 1));

  // The raised frame only when not pressed.
  EXPECT_EQ(rgb_at(*up, 0, 0), rgb(pui::GetSysColor(pui::COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(rgb_at(*up, client.right - 1, client.bottom - 1),
            rgb(pui::GetSysColor(pui::COLOR_3DDKSHADOW)));
  EXPECT_EQ(rgb_at(*down, 0, 0), 0x000000u) << "pressed: a black frame only";
  EXPECT_EQ(rgb_at(*down, 1, 1), face);
}

TEST_F(ImageButtonTest, FocusFramesTheButtonAndDotsTheCaptionArea) {
  Open(image_button_form::kMaskPerCall);
  ASSERT_TRUE(button().SetBitmap(kOnWhite));
  const image_button_rects& layout = button().layout();
  for (uint32_t action : {pui::ODA_DRAWENTIRE, pui::ODA_FOCUS}) {
    const auto b = Draw(pui::ODS_FOCUS, action);
    EXPECT_EQ(rgb_at(*b, 0, 0), 0x000000u) << action;
    // Dotted along the focus rectangle: alternate pixels black.
    const Rect f = layout.focus;
    int dots = 0;
    for (int x = f.left; x < f.right; ++x) dots += rgb_at(*b, x, f.top) == 0;
    EXPECT_NEAR(dots, f.Width() / 2, 1) << action << ": still shown after a focus draw";
  }
  const auto disabled = Draw(pui::ODS_FOCUS | pui::ODS_DISABLED);
  EXPECT_NE(rgb_at(*disabled, 0, 0), 0x000000u) << "no black frame when disabled";
}

TEST_F(ImageButtonTest, MaskAndDisabledImageOfEachBuild) {
  const uint32_t face = rgb(pui::GetSysColor(pui::COLOR_BTNFACE));
  const Colour hl = pui::GetSysColor(pui::COLOR_HIGHLIGHT);
  const uint32_t blended = rgb({uint8_t(hl.r / 4), uint8_t(hl.g / 4), uint8_t(hl.b / 4)});
  struct Case {
    image_button_form form;
    uint32_t background;  // where the blue of the picture is drawn, enabled
    uint32_t disabled_ink;
  } cases[] = {
      {image_button_form::kMaskPerCall, face, blended},
      {image_button_form::kWhiteMask, rgb(kBlue), blended},
      {image_button_form::kGreyedCopy, rgb(kBlue), rgb(pui::GetSysColor(pui::COLOR_BTNSHADOW))},
  };
  for (const Case& c : cases) {
    Open(c.form);
    ASSERT_TRUE(button().SetBitmap(kOnBlue, kBlue));
    const Rect img = button().layout().image;
    const auto enabled = Draw(0);
    EXPECT_EQ(rgb_at(*enabled, img.left + 1, img.top + 1), c.background) << int(c.form);
    EXPECT_EQ(rgb_at(*enabled, img.left + 6, img.top + 6), 0x000000u) << int(c.form);
    const auto disabled = Draw(pui::ODS_DISABLED);
    EXPECT_EQ(rgb_at(*disabled, img.left + 6, img.top + 6), c.disabled_ink) << int(c.form);
  }
  // The configuration tool's copy is embossed: the highlight below and right.
  Open(image_button_form::kGreyedCopy);
  ASSERT_TRUE(button().SetBitmap(kOnWhite));
  const Rect img = button().layout().image;
  const auto disabled = Draw(pui::ODS_DISABLED);
  EXPECT_EQ(rgb_at(*disabled, img.left + 12, img.top + 12),
            rgb(pui::GetSysColor(pui::COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(rgb_at(*disabled, img.left + 2, img.top + 2), face);
}

TEST_F(ImageButtonTest, AMissingBitmapLeavesFrameAndCaption) {
  Open(image_button_form::kMaskPerCall);
  ASSERT_TRUE(button().SetBitmap(kOnWhite));
  EXPECT_FALSE(button().SetBitmap(kMissing));
  EXPECT_FALSE(button().image_loaded()) << "the old image is gone too";
  const auto b = Draw(0);
  EXPECT_EQ(box_of(*b, button().layout().image, 0x000000), Rect{});
  EXPECT_NE(ink_of(*b, button().layout().caption), Rect{});
  EXPECT_EQ(rgb_at(*b, 0, 0), rgb(pui::GetSysColor(pui::COLOR_BTNHIGHLIGHT)));
}

TEST_F(ImageButtonTest, ASecondTooltipKeepsOneToolWithTheNewText) {
  Open(image_button_form::kMaskPerCall);
  const Rect first = button().GetClientRect();
  button().SetToolTipText(u"Salva la configurazione");
  button().MoveWindow({0, 0, 200, 60});
  button().SetToolTipText(u"Salva");
  EXPECT_EQ(button().tool_count(), 1);
  EXPECT_EQ(button().tool_text(), u"Salva");
  EXPECT_EQ(button().GetToolTip(), u"Salva");
  EXPECT_EQ(button().tool_rect(), first) << "the rectangle of the first call";

  Open(image_button_form::kGreyedCopy);
  button().SetToolTipText(u"Salva");
  EXPECT_EQ(button().tool_count(), 0) << "the configuration tool's build has no tooltip";
  EXPECT_EQ(button().GetToolTip(), u"");
}

}  // namespace
}  // namespace velmo
