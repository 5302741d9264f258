// The engine's limits on what clients leave behind: the memory all large
// transfers may hold, and the expiry of sessions, forgotten sessions,
// unfetched replies and idle transfers (on a manual clock).
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/hashes.h"
#include "core/text_utils.h"
#include "gisserver/protocol.h"
#include "platform/base/clock.h"
#include "platform/base/temp_dir.h"
#include "server/record_cipher.h"
#include "server/request_frame.h"
#include "testsupport/bytes.h"

namespace gisserver {
namespace {

class EngineLimits : public ::testing::Test {
 protected:
  void start(server_config c) {
    ASSERT_TRUE(db_.open(dir_.file("g.db"), true));
    ASSERT_TRUE(db_.put_application({"app", 0, 0}));
    engine_ = std::make_unique<protocol_engine>(db_, c);
  }

  std::string send(velmo::frame_spec spec, uint32_t session) {
    return engine_->handle(velmo::build_frame(spec, session, 0), transport::socket);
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
    return u32_at(send(extended(14, u32_bytes(transfer) + u32_bytes(n) + std::string(n, 'x')),
                       session),
                  3);
  }
  uint32_t end_large(uint32_t session, uint32_t transfer) {
    return u32_at(send(extended(15, u32_bytes(transfer)), session), 3);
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
      if (velmo::starts_with(line, name + "=")) return velmo::string_to_int(line.substr(name.size() + 1));
    return 0;
  }

  static inline const uint32_t kApp = velmo::elf_hash_string("app");
  platform::manual_clock clock_;
  platform::scoped_clock use_clock_{clock_};
  platform::temp_dir dir_;
  gis_database db_;
  std::unique_ptr<protocol_engine> engine_;
};

TEST_F(EngineLimits, LargeTransfersShareOneMemoryCap) {
  server_config c;
  c.large_bytes = 1 << 20;
  start(c);
  const uint32_t s = logged_in_session();
  const uint32_t a = begin_large(s), b = begin_large(s);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(chunk(s, a, 600000), 600000u);
  EXPECT_EQ(chunk(s, b, 600000), 0u);  // refused: both together pass the cap
  EXPECT_EQ(chunk(s, b, 400000), 400000u);
  EXPECT_EQ(stat("large_held"), 1000000);
  EXPECT_EQ(stat("large_refused"), 1);
  // An ended transfer gives its bytes back.
  EXPECT_NE(end_large(s, a), 0u);
  EXPECT_EQ(stat("large_held"), 400000);
  EXPECT_EQ(chunk(s, b, 600000), 600000u);
}

TEST_F(EngineLimits, IdleSessionsRepliesAndTransfersExpire) {
  server_config c;
  c.session_seconds = 60;
  c.request_seconds = 10;
  start(c);
  const uint32_t busy = logged_in_session();
  const auto [idle, idle_token] = open("garbage");
  ASSERT_NE(idle, 0u);
  const uint32_t t = begin_large(busy);
  ASSERT_EQ(chunk(busy, t, 1000), 1000u);
  const uint32_t done = end_large(busy, begin_large(busy));  // a reply nobody fetches
  const uint32_t fetched = end_large(busy, begin_large(busy));
  ASSERT_NE(done, 0u);
  ASSERT_NE(fetched, 0u);

  // Within the limits nothing goes.
  clock_.advance_ms(9000);
  EXPECT_EQ(state_tag(busy), "tol");
  EXPECT_EQ(stat("transfers"), 1);
  EXPECT_EQ(stat("requests"), 2);
  EXPECT_EQ(poll(busy, fetched), 5);  // the unknown service's answer, delivered

  // Past the request limit the reply and the transfer go, with their memory.
  clock_.advance_ms(2000);
  EXPECT_EQ(state_tag(busy), "tol");
  EXPECT_EQ(poll(busy, done), 4);  // unknown request
  EXPECT_EQ(chunk(busy, t, 1000), 0u);
  EXPECT_EQ(stat("transfers"), 0);
  EXPECT_EQ(stat("large_held"), 0);

  // A session used now and then stays; one unused past the limit goes.
  for (int i = 0; i < 3; ++i) {
    clock_.advance_ms(25000);
    EXPECT_EQ(state_tag(busy), "tol");
  }
  EXPECT_EQ(state_tag(idle), "nat");
  EXPECT_EQ(stat("sessions"), 1);

  // A forgotten session can be restored for a while, then no more.
  const auto [kept, kept_token] = open("garbage");
  const auto [gone, gone_token] = open("garbage");
  ASSERT_EQ(engine_->forget(kept) + engine_->forget(gone), 2u);
  auto record = [](uint32_t id, const std::string& token) {
    return velmo::lpad_zero(std::to_string(id), 9) + token;
  };
  clock_.advance_ms(30000);
  EXPECT_NE(open(record(kept, kept_token)).first, 0u);
  EXPECT_EQ(stat("open_restored"), 1);
  clock_.advance_ms(31000);
  EXPECT_NE(open(record(gone, gone_token)).first, 0u);
  EXPECT_EQ(stat("open_restored"), 1);
  EXPECT_EQ(stat("forgotten"), 0);
}

}  // namespace
}  // namespace gisserver
