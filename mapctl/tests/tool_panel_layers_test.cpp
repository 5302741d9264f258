// The layer list and the point picker panels, over a map control's layers
// on the national grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapctl/map_control.h"
#include "mapctl/tests/recording_painter.h"
#include "mapctl/tool_panel_layers.h"

namespace velmo::tarno_ui {
namespace {

void record(basic_tool*, tool_button*, int32_t code, void* codes) {
  static_cast<std::vector<int32_t>*>(codes)->push_back(code);
}

std::vector<std::u16string> descriptions(const tool_layers& list) {
  std::vector<std::u16string> out;
  for (const map_layer* l : list.rows) out.push_back(l->description);
  return out;
}

// A layer list under id 2 at (10, 10), expanded, with its codes recorded.
class LayerList : public ::testing::Test {
 protected:
  void SetUp() override {
    list = static_cast<tool_layers*>(ctl.tools.create_tool(&ctl.message_table, 2, kToolLayers, 10, 10));
    list->collapsed = false;
    list->set_command_callback(&record, &codes);
  }
  map_layer* described(const std::string& name, const std::string& description) {
    map_layer* layer = ctl.add_layer(name, geometry_kind::polygon);
    ctl.set_env(name, "descr:" + description);
    return layer;
  }
  // A release at (x, y) as the container gives it; the codes it sent.
  std::vector<int32_t> click(int32_t x, int32_t y) {
    codes.clear();
    list->click(0, x, y);
    return codes;
  }

  map_control ctl;
  tool_layers* list = nullptr;
  std::vector<int32_t> codes;
};

TEST_F(LayerList, RowsFollowTheDescriptionsSorted) {
  map_layer* strade = described("strade", "Strade");
  map_layer* acque = described("acque", "Acque");
  ctl.add_layer("senza", geometry_kind::point);  // no description: never listed
  EXPECT_EQ(descriptions(*list), (std::vector<std::u16string>{u"Acque", u"Strade"}));
  // Listed once however often it is described.
  ctl.set_env("acque", "descr:Acque");
  EXPECT_EQ(list->rows.size(), 2u);
  // A new description re-sorts; emptying one takes the row out.
  ctl.set_env("acque", "descr:Zone umide");
  EXPECT_EQ(descriptions(*list), (std::vector<std::u16string>{u"Strade", u"Zone umide"}));
  ctl.set_env("strade", "descr:null");
  EXPECT_EQ(list->rows, (std::vector<map_layer*>{acque}));
  // add_layers appends without looking, then sorts.
  strade->description = u"Strade";
  list->add_layers({acque, strade, nullptr});
  EXPECT_EQ(list->rows, (std::vector<map_layer*>{strade, acque, acque}));
  // A removed layer leaves no row behind.
  ctl.remove_layer("acque");
  EXPECT_EQ(list->rows, (std::vector<map_layer*>{strade}));
}

TEST_F(LayerList, ClickZonesSelectionAndWidening) {
  map_layer* strade = described("strade", "Strade");
  map_layer* acque = described("acque", "Acque");
  // Without a strip each zone is 16 pixels from left + 1: visibility
  // 10..26, zoom 27..42, configure 43..58; rows of 18 from y = 30.
  struct row {
    int32_t x, y;
    std::vector<int32_t> codes;
    int32_t current;
    bool acque_on, strade_on;
  };
  const row rows[] = {
      {20, 35, {100012}, 0, false, true},          // visibility of Acque, selecting it
      {20, 35, {}, 0, true, true},                 // the same row: no second layer.sel
      {30, 52, {100012, 100011}, 1, true, true},   // zoom zone of Strade
      {45, 52, {100013}, 1, true, true},           // configure zone
      {80, 52, {}, 1, true, true},                 // the text
      {80, 70, {}, 1, true, true},                 // below the rows: nothing
      {20, 47, {100012}, 0, false, true},          // last pixel row of the first row
  };
  for (const row& r : rows) {
    EXPECT_EQ(click(r.x, r.y), r.codes) << r.x << "," << r.y;
    EXPECT_EQ(list->current_row, r.current) << r.x << "," << r.y;
    EXPECT_EQ(acque->recordset()->on_off, r.acque_on) << r.x << "," << r.y;
    EXPECT_EQ(strade->recordset()->on_off, r.strade_on) << r.x << "," << r.y;
  }
  EXPECT_EQ(list->current_layer(), acque);
  // After select_row the next click on the row sends layer.sel again; the
  // row already marked keeps its mark as it is.
  EXPECT_TRUE(list->select_row(strade));
  EXPECT_EQ(list->current_row, 1);
  EXPECT_EQ(click(80, 52), std::vector<int32_t>{100012});
  EXPECT_EQ(click(80, 52), std::vector<int32_t>{});
  EXPECT_TRUE(list->select_row(strade));
  EXPECT_EQ(click(80, 52), std::vector<int32_t>{});
  map_layer* other = ctl.add_layer("other", geometry_kind::point);
  list->current_row = 1;
  EXPECT_FALSE(list->select_row(other));
  EXPECT_EQ(list->current_row, 1);

  // The right-most 11 pixels widen the list and narrow it back; rows keep
  // their order and no command is sent.
  EXPECT_EQ(click(155, 40), std::vector<int32_t>{});
  EXPECT_TRUE(list->wide);
  EXPECT_EQ(list->right, 360);
  EXPECT_EQ(click(155, 40), std::vector<int32_t>{100012});  // now the first row's text
  EXPECT_EQ(click(355, 40), std::vector<int32_t>{});
  EXPECT_FALSE(list->wide);
  EXPECT_EQ(list->right, 160);
  EXPECT_EQ(descriptions(*list), (std::vector<std::u16string>{u"Acque", u"Strade"}));

  // A row removed under the mark leaves the mark on its index.
  list->remove_layer(acque);
  EXPECT_EQ(list->current_row, 0);
  EXPECT_EQ(list->current_layer(), strade);
  list->remove_layer(strade);
  EXPECT_EQ(list->current_layer(), nullptr);
}

TEST_F(LayerList, GrowsToItsRowsAndNeverShrinks) {
  for (int i = 0; i < 10; ++i) described("l" + std::to_string(i), "Strato " + std::to_string(i));
  testing::recording_painter p;
  list->draw(p);
  EXPECT_EQ(list->bottom, 10 + 202);
  // The current row is filled, its text white; the widen column is grey.
  list->current_row = 3;
  testing::recording_painter marked;
  list->draw(marked);
  bool filled = false;
  for (const auto& op : marked.of_kind("fill_rect"))
    filled = filled || (op.color == 0xFF21007Fu && op.rect.y == 10 + 20 + 18 * 3);
  EXPECT_TRUE(filled);
  for (const auto& op : marked.of_kind("text"))
    if (op.text == u"Strato 3") {
      EXPECT_EQ(op.color, 0xFFFFFFFFu);
    }
  for (int i = 0; i < 8; ++i) ctl.remove_layer("l" + std::to_string(i));
  testing::recording_painter fewer;
  list->draw(fewer);
  EXPECT_EQ(list->bottom, 10 + 202);
}

TEST_F(LayerList, SelectingALayerMarksItsRowAndPickContext) {
  map_layer* acque = described("acque", "Acque");
  map_layer* strade = described("strade", "Strade");
  ctl.set_env("strade", "is_not:pickable");
  ctl.pick_context = nullptr;
  EXPECT_TRUE(ctl.select_layer("acque"));
  EXPECT_EQ(list->current_row, 0);
  EXPECT_EQ(ctl.pick_context, acque);
  EXPECT_TRUE(ctl.select_layer("strade"));
  EXPECT_EQ(list->current_layer(), strade);
  EXPECT_EQ(ctl.pick_context, acque);  // not pickable
  // A layer the list does not hold moves nothing.
  ctl.add_layer("senza", geometry_kind::point);
  EXPECT_EQ(list->current_layer(), strade);
  EXPECT_EQ(ctl.pick_context, acque);
}

// A point layer "punti" with the long field "pid", and the control's point
// picker on it.
class PointPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl.create_recordset("punti_def", "pid int,nota string(10)");
    ctl.add_layer("punti", geometry_kind::point, "punti_def");
    ctl.set_env("punti", "is:point_picking");
    ctl.create_tools();
    picker = ctl.point_picker();
  }
  std::vector<int32_t> pids() {
    std::vector<int32_t> out;
    map_layer* layer = ctl.find_layer("punti");
    for (layer->first(); !layer->eof(); layer->next()) out.push_back(layer->get_long("pid"));
    return out;
  }

  map_control ctl;
  tool_ppicker* picker = nullptr;
};

TEST_F(PointPicker, NumbersThePointsItPicks) {
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->get_value_b(), ctl.find_layer("punti"));
  EXPECT_TRUE(picker->add_point(1650010.5, 4810020.25));
  EXPECT_TRUE(picker->add_point(1650030, 4810040));
  EXPECT_TRUE(picker->add_point(1650050, 4810060));
  EXPECT_EQ(pids(), (std::vector<int32_t>{1, 2, 3}));
  picker->delete_last_point();
  EXPECT_EQ(pids(), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(picker->add_point(1650070, 4810080));
  EXPECT_EQ(pids(), (std::vector<int32_t>{1, 2, 3}));
  recordset& rs = *ctl.find_layer("punti")->recordset();
  EXPECT_TRUE(rs.modified());
  const int32_t slot = rs.slot_of(rs.last_id());
  EXPECT_EQ(std::get<geo_point>(*rs.geometry_at(slot)), (geo_point{1650070, 4810080}));

  picker->clear_points();
  EXPECT_EQ(rs.count(), 0);
  picker->delete_last_point();  // nothing to delete
  EXPECT_EQ(rs.count(), 0);
}

TEST_F(PointPicker, NextNumberIsAboveTheLargest) {
  map_layer* layer = ctl.find_layer("punti");
  recordset& rs = *layer->recordset();
  for (int32_t pid : {4, 9}) {
    const int32_t id = rs.add_point(0, 1650000 + pid, 4810000);
    layer->seek(id);
    layer->set_long("pid", pid);
  }
  EXPECT_TRUE(picker->add_point(1650100, 4810100));
  EXPECT_EQ(pids(), (std::vector<int32_t>{4, 9, 10}));
  // Two records bearing the largest number both go.
  const int32_t id = rs.add_point(0, 1650200, 4810200);
  layer->seek(id);
  layer->set_long("pid", 10);
  picker->delete_last_point();
  EXPECT_EQ(pids(), (std::vector<int32_t>{4, 9}));
}

TEST_F(PointPicker, MovesAPointAndRefusesOtherLayers) {
  map_layer* layer = ctl.find_layer("punti");
  picker->add_point(1650010, 4810010);
  const int32_t id = layer->recordset()->last_id();
  picker->move_point(id, 1650500, 4810700);
  std::vector<int32_t> found;
  layer->ids_in_box({1650490, 4810690, 1650510, 4810710}, found);
  EXPECT_EQ(found, std::vector<int32_t>{id});
  found.clear();
  layer->ids_in_box({1650000, 4810000, 1650020, 4810020}, found);
  EXPECT_TRUE(found.empty());
  picker->move_point(id + 7, 1650000, 4810000);  // unknown: nothing
  layer->ids_in_box({1650490, 4810690, 1650510, 4810710}, found);
  EXPECT_EQ(found, std::vector<int32_t>{id});

  // Not a point layer, or no layer: nothing is added.
  map_layer* lines = ctl.add_layer("linee", geometry_kind::line);
  picker->set_value_b(lines);
  EXPECT_FALSE(picker->add_point(1650000, 4810000));
  EXPECT_EQ(lines->recordset()->count(), 0);
  picker->set_value_b(nullptr);
  EXPECT_FALSE(picker->add_point(1650000, 4810000));
  picker->delete_last_point();
  picker->clear_points();
  // Removing the pick layer leaves the picker without one.
  picker->set_value_b(layer);
  ctl.remove_layer("punti");
  EXPECT_EQ(picker->get_value_b(), nullptr);
}

}  // namespace
}  // namespace velmo::tarno_ui
