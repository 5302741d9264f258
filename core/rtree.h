// Two-dimensional R-tree of 32-bit ids over single-precision boxes.
//
// Guttman's R-tree with the quadratic split: at most 8 and at least 4
// branches a node. The "volume" of a box is the area of its bounding circle,
// pi * (w/2)^2 + pi * (h/2)^2 in float: two products, then the sum. Factoring
// pi out rounds differently for some boxes, which changes the tie-breaks and
// so the tree's shape on integer boxes. Boxes overlap unless one's max is
// smaller than the other's min on some axis, so touching boxes overlap.
// Removal matches a leaf entry by id alone (under branches that overlap the
// given box) and reinserts the entries of nodes left with fewer than 4:
// the nodes are taken in the reverse of the order they were cut off on the
// way back up (the highest level first, so whole subtrees go back before
// the leaf entries below them), and each node's entries in branch order, at
// the level they came from.
//
// Callers narrow double coordinates to float (round to nearest) before
// calling; searches return candidates by their rounded boxes.
//
// Ownership: the tree owns its nodes (pooled) and its result list.
// Thread-safety: none; a tree is used from one thread. Search and the
// inspection calls do not modify the tree; rtree_search writes the result
// list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/extent.h"

namespace velmo {

class RTree {
 public:
  static constexpr int max_branches = 8;
  static constexpr int min_branches = 4;

  // Return false to stop the search.
  using search_callback = bool (*)(int32_t id, void* context);

  RTree();
  RTree(const RTree&) = delete;
  RTree& operator=(const RTree&) = delete;
  virtual ~RTree();

  void Insert(const float min[2], const float max[2], int32_t id);
  // Does nothing when no entry with that id lies under branches that
  // overlap [min, max].
  void Remove(const float min[2], const float max[2], int32_t id);
  // Calls cb(id, context) for every leaf entry overlapping [min, max], depth
  // first in branch order, until cb returns false. Returns the number of
  // callbacks made. A null cb counts the entries.
  int Search(const float min[2], const float max[2], search_callback cb, void* context) const;

  // Frees every node; leaves an empty root leaf. The result list is kept.
  void RemoveAll();

  // Filled by rtree_search / rtree_search_box, kept until the next search.
  std::vector<int32_t> result;

  // Inspection, for checks and tests.
  size_t size() const { return entries_; }
  int root_level() const;
  int root_count() const;
  // The ids of each leaf, leaves left to right, entries in branch order.
  std::vector<std::vector<int32_t>> leaves() const;
  // True when every branch box is the exact cover of its child, levels fall
  // by one towards the leaves and every non-root node holds 4 to 8 branches.
  bool check() const;

  struct Node;

 private:
  struct Pool;

  Node* new_node(int level);
  void free_node(Node* n);
  // Search with any callable bool(int32_t), inlined for the hot paths.
  template <class F>
  int search(const float min[2], const float max[2], F&& f) const;

  std::unique_ptr<Pool> pool_;
  Node* root_ = nullptr;
  size_t entries_ = 0;
  float unit_sphere_volume_ = 3.1415927f;

  friend struct RTreeOps;
  friend void rtree_search(RTree* tree, double x1, double y1, double x2, double y2);
};

// A new tree with an empty root leaf and an empty result list.
std::unique_ptr<RTree> rtree_create();

// Empties tree->result and appends every id whose box overlaps
// (x1, y1)-(x2, y2) narrowed to float. The corners are taken as given: with
// x2 < x1 nothing is found. Does nothing when tree is null.
void rtree_search(RTree* tree, double x1, double y1, double x2, double y2);

// Puts the box in order first (in place: swaps x1/x2 when x2 < x1 and y1/y2
// when y2 < y1), then as rtree_search.
void rtree_search_box(double& x1, double& y1, double& x2, double& y2, RTree* tree);
inline void rtree_search_box(extent& box, RTree* tree) { rtree_search_box(box.x1, box.y1, box.x2, box.y2, tree); }

// ---- implementation details below ----

// Branches are kept as parallel arrays (one per box side) so the choice of
// subtree and the overlap tests run over all eight slots at once. Slots at
// count and above hold stale but initialised values.
struct RTree::Node {
  union Ref {
    Node* child;  // inner nodes
    int32_t id;   // leaves
  };
  int32_t count;
  int32_t level;  // 0 = leaf
  float minx[max_branches], miny[max_branches], maxx[max_branches], maxy[max_branches];
  Ref ref[max_branches];
};

namespace rtree_detail {
inline bool overlap(const float amin[2], const float amax[2], const float bmin[2], const float bmax[2]) {
  return !(amin[0] > bmax[0] || bmin[0] > amax[0] || amin[1] > bmax[1] || bmin[1] > amax[1]);
}

// Bit i set when slot i of n overlaps [min, max].
inline unsigned overlap_mask(const RTree::Node* n, const float min[2], const float max[2]) {
  unsigned mask = 0;
  for (int i = 0; i < RTree::max_branches; ++i) {
    bool hit = !(min[0] > n->maxx[i] || n->minx[i] > max[0] || min[1] > n->maxy[i] || n->miny[i] > max[1]);
    mask |= unsigned(hit) << i;
  }
  return mask & ((1u << n->count) - 1u);
}

template <class F>
bool search_node(const RTree::Node* n, const float min[2], const float max[2], int& found, F& f) {
  unsigned mask = overlap_mask(n, min, max);
  if (n->level > 0) {
    // Fetch every child to be visited before descending into the first.
    for (unsigned m = mask; m; m &= m - 1) __builtin_prefetch(n->ref[__builtin_ctz(m)].child);
    for (; mask; mask &= mask - 1) {
      int i = __builtin_ctz(mask);
      if (!search_node(n->ref[i].child, min, max, found, f)) return false;
    }
  } else {
    for (; mask; mask &= mask - 1) {
      int i = __builtin_ctz(mask);
      ++found;
      if (!f(n->ref[i].id)) return false;
    }
  }
  return true;
}
}  // namespace rtree_detail

template <class F>
int RTree::search(const float min[2], const float max[2], F&& f) const {
  int found = 0;
  rtree_detail::search_node(root_, min, max, found, f);
  return found;
}

}  // namespace velmo
