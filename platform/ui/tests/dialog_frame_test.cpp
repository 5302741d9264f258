// A dialog used as a resizable frame around one view: its size and move
// handlers follow the client area, the minimum size holds, and its icon
// reaches the window system.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/ui/custom_wnd.h"
#include "platform/ui/dialog.h"
#include "platform/ui/fixed_client.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"

namespace {

using namespace platform::ui;

constexpr int32_t kViewPlace = 1050;
constexpr Size kMinimum{400, 300};

class PlacedFrame : public Dialog {
 public:
  PlacedFrame()
      : Dialog(DialogTemplate{
            u"Cornice", {ctl(ControlKind::Custom, kViewPlace).at(0, 0)}, DS_RESIZABLE}) {}
  std::vector<Point> moves;
  std::vector<Size> sizes;

 protected:
  void OnMove(int32_t x, int32_t y) override { moves.push_back({x, y}); }
  void OnSize(int32_t cx, int32_t cy) override { sizes.push_back({cx, cy}); }
};

class DialogFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame_.Create(nullptr, false));
    ASSERT_TRUE(view_.Create(nullptr, kViewPlace));
    ASSERT_TRUE(frame_.HostCustom(kViewPlace, view_));
    frame_.SetMinTrackSize(kMinimum);
  }
  void TearDown() override {
    view_.DestroyWindow();
    frame_.DestroyWindow();
  }
  Size client() const {
    const Rect r = frame_.GetClientRect();
    return {r.Width(), r.Height()};
  }
  PlacedFrame frame_;
  CustomWnd view_;
};

TEST_F(DialogFrameTest, SizeHandlerFollowsTheClientAreaHeldAtTheMinimum) {
  ASSERT_TRUE(size_client(frame_, {200, 100}));
  frame_.ShowWindow(true);
  pump_until_idle();
  ASSERT_FALSE(frame_.sizes.empty());
  EXPECT_EQ(frame_.sizes.back(), kMinimum);
  EXPECT_EQ(client(), kMinimum);

  struct Case {
    const char* what;
    Size asked, held;
  };
  const Case cases[] = {
      {"larger", {640, 480}, {640, 480}},
      {"narrower than the minimum", {350, 500}, {400, 500}},
      {"lower than the minimum", {700, 120}, {700, 300}},
      {"below both", {10, 10}, kMinimum},
      {"back to larger", {900, 700}, {900, 700}},
  };
  for (const Case& c : cases) {
    frame_.MoveWindow({50, 40, 50 + c.asked.cx, 40 + c.asked.cy});
    pump_until_idle();
    EXPECT_EQ(client(), c.held) << c.what;
    ASSERT_FALSE(frame_.sizes.empty()) << c.what;
    EXPECT_EQ(frame_.sizes.back(), c.held) << c.what;
    // The view fills the client area edge to edge, whatever its size.
    EXPECT_EQ(view_.GetClientRect(), (Rect{0, 0, c.held.cx, c.held.cy})) << c.what;
    EXPECT_EQ(frame_.ScreenToClient(view_.ClientToScreen({0, 0})), (Point{0, 0})) << c.what;
  }
  // The window system is told the minimum, so the user's border drags stop there.
  QWindow* native = frame_.impl().widget->windowHandle();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->minimumSize(), QSize(kMinimum.cx, kMinimum.cy));

  // A fixed frame ignores later sizes; its handler hears none.
  ASSERT_TRUE(fix_client_size(frame_, {500, 400}));
  pump_until_idle();
  frame_.sizes.clear();
  frame_.MoveWindow({50, 40, 850, 640});
  pump_until_idle();
  EXPECT_EQ(client(), (Size{500, 400}));
  for (Size s : frame_.sizes) EXPECT_EQ(s, (Size{500, 400}));
}

TEST_F(DialogFrameTest, MoveHandlerGetsTheNewClientOriginOnScreen) {
  ASSERT_TRUE(size_client(frame_, kMinimum));
  frame_.SetPosition({120, 90});
  frame_.ShowWindow(true);
  pump_until_idle();
  ASSERT_FALSE(frame_.moves.empty());
  const Point first = frame_.moves.back();
  EXPECT_EQ(first, frame_.ClientToScreen({0, 0}));

  frame_.moves.clear();
  frame_.SetPosition({300, 200});
  pump_until_idle();
  ASSERT_FALSE(frame_.moves.empty());
  EXPECT_EQ(frame_.moves.back(), frame_.ClientToScreen({0, 0}));
  EXPECT_EQ(frame_.moves.back(), (Point{first.x + 180, first.y + 110}));
  // Moving does not resize.
  EXPECT_EQ(client(), kMinimum);
}

TEST_F(DialogFrameTest, IconComesFromTheIconResources) {
  constexpr int32_t kIcon = 7128, kBroken = 7129, kMissing = 7130, kBitmapOnly = 7131;
  // Left half red, right half blue.
  platform::gfx::Bitmap image(32, 32, platform::gfx::PixelFormat::kArgb32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      image.set_pixel(x, y,
                      x < 16 ? platform::gfx::Color(255, 0, 0) : platform::gfx::Color(0, 0, 255));
  std::vector<uint8_t> png;
  ASSERT_EQ(platform::gfx::encode_image(image, "image/png", &png), platform::gfx::Status::kOk);
  resources::add_bitmap(kBitmapOnly, png);  // a bitmap of that id is no icon
  resources::add_icon(kIcon, png);
  resources::add_icon(kBroken, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});

  frame_.ShowWindow(true);
  pump_until_idle();
  EXPECT_EQ(grab_window_icon(frame_, {32, 32}), nullptr);
  for (int32_t id : {kBroken, kMissing, kBitmapOnly}) EXPECT_FALSE(frame_.SetIcon(id)) << id;
  EXPECT_EQ(grab_window_icon(frame_, {32, 32}), nullptr);

  // Set through the view, it goes to the view's top-level window.
  ASSERT_TRUE(view_.SetIcon(kIcon));
  pump_until_idle();
  for (int side : {32, 16}) {
    auto icon = grab_window_icon(frame_, {side, side});
    ASSERT_NE(icon, nullptr) << side;
    EXPECT_EQ(icon->width(), side);
    EXPECT_EQ(icon->get_pixel(side / 4, side / 2), platform::gfx::Color(255, 0, 0)) << side;
    EXPECT_EQ(icon->get_pixel(side * 3 / 4, side / 2), platform::gfx::Color(0, 0, 255)) << side;
  }
  CustomWnd none;
  EXPECT_FALSE(none.SetIcon(kIcon));
  EXPECT_EQ(grab_window_icon(none, {32, 32}), nullptr);
}

}  // namespace
