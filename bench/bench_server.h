// A GIS server inside the bench process: its database in `dir`, holding the
// application "bench" (level 0, no login) and whatever `fill` adds, served
// on loopback with the test hooks on. The registry store goes to `dir` too.
// Started once per fixture, on the bench's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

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

}  // namespace velmo_bench
