// The main program's services of the demo database as the server tests
// call them: the built gisserver serving a fresh `gisserver demo`, logins of
// application "tolmviewv2" through the real server client, calls polled
// until their reply is in, the text of a refusal and the rows of a reply.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gisserver/tests/param_bytes.h"
#include "server/server_connection.h"
#include "server/server_error.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace gisserver::testing {

// The rows of a complete reply of int ('i') and text ('t') columns, as the
// reply format lays them out (services.h), every value present. Kept by
// shape: one text column in texts, one int column in ints, two int columns
// in pairs. ok when every byte was read.
struct rows_read {
  bool ok = false;
  std::vector<std::string> texts;
  std::vector<int32_t> ints;
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<std::string> lines;  // every row, its values joined by "|"
};

inline rows_read read_rows(const velmo::service_reply& r, std::string_view columns) {
  rows_read out;
  uint32_t count = 0;
  std::vector<uint8_t> plain;
  if (r.state != velmo::reply_complete || !velmo::inflate_data_block(r.data(), count, plain))
    return out;
  size_t at = 0;
  auto u8 = [&] { return at < plain.size() ? plain[at++] : 0xFF; };
  auto le = [&](int n) {
    uint32_t v = 0;
    for (int i = 0; i < n && at < plain.size(); ++i) v |= uint32_t(plain[at++]) << (8 * i);
    return v;
  };
  for (uint32_t i = 0; i < count; ++i) {
    std::vector<int32_t> ints;
    std::string line;
    for (size_t k = 0; k < columns.size(); ++k) {
      const char c = columns[k];
      if (u8() != 1) return out;
      if (k > 0) line += "|";
      if (c == 'i') {
        ints.push_back(int32_t(le(4)));
        line += std::to_string(ints.back());
        continue;
      }
      const uint32_t n = le(2);
      if (at + n > plain.size()) return out;
      out.texts.emplace_back(reinterpret_cast<const char*>(plain.data()) + at, n);
      line += out.texts.back();
      at += n;
    }
    out.lines.push_back(line);
    if (columns == "i") out.ints.push_back(ints[0]);
    if (columns == "ii") out.pairs.emplace_back(ints[0], ints[1]);
  }
  out.ok = at == plain.size();
  return out;
}

class demo_services : public ::testing::Test {
 protected:
  // The demo in place of the fixture's empty database.
  void SetUp() override {
    std::remove(g.db().c_str());
    ASSERT_EQ(velmo::testing::gisserver_command({"demo", g.db()}), 0);
  }
  void start() { ASSERT_TRUE(g.start()); }

  velmo::server_connection* login(const std::string& user, const std::string& password = "demo") {
    auto s = std::make_unique<velmo::server_session>();
    s->address = "127.0.0.1";
    s->port = g.port;
    s->resource = "gis";
    if (s->open() != 1) return nullptr;
    if (s->load_settings("tolmviewv2", "USER=" + user + ";PASS=" + password) != 2) return nullptr;
    velmo::server_connection* conn = s->find_application("tolmviewv2");
    std::lock_guard<std::mutex> hold(sessions_mu);
    sessions.push_back(std::move(s));
    return conn;
  }
  // Sends and polls until the reply is in (the server may answer later).
  static velmo::service_reply call(velmo::server_connection* conn, const std::string& service,
                                   const std::string& bytes, int32_t kind) {
    velmo::service_reply r;
    r.connection = conn;
    r.service = conn->share_service(service);
    if (!r.service) return r;
    r.kind = kind;
    r.request_id = conn->execute_request(bytes, kind, r.service.get());
    for (int i = 0; i < 200 && r.request_id != 0; ++i) {
      conn->poll_reply(r);
      if (r.state != velmo::reply_pending && r.state != velmo::reply_none) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return r;
  }
  // "" for a complete reply, else "error CODE: TEXT".
  static std::string outcome(const velmo::service_reply& r) {
    if (r.state == velmo::reply_complete) return "";
    velmo::server_error e;
    e.from_reply(r);
    return "error " + std::to_string(e.error_code) + ": " + e.error_text;
  }

  velmo::testing::gisserver_process g;
  std::mutex sessions_mu;
  std::vector<std::unique_ptr<velmo::server_session>> sessions;
};

}  // namespace gisserver::testing
