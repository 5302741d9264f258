// The multiple-orthophoto dialog: which snapshots fill which panes, the
// panes' places, and how it looks.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/views/multi_foto.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

constexpr gfx::Color kSlotColours[4] = {
    {200, 40, 40}, {40, 160, 40}, {40, 40, 200}, {220, 200, 40}};

// Snapshot `slot`: a plain picture of the slot's colour.
void write_snapshot(platform::temp_dir& dir, int slot) {
  gfx::Bitmap b(160, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) b.set_pixel(x, y, kSlotColours[slot]);
  ASSERT_EQ(gfx::save_image(b, dir.file("screen" + std::to_string(slot) + ".jpg"), "image/jpeg"),
            gfx::Status::kOk);
}

ui::ModalHooks answer(std::function<void(ui::Dialog&)> look) {
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [look = std::move(look)](ui::Dialog& d) {
    ui::pump_until_idle();
    look(d);
    return ui::IDCANCEL;
  };
  return h;
}

TEST(MultiFoto, SnapshotsFillThePanesFromTheFirstInSlotOrder) {
  struct Case {
    const char* what;
    std::vector<int> slots;
    std::array<int, 4> pane_slot;  // -1: empty
  } cases[] = {
      {"slots 1 and 3", {1, 3}, {1, 3, -1, -1}},
      {"none", {}, {-1, -1, -1, -1}},
      {"all four", {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"the last alone", {3}, {3, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    platform::temp_dir dir;
    for (int slot : c.slots) write_snapshot(dir, slot);
    // A folder without the final separator, as the settings give it.
    CMultiFoto d(nullptr, dir.path());
    std::array<std::u16string, 4> paths;
    std::array<bool, 4> shown{};
    ui::ScopedModalHooks hooks(answer([&](ui::Dialog&) {
      for (size_t i = 0; i < 4; ++i) {
        paths[i] = d.panes[i].path();
        shown[i] = d.panes[i].has_image();
      }
    }));
    EXPECT_EQ(d.DoModal(), ui::IDCANCEL) << c.what;
    for (size_t i = 0; i < 4; ++i) {
      const int slot = c.pane_slot[i];
      const std::string want = slot < 0 ? "" : dir.file("screen" + std::to_string(slot) + ".jpg");
      EXPECT_EQ(platform::utf16_to_utf8(paths[i]), want) << c.what << ", pane " << i + 1;
      EXPECT_EQ(shown[i], slot >= 0) << c.what << ", pane " << i + 1;
    }
  }
}

TEST(MultiFoto, PanesAreCutOnceAndAResizeMovesNothing) {
  const std::array<ui::Rect, 4> r = multi_foto_panes(ui::Rect{0, 0, 1000, 600});
  const std::array<ui::Rect, 4> want = {ui::Rect{0, 0, 495, 295}, ui::Rect{505, 0, 1000, 295},
                                        ui::Rect{0, 305, 495, 600}, ui::Rect{505, 305, 1000, 600}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r[i].left, want[i].left) << i;
    EXPECT_EQ(r[i].top, want[i].top) << i;
    EXPECT_EQ(r[i].right, want[i].right) << i;
    EXPECT_EQ(r[i].bottom, want[i].bottom) << i;
  }

  platform::temp_dir dir;
  write_snapshot(dir, 0);
  CMultiFoto d(nullptr, dir.path() + "/");
  std::array<ui::Rect, 4> before{}, after{};
  ui::Rect client{};
  ui::ScopedModalHooks hooks(answer([&](ui::Dialog& dlg) {
    client = dlg.GetClientRect();
    for (size_t i = 0; i < 4; ++i) before[i] = d.panes[i].GetWindowRect();
    const ui::Rect w = dlg.GetWindowRect();
    dlg.MoveWindow(ui::Rect{w.left, w.top, w.left + 400, w.top + 300});
    ui::pump_until_idle();
    for (size_t i = 0; i < 4; ++i) after[i] = d.panes[i].GetWindowRect();
  }));
  EXPECT_EQ(d.DoModal(), ui::IDCANCEL);
  const std::array<ui::Rect, 4> cut = multi_foto_panes(client);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(before[i].right - before[i].left, cut[i].right - cut[i].left) << i;
    EXPECT_EQ(before[i].bottom - before[i].top, cut[i].bottom - cut[i].top) << i;
    EXPECT_EQ(after[i].left, before[i].left) << i;
    EXPECT_EQ(after[i].top, before[i].top) << i;
    EXPECT_EQ(after[i].right, before[i].right) << i;
    EXPECT_EQ(after[i].bottom, before[i].bottom) << i;
  }
  EXPECT_GT(client.right, 400) << "opens maximised";
}

TEST(MultiFoto, LooksAsItOpens) {
  platform::temp_dir dir;
  for (int slot : {0, 2, 3}) write_snapshot(dir, slot);
  CMultiFoto d(nullptr, dir.path());
  std::unique_ptr<gfx::Bitmap> shot;
  ui::ScopedModalHooks hooks(answer([&](ui::Dialog& dlg) { shot = ui::grab_window(dlg); }));
  EXPECT_EQ(d.DoModal(), ui::IDCANCEL);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "multi_foto.png");
}

}  // namespace
}  // namespace velmo
