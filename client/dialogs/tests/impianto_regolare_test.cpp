// The regular plantation dialog answered by the modal hook: the grid it
// computes from the clicked point and the typed values, when it recomputes,
// the ranges typed values are held to and the preview it leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/dialogs/impianto_regolare.h"
#include "core/geometry_build.h"
#include "mapctl/map_control.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

struct typed {
  int32_t edit;
  const char16_t* text;
};

struct planting_run {
  int result = 0;
  int repaints_at_open = 0;  // repaint-now calls when the hook took over
  int repaints = 0;          // in all, when the dialog ended
  std::vector<int> repaints_after_each;
  bool preview_while_open = false;
  bool preview_after = true;
  int invalidates_after_close = 0;
  std::vector<std::string> boxes;
};

class ImpiantoRegolare : public ::testing::Test {
 protected:
  void SetUp() override {
    map.set_repaint_now_callback([](void* n) { ++*static_cast<int*>(n); }, &repaints);
    map.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidates);
    point_grid_reset(grid);
    // Whatever the grid held, the dialog starts from its own values.
    grid.angle = 45;
    grid.count_x = grid.count_y = 2;
    grid.origin_x = 1500000.7;
    grid.origin_y = 4640000.4;
  }

  // Opens the dialog, types each text in turn (the whole edit replaced),
  // presses `button` (OK, Annulla, or Preview then OK).
  planting_run run(const std::vector<typed>& texts, int32_t button = ui::IDOK) {
    planting_run r;
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [&](const ui::MessageBoxCall& c) {
      r.boxes.emplace_back(c.text.begin(), c.text.end());
      return ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& d) {
      r.repaints_at_open = repaints;
      r.preview_while_open = map.preview_points == &grid.points.points;
      for (const typed& t : texts) {
        d.SetDlgItemText(t.edit, std::u16string(t.text));
        r.repaints_after_each.push_back(repaints);
      }
      if (button == IDC_IMPIANTO_PREVIEW) {
        platform::ui::user::click(*d.Item<ui::Button>(IDC_IMPIANTO_PREVIEW));
        button = ui::IDOK;
      }
      platform::ui::user::click(*d.Item<ui::Button>(button));
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    ui::ScopedModalHooks hooks(h);
    {
      CImpiantoRegolare dlg(&map, &grid);
      r.result = dlg.DoModal();
      r.repaints = repaints;
      invalidates = 0;
    }
    r.preview_after = map.preview_points != nullptr;
    r.invalidates_after_close = invalidates;
    return r;
  }

  map_control map;
  point_grid grid;
  int repaints = 0;
  int invalidates = 0;
};

TEST_F(ImpiantoRegolare, StartsFromItsOwnValuesAtTheClickedPointCutToWholeMetres) {
  const planting_run r = run({});
  EXPECT_EQ(r.result, ui::IDOK);
  EXPECT_EQ(r.repaints_at_open, 1) << "one preview at the start";
  EXPECT_TRUE(r.preview_while_open);
  EXPECT_EQ(grid.angle, 0);
  EXPECT_EQ(grid.count_x, 10);
  EXPECT_EQ(grid.count_y, 10);
  EXPECT_EQ(grid.step_x, 5.0);
  EXPECT_EQ(grid.step_y, -5.0);
  ASSERT_EQ(grid.points.count(), 100);
  EXPECT_EQ(grid.points[0], (geo_point{1500000.0, 4640000.0}));
  // Column by column, rows going south.
  EXPECT_EQ(grid.points[1], (geo_point{1500000.0, 4639995.0}));
  EXPECT_EQ(grid.points[10], (geo_point{1500005.0, 4640000.0}));
  EXPECT_TRUE(r.boxes.empty());
}

TEST_F(ImpiantoRegolare, TypedValuesMakeTheGrid) {
  constexpr double kX = 1500000.0, kY = 4640000.0;
  struct Case {
    const char* what;
    std::vector<typed> texts;
    std::vector<geo_point> points;
  } cases[] = {
      {"one row of three columns",
       {{IDC_IMPIANTO_RIGHE, u"1"}, {IDC_IMPIANTO_COLONNE, u"3"}},
       {{kX, kY}, {kX + 5, kY}, {kX + 10, kY}}},
      {"turned 90 degrees the row runs north",
       {{IDC_IMPIANTO_RIGHE, u"1"}, {IDC_IMPIANTO_COLONNE, u"3"}, {IDC_IMPIANTO_ROTAZIONE, u"90"}},
       {{kX, kY}, {kX, kY + 5}, {kX, kY + 10}}},
      {"rows go south by the row spacing",
       {{IDC_IMPIANTO_COLONNE, u"1"}, {IDC_IMPIANTO_RIGHE, u"3"}, {IDC_IMPIANTO_SESTO_Y, u"7"}},
       {{kX, kY}, {kX, kY - 7}, {kX, kY - 14}}},
      {"the deltas move the origin",
       {{IDC_IMPIANTO_COLONNE, u"2"},
        {IDC_IMPIANTO_RIGHE, u"1"},
        {IDC_IMPIANTO_DELTA_X, u"-12"},
        {IDC_IMPIANTO_DELTA_Y, u"30"},
        {IDC_IMPIANTO_SESTO_X, u"3"}},
       {{kX - 12, kY + 30}, {kX - 9, kY + 30}}},
      {"no columns, no points", {{IDC_IMPIANTO_COLONNE, u"0"}}, {}},
      {"no rows, no points", {{IDC_IMPIANTO_RIGHE, u"0"}}, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    const planting_run r = run(c.texts);
    ASSERT_EQ(grid.points.count(), int32_t(c.points.size())) << c.what;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(grid.points[i].x, c.points[i].x, 1e-9) << c.what << " point " << i;
      EXPECT_NEAR(grid.points[i].y, c.points[i].y, 1e-9) << c.what << " point " << i;
    }
    EXPECT_TRUE(r.boxes.empty()) << c.what;
  }
}

TEST_F(ImpiantoRegolare, EveryEditChangeRecomputesOnceAndPreviewRecomputes) {
  const planting_run r = run({{IDC_IMPIANTO_ROTAZIONE, u"10"},
                              {IDC_IMPIANTO_DELTA_X, u"1"},
                              {IDC_IMPIANTO_DELTA_Y, u"2"},
                              {IDC_IMPIANTO_COLONNE, u"4"},
                              {IDC_IMPIANTO_RIGHE, u"5"},
                              {IDC_IMPIANTO_SESTO_X, u"6"},
                              {IDC_IMPIANTO_SESTO_Y, u"7"}},
                             IDC_IMPIANTO_PREVIEW);
  EXPECT_EQ(r.repaints_after_each, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(r.repaints, 9) << "Preview recomputes once more";
  EXPECT_EQ(grid.angle, 10);
  EXPECT_EQ(grid.points.count(), 20);
  EXPECT_EQ(grid.origin_x, 1500001.0);
  EXPECT_EQ(grid.origin_y, 4640002.0);
}

// A typed number is held to its arrows' range before the grid is made.
TEST_F(ImpiantoRegolare, TypedValuesOutsideTheArrowsRangeAreHeldToIt) {
  struct Case {
    const char* what;
    typed text;
    int32_t point_grid::*count;  // or null
    int32_t expected_count;
    int32_t expected_angle;
    double expected_step_x, expected_step_y, expected_origin_x, expected_origin_y;
  } cases[] = {
      {"rotation", {IDC_IMPIANTO_ROTAZIONE, u"720"}, nullptr, 0, 359, 5, -5, 1500000, 4640000},
      {"negative rotation",
       {IDC_IMPIANTO_ROTAZIONE, u"-90"},
       nullptr,
       0,
       0,
       5,
       -5,
       1500000,
       4640000},
      {"delta X", {IDC_IMPIANTO_DELTA_X, u"250000"}, nullptr, 0, 0, 5, -5, 1501000, 4640000},
      {"delta Y", {IDC_IMPIANTO_DELTA_Y, u"-99999"}, nullptr, 0, 0, 5, -5, 1500000, 4639000},
      {"columns",
       {IDC_IMPIANTO_COLONNE, u"2000000"},
       &point_grid::count_x,
       1000,
       0,
       5,
       -5,
       1500000,
       4640000},
      {"rows", {IDC_IMPIANTO_RIGHE, u"-4"}, &point_grid::count_y, 0, 0, 5, -5, 1500000, 4640000},
      {"spacing X", {IDC_IMPIANTO_SESTO_X, u"5000"}, nullptr, 0, 0, 100, -5, 1500000, 4640000},
      {"spacing Y", {IDC_IMPIANTO_SESTO_Y, u"-3"}, nullptr, 0, 0, 5, 0, 1500000, 4640000},
  };
  for (const Case& c : cases) {
    SetUp();
    run({c.text});
    if (c.count) {
      EXPECT_EQ(grid.*c.count, c.expected_count) << c.what;
    }
    EXPECT_EQ(grid.angle, c.expected_angle) << c.what;
    EXPECT_EQ(grid.step_x, c.expected_step_x) << c.what;
    EXPECT_EQ(grid.step_y, c.expected_step_y) << c.what;
    EXPECT_EQ(grid.origin_x, c.expected_origin_x) << c.what;
    EXPECT_EQ(grid.origin_y, c.expected_origin_y) << c.what;
    EXPECT_EQ(grid.points.count(), grid.count_x * grid.count_y) << c.what;
  }
}

TEST_F(ImpiantoRegolare, TextThatIsNoNumberKeepsTheLastGrid) {
  const planting_run r = run({{IDC_IMPIANTO_COLONNE, u"2"}, {IDC_IMPIANTO_RIGHE, u"tre"}});
  EXPECT_FALSE(r.boxes.empty()) << "the data exchange's message";
  EXPECT_EQ(grid.count_x, 2);
  EXPECT_EQ(grid.count_y, 10);
}

TEST_F(ImpiantoRegolare, EndingTakesThePreviewFromTheMapWithOkOrCancel) {
  for (int32_t button : {ui::IDOK, ui::IDCANCEL}) {
    SetUp();
    const planting_run r = run({{IDC_IMPIANTO_COLONNE, u"3"}}, button);
    EXPECT_EQ(r.result, button);
    EXPECT_FALSE(r.preview_after) << button;
    EXPECT_EQ(r.invalidates_after_close, 1) << button;
    EXPECT_EQ(grid.count_x, 3) << "the grid keeps the last values, button " << button;
  }
}

}  // namespace
}  // namespace velmo
