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

// ---- loading a 100,000-row reply of 20-vertex polygons ----
// Into a polygon recordset with its R-tree and one key index, against
// GEOS's WKB reader decoding the same polygons.

#include <cmath>
#include <cstring>
#include <geos_c.h>

#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "core/recordset.h"
#include "core/typed_value.h"

namespace {

constexpr int reply_rows = 100000;
constexpr int ring_vertices = 20;

void put_u32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void put_f64(std::vector<uint8_t>& b, double d) {
  uint64_t v;
  std::memcpy(&v, &d, 8);
  put_u32(b, uint32_t(v));
  put_u32(b, uint32_t(v >> 32));
}

// Counter-clockwise rings of 20 vertices around random centres, closed by
// repeating the first point (as both formats hold them).
std::vector<std::vector<std::pair<double, double>>> make_rings() {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> x(1500000, 1600000), y(4500000, 4600000), r(10, 60);
  std::vector<std::vector<std::pair<double, double>>> out(reply_rows);
  for (auto& ring : out) {
    double cx = x(rng), cy = y(rng), rad = r(rng);
    for (int k = 0; k < ring_vertices; ++k) {
      double a = 2 * M_PI * k / ring_vertices;
      ring.emplace_back(cx + rad * std::cos(a), cy + rad * std::sin(a));
    }
    ring.push_back(ring.front());
  }
  return out;
}

const std::vector<std::vector<std::pair<double, double>>>& rings() {
  static const auto v = make_rings();
  return v;
}

// Rows: geometry (presence 1, u32 n, blob), COD text, N long.
const std::vector<uint8_t>& reply_payload() {
  static const std::vector<uint8_t> v = [] {
    std::vector<uint8_t> b;
    int n = 0;
    for (const auto& ring : rings()) {
      std::vector<uint8_t> blob{4};
      put_u32(blob, 1);
      blob.push_back(0);
      put_u32(blob, uint32_t(ring.size()));
      for (auto [px, py] : ring) {
        put_f64(blob, px);
        put_f64(blob, py);
      }
      b.push_back(1);
      put_u32(b, uint32_t(blob.size()));
      b.insert(b.end(), blob.begin(), blob.end());
      std::string cod = "P" + std::to_string(1000000 + n);
      b.push_back(1);
      b.push_back(uint8_t(cod.size()));
      b.push_back(0);
      b.insert(b.end(), cod.begin(), cod.end());
      b.push_back(1);
      put_u32(b, uint32_t(n++));
    }
    return b;
  }();
  return v;
}

// The same polygons as little-endian WKB.
const std::vector<std::vector<uint8_t>>& wkb_polygons() {
  static const auto v = [] {
    std::vector<std::vector<uint8_t>> out;
    out.reserve(reply_rows);
    for (const auto& ring : rings()) {
      std::vector<uint8_t> w{1};
      put_u32(w, 3);  // polygon
      put_u32(w, 1);  // one ring
      put_u32(w, uint32_t(ring.size()));
      for (auto [px, py] : ring) {
        put_f64(w, px);
        put_f64(w, py);
      }
      out.push_back(std::move(w));
    }
    return out;
  }();
  return v;
}

void BM_LoadReply100k(benchmark::State& state) {
  const auto& payload = reply_payload();
  std::vector<velmo::typed_value> columns{velmo::typed_value(6), velmo::typed_value(3), velmo::typed_value(2)};
  std::unique_ptr<velmo::recordset> rs;
  for (auto _ : state) {
    state.PauseTiming();  // freeing the previous recordset is not part of loading
    rs.reset();
    state.ResumeTiming();
    rs = std::make_unique<velmo::recordset>(velmo::geometry_kind::polygon, "parcels", "COD STRING(20),N LONG");
    rs->set_index_field(0, "COD");
    velmo::bin_store store(0);
    store.attach(payload.data(), uint32_t(payload.size()));
    rs->read_bin_store(store, "", columns, reply_rows);
    if (rs->count() != reply_rows) state.SkipWithError("rows lost");
    benchmark::DoNotOptimize(rs->count());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * reply_rows);
}
BENCHMARK(BM_LoadReply100k)->Unit(benchmark::kMillisecond);

// The decoding share of the load alone: the same polygons from their
// geometry blobs, the like of what the WKB reader does.
void BM_DecodeBlobs100k(benchmark::State& state) {
  const auto& payload = reply_payload();
  std::vector<velmo::geometry_value> out(reply_rows);
  for (auto _ : state) {
    velmo::bin_store store(0);
    store.attach(payload.data(), uint32_t(payload.size()));
    for (int i = 0; i < reply_rows; ++i) {
      store.get_byte();
      const uint8_t* blob = nullptr;
      uint32_t n = 0;
      store.get_blob(&blob, &n);
      velmo::geometry_kind kind;
      velmo::geometry_from_blob(blob, n, kind, out[size_t(i)]);
      store.get_byte();
      store.skip_value(3, 0);
      store.get_byte();
      store.skip_value(2, 0);
    }
    if (store.remaining() != 0) state.SkipWithError("misaligned");
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    for (auto& g : out) g = std::monostate{};
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * reply_rows);
}
BENCHMARK(BM_DecodeBlobs100k)->Unit(benchmark::kMillisecond);

void BM_GeosWkbRead100k(benchmark::State& state) {
  const auto& wkb = wkb_polygons();
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSWKBReader* reader = GEOSWKBReader_create_r(ctx);
  std::vector<GEOSGeometry*> out(reply_rows);
  for (auto _ : state) {
    for (size_t i = 0; i < wkb.size(); ++i) out[i] = GEOSWKBReader_read_r(ctx, reader, wkb[i].data(), wkb[i].size());
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    for (auto* g : out) GEOSGeom_destroy_r(ctx, g);
    state.ResumeTiming();
  }
  GEOSWKBReader_destroy_r(ctx, reader);
  GEOS_finish_r(ctx);
  state.SetItemsProcessed(int64_t(state.iterations()) * reply_rows);
}
BENCHMARK(BM_GeosWkbRead100k)->Unit(benchmark::kMillisecond);

}  // namespace
