#include "core/rtree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace velmo {

using Node = RTree::Node;

// Nodes come from blocks owned by the tree; freed nodes go to a free list
// chained through their first branch, so inserts and reinsertions rarely
// reach the general allocator.
struct RTree::Pool {
  static constexpr size_t block_nodes = 512;
  std::vector<std::unique_ptr<Node[]>> blocks;
  size_t used_in_last = block_nodes;
  Node* free_list = nullptr;

  Node* take() {
    if (free_list) {
      Node* n = free_list;
      free_list = n->ref[0].child;
      return n;
    }
    if (used_in_last == block_nodes) {
      blocks.emplace_back(new Node[block_nodes]);
      used_in_last = 0;
    }
    return &blocks.back()[used_in_last++];
  }
  void give(Node* n) {
    n->ref[0].child = free_list;
    free_list = n;
  }
  void reset() {
    blocks.clear();
    used_in_last = block_nodes;
    free_list = nullptr;
  }
};

namespace {

struct Rect {
  float min[2];
  float max[2];
};

// One branch outside a node: a box and its child or id.
struct Branch {
  Rect r;
  Node::Ref ref;
};

inline Rect rect_at(const Node* n, int i) { return {{n->minx[i], n->miny[i]}, {n->maxx[i], n->maxy[i]}}; }

inline void set_rect(Node* n, int i, const Rect& r) {
  n->minx[i] = r.min[0];
  n->miny[i] = r.min[1];
  n->maxx[i] = r.max[0];
  n->maxy[i] = r.max[1];
}

inline void put(Node* n, int i, const Branch& b) {
  set_rect(n, i, b.r);
  n->ref[i] = b.ref;
}

inline Branch branch_at(const Node* n, int i) { return {rect_at(n, i), n->ref[i]}; }

inline Rect combine(const Rect& a, const Rect& b) {
  return {{std::min(a.min[0], b.min[0]), std::min(a.min[1], b.min[1])},
          {std::max(a.max[0], b.max[0]), std::max(a.max[1], b.max[1])}};
}

inline Rect cover(const Node* n) {
  Rect r = rect_at(n, 0);
  for (int i = 1; i < n->count; ++i) r = combine(r, rect_at(n, i));
  return r;
}

inline bool overlap(const Rect& a, const Rect& b) {
  return rtree_detail::overlap(a.min, a.max, b.min, b.max);
}

// Four floats; each lane computes exactly what the scalar code would.
typedef float v4 __attribute__((vector_size(16)));
inline v4 splat(float f) { return v4{f, f, f, f}; }
inline v4 load4(const float* p) {
  v4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(float* p, v4 v) { std::memcpy(p, &v, sizeof v); }
typedef int32_t v4i __attribute__((vector_size(16)));
inline v4i load4i(const int32_t* p) {
  v4i v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4i(int32_t* p, v4i v) { std::memcpy(p, &v, sizeof v); }
// std::min(a, b) and std::max(a, b) lane by lane.
inline v4 vmin(v4 a, v4 b) { return b < a ? b : a; }
inline v4 vmax(v4 a, v4 b) { return a < b ? b : a; }

// The quadratic split of a full node's branches plus one extra.
//
// The boxes are held as parallel arrays padded to a multiple of four so
// that the volume sums run over all of them at once; the padding lanes
// repeat the extra branch and are never chosen. Each group's growth for
// every branch is kept and recomputed only when that group's cover
// changes: the values, and so the choices, are those of computing them
// afresh each round.
class quadratic_split {
 public:
  static constexpr int total = RTree::max_branches + 1;
  static constexpr int limit = total - RTree::min_branches;
  static constexpr int lanes = (total + 3) / 4 * 4;

  quadratic_split(const Node* n, const Branch& extra, float u) : u_(u) {
    for (int i = 0; i < RTree::max_branches; ++i) {
      mnx_[i] = n->minx[i];
      mny_[i] = n->miny[i];
      mxx_[i] = n->maxx[i];
      mxy_[i] = n->maxy[i];
      refs_[i] = n->ref[i];
    }
    for (int i = RTree::max_branches; i < lanes; ++i) {
      mnx_[i] = extra.r.min[0];
      mny_[i] = extra.r.min[1];
      mxx_[i] = extra.r.max[0];
      mxy_[i] = extra.r.max[1];
    }
    refs_[RTree::max_branches] = extra.ref;
    for (int i = 0; i < lanes; ++i) {
      float hw = (mxx_[i] - mnx_[i]) * 0.5f;
      float hh = (mxy_[i] - mny_[i]) * 0.5f;
      vols_[i] = u_ * (hw * hw) + u_ * (hh * hh);
    }
    std::fill(group_, group_ + total, -1);
    std::fill(assigned_, assigned_ + lanes, 0);
    std::fill(assigned_ + total, assigned_ + lanes, -1);
  }

  // Seeds: the pair wasting the most volume, pairs in index order; each
  // starts its group.
  void pick_seeds() {
    Rect all = rect(0);
    for (int i = 0; i < total; ++i) all = combine(all, rect(i));
    const float all_vol = volume(all);
    int seed0 = 0, seed1 = 1;
    float worst = -all_vol - 1;
    for (int a = 0; a < total - 1; ++a) {
      float waste[lanes];
      grown(rect(a), vols_[a], waste, true);
      for (int b = a + 1; b < total; ++b) {
        const float w = waste[b] - vols_[b];
        const bool take = w > worst;
        worst = take ? w : worst;
        seed0 = take ? a : seed0;
        seed1 = take ? b : seed1;
      }
    }
    classify(seed0, 0);
    classify(seed1, 1);
    grown(gcover_[0], gvol_[0], growth_[0], false);
    grown(gcover_[1], gvol_[1], growth_[1], false);
  }

  // Assigns the branch whose growth differs most between the groups to the
  // group it grows less (ties to the smaller group). False when every
  // branch is assigned, a group is full, or only NaN growths remain.
  bool pick_next() {
    if (count_[0] + count_[1] >= total || count_[0] >= limit || count_[1] >= limit) return false;
    // The growth differences and preferred groups of all lanes first;
    // assigned branches get -infinity, which never wins either test.
    float diffs[lanes];
    int32_t prefer[lanes];
    for (int i = 0; i < lanes; i += 4) {
      const v4 d = load4(growth_[1] + i) - load4(growth_[0] + i);
      const v4i neg = d < splat(0.0f);
      const v4i taken = load4i(assigned_ + i);
      v4 v = neg ? -d : d;
      v = taken ? splat(-std::numeric_limits<float>::infinity()) : v;
      store4(diffs + i, v);
      store4i(prefer + i, neg & 1);
    }
    float biggest = -1;
    int chosen = -1, better = 0;
    for (int i = 0; i < total; ++i) {
      const float diff = diffs[i];
      const int g = prefer[i];
      if (diff > biggest || (diff == biggest && count_[g] < count_[better])) {
        biggest = diff;
        chosen = i;
        better = g;
      }
    }
    if (chosen < 0) return false;  // only NaN growths remain; assign_rest takes them
    classify(chosen, better);
    grown(gcover_[better], gvol_[better], growth_[better], false);
    return true;
  }

  // What is left goes to group 0 unless it is full.
  void assign_rest() {
    if (count_[0] + count_[1] >= total) return;
    int g = count_[0] >= limit ? 1 : 0;
    for (int i = 0; i < total; ++i)
      if (group_[i] < 0) classify(i, g);
  }

  // Group 0 into n, group 1 into sibling, in branch order.
  void distribute(Node* n, Node* sibling) const {
    n->count = 0;
    sibling->count = 0;
    for (int i = 0; i < total; ++i) {
      Node* dst = group_[i] == 0 ? n : sibling;
      put(dst, dst->count++, Branch{rect(i), refs_[i]});
    }
  }

 private:
  Rect rect(int i) const { return Rect{{mnx_[i], mny_[i]}, {mxx_[i], mxy_[i]}}; }

  float volume(const Rect& r) const {
    float hw = (r.max[0] - r.min[0]) * 0.5f;
    float hh = (r.max[1] - r.min[1]) * 0.5f;
    return u_ * (hw * hw) + u_ * (hh * hh);
  }

  // Volume of the cover of box i and c, minus sub, for every lane, four
  // lanes at a time. The operands of min and max keep the order of
  // combine(c, box i) or combine(box i, c) (as std::min and std::max
  // would), which matters for NaN.
  void grown(const Rect& c, float sub, float* out, bool c_first) const {
    const v4 cx1 = splat(c.min[0]), cy1 = splat(c.min[1]), cx2 = splat(c.max[0]), cy2 = splat(c.max[1]);
    const v4 half = splat(0.5f), vu = splat(u_), vsub = splat(sub);
    for (int i = 0; i < lanes; i += 4) {
      const v4 bx1 = load4(mnx_ + i), by1 = load4(mny_ + i), bx2 = load4(mxx_ + i), by2 = load4(mxy_ + i);
      v4 x2 = c_first ? vmax(cx2, bx2) : vmax(bx2, cx2);
      v4 x1 = c_first ? vmin(cx1, bx1) : vmin(bx1, cx1);
      v4 y2 = c_first ? vmax(cy2, by2) : vmax(by2, cy2);
      v4 y1 = c_first ? vmin(cy1, by1) : vmin(by1, cy1);
      v4 cw = (x2 - x1) * half;
      v4 ch = (y2 - y1) * half;
      store4(out + i, vu * (cw * cw) + vu * (ch * ch) - vsub);
    }
  }

  void classify(int i, int g) {
    group_[i] = g;
    assigned_[i] = -1;
    gcover_[g] = count_[g] == 0 ? rect(i) : combine(rect(i), gcover_[g]);
    gvol_[g] = volume(gcover_[g]);
    ++count_[g];
  }

  const float u_;
  float mnx_[lanes], mny_[lanes], mxx_[lanes], mxy_[lanes], vols_[lanes];
  Node::Ref refs_[total];
  int group_[total];
  int32_t assigned_[lanes];  // -1 once assigned (padding lanes count as assigned)
  int count_[2] = {0, 0};
  Rect gcover_[2];
  float gvol_[2] = {0, 0};
  float growth_[2][lanes];
};

}  // namespace

// The algorithms, with access to the tree's node pool.
struct RTreeOps {
  RTree& t;

  float volume(const Rect& r) const {
    float hw = (r.max[0] - r.min[0]) * 0.5f;
    float hh = (r.max[1] - r.min[1]) * 0.5f;
    return t.unit_sphere_volume_ * (hw * hw) + t.unit_sphere_volume_ * (hh * hh);
  }

  // Least growth of volume; ties to the smaller volume; first wins after.
  // The volumes of all eight slots are computed together, then compared in
  // branch order.
  int pick_branch(const Rect& r, const Node* n) const {
    const float u = t.unit_sphere_volume_;
    float vol[RTree::max_branches], incr[RTree::max_branches];
    for (int i = 0; i < RTree::max_branches; ++i) {
      float hw = (n->maxx[i] - n->minx[i]) * 0.5f;
      float hh = (n->maxy[i] - n->miny[i]) * 0.5f;
      vol[i] = u * (hw * hw) + u * (hh * hh);
      float cw = (std::max(r.max[0], n->maxx[i]) - std::min(r.min[0], n->minx[i])) * 0.5f;
      float ch = (std::max(r.max[1], n->maxy[i]) - std::min(r.min[1], n->miny[i])) * 0.5f;
      incr[i] = u * (cw * cw) + u * (ch * ch) - vol[i];
    }
    int best = 0;
    for (int i = 1; i < n->count; ++i) {
      if (incr[i] < incr[best] || (incr[i] == incr[best] && vol[i] < vol[best])) best = i;
    }
    return best;
  }

  // Adds b to n. Returns the new sibling when n had to split, else null.
  Node* add_branch(const Branch& b, Node* n) {
    if (n->count < RTree::max_branches) {
      put(n, n->count++, b);
      return nullptr;
    }
    Node* sibling = t.new_node(n->level);
    split(n, b, sibling);
    return sibling;
  }

  // Quadratic split of n's branches plus extra into n (group 0) and
  // sibling (group 1): seeds, then the next branch one at a time, then the
  // rest to the group that needs them.
  void split(Node* n, const Branch& extra, Node* sibling) {
    quadratic_split s(n, extra, t.unit_sphere_volume_);
    s.pick_seeds();
    while (s.pick_next()) {
    }
    s.assign_rest();
    s.distribute(n, sibling);
  }

  // Inserts b at level. Returns the new sibling of n when n split.
  Node* insert_rec(const Branch& b, Node* n, int level) {
    if (n->level > level) {
      // Start fetching the children while the choice is computed: the
      // descent is bound by memory latency, not by the arithmetic.
      // All eight slots: a fixed count keeps the loop free of branches, and
      // stale slots only hold pool nodes or null, which prefetch ignores.
      for (int k = 0; k < RTree::max_branches; ++k) __builtin_prefetch(n->ref[k].child);
      int i = pick_branch(b.r, n);
      Node* child = n->ref[i].child;
      Node* other = insert_rec(b, child, level);
      if (!other) {
        set_rect(n, i, combine(b.r, rect_at(n, i)));
        return nullptr;
      }
      set_rect(n, i, cover(child));
      Branch nb;
      nb.r = cover(other);
      nb.ref.child = other;
      return add_branch(nb, n);
    }
    return add_branch(b, n);
  }

  void insert(const Branch& b, int level) {
    Node* other = insert_rec(b, t.root_, level);
    if (other) {
      Node* root = t.new_node(t.root_->level + 1);
      Branch b0, b1;
      b0.r = cover(t.root_);
      b0.ref.child = t.root_;
      b1.r = cover(other);
      b1.ref.child = other;
      put(root, 0, b0);
      put(root, 1, b1);
      root->count = 2;
      t.root_ = root;
    }
  }

  static void disconnect(Node* n, int i) {
    put(n, i, branch_at(n, n->count - 1));
    --n->count;
  }

  // True when found and removed.
  bool remove_rec(const Rect& r, int32_t id, Node* n, std::vector<Node*>& queued) {
    if (n->level > 0) {
      for (int i = 0; i < n->count; ++i) {
        if (!overlap(r, rect_at(n, i))) continue;
        Node* child = n->ref[i].child;
        if (remove_rec(r, id, child, queued)) {
          if (child->count >= RTree::min_branches) {
            set_rect(n, i, cover(child));
          } else {
            queued.push_back(child);
            disconnect(n, i);
          }
          return true;
        }
      }
      return false;
    }
    for (int i = 0; i < n->count; ++i) {
      if (n->ref[i].id == id) {
        disconnect(n, i);
        return true;
      }
    }
    return false;
  }

  bool remove(const Rect& r, int32_t id) {
    std::vector<Node*> queued;
    if (!remove_rec(r, id, t.root_, queued)) return false;
    // Last queued (highest level) first, so subtrees go back before entries.
    for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
      Node* q = *it;
      for (int i = 0; i < q->count; ++i) insert(branch_at(q, i), q->level);
      t.free_node(q);
    }
    if (t.root_->level > 0 && t.root_->count == 1) {
      Node* old = t.root_;
      t.root_ = old->ref[0].child;
      t.free_node(old);
    }
    return true;
  }
};

RTree::RTree() : pool_(std::make_unique<Pool>()) { root_ = new_node(0); }

RTree::~RTree() = default;

Node* RTree::new_node(int level) {
  Node* n = pool_->take();
  n->count = 0;
  n->level = level;
  for (int i = 0; i < max_branches; ++i) {
    n->minx[i] = n->miny[i] = n->maxx[i] = n->maxy[i] = 0.0f;
    n->ref[i].child = nullptr;
  }
  return n;
}

void RTree::free_node(Node* n) { pool_->give(n); }

void RTree::Insert(const float min[2], const float max[2], int32_t id) {
  Branch b;
  b.r = {{min[0], min[1]}, {max[0], max[1]}};
  b.ref.child = nullptr;
  b.ref.id = id;
  RTreeOps{*this}.insert(b, 0);
  ++entries_;
}

void RTree::Remove(const float min[2], const float max[2], int32_t id) {
  Rect r{{min[0], min[1]}, {max[0], max[1]}};
  if (RTreeOps{*this}.remove(r, id)) --entries_;
}

int RTree::Search(const float min[2], const float max[2], search_callback cb, void* context) const {
  return search(min, max, [cb, context](int32_t id) { return cb ? cb(id, context) : true; });
}

void RTree::RemoveAll() {
  pool_->reset();
  root_ = new_node(0);
  entries_ = 0;
}

int RTree::root_level() const { return root_->level; }
int RTree::root_count() const { return root_->count; }

namespace {
void collect_leaves(const Node* n, std::vector<std::vector<int32_t>>& out) {
  if (n->level == 0) {
    auto& ids = out.emplace_back();
    for (int i = 0; i < n->count; ++i) ids.push_back(n->ref[i].id);
    return;
  }
  for (int i = 0; i < n->count; ++i) collect_leaves(n->ref[i].child, out);
}

bool check_node(const Node* n, bool is_root, size_t& entries) {
  if (n->count > RTree::max_branches) return false;
  if (!is_root && n->count < RTree::min_branches) return false;
  if (n->level == 0) {
    entries += size_t(n->count);
    return true;
  }
  if (is_root && n->count < 2) return false;
  for (int i = 0; i < n->count; ++i) {
    const Node* child = n->ref[i].child;
    if (child->level != n->level - 1) return false;
    Rect c = cover(child), b = rect_at(n, i);
    if (c.min[0] != b.min[0] || c.min[1] != b.min[1] || c.max[0] != b.max[0] || c.max[1] != b.max[1])
      return false;
    if (!check_node(child, false, entries)) return false;
  }
  return true;
}
}  // namespace

std::vector<std::vector<int32_t>> RTree::leaves() const {
  std::vector<std::vector<int32_t>> out;
  collect_leaves(root_, out);
  return out;
}

bool RTree::check() const {
  size_t entries = 0;
  return check_node(root_, true, entries) && entries == entries_;
}

std::unique_ptr<RTree> rtree_create() { return std::make_unique<RTree>(); }

void rtree_search(RTree* tree, double x1, double y1, double x2, double y2) {
  if (!tree) return;
  tree->result.clear();
  float min[2] = {float(x1), float(y1)};
  float max[2] = {float(x2), float(y2)};
  auto& out = tree->result;
  tree->search(min, max, [&out](int32_t id) {
    out.push_back(id);
    return true;
  });
}

void rtree_search_box(double& x1, double& y1, double& x2, double& y2, RTree* tree) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  rtree_search(tree, x1, y1, x2, y2);
}

}  // namespace velmo
