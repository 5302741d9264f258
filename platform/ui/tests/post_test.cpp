#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/custom_wnd.h"
#include "platform/ui/modal_hooks.h"

namespace {

using namespace platform::ui;

constexpr uint32_t WM_PROGRESS = WM_APP + 1;
constexpr uint32_t WM_QUERY = WM_APP + 2;

class Receiver : public CustomWnd {
 public:
  std::vector<int64_t> got;
  std::vector<std::thread::id> threads;
  int timer_hits = 0;
  VELMO_DECLARE_MESSAGE_MAP()
  int64_t OnProgress(uint64_t w, int64_t l) {
    got.push_back(static_cast<int64_t>(w) * 1000000 + l);
    threads.push_back(std::this_thread::get_id());
    return 0;
  }
  int64_t OnQuery(uint64_t w, int64_t l) { return static_cast<int64_t>(w) + l; }

 protected:
  void OnTimer(uint32_t id) override {
    if (id == 7) ++timer_hits;
    if (id == 8 && ++timer_hits >= 3) KillTimer(8);  // the usual one-shot done in the handler
  }
};

VELMO_BEGIN_MESSAGE_MAP(Receiver, CustomWnd)
  on_message(WM_PROGRESS, &Receiver::OnProgress),
  on_message(WM_QUERY, &Receiver::OnQuery),
VELMO_END_MESSAGE_MAP()

TEST(PostTest, MessagesFromWorkerThreadsArriveOnTheUiThreadInOrder) {
  Receiver r;
  ASSERT_TRUE(r.Create(nullptr, 1));
  constexpr int kPerThread = 500;
  std::vector<std::thread> workers;
  for (int t = 1; t <= 2; ++t)
    workers.emplace_back([&r, t] {
      for (int i = 0; i < kPerThread; ++i) EXPECT_TRUE(r.PostMessage(WM_PROGRESS, t, i));
    });
  for (auto& w : workers) w.join();
  EXPECT_TRUE(r.got.empty());  // nothing is delivered outside the event loop
  pump_until_idle();
  ASSERT_EQ(r.got.size(), 2u * kPerThread);
  // Each thread's messages keep their order.
  std::vector<int64_t> last = {-1, -1, -1};
  for (int64_t v : r.got) {
    int t = static_cast<int>(v / 1000000);
    int64_t i = v % 1000000;
    EXPECT_EQ(i, last[t] + 1);
    last[t] = i;
  }
  for (auto id : r.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(PostTest, SendMessageReturnsTheHandlerResultAndUnknownMessagesGiveZero) {
  Receiver r;
  r.Create(nullptr, 1);
  EXPECT_EQ(r.SendMessage(WM_QUERY, 40, 2), 42);
  EXPECT_EQ(r.SendMessage(WM_APP + 99, 1, 1), 0);
}

TEST(PostTest, MessagesToADestroyedWindowAreDropped) {
  auto r = std::make_unique<Receiver>();
  r->Create(nullptr, 1);
  r->PostMessage(WM_PROGRESS, 1, 1);
  r.reset();
  pump_until_idle();  // must not reach the freed window
  SUCCEED();
}

TEST(PostTest, MessagesPendingWhenTheWindowIsDestroyedAreDroppedThoughTheObjectLives) {
  // A dialog that ended keeps its object, but its controls are gone: a
  // handler run now would find none of them.
  Receiver r;
  r.Create(nullptr, 1);
  r.PostMessage(WM_PROGRESS, 1, 1);
  r.DestroyWindow();
  pump_until_idle();
  EXPECT_TRUE(r.got.empty());
  ASSERT_TRUE(r.Create(nullptr, 1));  // a new window takes messages again
  r.PostMessage(WM_PROGRESS, 2, 2);
  pump_until_idle();
  EXPECT_EQ(r.got, std::vector<int64_t>{2000002});
}

TEST(PostTest, TimerFiresUntilKilled) {
  Receiver r;
  r.Create(nullptr, 1);
  r.SetTimer(7, 0);
  pump_until_idle(5);
  EXPECT_GT(r.timer_hits, 0);
  r.KillTimer(7);
  int hits = r.timer_hits;
  pump_until_idle();
  EXPECT_EQ(r.timer_hits, hits);
}

TEST(PostTest, TimerKilledInsideItsOwnHandlerStops) {
  Receiver r;
  r.Create(nullptr, 1);
  r.SetTimer(8, 0);
  pump_until_idle(20);
  EXPECT_EQ(r.timer_hits, 3);
}

TEST(PostTest, ManualClockFiresTimersWhenDueAndForgetsThoseOfAGoneWindow) {
  ManualTimerClock clock;
  auto r = std::make_unique<Receiver>();
  r->Create(nullptr, 1);
  r->SetTimer(7, 6000);
  pump_until_idle(5);
  clock.Advance(5999);
  EXPECT_EQ(r->timer_hits, 0) << "not before its time";
  clock.Advance(1);
  EXPECT_EQ(r->timer_hits, 1);
  clock.Advance(12000);
  EXPECT_EQ(r->timer_hits, 3) << "repeating until killed";
  r->KillTimer(7);
  EXPECT_EQ(clock.PendingTimers(), 0u);
  // Killed inside its own handler (at a count of 3 or more): one hit.
  r->SetTimer(8, 10);
  clock.Advance(1000);
  EXPECT_EQ(r->timer_hits, 4);
  EXPECT_EQ(clock.PendingTimers(), 0u);
  r->SetTimer(7, 6000);
  ASSERT_EQ(clock.PendingTimers(), 1u);
  r.reset();
  EXPECT_EQ(clock.PendingTimers(), 0u) << "the window took its timer along";
  clock.Advance(6000);
}

}  // namespace
