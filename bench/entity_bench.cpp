// The parcel entity's SeparateUncovered on 5,000 parcels of the test sheet
// against 1,000 islands laid over it, beside its floor: the very candidate
// intersections it computes (same pairs, same order, the same early stop
// once a share over 2% is found), each one call of platform/clip alone.
// Ours also searches the islands' R-tree, measures areas, and sets the
// uncovered parcels aside in the ext layer with their values. Report the
// ratio BM_SeparateUncovered / BM_SeparateUncoveredClipFloor.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "client/entities/entita_particelle.h"
#include "core/geometry_measures.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/parcel_grid.h"
#include "platform/clip/clip.h"

namespace {

using velmo::geo_point;
using velmo::polygon;
using velmo::vertex_list;
namespace t = velmo::testing;

const std::vector<polygon>& bench_parcels() {
  static const std::vector<polygon> p = t::parcel_grid(62, 62, 21, 5000);
  return p;
}

// 1,000 islands: jittered quadrilaterals on a 40 x 25 grid over the sheet,
// each taking the middle of its cell, so parcels along the gaps between them
// are covered thinly or not at all.
const std::vector<polygon>& bench_islands() {
  static const std::vector<polygon> out = [] {
    std::vector<polygon> v;
    std::mt19937_64 rng(37);
    std::uniform_real_distribution<double> jitter(-3.0, 3.0);
    const double w = 62 * t::kParcelWidth / 40, h = 62 * t::kParcelHeight / 25;
    const double gx = 0.2 * w, gy = 0.2 * h;
    for (int j = 0; j < 25; ++j)
      for (int i = 0; i < 40; ++i) {
        const double x = t::kParcelEast + i * w, y = t::kParcelNorth + j * h;
        polygon p;
        p.add_contour(vertex_list{{{x + gx + jitter(rng), y + gy + jitter(rng)},
                                   {x + w - gx + jitter(rng), y + gy + jitter(rng)},
                                   {x + w - gx + jitter(rng), y + h - gy + jitter(rng)},
                                   {x + gx + jitter(rng), y + h - gy + jitter(rng)}}},
                      0);
        v.push_back(std::move(p));
      }
    return v;
  }();
  return out;
}

void fill_parcels(velmo::map_control& ctl) {
  velmo::map_layer* parcels = ctl.find_layer("tolmpart");
  parcels->clear();
  ctl.find_layer("tolmpart_ext")->clear();
  int32_t n = 0;
  for (const polygon& p : bench_parcels()) {
    const int32_t rid = parcels->recordset()->add_geometry(p, 0);
    parcels->seek(rid);
    parcels->set_long("id_particella", 1000 + ++n);
  }
}

void make_layers(velmo::map_control& ctl) {
  ctl.create_recordset("tolmpart", "id_particella long, particella string");
  ctl.add_layer("tolmpart", velmo::geometry_kind::polygon, "tolmpart");
  ctl.add_layer("tolmpart_ext", velmo::geometry_kind::polygon, "tolmpart");
  velmo::map_layer* islands = ctl.add_layer("ilo_azienda", velmo::geometry_kind::polygon);
  for (const polygon& p : bench_islands()) islands->recordset()->add_geometry(p, 0);
  fill_parcels(ctl);
}

void BM_SeparateUncovered(benchmark::State& state) {
  velmo::map_control ctl;
  make_layers(ctl);
  velmo::entitaParticelle parcels;
  int64_t set_aside = 0;
  for (auto _ : state) {
    parcels.SeparateUncovered(ctl, "ilo_azienda");
    state.PauseTiming();
    set_aside = ctl.find_layer("tolmpart_ext")->count();
    fill_parcels(ctl);
    state.ResumeTiming();
  }
  state.counters["set_aside"] = double(set_aside);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(bench_parcels().size()));
}
BENCHMARK(BM_SeparateUncovered)->Unit(benchmark::kMillisecond);

// The pairs SeparateUncovered clips, found once with the same R-tree search
// and the same stop rule.
std::vector<std::pair<const polygon*, const polygon*>> clipped_pairs(velmo::map_control& ctl) {
  std::vector<std::pair<const polygon*, const polygon*>> pairs;
  velmo::map_layer* islands = ctl.find_layer("ilo_azienda");
  velmo::recordset& irs = *islands->recordset();
  polygon overlap;
  for (const polygon& p : bench_parcels()) {
    velmo::extent box{1e300, 1e300, -1e300, -1e300};
    for (const geo_point& q : p.contour[0].points) box.expand(q.x, q.y);
    double area = velmo::polygon_area(p);
    if (area == 0) area = 0.0001;
    std::vector<int32_t> candidates;
    islands->ids_in_box(box, candidates);
    for (int32_t id : candidates) {
      irs.seek(id);
      const polygon* q = std::get_if<polygon>(irs.current_geometry());
      pairs.emplace_back(&p, q);
      platform::clip(platform::clip_op::intersection, p, *q, overlap,
                     velmo::geo_clip_tolerance);
      if (!overlap.empty() && velmo::polygon_area(overlap) / area > 0.02) break;
    }
  }
  return pairs;
}

void BM_SeparateUncoveredClipFloor(benchmark::State& state) {
  velmo::map_control ctl;
  make_layers(ctl);
  const auto pairs = clipped_pairs(ctl);
  polygon overlap;
  for (auto _ : state) {
    for (const auto& [p, q] : pairs) {
      platform::clip(platform::clip_op::intersection, *p, *q, overlap, velmo::geo_clip_tolerance);
      benchmark::DoNotOptimize(overlap.contour.data());
    }
  }
  state.counters["clips"] = double(pairs.size());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(bench_parcels().size()));
}
BENCHMARK(BM_SeparateUncoveredClipFloor)->Unit(benchmark::kMillisecond);

}  // namespace
