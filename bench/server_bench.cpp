// The protocol's cost on loopback against our GIS server: a service whose
// reply is about 10 MB of rows, the same number of bytes fetched by a bare
// libcurl POST from the same server, and 1,000 small execute-and-poll
// round trips.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

#include "bench/bench_server.h"
#include "core/bin_store.h"
#include "gisserver/database.h"
#include "gisserver/server.h"
#include "platform/base/temp_dir.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace {

// One server and one logged-in connection for the whole run.
struct fixture {
  platform::temp_dir dir{"velmo-bench"};
  std::unique_ptr<gisserver::gis_server> server;
  velmo::server_session session;
  velmo::server_connection* connection = nullptr;

  fixture() {
    server = velmo_bench::start_bench_server(dir, [](gisserver::gis_database& d) {
      gisserver::service_row big;
      big.name = "big_rows";
      big.columns = "id:2,text:3:100";
      big.sql =
          "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100000) "
          "SELECT i, hex(randomblob(48)) FROM c";
      d.put_service(big);
      gisserver::service_row small;
      small.name = "small";
      small.columns = "v:2";
      small.sql = "SELECT 1";
      d.put_service(small);
    });
    session.address = "127.0.0.1";
    session.port = server->http_port();
    session.resource = "gis";
    session.open();
    session.load_settings("bench", "");
    connection = session.find_application("bench");
  }

  velmo::service_reply run(const char* service) {
    velmo::service_reply r;
    r.connection = connection;
    r.service = connection->share_service(service);
    r.request_id = connection->execute_request("", 1, r.service.get());
    return r;
  }
};

fixture& shared() {
  static fixture f;
  return f;
}

size_t drop(char*, size_t size, size_t n, void* total) {
  *static_cast<size_t*>(total) += size * n;
  return size * n;
}

void BM_LargeRowsExecutePollAndInflate(benchmark::State& state) {
  fixture& f = shared();
  size_t payload = 0, rows = 0;
  for (auto _ : state) {
    velmo::service_reply r = f.run("big_rows");
    do f.connection->poll_reply(r);
    while (r.state == velmo::reply_pending);
    velmo::bin_store out(0);
    velmo::read_payload(r, out);
    payload = r.payload_length;
    rows = out.size();
  }
  state.counters["reply_bytes"] = static_cast<double>(payload);
  state.counters["row_bytes"] = static_cast<double>(rows);
}
BENCHMARK(BM_LargeRowsExecutePollAndInflate)->Unit(benchmark::kMillisecond);

// The transfer alone: the reply is ready on the server, one poll fetches it.
void BM_LargeRowsPollOnly(benchmark::State& state) {
  fixture& f = shared();
  size_t payload = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const uint64_t before = velmo_bench::services_done(*f.server);
    velmo::service_reply r = f.run("big_rows");
    velmo_bench::wait_packed(*f.server, before);
    state.ResumeTiming();
    f.connection->poll_reply(r);
    payload = r.payload_length;
  }
  state.counters["reply_bytes"] = static_cast<double>(payload);
}
BENCHMARK(BM_LargeRowsPollOnly)->Unit(benchmark::kMillisecond);

// A bare libcurl POST that receives as many bytes as the rows reply.
void BM_PlainCurlPostSameBytes(benchmark::State& state) {
  fixture& f = shared();
  velmo::service_reply probe = f.run("big_rows");
  f.connection->poll_reply(probe);
  const std::string url = "http://127.0.0.1:" + std::to_string(f.server->http_port()) +
                          "/velmo-test/bytes?n=" + std::to_string(probe.payload_length);
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
  size_t total = 0;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &drop);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &total);
  for (auto _ : state) {
    total = 0;
    curl_easy_perform(c);
  }
  curl_easy_cleanup(c);
  state.counters["reply_bytes"] = static_cast<double>(total);
}
BENCHMARK(BM_PlainCurlPostSameBytes)->Unit(benchmark::kMillisecond);

void BM_ThousandSmallRoundTrips(benchmark::State& state) {
  fixture& f = shared();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      velmo::service_reply r = f.run("small");
      f.connection->poll_reply(r);
      benchmark::DoNotOptimize(r.state);
    }
  }
}
BENCHMARK(BM_ThousandSmallRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same 2,000 HTTP exchanges (an execute and a poll each) as bare
// libcurl POSTs of small bodies.
void BM_ThousandPlainSmallPostPairs(benchmark::State& state) {
  fixture& f = shared();
  const std::string url =
      "http://127.0.0.1:" + std::to_string(f.server->http_port()) + "/velmo-test/bytes?n=8";
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, "0123456789012345678901234567");
  size_t total = 0;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &drop);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &total);
  for (auto _ : state)
    for (int i = 0; i < 2000; ++i) curl_easy_perform(c);
  curl_easy_cleanup(c);
}
BENCHMARK(BM_ThousandPlainSmallPostPairs)->Unit(benchmark::kMillisecond);

}  // namespace
