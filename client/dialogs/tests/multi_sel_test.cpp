// The multiple-selection dialog over a layer of picked records: its
// columns from the schema, the date texts, the double-click that replaces
// the pick; and its picture with the demo's vineyard surveys.
#include "client/dialogs/multi_sel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/tests/vino_fixture.h"
#include "client/unar/tests/unar_fixture.h"
#include "core/text_utils.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

// Each column as "HEADING width format", then each row's cells joined by
// "|" with its data.
std::string view(const CMultiSelDlg& d) {
  std::string out;
  for (int c = 0; c < d.list.GetColumnCount(); ++c)
    out += to_narrow(d.list.GetColumnHeading(c)) + " " + std::to_string(d.list.GetColumnWidth(c)) +
           (d.list.GetColumnFormat(c) == ui::LVCFMT_RIGHT ? "R" : "L") + ";";
  for (int r = 0; r < d.list.GetItemCount(); ++r) {
    out += "\n";
    for (int c = 0; c < d.list.GetColumnCount(); ++c)
      out += (c ? "|" : "") + to_narrow(d.list.GetItemTextW(r, c));
    out += " #" + std::to_string(d.list.GetItemData(r));
  }
  return out;
}

class MultiSelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = map.add_layer("prove", geometry_kind::polygon);
    map.create_recordset("prove",
                         "ID_PROVA long,DATA_RIL string,FOTO binary,NOTA string,PESO double");
    map.bind_layer_recordset("prove", "prove");
    picked = map.find_layer("prove_picked");
    const struct {
      const char* date;
      const char* note;
      const char* weight;
    } rows[] = {{"20260315000000", "prima", "1.5"},
                {"20260315143005", "seconda", "2"},
                {"202603151430", "terza", ""}};
    for (const auto& r : rows) {
      const int32_t id = testing::add_record(map, "prove", testing::square(2480000, 4640000, 10));
      data->set_long("ID_PROVA", 100 + id);
      data->set_text("DATA_RIL", r.date);
      data->set_text("NOTA", r.note);
      if (*r.weight) data->set_text("PESO", r.weight);
      ids.push_back(id);
      picked->pick_set()->add(id);
    }
    map.set_repaint_now_callback([](void* n) { ++*static_cast<int*>(n); }, &repaints);
  }
  std::vector<int32_t> picks() {
    std::vector<int32_t> out;
    picked->all_ids(out);
    return out;
  }
  // Runs the dialog, `act` driving it; OK ends it.
  std::string run(const std::function<void(CMultiSelDlg&)>& act) {
    CMultiSelDlg dlg(&map, data, picked);
    std::string shown;
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.dialog = [&](ui::Dialog& d) {
      auto& m = static_cast<CMultiSelDlg&>(d);
      shown = view(m);
      act(m);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    ui::ScopedModalHooks hooks(h);
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    return shown;
  }

  map_control map;
  map_layer* data = nullptr;
  map_layer* picked = nullptr;
  std::vector<int32_t> ids;
  int repaints = 0;
};

TEST_F(MultiSelTest, ListsThePickedRecordsByTheSchemaWithDatesShortAtMidnight) {
  const std::string shown = run([](CMultiSelDlg&) {});
  const std::string row = [&] {
    std::string out;
    const char* texts[] = {"15/03/2026|prima|1.5", "15/03/2026 14:30:05|seconda|2",
                           "202603151430|terza|"};
    for (size_t i = 0; i < ids.size(); ++i)
      out += "\n" + std::to_string(100 + ids[i]) + "|" + texts[i] + " #" + std::to_string(ids[i]);
    return out;
  }();
  EXPECT_EQ(shown, "ID_PROVA 50R;DATA_RIL 100L;NOTA 100L;PESO 50R;" + row)
      << "no binary column; a null number an empty cell";
  EXPECT_EQ(picks(), ids) << "closing without a double-click keeps the selection";
  EXPECT_EQ(repaints, 0);
}

TEST_F(MultiSelTest, ADoubleClickReplacesThePickAndRepaintsAtOnce) {
  std::vector<std::vector<int32_t>> after;
  run([&](CMultiSelDlg& d) {
    for (int row : {1, 2}) {
      platform::ui::user::double_click_item(d.list, row);
      after.push_back(picks());
    }
  });
  EXPECT_EQ(after, (std::vector<std::vector<int32_t>>{{ids[1]}, {ids[2]}}));
  EXPECT_EQ(repaints, 2);
  EXPECT_EQ(picks(), std::vector<int32_t>{ids[2]});
}

TEST(MultiSelImage, TheDemoSurveysPicked) {
  testing::gisserver_process g;
  testing::make_demo_database(g);
  ASSERT_TRUE(g.start());
  map_control map;
  SetupLayers(map);
  server_session* s = testing::log_in_demo(g, map);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(testing::load_vino_demo(map, s->server_id));
  map_layer* survey = map.find_layer("rili_sche_vino");
  ASSERT_GE(survey->count(), 2);
  map_layer* picked = map.find_layer("rili_sche_vino_picked");
  picked->pick_set()->add(0);
  CMultiSelDlg dlg(&map, survey, picked);
  std::unique_ptr<platform::gfx::Bitmap> shot;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [&](ui::Dialog& d) {
    ui::pump_until_idle();
    shot = ui::grab_window(d);
    return ui::IDOK;
  };
  ui::ScopedModalHooks hooks(h);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "multi_sel.png");
}

}  // namespace
}  // namespace velmo
