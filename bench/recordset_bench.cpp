// The R-tree against Boost.Geometry's rtree with the same node capacity
// (quadratic<8,4>), over the same float boxes and windows.
#include "core/rtree.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using bpoint = bg::model::point<float, 2, bg::cs::cartesian>;
using bbox = bg::model::box<bpoint>;
using bvalue = std::pair<bbox, int32_t>;
using btree = bgi::rtree<bvalue, bgi::quadratic<8, 4>>;

struct Box {
  float x1, y1, x2, y2;
};

// Parcel-like boxes: 1,000,000 boxes of 5 to 60 m over a 100 km square of
// national grid coordinates.
const std::vector<Box>& boxes() {
  static const std::vector<Box> v = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(1500000, 1600000), y(4500000, 4600000), s(5, 60);
    std::vector<Box> out(1000000);
    for (auto& b : out) {
      double bx = x(rng), by = y(rng);
      b = {float(bx), float(by), float(bx + s(rng)), float(by + s(rng))};
    }
    return out;
  }();
  return v;
}

// Map windows of 200 m to 1 km.
const std::vector<Box>& windows() {
  static const std::vector<Box> v = [] {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(1500000, 1600000), y(4500000, 4600000), s(200, 1000);
    std::vector<Box> out(100000);
    for (auto& b : out) {
      double bx = x(rng), by = y(rng);
      b = {float(bx), float(by), float(bx + s(rng)), float(by + s(rng))};
    }
    return out;
  }();
  return v;
}

void fill(velmo::RTree& t) {
  const auto& v = boxes();
  for (size_t i = 0; i < v.size(); ++i) {
    float mn[2] = {v[i].x1, v[i].y1}, mx[2] = {v[i].x2, v[i].y2};
    t.Insert(mn, mx, int32_t(i));
  }
}

void fill(btree& t) {
  const auto& v = boxes();
  for (size_t i = 0; i < v.size(); ++i)
    t.insert(bvalue(bbox(bpoint(v[i].x1, v[i].y1), bpoint(v[i].x2, v[i].y2)), int32_t(i)));
}

void BM_RTreeInsert1M(benchmark::State& state) {
  boxes();
  for (auto _ : state) {
    velmo::RTree t;
    fill(t);
    benchmark::DoNotOptimize(t.size());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(boxes().size()));
}
BENCHMARK(BM_RTreeInsert1M)->Unit(benchmark::kMillisecond);

void BM_BoostRTreeInsert1M(benchmark::State& state) {
  boxes();
  for (auto _ : state) {
    btree t;
    fill(t);
    benchmark::DoNotOptimize(t.size());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(boxes().size()));
}
BENCHMARK(BM_BoostRTreeInsert1M)->Unit(benchmark::kMillisecond);

void BM_RTreeQuery100k(benchmark::State& state) {
  velmo::RTree t;
  fill(t);
  const auto& w = windows();
  size_t hits = 0;
  for (auto _ : state) {
    for (const auto& q : w) {
      velmo::rtree_search(&t, q.x1, q.y1, q.x2, q.y2);
      hits += t.result.size();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits/query"] = double(hits) / double(state.iterations() * w.size());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.size()));
}
BENCHMARK(BM_RTreeQuery100k)->Unit(benchmark::kMillisecond);

void BM_BoostRTreeQuery100k(benchmark::State& state) {
  btree t;
  fill(t);
  const auto& w = windows();
  size_t hits = 0;
  std::vector<bvalue> out;
  for (auto _ : state) {
    for (const auto& q : w) {
      out.clear();
      t.query(bgi::intersects(bbox(bpoint(q.x1, q.y1), bpoint(q.x2, q.y2))), std::back_inserter(out));
      hits += out.size();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits/query"] = double(hits) / double(state.iterations() * w.size());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.size()));
}
BENCHMARK(BM_BoostRTreeQuery100k)->Unit(benchmark::kMillisecond);

}  // namespace
