// The orthophoto adjustment dialog 209 in the main window: the sliders
// from the layer's values, what a slider move writes into "0ortofoto" and
// the slot, the two-point shift through the map's point callback, the
// parcel's recorded shift, "Azzera" and "Chiudi".
#include <gtest/gtest.h>

#include <string>

#include "client/tests/main_window_fixture.h"
#include "client/views/parametri_ortofoto.h"
#include "client/views/shift_part.h"
#include "client/views/view_commands.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class ParametriOrtofoto : public testing::main_window_test {
 protected:
  void SetUp() override {
    main_window_test::SetUp();
    if (HasFatalFailure()) return;
    if (doc->map.find_layer("0ortofoto") == nullptr)
      doc->map.add_layer("0ortofoto", geometry_kind::polygon);
    doc->current_ortofoto_slot = 2;
    doc->map.set_invalidate_callback(&count_invalidate, this);
    ASSERT_TRUE(frame->SendCommand(ID_DELTA_ORTOFOTO));
    dialog = view->delta_foto_dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindowVisible());
  }
  static void count_invalidate(void* self) { ++static_cast<ParametriOrtofoto*>(self)->invalidated; }
  std::string env(const char* key) const { return doc->map.get_env("0ortofoto", key); }
  // The user moves the slider to `pos`.
  void move(ui::SliderCtrl& slider, int pos) {
    slider.SetPos(pos);
    slider.NotifyParent(ui::TB_POSCHANGED);
  }
  ortofoto_slot& slot() { return doc->ortofoto_slots[2]; }

  CDeltaFoto* dialog = nullptr;
  int invalidated = 0;
};

TEST_F(ParametriOrtofoto, SlidersFromTheLayerValues) {
  struct Case {
    const char* env;
    int dx, dy, brightness, contrast, saturation;
  } cases[] = {
      {"deltax:15;deltay:-3;brightness_factor:0.5;contrast_factor:1.23;saturation_factor:1", 10, -3,
       150, 123, 100},
      {"deltax:3.5;deltay:-25;brightness_factor:-1.5;contrast_factor:3;saturation_factor:0", 3, -10,
       0, 200, 0},
      {"deltax:abc;deltay:0;brightness_factor:0;contrast_factor:0.5;saturation_factor:1.5", 0, 0,
       100, 50, 150},
  };
  for (const Case& c : cases) {
    doc->map.set_env("0ortofoto", c.env);
    dialog->RefreshFromLayer();
    EXPECT_EQ(dialog->m_sliderDeltaX.GetPos(), c.dx) << c.env;
    EXPECT_EQ(dialog->m_sliderDeltaY.GetPos(), c.dy) << c.env;
    EXPECT_EQ(dialog->m_sliderBrightness.GetPos(), c.brightness) << c.env;
    EXPECT_EQ(dialog->m_sliderContrast.GetPos(), c.contrast) << c.env;
    EXPECT_EQ(dialog->m_sliderSaturation.GetPos(), c.saturation) << c.env;
  }
}

TEST_F(ParametriOrtofoto, SliderMovesWriteTheLayerAndTheSlotOnlyWhenTheyChangeIt) {
  doc->map.set_env("0ortofoto", "deltax:15;deltay:0;brightness_factor:0;contrast_factor:1");
  ASSERT_TRUE(frame->SendCommand(ID_DELTA_ORTOFOTO));  // refreshes: Delta X shows 10
  EXPECT_EQ(dialog->m_sliderDeltaX.GetPos(), 10);
  EXPECT_EQ(dialog->slot(), 2);

  invalidated = 0;
  move(dialog->m_sliderDeltaX, 9);
  EXPECT_EQ(env("deltax"), "9");
  EXPECT_EQ(slot().shift_x, 9);
  EXPECT_EQ(dialog->GetDlgItemText(IDC_DELTA_X_VALUE), "9");
  EXPECT_EQ(invalidated, 1);

  move(dialog->m_sliderBrightness, 150);
  EXPECT_EQ(env("brightness_factor"), "0.5");
  move(dialog->m_sliderContrast, 123);
  EXPECT_EQ(env("contrast_factor"), "1.23");
  EXPECT_EQ(invalidated, 3);

  // Back to what the layer holds: nothing written, no redraw.
  move(dialog->m_sliderDeltaX, 9);
  move(dialog->m_sliderContrast, 123);
  EXPECT_EQ(invalidated, 3);
  dialog->RefreshFromLayer();
  EXPECT_EQ(dialog->m_sliderBrightness.GetPos(), 150) << "reopened, brightness shows 150";
}

TEST_F(ParametriOrtofoto, TwoPointsShiftByTheirWholeDifferenceWithinTen) {
  struct Case {
    double x1, y1, x2, y2;
    int dx, dy;
  } cases[] = {
      {1500000.2, 5000000.9, 1500003.9, 4999998.1, 3, -2},
      {1500000.0, 5000000.0, 1500025.0, 4999975.0, 10, -10},
  };
  // Tree entry is pending: the shift's clicks must not add trees.
  int trees = 0;
  doc->edit_lock_id = 7;
  doc->pending_action = CTolmviewV2Doc::kPendingTrees;
  doc->outside.add_pianta_at_point = [&](double, double) { ++trees; };
  for (const Case& c : cases) {
    platform::ui::user::click(*dialog->Item<ui::Button>(IDC_DELTA_TWO_POINTS));
    EXPECT_EQ(doc->link.mode(), 1);
    EXPECT_EQ(doc->link.message(0), u"Primo punto sulla foto da shiftare");
    EXPECT_EQ(env("deltax"), "0") << "the photo is back in place first";
    doc->map.fire_point_entered(1, c.x1, c.y1);
    EXPECT_EQ(doc->link.message(0), u"Secondo punto sulla foto da shiftare");
    doc->map.fire_point_entered(1, c.x2, c.y2);
    EXPECT_EQ(dialog->m_sliderDeltaX.GetPos(), c.dx) << c.x2;
    EXPECT_EQ(dialog->m_sliderDeltaY.GetPos(), c.dy) << c.x2;
    EXPECT_EQ(env("deltax"), std::to_string(c.dx));
    EXPECT_EQ(env("deltay"), std::to_string(c.dy));
    EXPECT_EQ(slot().shift_x, c.dx);
    EXPECT_EQ(slot().shift_y, c.dy);
    EXPECT_EQ(dialog->point_counter, 0);
    EXPECT_EQ(doc->link.mode(), 0);
  }
  EXPECT_EQ(trees, 0);
  doc->edit_lock_id = 0;
}

TEST_F(ParametriOrtofoto, ParcelShiftResetAndCloseCaption) {
  on_dialog = [](ui::Dialog& d) {
    if (auto* shifts = dynamic_cast<CShiftPart*>(&d)) {
      shifts->shift_x = 4.7;
      shifts->shift_y = -2.6;
      return ui::IDOK;
    }
    return ui::IDCANCEL;
  };
  theApp().ortho_caption = "Volo 2021";
  platform::ui::user::click(*dialog->Item<ui::Button>(IDC_DELTA_FROM_PARCEL));
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_SHIFT_PART});
  EXPECT_EQ(env("deltax"), "4");
  EXPECT_EQ(env("deltay"), "-2");
  EXPECT_EQ(slot().shift_x, 4);
  EXPECT_EQ(slot().shift_y, -2);

  platform::ui::user::click(*dialog->Item<ui::Button>(IDC_DELTA_CLOSE));
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(doc->link.message(1), u"Volo 2021 (SHIFT)");

  ASSERT_TRUE(frame->SendCommand(ID_DELTA_ORTOFOTO));
  move(dialog->m_sliderSaturation, 40);
  platform::ui::user::click(*dialog->Item<ui::Button>(IDC_DELTA_RESET));
  EXPECT_EQ(dialog->m_sliderDeltaX.GetPos(), 0);
  EXPECT_EQ(dialog->m_sliderDeltaY.GetPos(), 0);
  EXPECT_EQ(dialog->m_sliderBrightness.GetPos(), 100);
  EXPECT_EQ(dialog->m_sliderContrast.GetPos(), 100);
  EXPECT_EQ(dialog->m_sliderSaturation.GetPos(), 100);
  EXPECT_EQ(env("saturation_factor"), "1");
  EXPECT_EQ(slot().shift_x, 0);
  EXPECT_EQ(slot().shift_y, 0);
  platform::ui::user::click(*dialog->Item<ui::Button>(IDC_DELTA_CLOSE));
  EXPECT_EQ(doc->link.message(1), u"Volo 2021");
}

TEST_F(ParametriOrtofoto, LoadingASlotPointsTheDialogAtItAndShowsItsShift) {
  doc->ortofoto_slots[1].shift_x = -4;
  doc->ortofoto_slots[1].shift_y = 6;
  doc->ortofoto_loader.reset();  // no source: only the bookkeeping
  doc->LoadOrtofoto(1, false);
  EXPECT_EQ(dialog->slot(), 1);
  EXPECT_EQ(env("deltax"), "-4");
  EXPECT_EQ(env("deltay"), "6");
  move(dialog->m_sliderDeltaX, 2);
  EXPECT_EQ(doc->ortofoto_slots[1].shift_x, 2);
  EXPECT_EQ(slot().shift_x, 0) << "slot 3 keeps its own";
}

}  // namespace
}  // namespace velmo
