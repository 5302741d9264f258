// The parcel number command against the served demo: the parcels of the
// sheet the user picks are offered, the chosen one's id and number are
// written into the selected parcel, and the selection is emptied whether
// the choice is made or cancelled.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/dialogs/lookups.h"
#include "client/dialogs/scegli_foglio.h"
#include "client/editing/edit_tools.h"
#include "client/tests/demo_window_fixture.h"
#include "client/tests/edit_tools_clicks.h"
#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class ParcelNumberTest : public testing::demo_window_test {
 protected:
  void SetUp() override {
    demo_window_test::SetUp();
    if (HasFatalFailure()) return;
    auto t = std::make_unique<CEditTools>(view, doc, host->cursor);
    tools = t.get();
    doc->edit_tools = std::move(t);
    ASSERT_TRUE(tools->Create(view, true));
    ui::pump_until_idle();
    boxes.clear();
    map_layer* parcels = doc->map.find_layer("tolmpart");
    polygon p;
    p.add_contour(vertex_list{{{2480000, 4640000}, {2480040, 4640000}, {2480040, 4640040}}}, 0);
    parcel = parcels->recordset()->add_geometry(p, 0);
    parcels->seek(parcel);
    parcels->set_long("id_particella", 77);
    parcels->set_long("se_row_id", 500077);
    parcels->set_text("particella", "77");
    doc->map.find_layer("tolmpart_picked")->pick_set()->add(parcel);
  }
  // Sheet 2 (V001, section A) is typed; the lookup chooses the row of `code` ("" cancels).
  void answer(std::string code) {
    on_dialog = [this, code](ui::Dialog& d) {
      if (d.template_id() == IDD_SCEGLI_FOGLIO) {
        ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), std::u16string(u"V001"));
        ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), std::u16string(u"A"));
        ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"2"));
        ui::user::click(*d.Item<ui::Button>(ui::IDOK));
        EXPECT_EQ(static_cast<CScegliFoglio&>(d).result.id, 2);
        return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
      }
      auto& l = static_cast<CLookups&>(d);
      offered = l.list.GetItemCount();
      if (code.empty()) return int(ui::IDCANCEL);
      for (int r = 0; r < l.list.GetItemCount(); ++r)
        if (l.list.GetItemTextA(r, 0) == code) ui::user::click_item(l.list, r);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
    };
  }
  // A click on "Assegna numero di particella" of the Particelle tab.
  void run() { ASSERT_TRUE(testing::click_tool_button(*tools, 32993)); }
  std::string field(const char* name) {
    map_layer* parcels = doc->map.find_layer("tolmpart");
    parcels->seek(parcel);
    return parcels->get_text(name);
  }

  CEditTools* tools = nullptr;
  int32_t parcel = 0;
  int offered = -1;
};

TEST_F(ParcelNumberTest, TheChosenParcelGivesItsIdAndNumber) {
  answer("2123");
  run();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialogs, (std::vector<int32_t>{IDD_SCEGLI_FOGLIO, IDD_LOOKUPS}));
  EXPECT_EQ(offered, 300) << "the parcels of sheet 2";
  EXPECT_EQ(field("id_particella"), "2123");
  EXPECT_EQ(field("se_row_id"), "0");
  EXPECT_EQ(field("particella"), "123");
  EXPECT_EQ(doc->map.find_layer("tolmpart_picked")->count(), 0);
  EXPECT_EQ(doc->map.find_layer("tmp_lista"), nullptr);
}

TEST_F(ParcelNumberTest, ACancelLeavesTheParcelButEmptiesTheSelection) {
  answer("");
  run();
  EXPECT_EQ(offered, 300);
  EXPECT_EQ(field("id_particella"), "77");
  EXPECT_EQ(field("se_row_id"), "500077");
  EXPECT_EQ(field("particella"), "77");
  EXPECT_EQ(doc->map.find_layer("tolmpart_picked")->count(), 0);
  EXPECT_EQ(doc->map.find_layer("tmp_lista"), nullptr);
}

}  // namespace
}  // namespace velmo
