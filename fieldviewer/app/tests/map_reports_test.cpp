// The map control's reports as the main dialog takes them: by interaction
// mode and report, the action, the busy kind, the map's mode and prompt and
// the interaction mode after; and the picks that fill the parcel
// information dialog only while it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "mapctl/control_mode.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

enum class report { left, right, picked, right_click, segment };

struct Case {
  const char* what;
  int32_t interaction;
  int32_t busy;
  report kind;
  const char* layer;  // right click and picks
  int32_t id;
  map_action action;
  int32_t busy_after;
  bool map_back;  // the map's mode returned to the previous one
  bool prompt_cleared;
  int32_t interaction_after;
};

// The drawing mode the map is in while an interaction runs, over the
// picking mode of the set-up.
constexpr int32_t kDrawingMode = 7;
constexpr int32_t kPickingMode = 13;

const Case kCases[] = {
    // Left button.
    {"left while dotting", 1, 3, report::left, "", 0, map_action::add_plant_point, 3, false, false,
     1},
    {"left while drawing soil", 12, 1, report::left, "", 0, map_action::none, 1, false, false, 12},
    {"left when idle", 0, 0, report::left, "", 0, map_action::none, 0, false, false, 0},
    // Right button, every row of its table.
    {"right ends the dotting", 1, 3, report::right, "", 0, map_action::finish_plant_points, 3, true,
     true, 0},
    {"right ends a photo point", 3, 5, report::right, "", 0, map_action::none, 0, false, true, 0},
    {"right ends the plant eraser", 14, 4, report::right, "", 0, map_action::none, 0, false, true,
     0},
    {"right completes the soil", 12, 1, report::right, "", 0, map_action::complete_soil, 1, true,
     false, 0},
    {"right ends the cut", 13, 2, report::right, "", 0, map_action::none, 0, false, false, 0},
    {"right completes the condition", 15, 6, report::right, "", 0, map_action::complete_condiz, 6,
     true, false, 0},
    {"right abandons the reference point", 16, 9, report::right, "", 0, map_action::none, 0, true,
     true, 0},
    {"right ends the measure", 17, 3, report::right, "", 0, map_action::none, 0, true, true, 0},
    {"right when idle changes nothing", 0, 1, report::right, "", 0, map_action::none, 1, false,
     false, 0},
    {"right in another mode only ends it", 2, 1, report::right, "", 0, map_action::none, 1, false,
     false, 0},
    // Object picked.
    {"pick after a cut", 13, 2, report::picked, "suolo_lav", 0, map_action::none, 0, false, false,
     0},
    {"pick of the reference point", 16, 9, report::picked, "gps_refpoint", 0, map_action::none, 0,
     false, false, 0},
    {"pick while drawing soil", 12, 1, report::picked, "suolo_lav", 0, map_action::none, 1, false,
     false, 0},
    // Right-clicked record.
    {"erase polygon drawn", 14, 4, report::right_click, "cancella_piante", 8,
     map_action::erase_plants, 4, false, false, 14},
    {"measure polygon drawn", 17, 0, report::right_click, "ll_misura", 3, map_action::show_measure,
     0, false, false, 17},
    {"measure without a record", 17, 0, report::right_click, "ll_misura", 0, map_action::none, 0,
     false, false, 17},
    {"another layer", 12, 1, report::right_click, "suolo_lav", 5, map_action::none, 1, false, false,
     12},
    // Segment drawn.
    {"segment of a photo point", 3, 5, report::segment, "", 0, map_action::add_photo_point, 5,
     false, false, 3},
    {"segment otherwise", 0, 0, report::segment, "", 0, map_action::none, 0, false, false, 0},
};

class MapReports : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    open(dir.path());
    for (int a = 1; a < int(map_action::count); ++a)
      dlg->bind_map_action(map_action(a), [this, a](const map_report& r) {
        actions.push_back(map_action(a));
        reports.push_back(r);
      });
  }
  std::vector<map_action> actions;
  std::vector<map_report> reports;
};

TEST_F(MapReports, EachReportByInteractionMode) {
  ASSERT_EQ(map().mode.mode, kPickingMode);
  const std::u16string picking_prompt = map().mode_message;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    actions.clear();
    set_mode(map(), kDrawingMode, 0);
    map().show_message("Disegna", 0);
    dlg->m_nInteraction = c.interaction;
    ws.busy_kind = c.busy;
    switch (c.kind) {
      case report::left:
        map().fire_point_entered(0, testing::kEast + 1, testing::kNorth + 2);
        break;
      case report::right:
        map().fire_point_entered(2, testing::kEast + 1, testing::kNorth + 2);
        break;
      case report::picked:
        map().fire_object_picked(c.layer);
        break;
      case report::right_click:
        map().fire_right_click(c.layer, c.id);
        break;
      case report::segment:
        map().fire_segment_drawn(testing::kEast, testing::kNorth, testing::kEast + 3,
                                 testing::kNorth + 4);
        break;
    }
    const std::vector<map_action> expected =
        c.action == map_action::none ? std::vector<map_action>{} : std::vector{c.action};
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(ws.busy_kind, c.busy_after);
    EXPECT_EQ(map().mode.mode, c.map_back ? kPickingMode : kDrawingMode);
    // Leaving a mode brings back the prompt it was entered with.
    if (c.map_back) EXPECT_EQ(map().mode_message, picking_prompt);
    else EXPECT_EQ(map().mode_message.empty(), c.prompt_cleared);
    EXPECT_EQ(dlg->m_nInteraction, c.interaction_after);
    if (!c.map_back) set_mode(map(), 0, 0);
  }
  ASSERT_EQ(map().mode.mode, kPickingMode) << "every case left the modes as it found them";
}

TEST_F(MapReports, ActionsGetThePlaceOfTheirReport) {
  dlg->m_nInteraction = kInteractPhotoPoint;
  map().fire_segment_drawn(testing::kEast, testing::kNorth, testing::kEast + 3,
                           testing::kNorth + 4);
  dlg->m_nInteraction = kInteractPlantDots;
  map().fire_point_entered(0, testing::kEast + 7, testing::kNorth + 9);
  map().fire_right_click("ll_misura", 12);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].x2, testing::kEast + 3);
  EXPECT_EQ(reports[0].y2, testing::kNorth + 4);
  EXPECT_EQ(reports[1].x1, testing::kEast + 7);
  EXPECT_EQ(reports[1].y1, testing::kNorth + 9);
  EXPECT_EQ(reports[2].layer, "ll_misura");
  EXPECT_EQ(reports[2].id, 12);
  // An action nobody bound does nothing.
  dlg->bind_map_action(map_action::show_measure, nullptr);
  map().fire_right_click("ll_misura", 13);
  EXPECT_EQ(reports.size(), 3u);
}

TEST_F(MapReports, PicksFillTheParcelInformationOnlyWhileItIsShown) {
  for (int n = 0; n < 3; ++n)
    add("part_lav", testing::grid_rect(testing::kEast + 10 * n, testing::kNorth,
                                       testing::kEast + 10 * n + 10, testing::kNorth + 10))
        .set_long("ID_PARTICELLA", 100 + n);
  map_layer& picked = layer("part_lav_picked");
  auto pick = [&](std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) picked.pick_set()->add(id);
  };
  // No dialog yet, then a hidden one: the pick stays as the map made it.
  pick({1, 2});
  map().fire_records_selected(&picked, 2);
  auto info = std::make_unique<ui::Dialog>(ui::DialogTemplate{
      u"Info particella", {ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"-")}});
  ASSERT_TRUE(info->Create(dlg.get(), false));
  dlg->m_pInfoPart = std::move(info);
  map().fire_records_selected(&picked, 2);
  EXPECT_EQ(picked.count(), 2);
  EXPECT_TRUE(actions.empty());
  // Shown: only the record reported stays picked and is shown.
  dlg->m_pInfoPart->ShowWindow(true);
  map().fire_records_selected(&picked, 2);
  EXPECT_EQ(picked.count(), 1);
  EXPECT_TRUE(picked.pick_set()->contains(2));
  ASSERT_EQ(actions, std::vector{map_action::show_parcel_record});
  EXPECT_EQ(reports.back().layer, "part_lav_picked");
  EXPECT_EQ(reports.back().id, 2);
  // Picks of other layers are not for it.
  map_layer& plants = layer("piante_lav_picked");
  map().fire_records_selected(&plants, 1);
  EXPECT_EQ(actions.size(), 1u);
}

}  // namespace
}  // namespace velmo
