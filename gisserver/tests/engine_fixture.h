// An in-process protocol engine over a database of its own, on a manual
// clock, with helpers that send it frames as a client would: the engine
// tests' fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/hashes.h"
#include "core/text_utils.h"
#include "gisserver/protocol.h"
#include "platform/base/clock.h"
#include "platform/base/temp_dir.h"
#include "server/record_cipher.h"
#include "server/request_frame.h"
#include "testsupport/bytes.h"

namespace gisserver {

class engine_test : public ::testing::Test {
 protected:
  void start(server_config c) {
    ASSERT_TRUE(db_.open(dir_.file("g.db"), true));
    ASSERT_TRUE(db_.put_application({"app", 0, 0}));
    engine_ = std::make_unique<protocol_engine>(db_, c);
  }

  std::string send(velmo::frame_spec spec, uint32_t session) {
    // Timed as a client does: the offset open gave (0 here) plus its clock.
    return engine_->handle(
        velmo::build_frame(spec, session, static_cast<uint32_t>(platform::wall_seconds())),
        transport::socket, peer_);
  }
  static uint32_t u32_at(const std::string& answer, size_t at) {
    return answer.size() >= at + 4 ? velmo::testing::le32_at(answer, at) : 0;
  }
  static std::string u32_bytes(uint32_t v) { return velmo::testing::le32(v); }

  // Opens a session with an enciphered record; its id and token.
  std::pair<uint32_t, std::string> open(const std::string& plain_record) {
    std::string record = velmo::rc4_crypt(velmo::session_key(), plain_record);
    velmo::frame_spec spec;
    spec.code = 1;
    spec.payload = std::string(1, char(record.size())) + '\0' + record + u32_bytes(0);
    std::string a = send(spec, 0);
    if (a.size() < 3 + 12 + 2 + 14) return {0, ""};
    return {u32_at(a, 3), a.substr(17, 14)};
  }
  // A new session whose connection to "app" is logged in (method 0).
  uint32_t logged_in_session() {
    uint32_t id = open("garbage").first;
    velmo::frame_spec cat;
    cat.code = 6;
    cat.names_connection = true;
    cat.app_hash = kApp;
    cat.payload = u32_bytes(7);
    EXPECT_EQ(send(cat, id).substr(0, 3), "tol");
    return id;
  }
  velmo::frame_spec extended(uint16_t code, std::string payload) {
    velmo::frame_spec f;
    f.code = code;
    f.names_connection = true;
    f.app_hash = kApp;
    f.names_service = true;
    f.kind = 1;
    f.payload = std::move(payload);
    return f;
  }
  uint32_t begin_large(uint32_t session) { return u32_at(send(extended(13, ""), session), 3); }
  // The bytes the server took of a chunk of n bytes.
  uint32_t chunk(uint32_t session, uint32_t transfer, uint32_t n) {
    return u32_at(
        send(extended(14, u32_bytes(transfer) + u32_bytes(n) + std::string(n, 'x')), session), 3);
  }
  uint32_t end_large(uint32_t session, uint32_t transfer) {
    return u32_at(send(extended(15, u32_bytes(transfer)), session), 3);
  }
  // A service of "app" answered by SQL rows of the given columns.
  void add_service(const std::string& name, const std::string& columns, const std::string& sql) {
    service_row s;
    s.application = "app";
    s.name = name;
    s.columns = columns;
    s.sql = sql;
    ASSERT_TRUE(db_.put_service(s)) << db_.error();
  }
  // An execute of a service of "app" by name; the request id (0: refused).
  uint32_t execute(uint32_t session, const std::string& service, std::string params = "") {
    velmo::frame_spec f = extended(3, std::move(params));
    f.service_hash = velmo::elf_hash_string(service);
    return u32_at(send(f, session), 3);
  }
  // A poll's status (-1 without an answer) and payload.
  std::pair<int, std::string> poll_answer(uint32_t session, uint32_t request) {
    velmo::frame_spec p;
    p.code = 5;
    p.payload = u32_bytes(request);
    std::string a = send(p, session);
    if (a.size() < 8 || a.substr(0, 3) != "tol") return {-1, ""};
    return {static_cast<uint8_t>(a[3]), a.substr(8, u32_at(a, 4))};
  }
  // The status of a poll of a request.
  int poll(uint32_t session, uint32_t request) {
    velmo::frame_spec p;
    p.code = 5;
    p.payload = u32_bytes(request);
    std::string a = send(p, session);
    return a.substr(0, 3) == "tol" && a.size() > 3 ? static_cast<uint8_t>(a[3]) : -1;
  }
  std::string state_tag(uint32_t session) {
    // A frame that needs a live session (the login state of nobody).
    velmo::frame_spec state;
    state.code = 21;
    state.names_connection = true;
    state.app_hash = kApp;
    return send(state, session).substr(0, 3);
  }
  int stat(const std::string& name) {
    for (const std::string& line : velmo::split(engine_->stats(), "\n"))
      if (velmo::starts_with(line, name + "="))
        return velmo::string_to_int(line.substr(name.size() + 1));
    return 0;
  }

  static inline const uint32_t kApp = velmo::elf_hash_string("app");
  std::string peer_ = "127.0.0.1";
  platform::manual_clock clock_;
  platform::scoped_clock use_clock_{clock_};
  platform::temp_dir dir_;
  gis_database db_;
  std::unique_ptr<protocol_engine> engine_;
};

}  // namespace gisserver
