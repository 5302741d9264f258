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
#include "gisserver/geometry_table.h"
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

// A table "polygons" of n rings of 20 vertices and 40 m radius, per_row of
// them a row 100 m apart from (east, north), and the service "polygons"
// (shape, id) that answers them all, for every application.
inline void add_polygon_layer(gisserver::gis_database& d, int64_t n, int64_t per_row, double east,
                              double north) {
  gisserver::geometry_table_writer w(d, "polygons", {"id INTEGER"});
  w.begin();
  for (int64_t i = 0; i < n; ++i) {
    velmo::geometry_value g = gisserver::ring_polygon(
        east + 100.0 * double(i % per_row), north + 100.0 * double(i / per_row), 40.0, 20);
    w.add(velmo::geometry_kind::polygon, g, {i + 1});
  }
  w.commit();
  gisserver::service_row s;
  s.name = "polygons";
  s.columns = "shape:6,id:2";
  s.sql = "SELECT geom, id FROM polygons";
  d.put_service(s);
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
