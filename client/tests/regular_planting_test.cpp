// The regular plantation in the main window: a click in the grid mode opens
// dialog 218 over the map with the grid's preview; OK adds the grid as one
// plants record, Cancel adds none; either way the preview goes.
#include <gtest/gtest.h>

#include <memory>

#include "client/dialogs/impianto_regolare.h"
#include "client/setup/layer_setup.h"
#include "client/tests/main_window_fixture.h"
#include "mapctl/tests/golden_image.h"
#include "platform/ui/controls.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class RegularPlanting : public testing::main_window_test {
 protected:
  void SetUp() override {
    main_window_test::SetUp();
    if (HasFatalFailure()) return;
    SetupLayers(doc->map);
    set_view_at_host_size();
    doc->edit_lock_id = 12;  // the grid mode is one of the editing phase
  }
  // A click in the grid mode at a point of the view, the dialog answered
  // by `answer` after `inside` looked at it.
  void click_grid(double x, double y, int answer,
                  const std::function<void(ui::Dialog&)>& inside = {}) {
    on_dialog = [&](ui::Dialog& d) {
      if (inside) inside(d);
      preview_open = doc->map.preview_points != nullptr;
      return answer;
    };
    doc->pending_action = CTolmviewV2Doc::kPendingGrid;
    doc->map.fire_point_entered(0, x, y);
  }
  int32_t plants() { return doc->map.find_layer("tolmpiante")->count(); }

  bool preview_open = false;
};

TEST_F(RegularPlanting, OkAddsTheGridAsOnePlantsRecordAndCancelAddsNone) {
  struct Case {
    int answer;
    int32_t added;
  } cases[] = {{ui::IDOK, 1}, {ui::IDCANCEL, 0}};
  for (const Case& c : cases) {
    const int32_t before = plants();
    dialogs.clear();
    click_grid(1500100.7, 5000100.2, c.answer);
    EXPECT_EQ(dialogs, (std::vector<int32_t>{IDD_IMPIANTO_REGOLARE})) << c.answer;
    EXPECT_TRUE(preview_open) << c.answer;
    EXPECT_EQ(doc->map.preview_points, nullptr) << c.answer;
    EXPECT_EQ(plants() - before, c.added) << c.answer;
    ASSERT_EQ(doc->plant_grid.points.count(), 100);
    EXPECT_EQ(doc->plant_grid.points[0], (geo_point{1500100.0, 5000100.0}));
  }
  map_layer* layer = doc->map.find_layer("tolmpiante");
  layer->first();
  const auto* trees = std::get_if<vertex_list>(layer->current_geometry());
  ASSERT_NE(trees, nullptr);
  EXPECT_EQ(trees->count(), 100) << "every tree of the grid in the one record";
}

TEST_F(RegularPlanting, TheDialogOverTheMapWithItsPreview) {
  std::unique_ptr<platform::gfx::Bitmap> dialog, map;
  click_grid(1500200.3, 5000000.9, ui::IDCANCEL, [&](ui::Dialog& d) {
    d.SetDlgItemText(IDC_IMPIANTO_COLONNE, std::u16string(u"6"));
    d.SetDlgItemText(IDC_IMPIANTO_RIGHE, std::u16string(u"4"));
    d.SetDlgItemText(IDC_IMPIANTO_ROTAZIONE, std::u16string(u"30"));
    d.SetDlgItemText(IDC_IMPIANTO_SESTO_X, std::u16string(u"20"));
    d.SetDlgItemText(IDC_IMPIANTO_SESTO_Y, std::u16string(u"15"));
    dialog = ui::grab_window(d);
    map = ui::grab_window(*host);
  });
  ASSERT_TRUE(dialog && map);
  testing::expect_golden(*dialog, "impianto_regolare.png");
  testing::expect_golden(*map, "impianto_regolare_preview.png");
}

}  // namespace
}  // namespace velmo
