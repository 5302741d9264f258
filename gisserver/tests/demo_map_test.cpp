// The demo database serves a sheet of parcels a client can load, with its
// note, photo and archive services.
#include <gtest/gtest.h>

#include <memory>

#include "core/extent.h"
#include "core/recordset.h"
#include "gisserver/database.h"
#include "gisserver/demo_data.h"
#include "gisserver/demo_map.h"
#include "gisserver/server.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace gisserver {
namespace {

class DemoMap : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::env_set("VELMO_REGISTRY", dir.file("registry"));
    platform::env_set("VELMO_DEMO_PASSWORD", "demo");
    const std::string db = dir.file("demo.db");
    {
      gis_database d;
      ASSERT_TRUE(d.open(db, true));
      std::string why;
      ASSERT_TRUE(build_demo(d, why)) << why;
    }
    server_config c;
    c.database = db;
    server = std::make_unique<gis_server>(c);
    ASSERT_TRUE(server->start()) << server->error();
    session.address = "127.0.0.1";
    session.port = server->http_port();
    session.resource = "gis";
    ASSERT_EQ(session.open(), 1);
    ASSERT_EQ(session.load_settings("tolmviewv2", "USER=demo;PASS=demo;TAG=gis"), 2);
    connection = session.find_application("tolmviewv2");
    ASSERT_NE(connection, nullptr);
  }
  void TearDown() override {
    session.shutdown();
    if (server) server->stop();
  }

  velmo::service_reply run(const char* service, int32_t kind) {
    velmo::service_reply r;
    r.connection = connection;
    r.service = connection->share_service(service);
    EXPECT_NE(r.service, nullptr) << service;
    r.request_id = connection->execute_request("", kind, r.service.get());
    EXPECT_NE(r.request_id, 0u) << service;
    do connection->poll_reply(r);
    while (r.state == velmo::reply_pending);
    EXPECT_EQ(r.state, velmo::reply_complete) << service;
    return r;
  }

  platform::temp_dir dir{"velmo-demo"};
  std::unique_ptr<gis_server> server;
  velmo::server_session session;
  velmo::server_connection* connection = nullptr;
};

TEST_F(DemoMap, ParcelsLoadAsPolygonsOnTheNationalGrid) {
  velmo::service_reply r = run("get_particelle", 1);
  uint32_t rows = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(velmo::inflate_data_block(r.data(), rows, data));
  ASSERT_EQ(rows, uint32_t(kDemoParcelColumns * kDemoParcelRows));
  velmo::recordset rs(velmo::geometry_kind::polygon, "particelle",
                      connection->source_schema("get_particelle"));
  velmo::bin_store in(0);
  in.attach(data.data(), static_cast<uint32_t>(data.size()));
  ASSERT_TRUE(rs.read_bin_store(in, "", r.service->columns, rows));
  ASSERT_EQ(rs.count(), int32_t(rows));
  const velmo::extent box = rs.get_extent();
  EXPECT_DOUBLE_EQ(box.x1, kDemoEast);
  EXPECT_DOUBLE_EQ(box.y1, kDemoNorth);
  EXPECT_DOUBLE_EQ(box.x2, kDemoEast + 300.0);
  EXPECT_DOUBLE_EQ(box.y2, kDemoNorth + 250.0);
  rs.first();
  const velmo::record* first = rs.current_record();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_long_at(0), 1);
  EXPECT_EQ(first->get_text_at(1), "12");
  EXPECT_DOUBLE_EQ(first->get_double_at(2), 2500.0);  // the first parcel is not skewed
}

TEST_F(DemoMap, NoteAndPhoto) {
  velmo::service_reply note = run("get_nota", 5);
  velmo::bin_store text(0);
  ASSERT_EQ(velmo::read_into_store(note, text), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data()), text.size()),
            "Foglio 12: rilievo di prova");
  velmo::service_reply photo = run("get_foto", 5);
  const std::string path = dir.file("foto.bmp");
  ASSERT_EQ(velmo::read_value(photo, path), 0);
  std::string bytes;
  ASSERT_TRUE(platform::read_file(path, bytes));
  EXPECT_EQ(bytes, demo_photo_bmp());
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_GE(bytes.size(), 10000u) << "a value block carries 10,000 bytes or more";
  EXPECT_NE(connection->find_service("storage:fotocampo"), nullptr);
  EXPECT_NE(connection->find_service("storage:mappe"), nullptr);
}

}  // namespace
}  // namespace gisserver
