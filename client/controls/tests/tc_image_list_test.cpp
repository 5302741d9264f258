#include <gtest/gtest.h>

#include <vector>

#include "client/controls/tc_image_list.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/ui/frame.h"
#include "platform/ui/resources.h"

namespace velmo {
namespace {

namespace pui = platform::ui;
namespace gfx = platform::gfx;

constexpr int32_t kStrip16 = 9101;
constexpr int32_t kStrip20 = 9102;
constexpr int32_t kMissing = 9199;
constexpr int32_t kDrawn = 9103;
constexpr int32_t IDR_TOOLS = 9110;
constexpr int32_t ID_ONE = 33001, ID_TWO = 33002;

// A strip of `count` square images of `size` pixels: image i is filled with
// a colour of its own, its top-left pixel silver and its top-right magenta.
std::vector<uint8_t> strip(int size, int count) {
  gfx::Bitmap b(size * count, size, gfx::PixelFormat::kRgb32);
  for (int i = 0; i < count; ++i)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        b.set_pixel(i * size + x, y, gfx::Color(10 * (i + 1), 100, 50));
  for (int i = 0; i < count; ++i) {
    b.set_pixel(i * size, 0, gfx::Color(192, 192, 192));
    b.set_pixel(i * size + size - 1, 0, gfx::Color(255, 0, 255));
  }
  std::vector<uint8_t> png;
  EXPECT_EQ(gfx::encode_image(b, "image/png", &png), gfx::Status::kOk);
  return png;
}

class TcImageListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pui::resources::add_bitmap(kStrip16, strip(16, 5));
    pui::resources::add_bitmap(kStrip20, strip(20, 2));
  }
};

TEST_F(TcImageListTest, CreateFromBitmapCutsSquaresOfTheStripHeightWithMagentaTransparent) {
  CTCImageList list;
  ASSERT_EQ(list.CreateFromBitmap(kStrip16), 1);
  EXPECT_EQ(list.GetImageSize(), (pui::Size{16, 16}));
  ASSERT_EQ(list.GetImageCount(), 5);
  for (int i = 0; i < 5; ++i) {
    auto img = list.GetImage(i);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->get_pixel(15, 0).a(), 0) << "magenta is the key of CreateFromBitmap";
    EXPECT_EQ(img->get_pixel(0, 0).argb(), gfx::Color(192, 192, 192).argb()) << "silver stays";
    EXPECT_EQ(img->get_pixel(8, 8).argb(), gfx::Color(10 * (i + 1), 100, 50).argb())
        << "image " << i;
  }
  CTCImageList missing;
  EXPECT_EQ(missing.CreateFromBitmap(kMissing), 0);
  EXPECT_EQ(missing.GetImageCount(), 0);
}

TEST_F(TcImageListTest, AddBitmapAppendsWithTheGivenKey) {
  struct Case {
    pui::Colour mask;
    int transparent_x;  // the keyed corner of row 0
    int opaque_x;
  };
  const Case cases[] = {{kToolbarMask, 0, 19}, {kImageListMask, 19, 0}};
  for (const Case& c : cases) {
    CTCImageList list;
    ASSERT_TRUE(list.Create({kToolbarImageSize, kToolbarImageSize}));
    EXPECT_EQ(list.AddBitmap(kStrip20, c.mask), 1);
    EXPECT_EQ(list.AddBitmap(kStrip20, c.mask), 1);
    EXPECT_EQ(list.AddBitmap(kMissing, c.mask), 0);
    ASSERT_EQ(list.GetImageCount(), 4) << "two strips of two";
    auto img = list.GetImage(3);
    EXPECT_EQ(img->get_pixel(c.transparent_x, 0).a(), 0);
    EXPECT_EQ(img->get_pixel(c.opaque_x, 0).a(), 255);
  }
}

TEST_F(TcImageListTest, PixelBitmapDrawsEachCharacterInItsColour) {
  // Two 3 x 3 images; 'x' and the cut row are not in the palette.
  const std::string_view rows[] = {"rrrbbb", "r.rbxb", "rr"};
  const pixel_colour palette[] = {{'r', {200, 0, 0}}, {'b', {0, 0, 200}}};
  ASSERT_TRUE(add_pixel_bitmap(kDrawn, rows, palette));
  auto bytes = pui::resources::bitmap(kDrawn);
  ASSERT_TRUE(bytes);
  auto b = gfx::Bitmap::from_memory(*bytes);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->width(), 6);
  ASSERT_EQ(b->height(), 3);
  const gfx::Color red(200, 0, 0), blue(0, 0, 200), key(255, 0, 255);
  struct Case {
    int x, y;
    gfx::Color want;
  } cases[] = {{0, 0, red}, {5, 0, blue}, {1, 1, key}, {4, 1, key},
               {1, 2, red}, {2, 2, key},  {5, 2, key}};
  for (const Case& c : cases)
    EXPECT_EQ(b->get_pixel(c.x, c.y).argb(), c.want.argb()) << c.x << "," << c.y;

  CTCImageList list;
  ASSERT_EQ(list.CreateFromBitmap(kDrawn), 1);
  ASSERT_EQ(list.GetImageCount(), 2);
  EXPECT_EQ(list.GetImage(0)->get_pixel(1, 1).a(), 0) << "the unknown character is transparent";
  EXPECT_EQ(list.GetImage(1)->get_pixel(0, 0).argb(), blue.argb());

  const std::string_view none[] = {""};
  EXPECT_FALSE(add_pixel_bitmap(kMissing, none, palette));
  EXPECT_FALSE(add_pixel_bitmap(kMissing, {}, palette));
  EXPECT_FALSE(pui::resources::bitmap(kMissing));
}

TEST_F(TcImageListTest, SetToolBarImageListGivesTheButtonsTheirImages) {
  pui::ToolbarDef def;
  def.buttons = {ID_ONE, 0, ID_TWO};  // no bitmap of its own
  pui::resources::add_toolbar(IDR_TOOLS, def);
  pui::FrameWnd frame;
  ASSERT_TRUE(frame.Create(u"Barra"));
  pui::ToolBar* bar = frame.AddToolBar(IDR_TOOLS);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->HasImage(ID_ONE));
  EXPECT_EQ(SetToolBarImageList(*bar, TB_SETHOTIMAGELIST, kStrip20), 1);
  EXPECT_EQ(SetToolBarImageList(*bar, TB_SETDISABLEDIMAGELIST, kStrip20), 1);
  EXPECT_EQ(SetToolBarImageList(*bar, 0x999, kStrip20), 1) << "another message gives nothing";
  EXPECT_EQ(SetToolBarImageList(*bar, TB_SETIMAGELIST, kStrip20), 1);
  EXPECT_TRUE(bar->HasImage(ID_ONE));
  EXPECT_TRUE(bar->HasImage(ID_TWO));
  // A missing bitmap leaves the toolbar without images and reports nothing.
  EXPECT_EQ(SetToolBarImageList(*bar, TB_SETIMAGELIST, kMissing), 1);
  EXPECT_EQ(SetToolBarImageList(*bar, TB_SETHOTIMAGELIST, kMissing), 1);
  EXPECT_TRUE(bar->HasImage(ID_ONE)) << "the disabled image is still there";
  EXPECT_EQ(SetToolBarImageList(*bar, TB_SETDISABLEDIMAGELIST, kMissing), 1);
  EXPECT_FALSE(bar->HasImage(ID_ONE));
  frame.DestroyWindow();
}

}  // namespace
}  // namespace velmo
