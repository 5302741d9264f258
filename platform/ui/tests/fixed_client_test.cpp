#include <gtest/gtest.h>

#include "platform/ui/custom_wnd.h"
#include "platform/ui/dialog.h"
#include "platform/ui/fixed_client.h"
#include "platform/ui/modal_hooks.h"

namespace {

using namespace platform::ui;

// A frame whose one custom view must fill the client area exactly, with
// none of the margins a dialog's layout keeps around its controls.
TEST(FixedClient, ViewFillsTheClientAreaEdgeToEdge) {
  Dialog frame(DialogTemplate{u"Vista", {ctl(ControlKind::Custom, 1055).at(0, 0)}, DS_TOOLWINDOW});
  CustomWnd view;
  ASSERT_TRUE(frame.Create(nullptr, false));
  ASSERT_TRUE(view.Create(nullptr, 1055));
  ASSERT_TRUE(frame.HostCustom(1055, view));
  ASSERT_TRUE(fix_client_size(frame, {265, 210}));
  frame.ShowWindow(true);
  pump_until_idle();
  EXPECT_EQ(frame.GetClientRect(), (Rect{0, 0, 265, 210}));
  EXPECT_EQ(view.GetClientRect(), (Rect{0, 0, 265, 210}));
  EXPECT_EQ(frame.ScreenToClient(view.ClientToScreen({0, 0})), (Point{0, 0}));

  EXPECT_FALSE(fix_client_size(frame, {0, 210}));
  CustomWnd none;
  EXPECT_FALSE(fix_client_size(none, {10, 10}));
  view.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
