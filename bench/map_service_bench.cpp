// A layer of 100,000 polygons of 20 vertices loaded by the map control from
// our GIS server on loopback (execute_service, then wait_replies into the
// service's layer), beside its floor: a bare libcurl POST receiving as many
// bytes from the same server, plus unpacking and reading the same reply
// into a recordset alone. The whole call includes the server's own work
// (the query and deflating the rows), which the floor's bytes do not: it is
// measured alone too (BM_ServerQueryAndPackAlone), and the whole call is
// held against the floor plus that. The ready-reply case leaves it out.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_server.h"
#include "core/bin_store.h"
#include "core/recordset.h"
#include "gisserver/database.h"
#include "gisserver/server.h"
#include "gisserver/services.h"
#include "mapctl/map_control.h"
#include "platform/base/temp_dir.h"
#include "server/request_frame.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace {

constexpr int kPolygons = 100000;

struct fixture {
  platform::temp_dir dir{"velmo-bench"};
  std::unique_ptr<gisserver::gis_server> server;
  velmo::map_control ctl;
  velmo::server_session* session = nullptr;
  std::string payload;  // one reply, for the floor

  fixture() {
    server = velmo_bench::start_bench_server(dir, [](gisserver::gis_database& d) {
      velmo_bench::add_polygon_layer(d, kPolygons, 1000, 2000000.0, 4600000.0);
    });
    session = ctl.add_server("127.0.0.1", server->http_port(), "gis");
    session->open();
    ctl.configure_server(session->server_id, "bench", "TAG=b");
    const int32_t id =
        ctl.execute_service_id(1, session->server_id, "bench", "polygons", nullptr, "");
    ctl.set_reply_handling(id, "tarno_from_ocx", false, "", "", "");
    int32_t errors = 0;
    ctl.wait_replies(errors);
    payload = std::string(ctl.find_reply(id)->data());
    ctl.release_reply(id);
  }
};

fixture& shared() {
  static fixture f;
  return f;
}

size_t keep(char* p, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(p, size * n);
  return size * n;
}

void BM_MapControlLoadsPolygonLayer(benchmark::State& state) {
  fixture& f = shared();
  int32_t count = 0;
  for (auto _ : state) {
    f.ctl.execute_service(1, f.session->server_id, "bench", "polygons", nullptr, "");
    int32_t errors = 0;
    f.ctl.wait_replies(errors);
    count = f.ctl.find_layer("svc:b:polygons")->count();
  }
  state.counters["records"] = count;
  state.counters["reply_bytes"] = static_cast<double>(f.payload.size());
}
BENCHMARK(BM_MapControlLoadsPolygonLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The client's share: the request is sent untimed (gisserver answers it
// while executing), the wait that polls, transfers, unpacks and loads it
// is timed.
void BM_MapControlWaitsForReadyReply(benchmark::State& state) {
  fixture& f = shared();
  int32_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const uint64_t before = velmo_bench::services_done(*f.server);
    f.ctl.execute_service(1, f.session->server_id, "bench", "polygons", nullptr, "");
    velmo_bench::wait_packed(*f.server, before);
    state.ResumeTiming();
    int32_t errors = 0;
    f.ctl.wait_replies(errors);
    count = f.ctl.find_layer("svc:b:polygons")->count();
  }
  state.counters["records"] = count;
}
BENCHMARK(BM_MapControlWaitsForReadyReply)->Unit(benchmark::kMillisecond)->UseRealTime();

// A floor without the server's work (its name says so): the same number of
// bytes made by the server's test hook per request, by a bare POST, then
// the reply read into a recordset of the service's columns. The fair floor
// with the server's query and packing is the next one.
void BM_PlainCurlBytesWithoutServerWorkPlusRecordsetLoad(benchmark::State& state) {
  fixture& f = shared();
  const std::string url = "http://127.0.0.1:" + std::to_string(f.server->http_port()) +
                          "/velmo-test/bytes?n=" + std::to_string(f.payload.size());
  const auto columns = f.session->find_application("bench")->find_service("polygons")->columns;
  const std::string spec = f.session->find_application("bench")->source_schema("polygons");
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
  std::string body;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &keep);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  velmo::recordset rs(velmo::geometry_kind::polygon, "floor", spec);
  for (auto _ : state) {
    body.clear();
    curl_easy_perform(c);
    rs.clear();
    uint32_t rows = 0;
    std::vector<uint8_t> data;
    velmo::inflate_data_block(f.payload, rows, data);
    velmo::bin_store in(0);
    in.attach(data.data(), static_cast<uint32_t>(data.size()));
    rs.read_bin_store(in, "", columns, rows);
  }
  curl_easy_cleanup(c);
  state.counters["records"] = rs.count();
  state.counters["reply_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_PlainCurlBytesWithoutServerWorkPlusRecordsetLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor with the server's work in it: the very execute and poll frames
// the client sends, posted by bare libcurl, then the reply read into a
// recordset alone.
void BM_PlainCurlFramesPlusRecordsetLoad(benchmark::State& state) {
  fixture& f = shared();
  velmo::server_connection* connection = f.session->find_application("bench");
  const velmo::service_descriptor* service = connection->find_service("polygons");
  const std::string spec = connection->source_schema("polygons");
  const std::string url = "http://127.0.0.1:" + std::to_string(f.server->http_port()) + "/gis";
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  std::string body;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &keep);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  auto post = [&](const std::string& frame) {
    body.clear();
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, frame.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(frame.size()));
    curl_easy_perform(c);
  };
  velmo::recordset rs(velmo::geometry_kind::polygon, "floor", spec);
  size_t reply_bytes = 0;
  for (auto _ : state) {
    post(velmo::build_frame(connection->request_spec(3, 1, service, ""), f.session->session_id,
                            f.session->request_time()));
    uint32_t id = 0;
    if (body.size() >= 7) std::memcpy(&id, body.data() + 3, 4);
    velmo::frame_spec poll;
    poll.code = 5;
    poll.payload.assign(reinterpret_cast<const char*>(&id), 4);
    post(velmo::build_frame(poll, f.session->session_id, f.session->request_time()));
    // "tol", u8 status, u32 n, the payload.
    const std::string_view payload = body.size() > 8 ? std::string_view(body).substr(8) : "";
    reply_bytes = payload.size();
    rs.clear();
    uint32_t rows = 0;
    std::vector<uint8_t> data;
    velmo::inflate_data_block(payload, rows, data);
    velmo::bin_store in(0);
    in.attach(data.data(), static_cast<uint32_t>(data.size()));
    rs.read_bin_store(in, "", service->columns, rows);
  }
  curl_easy_cleanup(c);
  state.counters["records"] = rs.count();
  state.counters["reply_bytes"] = static_cast<double>(reply_bytes);
}
BENCHMARK(BM_PlainCurlFramesPlusRecordsetLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server's own share: the query and the packing of the rows, run on a
// connection of this process as a worker runs them.
void BM_ServerQueryAndPackAlone(benchmark::State& state) {
  fixture& f = shared();
  gisserver::gis_database db;
  db.open(f.dir.file("bench.db"), false);
  gisserver::service_runner runner(db);
  const std::vector<gisserver::service_row> services = db.services_of("bench");
  const gisserver::service_row* polygons = nullptr;
  for (const auto& s : services)
    if (s.name == "polygons") polygons = &s;
  const std::string user;
  const gisserver::service_settings settings;
  size_t bytes = 0;
  for (auto _ : state) {
    gisserver::service_result r = runner.run(*polygons, 1, "", {user, 0, settings});
    bytes = r.bytes().size();
  }
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ServerQueryAndPackAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
