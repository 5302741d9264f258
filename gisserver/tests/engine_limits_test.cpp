// The engine's limits on what clients leave behind: the memory all large
// transfers may hold, and the expiry of sessions, forgotten sessions,
// unfetched replies and idle transfers (on a manual clock).
#include <gtest/gtest.h>

#include "core/text_utils.h"
#include "gisserver/tests/engine_fixture.h"

namespace gisserver {
namespace {

class EngineLimits : public engine_test {};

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
