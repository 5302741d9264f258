#include "core/rtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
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
  const auto& other = leaves[0].size() == 4 ? leaves[1] : leaves[0];
  ASSERT_EQ(small.size(), 4u);
  int32_t removed = small[0];
  std::vector<int32_t> survivors(small.begin() + 1, small.end());
  remove(t, unit_box(removed - 1), removed);
  // The leaf left with 3 is unlinked and its entries go back into the other
  // leaf, which becomes the root.
  EXPECT_EQ(t.root_level(), 0);
  EXPECT_EQ(t.root_count(), 8);
  EXPECT_TRUE(t.check());
  // Unlinking the first entry moved the last into its slot; the three go
  // back in that branch order, after the other leaf's own entries.
  std::vector<int32_t> merged = other;
  merged.insert(merged.end(), {small[3], small[1], small[2]});
  EXPECT_EQ(t.leaves(), std::vector<std::vector<int32_t>>{merged});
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

// A plain Guttman tree (insertions only) with the choices the index must
// make: least volume growth, ties to the smaller volume, then the first
// branch; quadratic split with index-ordered seeds and assignment. The
// volume measure is a parameter so that a sequence can be shown to depend
// on how it rounds.
class reference_tree {
 public:
  using volume_fn = float (*)(const Box&);

  explicit reference_tree(volume_fn volume) : volume_(volume) { root_ = std::make_unique<node>(); }

  void insert(const Box& b, int32_t id) {
    entry e{b, id, nullptr};
    if (auto sibling = insert_into(*root_, e)) {
      auto root = std::make_unique<node>();
      root->level = root_->level + 1;
      Box c0 = cover(*root_), c1 = cover(*sibling);
      root->entries.push_back({c0, 0, std::move(root_)});
      root->entries.push_back({c1, 0, std::move(sibling)});
      root_ = std::move(root);
    }
  }

  std::vector<std::vector<int32_t>> leaves() const {
    std::vector<std::vector<int32_t>> out;
    collect(*root_, out);
    return out;
  }

 private:
  struct node;
  struct entry {
    Box box;
    int32_t id;
    std::unique_ptr<node> child;
  };
  struct node {
    int level = 0;
    std::vector<entry> entries;
  };

  static Box join(const Box& a, const Box& b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
  }
  static Box cover(const node& n) {
    Box c = n.entries[0].box;
    for (const entry& e : n.entries) c = join(c, e.box);
    return c;
  }

  std::unique_ptr<node> insert_into(node& n, entry& e) {
    if (n.level > 0) {
      size_t best = 0;
      float best_growth = 0, best_volume = 0;
      for (size_t i = 0; i < n.entries.size(); ++i) {
        float v = volume_(n.entries[i].box);
        float growth = volume_(join(e.box, n.entries[i].box)) - v;
        if (i == 0 || growth < best_growth || (growth == best_growth && v < best_volume)) {
          best = i;
          best_growth = growth;
          best_volume = v;
        }
      }
      node& child = *n.entries[best].child;
      auto sibling = insert_into(child, e);
      n.entries[best].box = cover(child);
      if (!sibling) return nullptr;
      Box c = cover(*sibling);
      entry up{c, 0, std::move(sibling)};
      return add(n, up);
    }
    return add(n, e);
  }

  std::unique_ptr<node> add(node& n, entry& e) {
    n.entries.push_back(std::move(e));
    if (n.entries.size() <= RTree::max_branches) return nullptr;
    return split(n);
  }

  // n holds 9 entries: the 8 it had and the new one, last.
  std::unique_ptr<node> split(node& n) {
    const int total = int(n.entries.size());
    const int limit = total - RTree::min_branches;
    std::vector<entry> all = std::move(n.entries);
    n.entries.clear();
    auto vol = [&](const Box& b) { return volume_(b); };

    Box everything = all[0].box;
    for (const entry& e : all) everything = join(everything, e.box);
    float worst = -vol(everything) - 1;
    int seed0 = 0, seed1 = 1;
    for (int a = 0; a < total; ++a)
      for (int b = a + 1; b < total; ++b) {
        float waste = vol(join(all[a].box, all[b].box)) - vol(all[a].box) - vol(all[b].box);
        if (waste > worst) {
          worst = waste;
          seed0 = a;
          seed1 = b;
        }
      }

    std::vector<int> group(size_t(total), -1);
    int count[2] = {0, 0};
    Box covers[2];
    auto assign = [&](int i, int g) {
      covers[g] = count[g] == 0 ? all[i].box : join(covers[g], all[i].box);
      group[i] = g;
      ++count[g];
    };
    assign(seed0, 0);
    assign(seed1, 1);
    while (count[0] + count[1] < total && count[0] < limit && count[1] < limit) {
      int chosen = -1, chosen_group = 0;
      float biggest = 0;
      for (int i = 0; i < total; ++i) {
        if (group[i] >= 0) continue;
        float g0 = vol(join(covers[0], all[i].box)) - vol(covers[0]);
        float g1 = vol(join(covers[1], all[i].box)) - vol(covers[1]);
        int preferred = g1 < g0 ? 1 : 0;
        float diff = g1 < g0 ? g0 - g1 : g1 - g0;
        if (chosen < 0 || diff > biggest || (diff == biggest && count[preferred] < count[chosen_group])) {
          chosen = i;
          chosen_group = preferred;
          biggest = diff;
        }
      }
      assign(chosen, chosen_group);
    }
    for (int i = 0; i < total; ++i)
      if (group[i] < 0) assign(i, count[0] >= limit ? 1 : 0);

    auto sibling = std::make_unique<node>();
    sibling->level = n.level;
    for (int i = 0; i < total; ++i) (group[i] == 0 ? n : *sibling).entries.push_back(std::move(all[i]));
    return sibling;
  }

  static void collect(const node& n, std::vector<std::vector<int32_t>>& out) {
    if (n.level == 0) {
      auto& ids = out.emplace_back();
      for (const entry& e : n.entries) ids.push_back(e.id);
      return;
    }
    for (const entry& e : n.entries) collect(*e.child, out);
  }

  volume_fn volume_;
  std::unique_ptr<node> root_;
};

constexpr float kPi = 3.1415927f;

// The area of the bounding circle, two products and then their sum.
float circle_volume(const Box& b) {
  float hw = (b.x2 - b.x1) / 2, hh = (b.y2 - b.y1) / 2;
  return kPi * (hw * hw) + kPi * (hh * hh);
}

// The same with pi factored out: it rounds differently for some boxes.
float factored_volume(const Box& b) {
  float hw = (b.x2 - b.x1) / 2, hh = (b.y2 - b.y1) / 2;
  return kPi * (hw * hw + hh * hh);
}

// Integer boxes a few metres wide on a coarse national-grid lattice, many
// of them equal or nested, so that the choices keep meeting ties. Exact in
// float at these magnitudes.
std::vector<Box> tie_heavy_boxes(uint32_t seed, int n) {
  std::mt19937 rng(seed);
  std::vector<Box> out;
  for (int i = 0; i < n; ++i) {
    float x = 1650000.0f + float(rng() % 12), y = 4800000.0f + float(rng() % 12);
    float w = float(rng() % 4), h = float(rng() % 4);
    out.push_back({x, y, x + w, y + h});
  }
  return out;
}

TEST(RTree, TieHeavyIntegerBoxesGiveTheReferenceLeafLayout) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const std::vector<Box> boxes = tie_heavy_boxes(seed, 300);
    RTree t;
    reference_tree want(circle_volume), factored(factored_volume);
    for (size_t i = 0; i < boxes.size(); ++i) {
      insert(t, boxes[i], int32_t(i + 1));
      want.insert(boxes[i], int32_t(i + 1));
      factored.insert(boxes[i], int32_t(i + 1));
      ASSERT_EQ(t.leaves(), want.leaves()) << "after insert " << i + 1;
    }
    EXPECT_TRUE(t.check());
    // The sequence does depend on how the volume rounds.
    EXPECT_NE(want.leaves(), factored.leaves());
  }
}

// The leaf layout written out, not computed in this build: a build whose
// arithmetic rounds the volumes differently (fused multiply-adds) splits the
// first leaf otherwise and fails here, where an in-test reference built with
// the same flags would agree with it.
TEST(RTree, PinnedLeafLayout) {
  // Offsets from (1650000, 4800000) and sizes, in insertion order (ids 1..24).
  const int boxes[][4] = {{0, 9, 0, 1},  {11, 0, 0, 3}, {11, 11, 1, 2}, {11, 5, 1, 1}, {7, 7, 0, 2},
                          {2, 11, 0, 1}, {7, 9, 3, 0},  {5, 4, 1, 3},   {2, 3, 0, 2},  {1, 5, 3, 0},
                          {5, 2, 2, 3},  {10, 1, 0, 1}, {10, 5, 2, 0},  {10, 3, 0, 3}, {0, 8, 3, 0},
                          {3, 6, 2, 0},  {9, 11, 3, 0}, {5, 8, 1, 3},   {1, 8, 0, 3},  {1, 1, 0, 0},
                          {2, 10, 0, 1}, {10, 4, 0, 3}, {2, 5, 3, 2},   {3, 9, 1, 2}};
  using Leaves = std::vector<std::vector<int32_t>>;
  const Leaves after_9 = {{2, 4, 5, 7, 8}, {1, 3, 6, 9}};
  const Leaves after_24 = {{2, 4, 12, 13},
                           {3, 6, 17, 18, 21, 24},
                           {5, 7, 8, 11, 14, 22},
                           {1, 9, 10, 15, 16, 19, 20, 23}};
  RTree t;
  for (int i = 0; i < 24; ++i) {
    const float x = 1650000.0f + float(boxes[i][0]), y = 4800000.0f + float(boxes[i][1]);
    insert(t, {x, y, x + float(boxes[i][2]), y + float(boxes[i][3])}, i + 1);
    if (i + 1 == 9) {
      EXPECT_EQ(t.leaves(), after_9);
    }
  }
  EXPECT_EQ(t.leaves(), after_24);
  EXPECT_TRUE(t.check());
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
