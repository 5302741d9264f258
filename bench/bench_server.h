// A GIS server inside the bench process: its database in `dir`, holding the
// application "bench" (level 0, no login) and whatever `fill` adds, served
// on loopback with the test hooks on. The registry store goes to `dir` too.
// Started once per fixture, on the bench's thread. Services run on the
// server's workers: wait_packed tells when a reply is ready to fetch.
#pragma once

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "gisserver/database.h"
#include "gisserver/server.h"
#include "platform/base/env.h"
#include "platform/base/temp_dir.h"

namespace velmo_bench {

inline std::unique_ptr<gisserver::gis_server> start_bench_server(
    const platform::temp_dir& dir, const std::function<void(gisserver::gis_database&)>& fill) {
  platform::env_set("VELMO_REGISTRY", dir.file("registry"));
  const std::string db = dir.file("bench.db");
  {
    gisserver::gis_database d;
    d.open(db, true);
    d.put_application({"bench", 0, 0});
    fill(d);
  }
  gisserver::server_config c;
  c.database = db;
  c.test_hooks = true;
  auto server = std::make_unique<gisserver::gis_server>(c);
  server->start();
  return server;
}

// The services the server has finished (packed or failed) so far.
inline uint64_t services_done(gisserver::gis_server& server) {
  uint64_t done = 0;
  const std::string stats = server.engine().stats();
  for (const char* key : {"service_ok=", "service_failed="}) {
    const size_t at = stats.find(std::string("\n") + key);
    if (at != std::string::npos) done += std::stoull(stats.substr(at + 1 + std::strlen(key)));
  }
  return done;
}

// Waits until the server has finished more than `before` services: the
// reply of an execute sent after counting is then ready to fetch.
inline void wait_packed(gisserver::gis_server& server, uint64_t before) {
  while (services_done(server) <= before)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace velmo_bench
