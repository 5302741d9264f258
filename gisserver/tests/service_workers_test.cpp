// Services run beside the protocol: execute answers at once, polls tell when
// the reply is packed (waiting for it up to the configured time), a long
// service ends on shutdown, the workers' replies expire like any other, the
// queue is bounded, and the catalogue is read once until it changes.
//
// A service is held back by a write lock another connection keeps on the
// database: its worker waits for the lock until the test lets it go.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/coding.h"
#include "gisserver/tests/engine_fixture.h"

namespace gisserver {
namespace {

using namespace std::chrono_literals;

class ServiceWorkers : public engine_test {
 protected:
  // A first call makes the database; a later one a new engine over it.
  void start_with(int poll_wait_ms, int workers = 2) {
    server_config c;
    c.poll_wait_ms = poll_wait_ms;
    c.workers = workers;
    c.session_seconds = 3600;
    c.request_seconds = 10;
    if (engine_) {
      engine_.reset();
      engine_ = std::make_unique<protocol_engine>(db_, c);
      session_ = logged_in_session();
      return;
    }
    start(c);
    ASSERT_TRUE(db_.exec("CREATE TABLE t(v INTEGER)"));
    add_service("held", "v:2", "INSERT INTO t VALUES(7) RETURNING v");
    add_service("quick", "v:2", "SELECT 42");
    add_service("endless", "v:2",
                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) "
                "SELECT count(*) FROM c");
    session_ = logged_in_session();
  }
  // Another connection takes the write lock: "held" waits for it.
  void hold() {
    if (blocker_.handle() == nullptr) {
      ASSERT_TRUE(blocker_.open(dir_.file("g.db"), false));
    }
    ASSERT_TRUE(blocker_.exec("BEGIN IMMEDIATE"));
  }
  void release() { ASSERT_TRUE(blocker_.exec("COMMIT")); }
  // Real time, not the fixture's manual clock.
  template <class F>
  static bool within(std::chrono::milliseconds limit, F done) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  // The first value of a one-row data block of one s32 column.
  static int32_t single_value(const std::string& payload) {
    if (payload.size() < 9 || payload[0] != 0 || velmo::decode_fixed32(payload.data() + 1) != 1)
      return -1;
    std::vector<uint8_t> rows;
    if (velmo::zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(payload.data()) + 9,
                                   payload.size() - 9, rows) != 0 ||
        rows.size() != 5 || rows[0] != 1)
      return -1;
    return int32_t(velmo::decode_fixed32(rows.data() + 1));
  }

  uint32_t session_ = 0;
  gis_database blocker_;
};

TEST_F(ServiceWorkers, ExecuteAnswersAtOnceAndPollsTellWhenThePackedReplyIsThere) {
  start_with(0);
  hold();
  const uint32_t held = execute(session_, "held");
  ASSERT_NE(held, 0u) << "answered while its worker waits";
  ASSERT_TRUE(within(5s, [&] { return stat("services_running") == 1; }));
  // Another service runs beside it and is fetched while the first waits.
  const uint32_t quick = execute(session_, "quick");
  ASSERT_NE(quick, 0u);
  std::pair<int, std::string> got;
  ASSERT_TRUE(within(5s, [&] { return (got = poll_answer(session_, quick)).first != 3; }));
  EXPECT_EQ(got.first, 1);
  EXPECT_EQ(single_value(got.second), 42);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(poll(session_, held), 3) << "still running";
  release();
  ASSERT_TRUE(within(5s, [&] { return (got = poll_answer(session_, held)).first != 3; }));
  EXPECT_EQ(got.first, 1);
  EXPECT_EQ(single_value(got.second), 7);
  EXPECT_EQ(poll(session_, held), 4) << "forgotten once delivered";
  EXPECT_EQ(stat("requests"), 0);
}

TEST_F(ServiceWorkers, APollWaitsForTheReplyUpToItsLimit) {
  struct Case {
    const char* what;
    int wait_ms;
    std::chrono::milliseconds release_after;
    int status;
  };
  const Case cases[] = {
      {"packed within the wait", 5000, 200ms, 1},
      {"still running when the wait ends", 100, 3000ms, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_with(c.wait_ms);
    hold();
    const uint32_t held = execute(session_, "held");
    ASSERT_NE(held, 0u);
    auto releaser = std::async(std::launch::async, [&] {
      std::this_thread::sleep_for(c.release_after);
      release();
    });
    EXPECT_EQ(poll(session_, held), c.status);
    releaser.wait();
  }
}

TEST_F(ServiceWorkers, ShutdownEndsALongServiceAndTheWaitingPolls) {
  start_with(60000);
  const uint32_t endless = execute(session_, "endless");
  ASSERT_NE(endless, 0u);
  ASSERT_TRUE(within(5s, [&] { return stat("services_running") == 1; }));
  auto waiting = std::async(std::launch::async, [&] { return poll(session_, endless); });
  EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout) << "the poll waits";
  auto stopped = std::async(std::launch::async, [&] { engine_->shutdown(); });
  // Generous for a loaded sanitizer build; a lost stop would take a minute.
  ASSERT_EQ(stopped.wait_for(8s), std::future_status::ready);
  ASSERT_EQ(waiting.wait_for(8s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 3);
  EXPECT_EQ(execute(session_, "quick"), 0u) << "no work after shutdown";
}

TEST_F(ServiceWorkers, RepliesOfWorkersExpireFetchedOrNot) {
  start_with(0);
  // A packed reply nobody fetches goes after the request limit.
  const uint32_t quick = execute(session_, "quick");
  ASSERT_TRUE(within(5s, [&] { return stat("service_ok") == 1; }));
  EXPECT_EQ(stat("requests"), 1);
  clock_.advance_ms(11000);
  EXPECT_EQ(state_tag(session_), "tol");
  EXPECT_EQ(stat("requests"), 0);
  EXPECT_EQ(poll(session_, quick), 4);
  // A reply packed after its request expired is not kept.
  hold();
  const uint32_t held = execute(session_, "held");
  ASSERT_TRUE(within(5s, [&] { return stat("services_running") == 1; }));
  clock_.advance_ms(11000);
  EXPECT_EQ(state_tag(session_), "tol");
  EXPECT_EQ(stat("requests"), 0);
  release();
  ASSERT_TRUE(within(5s, [&] { return stat("service_ok") == 2; }));
  EXPECT_EQ(stat("requests"), 0);
  EXPECT_EQ(poll(session_, held), 4);
}

TEST_F(ServiceWorkers, TheQueueIsBounded) {
  start_with(0, 1);
  hold();
  ASSERT_NE(execute(session_, "held"), 0u);
  ASSERT_TRUE(within(5s, [&] { return stat("services_running") == 1; }));
  for (size_t i = 0; i < kMaxQueuedJobs; ++i) ASSERT_NE(execute(session_, "quick"), 0u) << i;
  EXPECT_EQ(stat("services_queued"), int(kMaxQueuedJobs));
  EXPECT_EQ(execute(session_, "quick"), 0u) << "beyond the queue";
  EXPECT_EQ(stat("execute_refused"), 1);
  release();
  ASSERT_TRUE(within(20s, [&] { return stat("service_ok") == int(kMaxQueuedJobs) + 1; }));
  EXPECT_NE(execute(session_, "quick"), 0u) << "room again";
}

TEST_F(ServiceWorkers, TheCatalogueIsReadOnceUntilItChanges) {
  start_with(2000);
  auto ask = [&](const std::string& service) { return poll(session_, execute(session_, service)); };
  ASSERT_EQ(ask("quick"), 1);
  const int reads = stat("catalogue_reads");
  for (int i = 0; i < 5; ++i) ASSERT_EQ(ask("quick"), 1);
  EXPECT_EQ(stat("catalogue_reads"), reads);
  // Changed by another connection, as an administrative command does.
  gis_database admin;
  ASSERT_TRUE(admin.open(dir_.file("g.db"), false));
  service_row s;
  s.application = "app";
  s.name = "added";
  s.columns = "v:2";
  s.sql = "SELECT 5";
  ASSERT_TRUE(admin.put_service(s));
  EXPECT_EQ(ask("added"), 1);
  EXPECT_GT(stat("catalogue_reads"), reads);
  ASSERT_TRUE(admin.remove_service("app", "quick"));
  EXPECT_EQ(ask("quick"), 5) << "no such service any more";
  // Rows the services write leave the catalogue as it was.
  const int after = stat("catalogue_reads");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ask("held"), 1);
  ASSERT_TRUE(admin.exec("INSERT INTO t VALUES(1)"));
  ASSERT_EQ(ask("added"), 1);
  EXPECT_EQ(stat("catalogue_reads"), after);
}

}  // namespace
}  // namespace gisserver
