// The code picker against the demo server: what it asks and when, the
// lists it shows, the filter and use clicks, the choice, its failures and
// its picture.
#include "client/dialogs/scegli_codici.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/unar/tests/unar_fixture.h"
#include "core/text_utils.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "testsupport/bytes.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using names = std::vector<std::string>;

constexpr int32_t kWork = 23;  // demo's job of 2026
const names kEveryVariety = {"101|Leccino|1",    "102|Frantoio|1",        "103|Coratina|1",
                             "201|Seminativo|2", "301|Vite Sangiovese|3", "401|Pascolo|4"};

names rows(const CReportCtrl& list) {
  names out;
  for (int r = 0; r < list.GetItemCount(); ++r) {
    std::string row;
    for (int c = 0; c < list.GetColumnCount(); ++c)
      row += (c ? "|" : "") + to_narrow(list.GetItemTextW(r, c));
    out.push_back(row);
  }
  return out;
}

std::string int_param(int32_t v) { return "\x01" + testing::le32(uint32_t(v)); }

class ScegliCodiciTest : public testing::demo_suite {
 protected:
  void SetUp() override {
    g = server();
    server_id = log_in(map);
    map.set_repaint_now_callback([](void* n) { ++*static_cast<int*>(n); }, &batches);
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [this](uint32_t) { ++beeps; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(to_narrow(c.text));
      return ui::IDOK;
    };
    ui::set_modal_hooks(h);
  }
  void TearDown() override { ui::clear_modal_hooks(); }

  struct sent {
    std::string service;
    int32_t kind;
    std::string params;
    bool operator==(const sent&) const = default;
  };
  std::vector<sent> requests() {
    std::vector<sent> out;
    for (const auto& r : g->requests()) out.push_back({r.service, r.kind, r.params});
    return out;
  }
  int32_t filter_count() { return map.find_layer("filtro_vari")->count(); }

  testing::gisserver_process* g = nullptr;
  map_control map;
  int32_t server_id = 0;
  int batches = 0, beeps = 0;
  std::vector<std::string> boxes;
};

TEST_F(ScegliCodiciTest, LoadsThreeListsInOneBatchOncePerWork) {
  CScegliCodici picker(&map, server_id, kWork);
  EXPECT_EQ(requests(), (std::vector<sent>{{"elenco_utilizzi", 1, ""},
                                           {"elenco_varieta", 1, ""},
                                           {"elenco_filtri_lavoro", 1, int_param(kWork)}}));
  EXPECT_EQ(batches, 1) << "all three sent before the one wait";
  EXPECT_EQ(picker.GetWindowTextW(), u"Dialog");
  EXPECT_FALSE(picker.IsWindowVisible()) << "created hidden";
  EXPECT_EQ(rows(picker.filter_list), (names{"0|TUTTI I CODICI", "OLI|Varieta di olivo"}));
  EXPECT_EQ(rows(picker.use_list),
            (names{"0|TUTTI I CODICI", "1|Olivo", "2|Seminativo", "3|Vite", "4|Pascolo"}));
  EXPECT_EQ(rows(picker.variety_list), kEveryVariety);
  EXPECT_EQ(picker.filter_list.GetSelectionMark(), 0);
  EXPECT_EQ(picker.use_list.GetSelectionMark(), 0);
  EXPECT_EQ(picker.filter_list.GetItemData(1), 1u);
  EXPECT_EQ(picker.loaded_work_id, kWork);
  EXPECT_EQ(map.find_layer("tmp_ricerca"), nullptr);
  EXPECT_EQ(map.find_recordset("tmp_ricerca"), nullptr);

  picker.LoadCodici();  // the next showing in the same editing phase
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(rows(picker.variety_list), kEveryVariety);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ScegliCodiciTest, AFilterClickAsksItsVarietiesAndAUseClickFiltersHere) {
  CScegliCodici picker(&map, server_id, kWork);
  picker.ShowWindow(true);
  requests();
  struct Case {
    const char* what;
    CReportCtrl CScegliCodici::*list;
    int row;
    std::vector<sent> asked;
    names varieties;
  } cases[] = {
      {"the olive filter",
       &CScegliCodici::filter_list,
       1,
       {{"elenco_filtri_vari", 1, int_param(1)}},
       {"101|Leccino|1", "102|Frantoio|1", "103|Coratina|1"}},
      {"a use outside the filter", &CScegliCodici::use_list, 2, {}, {}},
      {"the olive use",
       &CScegliCodici::use_list,
       1,
       {},
       {"101|Leccino|1", "102|Frantoio|1", "103|Coratina|1"}},
      {"every code of the filter list",
       &CScegliCodici::filter_list,
       0,
       {{"elenco_filtri_vari", 1, int_param(0)}},
       {"101|Leccino|1", "102|Frantoio|1", "103|Coratina|1"}},
      {"every use", &CScegliCodici::use_list, 0, {}, kEveryVariety},
      {"the grass use", &CScegliCodici::use_list, 4, {}, {"401|Pascolo|4"}},
  };
  for (const Case& c : cases) {
    platform::ui::user::click_item((picker.*c.list), c.row);
    EXPECT_EQ(requests(), c.asked) << c.what;
    EXPECT_EQ(rows(picker.variety_list), c.varieties) << c.what;
  }
  EXPECT_EQ(filter_count(), 0) << "filter 0 restricts nothing";
}

TEST_F(ScegliCodiciTest, ScegliHandsTheMarkedVarietyToTheOpener) {
  CScegliCodici picker(&map, server_id, kWork);
  picker.ShowWindow(true);
  std::vector<std::pair<void*, int32_t>> chosen;
  picker.on_chosen = [](void* user, int32_t id) {
    static_cast<std::vector<std::pair<void*, int32_t>>*>(user)->push_back({user, id});
  };
  picker.on_chosen_user = &chosen;
  picker.ShowWindow(true);
  picker.variety_list.UnselectAll();
  platform::ui::user::click(*picker.Item<ui::Button>(ui::IDOK));
  EXPECT_TRUE(chosen.empty()) << "no variety marked";
  EXPECT_TRUE(picker.IsWindowVisible());
  platform::ui::user::click_item(picker.variety_list, 4);  // 301
  platform::ui::user::click(*picker.Item<ui::Button>(ui::IDOK));
  EXPECT_EQ(chosen, (std::vector<std::pair<void*, int32_t>>{{&chosen, 301}}));
  EXPECT_FALSE(picker.IsWindowVisible());
  picker.ShowWindow(true);
  platform::ui::user::click(*picker.Item<ui::Button>(ui::IDCANCEL));
  EXPECT_FALSE(picker.IsWindowVisible());
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(ScegliCodiciTest, AFailedLoadBeepsLeavesTheListsEmptyAndIsTriedAgain) {
  ASSERT_EQ(g->command({"fail", "tolmviewv2", "elenco_varieta", "9", "varieta non disponibili"}),
            0);
  CScegliCodici picker(&map, server_id, kWork);
  picker.ShowWindow(true);
  ASSERT_EQ(g->command({"fail", "tolmviewv2", "elenco_varieta", "0"}), 0);
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("varieta non disponibili"), std::string::npos) << boxes[0];
  EXPECT_TRUE(rows(picker.filter_list).empty());
  EXPECT_TRUE(rows(picker.use_list).empty());
  EXPECT_TRUE(rows(picker.variety_list).empty());
  EXPECT_EQ(picker.loaded_work_id, 0);
  EXPECT_EQ(map.find_layer("tmp_ricerca"), nullptr);

  picker.LoadCodici();
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_EQ(rows(picker.variety_list), kEveryVariety);
  EXPECT_EQ(beeps, 1);

  // A failed filter keeps the varieties as they were.
  ASSERT_EQ(g->command({"fail", "tolmviewv2", "elenco_filtri_vari", "9", "filtro assente"}), 0);
  platform::ui::user::click_item(picker.filter_list, 1);
  ASSERT_EQ(g->command({"fail", "tolmviewv2", "elenco_filtri_vari", "0"}), 0);
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(rows(picker.variety_list), kEveryVariety);
}

TEST_F(ScegliCodiciTest, NothingSentLeavesTheListsEmptyUntilTheNextShowing) {
  CScegliCodici picker(&map, server_id + 100, kWork);  // no such session
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(rows(picker.variety_list).empty());
  EXPECT_EQ(picker.loaded_work_id, 0);
  EXPECT_TRUE(map.replies().empty());
  picker.server_id = server_id;
  picker.LoadCodici();
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_EQ(rows(picker.variety_list), kEveryVariety);
}

TEST_F(ScegliCodiciTest, ANewPickerStartsWithoutTheLastFilter) {
  {
    CScegliCodici first(&map, server_id, kWork);
    first.ShowWindow(true);
    platform::ui::user::click_item(first.filter_list, 1);
    EXPECT_EQ(filter_count(), 3);
  }
  CScegliCodici next(&map, server_id, kWork);
  EXPECT_EQ(filter_count(), 0);
  EXPECT_EQ(rows(next.filter_list).front(), "0|TUTTI I CODICI");
  EXPECT_EQ(rows(next.variety_list), kEveryVariety);
}

TEST(ScegliCodiciAlone, ARequestThatCannotBeSentDropsTheOthersUnread) {
  testing::gisserver_process g;
  testing::make_demo_database(g, {{"unservice", "tolmviewv2", "elenco_filtri_lavoro"}});
  ASSERT_TRUE(g.start());
  map_control map;
  SetupLayers(map);
  server_session* s = testing::log_in_demo(g, map);
  ASSERT_NE(s, nullptr);
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.message_box = [](const ui::MessageBoxCall&) { return ui::IDOK; };
  ui::ScopedModalHooks hooks(h);
  CScegliCodici picker(&map, s->server_id, kWork);
  picker.ShowWindow(true);
  EXPECT_TRUE(map.replies().empty()) << "the two sent are not left to a later wait";
  EXPECT_TRUE(rows(picker.variety_list).empty());
  EXPECT_EQ(picker.loaded_work_id, 0);
  map.wait_replies_default_caption();
  EXPECT_EQ(map.find_layer("svc:gis:elenco_varieta"), nullptr);
  EXPECT_EQ(map.find_layer("cod_varieta")->count(), 0);
}

TEST_F(ScegliCodiciTest, Picture) {
  CScegliCodici picker(&map, server_id, kWork);
  picker.ShowWindow(true);
  picker.ShowWindow(true);
  ui::pump_until_idle();
  std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(picker);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "scegli_codici.png");
}

}  // namespace
}  // namespace velmo
