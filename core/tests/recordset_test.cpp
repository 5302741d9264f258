#include "core/recordset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "core/geometry_contain.h"
#include "core/pick_set.h"

namespace velmo {
namespace {

polygon square(double x, double y, double side) {
  polygon p;
  p.add_contour(vertex_list{{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}}, 0);
  return p;
}

std::vector<int32_t> slots_in(recordset& rs, double x1, double y1, double x2, double y2) {
  rtree_search(&rs.rtree(), x1, y1, x2, y2);
  std::vector<int32_t> r = rs.rtree().result;
  std::sort(r.begin(), r.end());
  return r;
}

void count_calls(void* user) { ++*static_cast<int*>(user); }

TEST(Recordset, AutomaticIdsContinueFromHighest) {
  recordset rs(geometry_kind::point, "pts", "");
  EXPECT_EQ(rs.insert_geometry(0, geo_point{1, 1}), 1);
  EXPECT_EQ(rs.insert_geometry(10, geo_point{2, 2}), 10);
  EXPECT_EQ(rs.insert_geometry(3, geo_point{3, 3}), 3);
  EXPECT_EQ(rs.insert_geometry(0, geo_point{4, 4}), 11);
  EXPECT_EQ(rs.last_id(), 11u);
  rs.clear();
  EXPECT_EQ(rs.insert_geometry(0, geo_point{4, 4}), 1);
}

TEST(Recordset, ExistingIdIsRefusedAndMapsStayInverse) {
  recordset rs(geometry_kind::point, "pts", "A LONG");
  int calls = 0;
  rs.set_callback(count_calls, &calls);
  ASSERT_EQ(rs.insert_geometry(5, geo_point{1, 1}), 5);
  rs.current_record()->set_long_at(0, 77);
  calls = 0;
  EXPECT_EQ(rs.insert_geometry(5, geo_point{9, 9}), 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rs.count(), 1);
  ASSERT_TRUE(rs.seek(5));
  EXPECT_EQ(rs.current_record()->get_long_at(0), 77);
  EXPECT_EQ(std::get<geo_point>(*rs.current_geometry()), (geo_point{1, 1}));
  EXPECT_EQ(slots_in(rs, 8, 8, 10, 10), std::vector<int32_t>{});
  rs.remove(5);
  EXPECT_EQ(rs.count(), 0);
}

TEST(Recordset, RemoveRenumbersSlotsInIdOrder) {
  recordset rs(geometry_kind::polygon, "parcels", "NAME STRING(20)");
  for (int32_t id : {5, 2, 9}) {
    rs.insert_geometry(id, square(id * 10.0, 0, 5));
    rs.current_record()->set_text_at(0, "n" + std::to_string(id));
  }
  EXPECT_EQ(rs.slot_of(5), 0);
  EXPECT_EQ(rs.slot_of(2), 1);
  EXPECT_EQ(rs.slot_of(9), 2);
  size_t pool = rs.strings().size();
  rs.remove(5);
  EXPECT_EQ(rs.slot_of(2), 0);
  EXPECT_EQ(rs.slot_of(9), 1);
  EXPECT_EQ(rs.slot_of(5), -1);
  EXPECT_EQ(slots_in(rs, 20, 0, 21, 1), std::vector<int32_t>{0});
  EXPECT_EQ(slots_in(rs, 90, 0, 91, 1), std::vector<int32_t>{1});
  EXPECT_EQ(slots_in(rs, 50, 0, 51, 1), std::vector<int32_t>{});
  EXPECT_EQ(rs.strings().size(), pool);  // others remain: the pool is kept
  EXPECT_EQ(rs.get_extent(), (velmo::extent{20, 0, 95, 5}));
  std::set<int32_t> both{2, 9};
  rs.remove(0, &both);
  EXPECT_TRUE(rs.strings().empty());
  EXPECT_EQ(rs.get_extent(), (velmo::extent{}));
  EXPECT_EQ(rs.last_id(), 9u);
}

TEST(Recordset, KindNoneKeepsNoBoxes) {
  recordset rs(geometry_kind::none, "table", "A LONG");
  EXPECT_EQ(rs.insert_geometry(0, geometry_value{}), 1);
  EXPECT_EQ(rs.insert_geometry(0, geo_point{5, 5}), 2);  // geometry ignored
  EXPECT_EQ(rs.current_geometry(), nullptr);
  EXPECT_EQ(rs.current_record()->bbox(), nullptr);
  EXPECT_EQ(rs.get_extent(), (velmo::extent{}));
  EXPECT_EQ(rs.rtree().size(), 0u);
  rs.compute_centroids();
  EXPECT_EQ(rs.current_record()->label_point(), nullptr);
}

TEST(Recordset, CursorWalksIdOrderAndSeekMissesToEnd) {
  recordset rs(geometry_kind::point, "pts", "");
  for (int32_t id : {30, 10, 20}) rs.insert_geometry(id, geo_point{double(id), 0});
  std::vector<int32_t> seen;
  for (rs.first(); !rs.eof(); rs.next()) seen.push_back(rs.current_id());
  EXPECT_EQ(seen, (std::vector<int32_t>{10, 20, 30}));
  EXPECT_TRUE(rs.seek(20));
  EXPECT_EQ(rs.current_slot(), 2);
  EXPECT_FALSE(rs.seek(25));
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(rs.current_record(), nullptr);
  EXPECT_EQ(rs.current_id(), 0);
}

TEST(Recordset, KeysFollowRecordsAndStaleKeysMiss) {
  recordset rs(geometry_kind::point, "pts", "COD STRING(10),NUM LONG");
  for (int i = 1; i <= 4; ++i) {
    rs.insert_geometry(0, geo_point{double(i), 0});
    rs.current_record()->set_text_at(0, i == 4 ? "B" : "A");
    rs.current_record()->set_long_at(1, i);
  }
  rs.set_index_field(0, "NUM");
  rs.set_index_field(1, "cod");
  EXPECT_EQ(rs.seek_key("3"), 3);
  EXPECT_EQ(rs.current_id(), 3);
  std::vector<int32_t> ids;
  EXPECT_EQ(rs.find_key_all("A", ids), 3);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(rs.current_id(), 3);

  ASSERT_TRUE(rs.seek(2));
  rs.current_record()->set_long_at(1, 20);
  EXPECT_EQ(rs.seek_key("2"), 0);  // stale: the record's key changed
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(rs.seek_key("20"), 0);  // not indexed yet
  ASSERT_TRUE(rs.seek(2));
  rs.update_current_indexes();
  EXPECT_EQ(rs.seek_key("20"), 2);
  EXPECT_TRUE(rs.seek_by_key("4"));
  EXPECT_EQ(rs.current_id(), 4);

  // A key field that names no column is a field expression.
  rs.set_index_field(0, "COD&NUM");
  EXPECT_EQ(rs.seek_key("A&1"), 1);
  rs.remove(1);
  EXPECT_EQ(rs.seek_key("A&1"), 0);
  EXPECT_EQ(rs.seek_key("B&4"), 4);
}

TEST(Recordset, NotificationSuspendResumeAndModified) {
  recordset rs(geometry_kind::point, "pts", "");
  int calls = 0;
  rs.set_callback(count_calls, &calls);
  rs.insert_geometry(0, geo_point{0, 0});
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(rs.modified());
  EXPECT_TRUE(rs.current_record()->is_modified());
  rs.add_geometry(geo_point{1, 1}, 0);
  EXPECT_EQ(calls, 3);  // insert, then add's own
  rs.suspend_notify();
  rs.insert_geometry(0, geo_point{2, 2});
  EXPECT_EQ(calls, 3);
  rs.suspend_notify();  // the set-aside callback stays the same
  rs.resume_notify();
  EXPECT_EQ(calls, 4);
  rs.suspend_notify();
  rs.resume_notify();  // fires even when nothing changed
  EXPECT_EQ(calls, 5);
  rs.clear();
  EXPECT_FALSE(rs.modified());
  EXPECT_EQ(calls, 6);
}

TEST(Recordset, SetGeometryMovesBoxAndLabelPoints) {
  recordset rs(geometry_kind::polygon, "p", "");
  rs.insert_geometry(0, square(0, 0, 10));
  rs.insert_geometry(0, square(100, 0, 10));
  rs.compute_centroids();
  ASSERT_TRUE(rs.seek(1));
  ASSERT_NE(rs.current_record()->label_point(), nullptr);
  EXPECT_EQ(rs.current_record()->label_point()[0], 5);
  int32_t slot = rs.slot_of(1);
  rs.remove_from_rtree(slot);
  EXPECT_EQ(slots_in(rs, 1, 1, 2, 2), std::vector<int32_t>{});
  rs.set_geometry(slot, square(50, 50, 4));
  EXPECT_EQ(slots_in(rs, 51, 51, 52, 52), std::vector<int32_t>{slot});
  EXPECT_EQ(slots_in(rs, 1, 1, 2, 2), std::vector<int32_t>{});
  EXPECT_EQ(rs.record_at(slot)->label_point()[0], 52);
  EXPECT_EQ(rs.get_extent(), (velmo::extent{50, 0, 110, 54}));
  // Inserts after compute_centroids get their label point at once.
  rs.insert_geometry(0, square(0, 200, 2));
  ASSERT_NE(rs.current_record()->label_point(), nullptr);
  EXPECT_EQ(rs.current_record()->label_point()[1], 201);
}

TEST(Recordset, LabelPointsLieInsidePolygonsAndAtBoxCentresOtherwise) {
  // An L whose box centre (5, 5) lies outside it.
  polygon ell;
  ell.add_contour(vertex_list{{{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}}}, 0);
  recordset poly(geometry_kind::polygon, "p", "");
  poly.insert_geometry(0, ell);
  EXPECT_EQ(poly.current_record()->label_point(), nullptr);  // not until computed
  poly.compute_centroids();
  const double* lp = poly.record_at(0)->label_point();
  ASSERT_NE(lp, nullptr);
  EXPECT_TRUE(polygon_contains_point(std::get<polygon>(*poly.geometry_at(0)), {lp[0], lp[1]}))
      << lp[0] << "," << lp[1];
  recordset line(geometry_kind::line, "l", "");
  line.insert_geometry(0, vertex_list{{{0, 0}, {10, 0}, {10, 4}}});
  line.compute_centroids();
  EXPECT_EQ(line.record_at(0)->label_point()[0], 5);
  EXPECT_EQ(line.record_at(0)->label_point()[1], 2);
}

TEST(Recordset, CopyRecordTakesGeometryAndMatchingValues) {
  recordset src(geometry_kind::polygon, "a", "COD STRING(10),AREA DOUBLE,X LONG");
  src.insert_geometry(7, square(0, 0, 3));
  src.current_record()->set_text_at(0, "P1");
  src.current_record()->set_long_at(2, 4);
  recordset dst(geometry_kind::polygon, "b", "cod string(10),x double");
  dst.set_index_field(0, "COD");
  dst.copy_record(src, 7, 0);
  ASSERT_EQ(dst.count(), 1);
  EXPECT_EQ(dst.seek_key("P1"), 1);
  EXPECT_EQ(dst.current_record()->get_double_at(1), 4.0);
  EXPECT_EQ(std::get<polygon>(*dst.current_geometry()), square(0, 0, 3));
  dst.copy_record(src, 99, 0);  // absent source id: nothing
  EXPECT_EQ(dst.count(), 1);
  dst.copy_record(src, 7, 1);  // existing target id: refused
  EXPECT_EQ(dst.count(), 1);
}

TEST(PickSet, FollowsRecordsetRemovalsAndClear) {
  recordset rs(geometry_kind::point, "pts", "");
  for (int32_t id : {4, 9, 12}) rs.insert_geometry(id, geo_point{double(id), double(id)});
  pick_set picks("pts_picked", rs);
  int calls = 0;
  picks.set_callback(count_calls, &calls);
  EXPECT_TRUE(picks.add(9));
  EXPECT_TRUE(picks.add(4));
  EXPECT_FALSE(picks.add(4));
  EXPECT_TRUE(picks.add(77));  // not checked against the recordset
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(picks.get_extent(), (velmo::extent{4, 4, 9, 9}));
  ASSERT_TRUE(picks.seek(9));
  calls = 0;
  rs.remove(9);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(picks.contains(9));
  EXPECT_EQ(picks.current_id(), 77);  // the cursor stood on 9: moves on
  EXPECT_EQ(picks.get_extent(), (velmo::extent{4, 4, 4, 4}));
  std::set<int32_t> two{4, 12};
  calls = 0;
  rs.remove(0, &two);
  EXPECT_EQ(calls, 2);  // once per removed record
  EXPECT_EQ(picks.ids(), std::set<int32_t>{77});
  EXPECT_EQ(picks.get_extent(), (velmo::extent{}));

  rs.insert_geometry(0, geo_point{1, 1});
  picks.add(0);
  calls = 0;
  rs.clear();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(picks.count(), 0);
}

TEST(PickSet, AddAllToggleRemoveAndCallbacks) {
  recordset rs(geometry_kind::point, "pts", "");
  pick_set picks("pts_picked", rs);
  int calls = 0;
  picks.set_callback(count_calls, &calls);
  EXPECT_FALSE(picks.add(0));  // empty recordset
  EXPECT_EQ(calls, 1);
  rs.insert_geometry(4, geo_point{0, 0});
  rs.insert_geometry(9, geo_point{1, 1});
  EXPECT_TRUE(picks.add(0));
  EXPECT_TRUE(picks.add(0));
  EXPECT_EQ(picks.ids(), (std::set<int32_t>{4, 9}));
  calls = 0;
  EXPECT_TRUE(picks.toggle(3));
  EXPECT_FALSE(picks.toggle(3));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(picks.ids(), (std::set<int32_t>{4, 9}));
  picks.first();
  EXPECT_TRUE(picks.remove_id(4));
  EXPECT_EQ(picks.current_id(), 9);
  EXPECT_FALSE(picks.remove_id(4));
  EXPECT_TRUE(picks.eof());
  picks.add(4);
  picks.add(5);
  std::set<int32_t> other{4, 5, 6};
  calls = 0;
  picks.remove(0, &other);
  EXPECT_EQ(calls, 3);  // two erased, then once more
  EXPECT_EQ(picks.ids(), std::set<int32_t>{9});
  calls = 0;
  rs.remove_picked(picks);
  EXPECT_EQ(rs.count(), 1);
  EXPECT_FALSE(rs.seek(9));
  EXPECT_EQ(picks.count(), 0);
}

TEST(PickSet, RecordsetDestroyedFirstDetaches) {
  auto rs = std::make_unique<recordset>(geometry_kind::point, "pts", "");
  rs->insert_geometry(1, geo_point{0, 0});
  pick_set picks("pts_picked", *rs);
  picks.add(1);
  rs.reset();
  EXPECT_EQ(picks.source(), nullptr);
  EXPECT_EQ(picks.count(), 0);
  EXPECT_FALSE(picks.add(0));
}

// Random inserts, removals and clears against a plain model, checking ids,
// slots, R-tree hits and the extent after every step.
TEST(Recordset, RandomizedAgainstModel) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> pos(-5000, 5000), size(0, 50);
  recordset rs(geometry_kind::polygon, "p", "");
  struct entry {
    double x1, y1, x2, y2;
  };
  std::map<int32_t, entry> model;  // id -> box
  std::vector<int32_t> insertion;  // ids in slot order
  uint32_t last = 0;
  for (int step = 0; step < 1500; ++step) {
    int op = int(rng() % 100);
    if (op < 60 || model.empty()) {
      double x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
      int32_t want = rng() % 3 == 0 ? int32_t(rng() % 3000) + 1 : 0;
      polygon p;
      p.add_contour(vertex_list{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}, 0);
      int32_t got = rs.insert_geometry(want, std::move(p));
      int32_t expect_id = want ? want : int32_t(last + 1);
      if (model.count(expect_id)) {
        ASSERT_EQ(got, 0);
      } else {
        ASSERT_EQ(got, expect_id);
        model[got] = {x, y, x + w, y + h};
        insertion.push_back(got);
        last = std::max(last, uint32_t(got));
      }
    } else if (op < 95) {
      std::set<int32_t> gone;
      int n = 1 + int(rng() % 3);
      for (int i = 0; i < n; ++i) {
        auto it = model.begin();
        std::advance(it, rng() % model.size());
        gone.insert(it->first);
      }
      if (gone.size() == 1 && rng() % 2) {
        rs.remove(*gone.begin());
      } else {
        rs.remove(0, &gone);
      }
      for (int32_t id : gone) model.erase(id);
      insertion.clear();  // slots are renumbered in id order
      for (auto& [id, b] : model) insertion.push_back(id);
    } else if (op < 97) {
      rs.clear();
      model.clear();
      insertion.clear();
      last = 0;
    } else {
      // Unknown id: removes nothing, still renumbers in id order.
      rs.remove(-5);
      insertion.clear();
      for (auto& [id, b] : model) insertion.push_back(id);
    }
    ASSERT_EQ(rs.count(), int32_t(model.size())) << step;
    ASSERT_EQ(rs.last_id(), last) << step;
    for (size_t s = 0; s < insertion.size(); ++s) {
      ASSERT_EQ(rs.id_of_slot(int32_t(s)), insertion[s]) << step;
      ASSERT_EQ(rs.slot_of(insertion[s]), int32_t(s)) << step;
    }
    velmo::extent e;
    bool first_box = true;
    for (int32_t id : insertion) {
      const entry& b = model[id];
      if (first_box) {
        e = {b.x1, b.y1, b.x2, b.y2};
        first_box = false;
      } else {
        e.expand(b.x1, b.y1, b.x2, b.y2);
      }
    }
    ASSERT_EQ(rs.get_extent(), e) << step;
    ASSERT_TRUE(rs.rtree().check()) << step;
    double qx = pos(rng), qy = pos(rng);
    double qx2 = qx + 2000, qy2 = qy + 2000;
    std::vector<int32_t> want_slots;
    for (size_t s = 0; s < insertion.size(); ++s) {
      const entry& b = model[insertion[s]];
      float fx1 = float(b.x1), fy1 = float(b.y1), fx2 = float(b.x2), fy2 = float(b.y2);
      if (!(fx1 > float(qx2) || float(qx) > fx2 || fy1 > float(qy2) || float(qy) > fy2))
        want_slots.push_back(int32_t(s));
    }
    ASSERT_EQ(slots_in(rs, qx, qy, qx2, qy2), want_slots) << step;
  }
}

}  // namespace
}  // namespace velmo
