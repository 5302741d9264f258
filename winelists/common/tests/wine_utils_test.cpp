// The wine programs' utilities: the CSV line, the user key's values, the
// combo filler and the list filler over a real reply layer.
#include "winelists/common/wine_utils.h"

#include <gtest/gtest.h>

#include "client/controls/report_ctrl.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "mapctl/map_layer.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_ctrl.h"
#include "winelists/common/tests/wine_fixture.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::user_values;

TEST(CsvLine, QuotesEscapesAndJoins) {
  struct Case {
    std::vector<std::string> texts;
    std::string line;
  } cases[] = {
      {{"a;b", "say \"hi\""}, "\"ab\";\"say \"\"hi\"\"\""},
      {{}, ""},
      {{""}, "\"\""},
      {{"V001", "", "P\xE8rgola"}, "\"V001\";\"\";\"P\xE8rgola\""},
      {{";;", "\""}, "\"\";\"\"\"\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(csv_line(c.texts), c.line) << (c.texts.empty() ? "(none)" : c.texts[0]);
}

TEST(UserValues, ProgramRegisteredAndValuesWrittenOneByOne) {
  ASSERT_TRUE(platform::registry_store().write(
      [](platform::registry_key& root) { root = platform::registry_key(); }));
  EXPECT_EQ(read_user_value(user_key, "SERVER"), "") << "no key";
  ASSERT_TRUE(register_program(user_key, "1.0"));
  auto v = user_values();
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["VERSION"], "1.0");
  EXPECT_FALSE((*v)["PATH"].empty());
  EXPECT_TRUE(write_user_value(" tolmviewv2\\user ", " SERVER ", " 10.0.0.1 "));
  EXPECT_TRUE(write_user_value(user_key, "PASSWORD", "old"));
  EXPECT_EQ(read_user_value(user_key, "server"), "10.0.0.1");
  EXPECT_EQ(read_user_value(user_key, "VERSION"), "1.0") << "the other values stay";
  EXPECT_TRUE(remove_user_value(user_key, "PASSWORD"));
  EXPECT_EQ(user_values()->count("PASSWORD"), 0u);
  EXPECT_EQ(read_user_value(user_key, "SERVER"), "10.0.0.1");
}

// A dialog with a combo box and a report list.
class fill_dialog : public ui::Dialog {
 public:
  fill_dialog()
      : Dialog(ui::DialogTemplate{u"prova",
                                  {ui::ctl(ui::ControlKind::ComboBox, 10).at(0, 0),
                                   ui::ctl(ui::ControlKind::ListView, 11).at(1, 0)}}) {}
  void DoDataExchange(ui::DataExchange& dx) override {
    Dialog::DoDataExchange(dx);
    ui::DDX_Control(dx, 11, list);
  }
  CReportCtrl list;
};

TEST(FillCombo, TheSecondTextOfEveryRowUnlessTheFirstRowIsShort) {
  fill_dialog d;
  ASSERT_TRUE(d.Create(nullptr, false));
  ui::ComboBox* combo = d.Item<ui::ComboBox>(10);
  combo->AddString(std::string("vecchio"));
  fill_combo_from_rows(*combo, {{"V001", "Valdoliva"}, {"V002", "P\xE8rgola"}});
  EXPECT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(combo->GetLBText(1), "P\xE8rgola");
  EXPECT_EQ(combo->GetCurSel(), 0);
  fill_combo_from_rows(*combo, {{"V001"}, {"V002", "P\xE8rgola"}});
  EXPECT_EQ(combo->GetCount(), 0);
  EXPECT_EQ(combo->GetCurSel(), -1);
  fill_combo_from_rows(*combo, {});
  EXPECT_EQ(combo->GetCount(), 0);
  d.DestroyWindow();
}

class FillList : public testing::wine_fixture {
 protected:
  static void SetUpTestSuite() {
    wine_fixture::SetUpTestSuite();
    ASSERT_EQ(g->command({"service", "tolmviewv2", "particelle_maiuscole", "1", "--columns",
                          "COD_NAZIONALE:3:4,FOGLIO:3:10,ALTRO:3:10", "--sql",
                          "SELECT 'V001', '3', 'x' UNION ALL SELECT 'V002', '4', 'y'"}),
              0);
  }
};

TEST_F(FillList, FieldsMatchedWithoutCaseAHiddenColumnReadAndExported) {
  ASSERT_TRUE(login("demo"));
  bin_store none = bin_store::init_with_markers();
  none.finish();
  map_layer* layer =
      the_wine_session().run_service_layer("particelle_maiuscole", none, program_caption());
  ASSERT_NE(layer, nullptr);
  fill_dialog d;
  ASSERT_TRUE(d.Create(nullptr, false));
  // The second entry has an empty part, so it shifts and has only three:
  // it is skipped.
  const std::string layout =
      "cod_nazionale,Cod.naz.,80,L;,Vuota,10,L;foglio,Foglio,0,R;manca,Manca,50,C";
  d.list.InsertColumn(0, u"vecchia");
  fill_list_from_layer(layout, d.list, *layer);
  ASSERT_EQ(d.list.GetColumnCount(), 3);
  EXPECT_EQ(d.list.GetHeaderText(1), u"Foglio");
  EXPECT_EQ(d.list.GetColumnWidth(1), 0);
  EXPECT_EQ(d.list.GetColumnFormat(1), ui::LVCFMT_RIGHT);
  EXPECT_EQ(d.list.GetColumnFormat(2), ui::LVCFMT_CENTER);
  ASSERT_EQ(d.list.GetItemCount(), 2);
  const std::string rows[2][3] = {{"V001", "3", ""}, {"V002", "4", ""}};
  for (int r = 0; r < 2; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(d.list.GetItemTextA(r, c), rows[r][c]) << r << "," << c;
      cells.push_back(d.list.GetItemTextA(r, c));
    }
    layer->seek(int32_t(d.list.GetItemData(r)));
    EXPECT_EQ(layer->get_text("COD_NAZIONALE"), rows[r][0]) << "the row's data is its record";
    EXPECT_EQ(csv_line(cells), "\"" + rows[r][0] + "\";\"" + rows[r][1] + "\";\"\"");
  }
  EXPECT_EQ(layer->count(), 2) << "the layer keeps its records";
  d.DestroyWindow();
}

}  // namespace
}  // namespace velmo
