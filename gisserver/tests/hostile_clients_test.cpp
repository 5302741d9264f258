// Hostile clients on loopback, each bounded in count and time: the server's
// memory and threads (read from its /proc/self/status through the test
// hook) stay bounded, and a well-behaved client is answered throughout.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/net/tcp_socket.h"
#include "server/request_frame.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using velmo::testing::gisserver_process;
using clock_type = std::chrono::steady_clock;

std::string frame_of(uint16_t code, std::string payload = "") {
  velmo::frame_spec spec;
  spec.code = code;
  spec.payload = std::move(payload);
  return velmo::build_frame(spec, 0, 0);
}

bool send_text(platform::net::tcp_socket& s, std::string_view bytes) {
  return s.send_all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 5000);
}

// One answer of a frame over HTTP; "" when none came.
std::string over_http(const gisserver_process& g, const std::string& frame) {
  platform::net::http_channel ch;
  platform::net::answer_buffer a;
  if (ch.set_target("127.0.0.1", g.port, "gis", true) != 0 ||
      ch.send_request(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), a) != 0)
    return {};
  return std::string(reinterpret_cast<const char*>(a.data.get()), a.length);
}

bool http_hello(const gisserver_process& g) { return over_http(g, frame_of(9)).rfind("ver", 0) == 0; }

bool socket_hello(const gisserver_process& g) {
  platform::net::tcp_socket s;
  uint8_t answer[7];
  return s.connect("127.0.0.1", g.socket_port) == 0 && send_text(s, frame_of(9)) &&
         s.recv_exact(answer, sizeof answer, 5000) == sizeof answer && answer[0] == 'v';
}

// True once the server has closed the connection (without waiting); what
// it sent before is read and dropped.
bool closed_by_server(platform::net::tcp_socket& s) {
  uint8_t b[4096];
  long n = 1;
  while (n > 0 && s.wait_readable(0) == platform::net::wait_ready) n = s.recv_some(b, sizeof b);
  return n <= 0;
}

// Waits up to `limit` for `done`, checking every 50 ms.
template <class F>
bool eventually(F done, std::chrono::milliseconds limit) {
  const auto end = clock_type::now() + limit;
  while (!done()) {
    if (clock_type::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(HostileClients, AnnouncedFramesTakeOnlyWhatArrived) {
  gisserver_process g;
  ASSERT_TRUE(g.start({}, true));
  const auto before = g.process_usage();
  ASSERT_GT(before.at("rss_kb"), 0);
  // Twenty bytes each: the head of a frame whose length field announces
  // just under 64 MiB, and nothing of it.
  std::string head = frame_of(3, std::string(70000, 'x')).substr(0, 20);
  ASSERT_EQ(head[15], 3);  // a u32 length field
  const uint32_t announced = (64u << 20) - 64;
  std::memcpy(head.data() + 16, &announced, 4);
  constexpr int kPeers = 8;
  std::vector<platform::net::tcp_socket> peers(kPeers);
  for (auto& p : peers) {
    ASSERT_EQ(p.connect("127.0.0.1", g.socket_port), 0);
    ASSERT_TRUE(send_text(p, head));
  }
  // Each peer's thread has read its head once it waits for the rest.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(socket_hello(g));
  ASSERT_TRUE(http_hello(g));
  const auto during = g.process_usage();
  EXPECT_LT(during.at("rss_kb") - before.at("rss_kb"), 32 << 10);  // 8 x 64 MiB announced
  EXPECT_LE(during.at("threads") - before.at("threads"), kPeers + 1);
  for (auto& p : peers) EXPECT_FALSE(closed_by_server(p));  // a slow sender is no stall yet
  peers.clear();
  EXPECT_TRUE(socket_hello(g));
}

TEST(HostileClients, IdleAndSurplusConnectionsAreClosed) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--idle-timeout", "5", "--max-connections", "8"}, true));
  const int threads_before = g.process_usage().at("threads");
  constexpr int kPeers = 20, kCap = 8;
  std::vector<platform::net::tcp_socket> peers(kPeers);
  for (auto& p : peers) ASSERT_EQ(p.connect("127.0.0.1", g.socket_port), 0);
  std::vector<bool> closed(kPeers, false);
  auto closed_count = [&] {
    int n = 0;
    for (int i = 0; i < kPeers; ++i) {
      if (!closed[i]) closed[i] = closed_by_server(peers[i]);
      n += closed[i];
    }
    return n;
  };
  // Those beyond the cap are refused at once; the rest wait for the idle limit.
  EXPECT_TRUE(eventually([&] { return closed_count() >= kPeers - kCap; },
                         std::chrono::milliseconds(4000)));
  EXPECT_EQ(closed_count(), kPeers - kCap);
  EXPECT_LE(g.process_usage().at("threads") - threads_before, kCap);
  EXPECT_TRUE(http_hello(g));
  // Idle past the limit, the others go too, and their threads with them.
  EXPECT_TRUE(eventually([&] { return closed_count() == kPeers; }, std::chrono::seconds(20)));
  EXPECT_TRUE(eventually([&] { return g.process_usage().at("threads") <= threads_before; },
                         std::chrono::seconds(5)));
  EXPECT_TRUE(socket_hello(g));
}

TEST(HostileClients, DribbledHttpRequestsDoNotStarveOthers) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--read-timeout", "2"}));
  const int threads_before = g.process_usage().at("threads");
  // A client that stops in the middle of its headers is dropped after the
  // read limit.
  platform::net::tcp_socket stalled;
  ASSERT_EQ(stalled.connect("127.0.0.1", g.port), 0);
  ASSERT_TRUE(send_text(stalled, "POST /gis HTTP/1.1\r\nHost: x\r\n"));
  // Sixteen that send their headers a byte at a time, never ending them.
  constexpr int kSlow = 16;
  std::atomic<bool> enough{false};
  std::atomic<bool> dribbled_to_the_end{false};
  std::thread dribbler([&] {
    std::vector<platform::net::tcp_socket> slow(kSlow);
    for (auto& s : slow)
      if (s.connect("127.0.0.1", g.port) != 0 || !send_text(s, "POST /gis HTTP/1.1\r\n")) return;
    const std::string line = "X-Slow: abcdefgh\r\n";
    const auto end = clock_type::now() + std::chrono::seconds(20);
    for (size_t i = 0; !enough && clock_type::now() < end; ++i) {
      for (auto& s : slow)
        if (!send_text(s, line.substr(i % line.size(), 1))) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    dribbled_to_the_end = !enough;
  });
  // Answered while the slow ones hold their connections.
  int answered = 0;
  for (int i = 0; i < 5; ++i) answered += http_hello(g);
  const int threads_during = g.process_usage().at("threads");
  const bool still_dribbling = !dribbled_to_the_end;
  enough = true;
  dribbler.join();
  EXPECT_EQ(answered, 5);
  EXPECT_TRUE(still_dribbling);
  EXPECT_FALSE(dribbled_to_the_end);
  EXPECT_LE(threads_during, threads_before);  // a fixed pool
  // (It may get an error answer first.)
  EXPECT_TRUE(eventually([&] { return closed_by_server(stalled); }, std::chrono::seconds(15)));
  EXPECT_TRUE(http_hello(g));
}

TEST(HostileClients, ManyOpensExpire) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--session-expiry", "2"}));
  const auto before = g.process_usage();
  const std::string open = frame_of(1, std::string("\x03\x00" "abc" "\x00\x00\x00\x00", 9));
  constexpr int kOpens = 300;
  int opened = 0;
  for (int i = 0; i < kOpens; ++i) opened += over_http(g, open).rfind("tol", 0) == 0;
  EXPECT_EQ(opened, kOpens);
  EXPECT_EQ(g.stat("open_fresh"), kOpens);
  // Frames keep coming, none for those sessions: they go.
  EXPECT_TRUE(eventually(
      [&] { return http_hello(g) && g.stat("sessions") == 0; }, std::chrono::seconds(15)));
  EXPECT_EQ(g.stat("sessions_expired"), kOpens);
  const auto after = g.process_usage();
  EXPECT_LT(after.at("rss_kb") - before.at("rss_kb"), 32 << 10);
  EXPECT_LE(after.at("threads"), before.at("threads"));
}

}  // namespace
}  // namespace gisserver
