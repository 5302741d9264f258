#include "core/rtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace velmo {
namespace {

struct Box {
  float x1, y1, x2, y2;
};

void insert(RTree& t, const Box& b, int32_t id) {
  float mn[2] = {b.x1, b.y1}, mx[2] = {b.x2, b.y2};
  t.Insert(mn, mx, id);
}

void remove(RTree& t, const Box& b, int32_t id) {
  float mn[2] = {b.x1, b.y1}, mx[2] = {b.x2, b.y2};
  t.Remove(mn, mx, id);
}

std::vector<int32_t> sorted_hits(RTree& t, double x1, double y1, double x2, double y2) {
  rtree_search(&t, x1, y1, x2, y2);
  std::vector<int32_t> r = t.result;
  std::sort(r.begin(), r.end());
  return r;
}

Box unit_box(int i) { return {float(i * 10), 0, float(i * 10 + 5), 5}; }

TEST(RTree, NinthEntrySplitsRootIntoFourAndFive) {
  RTree t;
  for (int i = 0; i < 8; ++i) insert(t, unit_box(i), i + 1);
  EXPECT_EQ(t.root_level(), 0);
  EXPECT_EQ(t.root_count(), 8);
  insert(t, unit_box(8), 9);
  EXPECT_EQ(t.root_level(), 1);
  auto leaves = t.leaves();
  ASSERT_EQ(leaves.size(), 2u);
  std::vector<size_t> sizes{leaves[0].size(), leaves[1].size()};
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<size_t>{4, 5}));
  EXPECT_TRUE(t.check());
  EXPECT_EQ(sorted_hits(t, -1, -1, 1000, 1000), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RTree, RemovalReinsertsUnderfullLeafAndEmptiesTree) {
  RTree t;
  for (int i = 0; i < 9; ++i) insert(t, unit_box(i), i + 1);
  auto leaves = t.leaves();
  ASSERT_EQ(leaves.size(), 2u);
  const auto& small = leaves[0].size() == 4 ? leaves[0] : leaves[1];
  ASSERT_EQ(small.size(), 4u);
  int32_t removed = small[0];
  std::vector<int32_t> survivors(small.begin() + 1, small.end());
  remove(t, unit_box(removed - 1), removed);
  // The leaf left with 3 is unlinked and its entries go back into the other
  // leaf, which becomes the root.
  EXPECT_EQ(t.root_level(), 0);
  EXPECT_EQ(t.root_count(), 8);
  EXPECT_TRUE(t.check());
  std::vector<int32_t> rest;
  for (int32_t id = 1; id <= 9; ++id)
    if (id != removed) rest.push_back(id);
  EXPECT_EQ(sorted_hits(t, -1, -1, 1000, 1000), rest);
  for (int32_t id : survivors) EXPECT_EQ(sorted_hits(t, unit_box(id - 1).x1, 1, unit_box(id - 1).x1 + 1, 2), std::vector<int32_t>{id});

  for (int32_t id : rest) remove(t, unit_box(id - 1), id);
  EXPECT_EQ(t.size(), 0u);
  EXPECT_TRUE(t.check());
  EXPECT_TRUE(sorted_hits(t, -1e9, -1e9, 1e9, 1e9).empty());
}

TEST(RTree, RemoveMatchesByIdUnderOverlappingBranches) {
  RTree t;
  for (int i = 0; i < 9; ++i) insert(t, unit_box(i), i + 1);
  ASSERT_EQ(t.root_level(), 1);
  remove(t, {500, 50, 600, 60}, 7);  // overlaps no branch: nothing happens
  EXPECT_EQ(t.size(), 9u);
  remove(t, {0, 0, 1000, 5}, 42);  // no such id
  EXPECT_EQ(t.size(), 9u);
  // At the leaf the entry is matched by id alone: a box that reaches the
  // leaf but not the entry's own box still removes it.
  remove(t, {0, 0, 1, 1}, 2);
  EXPECT_EQ(t.size(), 8u);
  EXPECT_TRUE(t.check());
  EXPECT_TRUE(sorted_hits(t, 12, 1, 13, 2).empty());
}

TEST(RTree, SearchEdgesAndOrder) {
  RTree t;
  insert(t, {0, 0, 10, 10}, 1);
  insert(t, {20, 0, 30, 10}, 2);
  struct Case {
    double x1, y1, x2, y2;
    std::vector<int32_t> hits;
  } cases[] = {
      {10, 2, 20, 3, {1, 2}},    // touches both along an edge
      {10, 10, 10, 10, {1}},     // a corner point
      {10.5, 0, 19.5, 10, {}},   // the gap between
      {30, 10, 40, 20, {2}},     // corner touch
      {25, 5, 15, 8, {}},        // x2 < x1: rtree_search takes it as given
      {-5, -5, 35, 15, {1, 2}},  // covers both
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sorted_hits(t, c.x1, c.y1, c.x2, c.y2), c.hits) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(RTree, SearchBoxOrdersReversedCorners) {
  RTree t;
  insert(t, {0, 0, 10, 10}, 1);
  insert(t, {20, 0, 30, 10}, 2);
  double x1 = 25, y1 = 8, x2 = 5, y2 = 2;
  rtree_search_box(x1, y1, x2, y2, &t);
  auto hits = t.result;
  std::sort(hits.begin(), hits.end());
  EXPECT_EQ(hits, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y1, 2);
  EXPECT_EQ(x2, 25);
  EXPECT_EQ(y2, 8);
  // A second search replaces the first one's list.
  rtree_search(&t, 21, 1, 22, 2);
  EXPECT_EQ(t.result, (std::vector<int32_t>{2}));
  rtree_search(nullptr, 0, 0, 1, 1);  // absent tree: nothing happens
  extent box{30, 10, 29, -1};
  rtree_search_box(box, &t);
  EXPECT_EQ(t.result, (std::vector<int32_t>{2}));
  EXPECT_EQ(box, (extent{29, -1, 30, 10}));
}

TEST(RTree, SearchCallbackStopsAndCounts) {
  RTree t;
  for (int i = 0; i < 20; ++i) insert(t, unit_box(i), i + 1);
  float mn[2] = {-1, -1}, mx[2] = {1000, 1000};
  EXPECT_EQ(t.Search(mn, mx, nullptr, nullptr), 20);
  int seen = 0;
  auto cb = [](int32_t, void* ctx) { return ++*static_cast<int*>(ctx) < 3; };
  EXPECT_EQ(t.Search(mn, mx, cb, &seen), 3);
  EXPECT_EQ(seen, 3);
}

// Random inserts, removals and clears against a plain map of boxes.
TEST(RTree, RandomizedAgainstModel) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> pos(0, 1000), size(0, 40);
  RTree t;
  std::map<int32_t, Box> model;
  int32_t next_id = 1;
  auto brute = [&](const Box& q) {
    std::vector<int32_t> r;
    for (auto& [id, b] : model)
      if (!(b.x1 > q.x2 || q.x1 > b.x2 || b.y1 > q.y2 || q.y1 > b.y2)) r.push_back(id);
    return r;
  };
  size_t largest = 0;
  for (int step = 0; step < 8000; ++step) {
    // Grows to a few hundred entries (several levels), with rare clears.
    int op = int(rng() % 1000);
    if (op < 600 || model.empty()) {
      float x = pos(rng), y = pos(rng);
      Box b{x, y, x + size(rng), y + size(rng)};
      insert(t, b, next_id);
      model[next_id++] = b;
    } else if (op < 998) {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      remove(t, it->second, it->first);
      model.erase(it);
    } else {
      t.RemoveAll();
      model.clear();
    }
    ASSERT_EQ(t.size(), model.size());
    largest = std::max(largest, model.size());
    if (step % 7 == 0) {
      ASSERT_TRUE(t.check()) << "step " << step;
    }
    float x = pos(rng), y = pos(rng);
    Box q{x, y, x + size(rng) * 5, y + size(rng) * 5};
    ASSERT_EQ(sorted_hits(t, q.x1, q.y1, q.x2, q.y2), brute(q)) << "step " << step;
  }
  EXPECT_TRUE(t.check());
  EXPECT_GT(largest, 300u);
}

}  // namespace
}  // namespace velmo
