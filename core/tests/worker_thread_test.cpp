#include "core/gdiplus_startup.h"
#include "core/worker_thread.h"

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/threads.h"

namespace {

TEST(WorkerThread, WaitWithoutRunningFlagReturnsAtOnce) {
  velmo::worker_thread w;
  w.set_proc([](velmo::worker_state*) {});
  ASSERT_TRUE(w.start());
  w.wait();
  EXPECT_TRUE(w.is_finished());
}

TEST(WorkerThread, WaitsForARunningProcedure) {
  // The procedure holds `running` until the test lets it go; wait() polls
  // through the installed clock, whose sleeps release the procedure.
  struct gate_clock : platform::manual_clock {
    std::atomic<bool>* gate = nullptr;
    void sleep_ms(int64_t ms) override {
      manual_clock::sleep_ms(ms);
      if (sleeps().size() >= 3) gate->store(true);
    }
  };
  static std::atomic<bool> gate{false};
  static std::atomic<int> seen{0};
  gate = false;
  gate_clock clock;
  clock.gate = &gate;
  platform::scoped_clock use(clock);

  velmo::worker_thread w;
  w.set_param(41);
  w.set_proc([](velmo::worker_state* s) {
    s->running = true;
    seen = int(s->user_value) + 1;
    while (!gate.load()) std::this_thread::yield();
    s->running = false;
  });
  ASSERT_TRUE(w.start());
  while (!w.state().running.load()) std::this_thread::yield();
  w.wait();
  EXPECT_TRUE(w.is_finished());
  EXPECT_FALSE(w.state().running);
  EXPECT_GE(clock.sleeps().size(), 3u);
  EXPECT_EQ(clock.sleeps()[0], 100);
  EXPECT_EQ(seen, 42);
}

TEST(WorkerThread, DestructorJoinsAProcedureStillRunning) {
  static std::atomic<bool> done{false};
  done = false;
  {
    velmo::worker_thread w;
    w.set_proc([](velmo::worker_state* s) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      s->finished = true;  // touches the state after the owner is gone
      done = true;
    });
    ASSERT_TRUE(w.start());
  }
  EXPECT_TRUE(done);
}

TEST(WorkerThread, StartFailsWithoutProcedureOrWhenRefused) {
  velmo::worker_thread w;
  EXPECT_FALSE(w.start());
  w.set_proc([](velmo::worker_state*) {});
  platform::refuse_thread_starts(true);
  EXPECT_FALSE(w.start());
  platform::refuse_thread_starts(false);
  EXPECT_TRUE(w.start());
  EXPECT_TRUE(w.start());  // a second start joins the first thread
}

int starts = 0, stops = 0;

// Only the object that started the library shuts it down, when its own uses
// end, even while another object still counts uses; the others only count.
TEST(InitGdiPlus, OnlyTheStarterShutsDownAtTheEndOfItsUses) {
  starts = stops = 0;
  velmo::InitGDIPlus::set_hooks([] { ++starts; }, [] { ++stops; });
  {
    velmo::InitGDIPlus later;
    velmo::InitGDIPlus program(false);  // the application releases this one
    velmo::InitGDIPlus module_one;
    program.Initialize();
    program.Initialize();
    module_one.Initialize();
    EXPECT_TRUE(program.started());
    EXPECT_FALSE(module_one.started());
    EXPECT_TRUE(velmo::InitGDIPlus::process_started());
    EXPECT_EQ(starts, 1);

    module_one.Initialize();
    module_one.release();  // a module's release only counts down
    program.release();
    EXPECT_EQ(stops, 0);
    program.release();  // the starter's last use, while module_one holds one
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(program.started());
    EXPECT_FALSE(velmo::InitGDIPlus::process_started());
    program.release();  // nothing left to release: no underflow
    EXPECT_EQ(program.use_count(), 0);
    EXPECT_EQ(module_one.use_count(), 1);

    later.Initialize();  // the marker is gone: the library starts again
    EXPECT_TRUE(later.started());
    EXPECT_EQ(starts, 2);
    module_one.release();  // module_one's last use: not the starter
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(velmo::InitGDIPlus::process_started());
  }  // later's destructor ends its only use
  EXPECT_EQ(stops, 2);
  EXPECT_FALSE(velmo::InitGDIPlus::process_started());
  velmo::InitGDIPlus::set_hooks(nullptr, nullptr);
}

}  // namespace
