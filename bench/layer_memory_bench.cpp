// A layer of a million polygons of 20 vertices loaded by the map control
// from a `gisserver serve` process on loopback, so that this process holds
// the client alone: the load's time, and the client's peak and kept memory
// a feature (resident set, /proc/self/status VmHWM after clearing it) beyond
// the column values (the record's value buffer of its one long column).
//
// The five-million-feature load is run by hand:
//   VELMO_BENCH_FEATURES=5000000 velmo_bench --benchmark_filter=LayerFromServerProcess
// (the database it builds takes about 1.7 GB in the temporary folder).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_server.h"
#include "core/recordset.h"
#include "gisserver/database.h"
#include "mapctl/map_control.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "server/server_session.h"

namespace {

// The resident set and its peak, in bytes.
int64_t status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0)
      return std::atoll(line.c_str() + std::char_traits<char>::length(key));
  return -1;
}
int64_t resident() { return status_kb("VmRSS:") * 1024; }
int64_t peak_resident() { return status_kb("VmHWM:") * 1024; }
// The peak starts again from the present resident set.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string gisserver_program() {
  const std::string self = platform::net::self_executable();
  return self.substr(0, self.rfind('/')) + "/../gisserver/gisserver";
}

// One server process per feature count, with its database, for the run.
struct served_layer {
  platform::temp_dir dir{"velmo-bench"};
  platform::net::child_process server;
  int32_t port = 0;

  explicit served_layer(int64_t features) {
    const std::string db = dir.file("layer.db");
    {
      gisserver::gis_database d;
      d.open(db, true);
      d.put_application({"bench", 0, 0});
      velmo_bench::add_polygon_layer(d, features, 10000, 1500000.0, 4000000.0);
    }
    server.start(gisserver_program(), {"serve", db, "--listen", "127.0.0.1:0"});
    std::string line;
    if (server.read_line(line, 60000) && line.rfind("http 127.0.0.1:", 0) == 0)
      port = std::atoi(line.c_str() + 15);
  }
};

served_layer& layer_of(int64_t features) {
  static std::map<int64_t, std::unique_ptr<served_layer>> layers;
  auto& l = layers[features];
  if (!l) l = std::make_unique<served_layer>(features);
  return *l;
}

void BM_LayerFromServerProcess(benchmark::State& state) {
  const int64_t features = state.range(0);
  served_layer& served = layer_of(features);
  double peak = 0, kept = 0;
  int32_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      velmo::map_control ctl;
      velmo::server_session* session = ctl.add_server("127.0.0.1", served.port, "gis");
      session->open();
      ctl.configure_server(session->server_id, "bench", "TAG=b");
      const int64_t before = resident();
      reset_peak();
      state.ResumeTiming();
      ctl.execute_service(1, session->server_id, "bench", "polygons", nullptr, "");
      int32_t errors = 0;
      ctl.wait_replies(errors);
      state.PauseTiming();
      const velmo::map_layer* layer = ctl.find_layer("svc:b:polygons");
      count = layer ? layer->count() : 0;
      const velmo::record_schema* schema = layer ? layer->recordset()->schema() : nullptr;
      const double columns = schema ? double(schema->row_size()) : 0;
      peak = double(peak_resident() - before) / double(features) - columns;
      kept = double(resident() - before) / double(features) - columns;
    }
    state.ResumeTiming();
  }
  state.counters["records"] = count;
  state.counters["peak_bytes_a_feature"] = peak;
  state.counters["kept_bytes_a_feature"] = kept;
}

// A million by default; another count by hand (VELMO_BENCH_FEATURES).
const bool registered = [] {
  const char* n = std::getenv("VELMO_BENCH_FEATURES");
  const int64_t features = n ? std::atoll(n) : 1000000;
  benchmark::RegisterBenchmark("BM_LayerFromServerProcess", BM_LayerFromServerProcess)
      ->Arg(features)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
