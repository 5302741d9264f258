#include "mapctl/map_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/record_filter.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

using testing::add_parcels;

struct loop_fixture {
  map_control ctl;
  map_layer* data = add_parcels(ctl);
  map_layer* picked = ctl.find_layer("parcels_picked");
};

std::vector<int32_t> walk(map_layer& layer) {
  std::vector<int32_t> ids;
  for (layer.first(); !layer.eof(); layer.next()) ids.push_back(layer.current_id());
  return ids;
}

TEST(MapLayer, LoopTable) {
  struct row {
    const char* name;
    std::function<void(loop_fixture&)> act;  // leaves the layer under test positioned
    bool on_selection;
    bool eof;
    int32_t current_id;
    int32_t data_current_id;  // the recordset's (shared) current record
  };
  const row rows[] = {
      {"data layer: first", [](loop_fixture& f) { f.data->first(); }, false, false, 1, 1},
      {"data layer: past the end",
       [](loop_fixture& f) { for (f.data->first(); !f.data->eof(); f.data->next()) {} },
       false, true, 0, 0},
      {"data layer: seek an absent id",
       [](loop_fixture& f) { EXPECT_FALSE(f.data->seek(7)); }, false, true, 0, 0},
      {"data layer: seek 2", [](loop_fixture& f) { EXPECT_TRUE(f.data->seek(2)); }, false, false, 2, 2},
      {"empty pick set: first leaves the data layer's record",
       [](loop_fixture& f) {
         f.data->seek(2);
         f.picked->first();
       },
       true, true, 0, 2},
      {"seek an unpicked id ends the selection loop",
       [](loop_fixture& f) {
         f.picked->pick_set()->add(3);
         f.data->seek(1);
         EXPECT_FALSE(f.picked->seek(2));
       },
       true, true, 0, 1},
      {"seek a picked id moves the recordset",
       [](loop_fixture& f) {
         f.picked->pick_set()->add(3);
         f.data->seek(1);
         EXPECT_TRUE(f.picked->seek(3));
       },
       true, false, 3, 3},
      {"selection past its end keeps the last record",
       [](loop_fixture& f) {
         f.picked->pick_set()->add(2);
         f.picked->first();
         f.picked->next();
       },
       true, true, 0, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    loop_fixture f;
    r.act(f);
    map_layer& layer = r.on_selection ? *f.picked : *f.data;
    EXPECT_EQ(layer.eof(), r.eof);
    EXPECT_EQ(layer.current_id(), r.current_id);
    EXPECT_EQ(f.data->recordset()->current_id(), r.data_current_id);
  }
}

TEST(MapLayer, WalksDataInIdOrderAndSelectionOverPickedIds) {
  loop_fixture f;
  EXPECT_EQ(walk(*f.data), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(f.data->count(), 3);
  f.picked->pick_set()->add(3);
  f.picked->pick_set()->add(1);
  EXPECT_EQ(walk(*f.picked), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(f.picked->count(), 2);
  // Reading through the selection reads the data layer's records.
  f.picked->first();
  f.picked->next();
  EXPECT_EQ(f.picked->get_text("t"), "p3");
  EXPECT_EQ(f.data->get_long("N"), 30);
}

TEST(MapLayer, TypedAccessByNameAndIndex) {
  loop_fixture f;
  ASSERT_TRUE(f.data->seek(2));
  EXPECT_EQ(f.data->get_long("n"), 20);
  EXPECT_EQ(f.data->get_long_at(0), 20);
  EXPECT_DOUBLE_EQ(f.data->get_double("X"), 1.0);
  EXPECT_DOUBLE_EQ(f.data->get_double_at(0), 20.0);  // numbers convert
  EXPECT_EQ(f.data->get_text("T"), "p2");
  EXPECT_EQ(f.data->get_text_at(0), "20");
  EXPECT_EQ(f.data->get_wtext("W"), u"w\u00E82");
  EXPECT_EQ(f.data->get_wtext_at(2), u"p2");
  EXPECT_FALSE(f.data->is_null("B"));
  EXPECT_TRUE(f.data->is_null("missing"));
  EXPECT_EQ(f.data->get_long("missing"), 0);
  // No current record: defaults, and writes do nothing.
  f.data->seek(99);
  EXPECT_EQ(f.data->get_text("T"), "");
  EXPECT_TRUE(f.data->is_null_at(0));
  f.data->set_long("N", 5);
  EXPECT_FALSE(f.data->recordset()->modified());
}

void count_calls(void* user) { ++*static_cast<int*>(user); }

TEST(MapLayer, SettersMarkAndNotifyWithoutTouchingIndexes) {
  loop_fixture f;
  int layer_calls = 0, recordset_calls = 0;
  f.data->set_callback(count_calls, &layer_calls);
  f.data->recordset()->set_callback(count_calls, &recordset_calls);
  ASSERT_TRUE(f.data->seek(1));
  record* r = f.data->current_record();
  r->set_modified(false);
  struct row {
    std::function<void(map_layer&)> set;
    std::function<bool(map_layer&)> check;
  };
  const row rows[] = {
      {[](map_layer& l) { l.set_long("N", 7); }, [](map_layer& l) { return l.get_long("N") == 7; }},
      {[](map_layer& l) { l.set_double("X", 2.5); },
       [](map_layer& l) { return l.get_double("X") == 2.5; }},
      {[](map_layer& l) { l.set_text("T", "p9"); }, [](map_layer& l) { return l.get_text("T") == "p9"; }},
      {[](map_layer& l) { l.set_wtext("W", u"\u00B0"); },
       [](map_layer& l) { return l.get_wtext("W") == u"\u00B0"; }},
      {[](map_layer& l) { l.set_null("X"); }, [](map_layer& l) { return l.is_null("X"); }},
  };
  int n = 0;
  for (const row& s : rows) {
    s.set(*f.data);
    ++n;
    EXPECT_TRUE(s.check(*f.data)) << n;
    EXPECT_EQ(layer_calls, n);
    EXPECT_EQ(recordset_calls, 0);
    EXPECT_TRUE(r->is_modified());
    EXPECT_TRUE(f.data->recordset()->modified());
  }
  // The key changed to "p9" but only update_indexes enters it; the old key
  // stays in the index.
  EXPECT_FALSE(f.data->seek_key("p9"));
  ASSERT_TRUE(f.data->seek(1));
  f.data->update_indexes();
  EXPECT_EQ(recordset_calls, 1);
  EXPECT_TRUE(f.data->seek_key("p9"));
  EXPECT_EQ(f.data->current_id(), 1);
  // The old key is still indexed, but its record no longer gives it.
  std::vector<int32_t> ids;
  EXPECT_EQ(f.data->find_by_key("p1", ids), 0);
  EXPECT_EQ(f.data->find_by_key("p9", ids), 1);
  EXPECT_EQ(ids, std::vector<int32_t>{1});
}

TEST(MapLayer, LookupExpressionAndArea) {
  loop_fixture f;
  ASSERT_TRUE(f.data->seek(3));
  EXPECT_EQ(f.data->lookup_expression("p2", "N"), "20");
  EXPECT_EQ(f.data->current_id(), 2);
  EXPECT_EQ(f.data->lookup_expression("nobody", "T"), "");
  EXPECT_EQ(f.data->current_id(), 2);
  // Squares of 10, 20 and 30 metres.
  EXPECT_DOUBLE_EQ(f.data->area(2), 400.0);
  EXPECT_DOUBLE_EQ(f.data->area(9), 0.0);
  EXPECT_DOUBLE_EQ(f.data->area(0), 1400.0);
  f.picked->pick_set()->add(1);
  f.picked->pick_set()->add(3);
  EXPECT_DOUBLE_EQ(f.picked->area(0), 1000.0);
  map_layer* points = f.ctl.add_layer("points", geometry_kind::point);
  points->recordset()->add_geometry(geo_point{1650000.0, 4810000.0}, 0);
  EXPECT_DOUBLE_EQ(points->area(0), 0.0);
}

TEST(MapLayer, ClearCopyAndPick) {
  loop_fixture f;
  // Clearing the selection leaves the records.
  f.picked->pick_set()->add(2);
  f.picked->clear();
  EXPECT_EQ(f.picked->count(), 0);
  EXPECT_EQ(f.data->count(), 3);
  // pick_current with no current record picks nothing (not "every id").
  f.data->seek(99);
  EXPECT_FALSE(f.picked->pick_current());
  EXPECT_EQ(f.picked->count(), 0);
  f.data->seek(2);
  EXPECT_TRUE(f.picked->pick_current());
  EXPECT_EQ(f.picked->count(), 1);
  // Copy one record to another layer with the same columns.
  f.ctl.create_recordset("copy_def", testing::kParcelColumns);
  map_layer* copy = f.ctl.add_layer("copy", geometry_kind::polygon, "copy_def");
  int source_calls = 0;
  f.data->set_callback(count_calls, &source_calls);
  f.data->copy_record(*copy, 3, 0);
  EXPECT_EQ(source_calls, 1);
  ASSERT_TRUE(copy->seek(1));
  EXPECT_EQ(copy->get_text("T"), "p3");
  EXPECT_DOUBLE_EQ(copy->area(1), 900.0);
  f.picked->first();
  f.picked->copy_current_to(*copy);
  ASSERT_TRUE(copy->seek(2));
  EXPECT_EQ(copy->get_long("N"), 20);
  // Removing through the selection unpicks; through the data layer removes.
  f.picked->remove_ids(2);
  EXPECT_EQ(f.picked->count(), 0);
  EXPECT_EQ(f.data->count(), 3);
  f.data->remove_ids(2);
  EXPECT_EQ(f.data->count(), 2);
  f.data->clear();
  EXPECT_EQ(f.data->count(), 0);
}

struct progress_log {
  std::vector<std::vector<int32_t>> calls;
};
void log_progress(void* user, int32_t value, int32_t total, int32_t done) {
  static_cast<progress_log*>(user)->calls.push_back({value, total, done});
}

TEST(MapLayer, PickMatchingKeepsOrReplacesAndReportsProgress) {
  loop_fixture f;
  auto filter = record_filter::compile("N >= 20");
  progress_log log;
  f.picked->set_progress_callback(log_progress, &log);
  f.ctl.progress_counter = 7;
  f.picked->pick_set()->add(1);
  EXPECT_EQ(f.picked->pick_matching(filter.get(), true), 2);
  EXPECT_EQ(walk(*f.picked), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(log.calls, (std::vector<std::vector<int32_t>>{{7, 3, 0}, {7, 3, 1}, {7, 3, 2}, {7, 3, 3}}));
  EXPECT_EQ(f.picked->pick_matching(filter.get(), false), 2);
  EXPECT_EQ(walk(*f.picked), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(f.data->pick_matching(filter.get(), false), 0);
  EXPECT_EQ(f.picked->pick_matching(nullptr, false), 0);
}

}  // namespace
}  // namespace velmo
