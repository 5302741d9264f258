// The service-area picker and the list of parcels with tree units, answered
// by the modal hook, and the pictures of the tree-unit list (with a parcel
// of the demo server), the picker and the parcels' list.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/part_unar.h"
#include "client/dialogs/scegli_poli_est.h"
#include "client/dialogs/service_table.h"
#include "client/dialogs/unars.h"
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
using testing::add_record;
using testing::set_fields;

// Runs `dialog`; `act` drives it and gives the id that ends it.
int run(ui::Dialog& dialog, std::function<int(ui::Dialog&)> act) {
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [&](ui::Dialog& d) { return act(d); };
  ui::ScopedModalHooks hooks(h);
  return dialog.DoModal();
}

std::unique_ptr<platform::gfx::Bitmap> picture(ui::Dialog& d) {
  ui::pump_until_idle();
  return ui::grab_window(d);
}

// ---- the service-area picker ----

class ScegliPoliEstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::make_unar_layers(map);
    make_table_layer(map, "aree", "prog_poligono int,area_colt double,se_row_id int");
    const struct {
      const char* prog;
      const char* area;
      const char* row;
    } areas[] = {{"4", "120.5", "501"}, {"7", "80", "502"}, {"9", "35.25", "503"}};
    for (const auto& a : areas) {
      add_record(map, "aree");
      set_fields(map, "aree",
                 {{"prog_poligono", a.prog}, {"area_colt", a.area}, {"se_row_id", a.row}});
    }
    // Soil polygons: two of service area 501, one of 502, one of 503.
    for (const char* row : {"501", "502", "501", "503"}) {
      soil.push_back(
          add_record(map, "tolmsuolo", testing::square(2479100 + 30.0 * soil.size(), 4639700, 25)));
      set_fields(map, "tolmsuolo", {{"se_row_id", row}, {"id_particella", "1006"}});
    }
    map.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidations);
  }
  std::vector<int32_t> picked() {
    std::vector<int32_t> ids;
    map.find_layer("tolmsuolo_picked")->all_ids(ids);
    return ids;
  }
  static std::vector<std::string> rows(CScegliPoliEst& d) {
    std::vector<std::string> out;
    for (int r = 0; r < d.list.GetItemCount(); ++r)
      out.push_back(to_narrow(d.list.GetItemTextW(r, 0)) + "|" +
                    to_narrow(d.list.GetItemTextW(r, 1)) + "|" +
                    std::to_string(d.list.GetItemData(r)));
    return out;
  }

  map_control map;
  std::vector<int32_t> soil;
  int invalidations = 0;
};

TEST_F(ScegliPoliEstTest, AClickHighlightsTheAreasSoilAndOkGivesItsPolygonNumber) {
  map.find_layer("tolmsuolo_picked")->pick_set()->add(soil[3]);
  CScegliPoliEst dlg(&map, map.find_layer("aree"));
  std::vector<std::string> shown;
  std::vector<int32_t> first, second;
  int invalidated = 0;
  bool stayed = false;
  EXPECT_EQ(run(dlg,
                [&](ui::Dialog& d) {
                  auto& p = static_cast<CScegliPoliEst&>(d);
                  EXPECT_EQ(to_narrow(p.GetWindowTextW()),
                            "Seleziona area di servizio da estirpare");
                  shown = rows(p);
                  platform::ui::user::click_item(p.list, 0);
                  first = picked();
                  invalidated = invalidations;
                  platform::ui::user::click_item(p.list, 1);
                  second = picked();
                  platform::ui::user::click(*p.Item<ui::Button>(ui::IDOK));
                  stayed = p.IsModalRunning();
                  return ui::IDOK;
                }),
            ui::IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"4|120.5|501", "7|80|502", "9|35.25|503"}));
  EXPECT_EQ(first, (std::vector<int32_t>{soil[0], soil[2]})) << "the earlier pick replaced";
  EXPECT_GE(invalidated, 1);
  EXPECT_EQ(second, std::vector<int32_t>{soil[1]}) << "the highlight moves";
  EXPECT_FALSE(stayed);
  EXPECT_EQ(dlg.chosen_polygon, 7) << "prog_poligono, not se_row_id";
}

TEST_F(ScegliPoliEstTest, WithoutARowOkDoesNothing) {
  struct Case {
    const char* what;
    bool empty_layer;
  } cases[] = {{"no row chosen", false}, {"an empty area layer", true}};
  for (const Case& c : cases) {
    if (c.empty_layer) map.find_layer("aree")->clear();
    CScegliPoliEst dlg(&map, map.find_layer("aree"));
    int count = -1;
    bool stayed = false;
    EXPECT_EQ(run(dlg,
                  [&](ui::Dialog& d) {
                    auto& p = static_cast<CScegliPoliEst&>(d);
                    count = p.list.GetItemCount();
                    platform::ui::user::click(*p.Item<ui::Button>(ui::IDOK));
                    stayed = p.IsModalRunning();
                    return ui::IDCANCEL;
                  }),
              ui::IDCANCEL)
        << c.what;
    EXPECT_EQ(count, c.empty_layer ? 0 : 3) << c.what;
    EXPECT_TRUE(stayed) << c.what;
    EXPECT_EQ(dlg.chosen_polygon, 0) << c.what;
    EXPECT_TRUE(picked().empty()) << c.what;
  }
}

TEST_F(ScegliPoliEstTest, Picture) {
  CScegliPoliEst dlg(&map, map.find_layer("aree"));
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run(dlg, [&](ui::Dialog& d) {
    platform::ui::user::click_item(static_cast<CScegliPoliEst&>(d).list, 1);
    shot = picture(d);
    return ui::IDCANCEL;
  });
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "scegli_poli_est.png");
}

// ---- the parcels with tree units ----

TEST(PartUnarDlg, LinesSortedAsTextEachOpeningItsOwnParcel) {
  const std::map<int32_t, std::string> parcels = {
      {5, "Comune Demo - Foglio: 1 - Particella: 5"},
      {10, "Comune Demo - Foglio: 1 - Particella: 10/2"},
      {7, "Abbazia - Foglio: 3 - Particella: 7"}};
  std::vector<int32_t> opened;
  CPartUnarDlg dlg([&](int32_t parcel) { opened.push_back(parcel); }, parcels, nullptr);
  std::vector<std::string> lines;
  bool hidden = false, stayed = false;
  std::vector<int32_t> after_nothing;
  EXPECT_EQ(run(dlg,
                [&](ui::Dialog& d) {
                  EXPECT_EQ(to_narrow(d.GetWindowTextW()), "Lista particelle con unit\xE0 arboree");
                  auto* list = d.Item<ui::ListBox>(IDC_PART_UNAR_LIST);
                  for (int i = 0; i < list->GetCount(); ++i)
                    lines.push_back(to_narrow(list->GetTextW(i)) + "=" +
                                    std::to_string(list->GetItemData(i)));
                  hidden = !d.GetDlgItem(ui::IDCANCEL)->IsWindowVisible() &&
                           !d.GetDlgItem(IDC_PART_UNAR_COMUNE)->IsWindowVisible();
                  platform::ui::user::click(*d.Item<ui::Button>(IDC_PART_UNAR_VEDI));  // no line yet
                  after_nothing = opened;
                  platform::ui::user::choose(*list, 1);
                  platform::ui::user::click(*d.Item<ui::Button>(IDC_PART_UNAR_VEDI));
                  platform::ui::user::double_click_row(*list, 2);
                  stayed = d.IsModalRunning();
                  platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
                  return d.IsModalRunning() ? ui::IDCANCEL : ui::IDOK;
                }),
            ui::IDOK);
  EXPECT_EQ(lines, (std::vector<std::string>{"Abbazia - Foglio: 3 - Particella: 7=7",
                                             "Comune Demo - Foglio: 1 - Particella: 10/2=10",
                                             "Comune Demo - Foglio: 1 - Particella: 5=5"}));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(after_nothing.empty()) << "no line chosen: nothing opens";
  EXPECT_EQ(opened, (std::vector<int32_t>{10, 5})) << "the button and a double-click";
  EXPECT_TRUE(stayed) << "the list stays open for the next parcel";
}

TEST(PartUnarDlg, Picture) {
  CPartUnarDlg dlg([](int32_t) {},
                   {{1025, "Comune Demo (VL) - Foglio: 1 - Particella: 25"},
                    {1030, "Comune Demo (VL) - Foglio: 2 - Particella: 30/1"}},
                   nullptr);
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run(dlg, [&](ui::Dialog& d) {
    platform::ui::user::choose(*d.Item<ui::ListBox>(IDC_PART_UNAR_LIST), 0);
    shot = picture(d);
    return ui::IDOK;
  });
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "part_unar.png");
}

// ---- the tree-unit list with a parcel of the demo server ----

TEST(UnarsImage, ADemoParcelAsItOpens) {
  testing::gisserver_process g;
  testing::make_demo_database(g);
  ASSERT_TRUE(g.start());
  map_control map;
  testing::make_unar_layers(map);
  server_session* s = testing::log_in_demo(g, map);
  ASSERT_NE(s, nullptr);
  unars_context context;
  context.map = &map;
  context.server_id = s->server_id;
  context.detail.map = &map;
  CUnars dlg(context, 1003, 0);
  std::unique_ptr<platform::gfx::Bitmap> shot;
  int rows = 0;
  run(dlg, [&](ui::Dialog& d) {
    auto& list = static_cast<CUnars&>(d);
    rows = list.m_listUnar.GetItemCount();
    platform::ui::user::click_item(list.m_listUnar, 1);
    shot = picture(d);
    return ui::IDCANCEL;
  });
  EXPECT_EQ(rows, 3);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "unars.png");
}

}  // namespace
}  // namespace velmo
