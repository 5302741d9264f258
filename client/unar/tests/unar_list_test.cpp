// The shared steps of the tree-unit list: its rows, the type box and a new
// unit, over the main program's tree-unit layers.
#include "client/unar/unar_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/unar/tests/unar_fixture.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::add_record;
using testing::set_fields;

// Record ids 1 to 4; the sorted box shows the placeholder first.
const std::vector<testing::unar_deco_row> kTypes = {
    {0, "TIPO_UNAR", "1", "Oliveto", "0"},
    {0, "TIPO_UNAR", "0", "Selezionare tipo", "0"},
    {0, "TIPO_UNAR", "2", "Vigneto", "0"},
    {0, "TIPO_UNAR", "X", "Non numerico", "0"},
};

std::string rows_text(const UnarListRows& r) {
  std::string out = "max " + std::to_string(r.max_unar);
  for (const UnarListRow& row : r.rows) {
    out += "\n" + std::to_string(row.record_id) + ":";
    for (const std::u16string& c : row.cells) out += to_narrow(c) + "|";
  }
  return out;
}

class UnarListTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::make_unar_layers(map, kTypes); }
  int32_t unit(std::vector<std::pair<const char*, std::string>> fields) {
    const int32_t id = add_record(map, kUnarLayer);
    set_fields(map, kUnarLayer, fields);
    return id;
  }
  map_control map;
};

TEST_F(UnarListTest, RowsOfTheLayerAndTheHighestNumber) {
  const int32_t a = unit({{"unar", "2"},
                          {"tipo_unar", "1"},
                          {"gruppo", "3"},
                          {"area", "800"},
                          {"num_ceppi", "30"},
                          {"sesto_su_fila", "700"},
                          {"sesto_tra_file", "650"},
                          {"anno_impi", "1998"},
                          {"campagna", "2025"}});
  const int32_t b =
      unit({{"unar", "5"}, {"tipo_unar", "7"}, {"gruppo", "4"}, {"sesto_su_fila", "600"}});
  const int32_t c =
      unit({{"unar", "1"}, {"tipo_unar", "2"}, {"gruppo", "3"}, {"sesto_tra_file", "250"}});
  const std::string row_a = std::to_string(a) + ":2|Oliveto|800|30|700 x 650|1998|2025|";
  const std::string row_b = std::to_string(b) + ":5|N.D.|||600 x |||";
  const std::string row_c = std::to_string(c) + ":1|Vigneto||| x 250|||";
  struct Case {
    const char* what;
    int32_t soil_polygon;
    std::string expected;
  } cases[] = {
      {"every unit, in the layer's order", 0, "max 5\n" + row_a + "\n" + row_b + "\n" + row_c},
      {"soil polygon 3: units of another group are not listed, the number counts them", 3,
       "max 5\n" + row_a + "\n" + row_c},
      {"a polygon without units", 9, "max 5"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(rows_text(UnarCollectRows(map, k.soil_polygon)), k.expected) << k.what;
    EXPECT_EQ(map.find_layer(kUnarLayer)->count(), 3) << k.what << ": the layer keeps every unit";
  }
  // Both spacings null: "N.D.".
  map.find_layer(kUnarLayer)->seek(b);
  map.find_layer(kUnarLayer)->set_null("sesto_su_fila");
  EXPECT_EQ(UnarCollectRows(map, 4).rows.at(0).cells[4], u"N.D.");
}

TEST_F(UnarListTest, AnEmptyOrMissingLayerGivesNoRowsAndNumberZero) {
  EXPECT_EQ(rows_text(UnarCollectRows(map, 0)), "max 0");
  map_control bare;
  EXPECT_EQ(rows_text(UnarCollectRows(bare, 0)), "max 0");
  EXPECT_EQ(UnarCreateRecord(bare, 0, 1), 0);
}

TEST_F(UnarListTest, TheTypeBoxAndTheTypeItGives) {
  ui::DialogTemplate t;
  t.controls = {ui::ctl(ui::ControlKind::ComboBox, 1049, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT)};
  ui::Dialog host(t);
  ASSERT_TRUE(host.Create(nullptr, false));
  auto* combo = host.Item<ui::ComboBox>(1049);
  UnarFillTypeCombo(*combo, map);
  std::string items;
  for (int i = 0; i < combo->GetCount(); ++i) items += to_narrow(combo->GetLBTextW(i)) + "|";
  EXPECT_EQ(items, "0 Selezionare tipo|1 Oliveto|2 Vigneto|X Non numerico|");
  EXPECT_EQ(combo->GetCurSel(), -1);
  combo->SetCurSel(2);
  UnarFillTypeCombo(*combo, map);
  EXPECT_EQ(combo->GetCount(), 4) << "a filled box is left as it is";
  EXPECT_EQ(combo->GetCurSel(), 2);

  struct Case {
    int selected;
    std::optional<int32_t> type;
  } cases[] = {{-1, std::nullopt}, {0, std::nullopt}, {1, 1}, {2, 2}, {3, 0}};
  for (const Case& c : cases) {
    combo->SetCurSel(c.selected);
    EXPECT_EQ(UnarChosenType(*combo, map), c.type) << "item " << c.selected;
  }
}

void count_calls(void* user) { ++*static_cast<int*>(user); }

TEST_F(UnarListTest, ANewUnitTakesTheNextIdAndNumber) {
  unit({{"unar", "2"}});
  const int32_t last = unit({{"unar", "5"}});
  map_layer* units = map.find_layer(kUnarLayer);
  units->recordset()->remove(last);  // the next id still follows the last one given
  int layer_calls = 0, recordset_calls = 0;
  units->set_callback(&count_calls, &layer_calls);
  units->recordset()->set_callback(&count_calls, &recordset_calls);

  const int32_t id = UnarCreateRecord(map, 5, 2);
  EXPECT_EQ(id, last + 1);
  EXPECT_EQ(units->current_id(), id);
  EXPECT_EQ(units->get_long("unar"), 6);
  EXPECT_EQ(units->get_long("tipo_unar"), 2);
  EXPECT_TRUE(units->is_null("id_particella"));
  EXPECT_EQ(layer_calls, 2) << "unar and tipo_unar";
  EXPECT_GE(recordset_calls, 1) << "the key indexes refreshed";
  EXPECT_TRUE(units->recordset()->modified());

  const int32_t with_parcel = UnarCreateRecord(map, 0, 1, 1003);
  ASSERT_TRUE(units->seek(with_parcel));
  EXPECT_EQ(units->get_long("unar"), 1);
  EXPECT_EQ(units->get_long("id_particella"), 1003);
  EXPECT_EQ(layer_calls, 5);
}

}  // namespace
}  // namespace velmo
