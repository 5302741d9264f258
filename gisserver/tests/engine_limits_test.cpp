// The engine's limits on what clients leave behind: the memory all large
// transfers may hold, and the expiry of sessions, forgotten sessions,
// unfetched replies and idle transfers (on a manual clock).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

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

namespace gisserver {
namespace {

// Frames of the wire that the engine takes once and only in time; sessions
// beyond the cap make room by their oldest idle one; an address guessing
// ids is blocked for a while.
TEST_F(EngineLimits, FramesAreTakenOnceInTimeAndSessionsAreCapped) {
  server_config c;
  c.frame_window_seconds = 60;
  c.max_sessions = 3;
  c.unknown_session_limit = 5;
  c.unknown_session_block = 30;
  start(c);
  const uint32_t s = logged_in_session();
  velmo::frame_spec state;
  state.code = 21;
  state.names_connection = true;
  state.app_hash = kApp;
  auto at = [&](int64_t offset) {
    return velmo::build_frame(state, s, static_cast<uint32_t>(platform::wall_seconds() + offset));
  };
  auto tag = [&](const std::string& frame, const std::string& peer = "127.0.0.1") {
    return engine_->handle(frame, transport::socket, peer).substr(0, 3);
  };
  struct Case {
    const char* what;
    int64_t offset;
    const char* want;
  } const cases[] = {
      {"now", 0, "tol"},       {"a minute back", -60, "tol"}, {"a minute on", 60, "tol"},
      {"too old", -61, "nat"}, {"too new", 61, "nat"},        {"a year back", -365 * 86400, "nat"},
  };
  for (const Case& k : cases) EXPECT_EQ(tag(at(k.offset)), k.want) << k.what;
  // The same bytes again: refused while their time is in the window.
  const std::string once = at(0);
  EXPECT_EQ(tag(once), "tol");
  EXPECT_EQ(tag(once), "nat");
  EXPECT_EQ(stat("frame_replayed"), 1);
  EXPECT_EQ(stat("frame_outside_window"), 3);
  EXPECT_EQ(state_tag(s), "tol") << "the session lives on";

  // Guesses from one address: past the limit even a live id is refused
  // there, while other addresses go on; the block ends.
  for (uint32_t guess = 1; guess <= 6; ++guess)
    EXPECT_EQ(tag(velmo::build_frame(state, guess, uint32_t(platform::wall_seconds())), "10.0.0.9"),
              "nat");
  EXPECT_EQ(tag(at(0), "10.0.0.9"), "nat");
  EXPECT_EQ(tag(at(0)), "tol");
  clock_.advance_ms(31000);
  EXPECT_EQ(tag(at(0), "10.0.0.9"), "tol");

  // Three sessions at most: a fourth makes the oldest idle one go.
  const uint32_t b = open("garbage").first;
  clock_.advance_ms(10);
  const uint32_t d = open("garbage").first;
  clock_.advance_ms(10);
  EXPECT_EQ(state_tag(s), "tol");  // s is used, b the oldest idle
  const uint32_t e = open("garbage").first;
  EXPECT_NE(e, 0u);
  EXPECT_EQ(stat("sessions"), 3);
  EXPECT_EQ(stat("sessions_capped"), 1);
  for (const auto& [id, want] : {std::pair{s, "tol"}, {b, "nat"}, {d, "tol"}, {e, "tol"}})
    EXPECT_EQ(state_tag(id), want) << id;
}

// A reply belongs to the session that asked for it, and unfetched replies
// hold at most their share: beyond it a new request fails at once.
TEST_F(EngineLimits, RepliesAreTheirSessionsAndHeldWithinAShare) {
  server_config c;
  c.session_reply_bytes = 4000;
  c.reply_bytes = 7000;
  start(c);
  add_service("big", "b:15", "SELECT randomblob(3000)");  // a reply of 3,000 bytes and more
  const uint32_t a = logged_in_session(), b = logged_in_session();
  int done = 0;
  // An execute whose reply is packed before the next one comes.
  auto settled = [&](uint32_t session) {
    const uint32_t id = execute(session, "big");
    ++done;
    for (int i = 0; i < 500 && stat("service_ok") < done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return id;
  };
  const uint32_t mine = settled(a);
  ASSERT_NE(mine, 0u);
  EXPECT_EQ(poll(b, mine), 4) << "another session's request is unknown to it";
  EXPECT_EQ(poll(a, mine), 1) << "and stays its owner's";
  // a holds 3,000 bytes, then 6,000: past its share of 4,000, a new request
  // fails; b's first makes 9,000, past the server's 7,000, and b's next fails.
  std::vector<uint32_t> held{settled(a), settled(a)};
  const auto over_session = poll_answer(a, execute(a, "big"));
  EXPECT_EQ(over_session.first, 2);
  EXPECT_EQ(u32_at(over_session.second, 1), kRepliesHeld);
  const uint32_t of_b = settled(b);
  const auto over_all = poll_answer(b, execute(b, "big"));
  EXPECT_EQ(over_all.first, 2);
  EXPECT_EQ(u32_at(over_all.second, 1), kRepliesHeld);
  EXPECT_EQ(stat("execute_refused_replies"), 2);
  for (uint32_t id : held) EXPECT_EQ(poll(a, id), 1) << id;
  EXPECT_EQ(poll(b, of_b), 1);
  EXPECT_EQ(poll(a, execute(a, "big")), 1) << "room again once fetched";
}

}  // namespace
}  // namespace gisserver
