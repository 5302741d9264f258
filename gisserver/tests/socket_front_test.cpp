#include "gisserver/socket_front.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/tcp_socket.h"

namespace gisserver {
namespace {

struct silent_handler : frame_handler {
  std::string handle(std::string_view, transport, const std::string&) override { return {}; }
};

// Connections that come and go do not leave their threads behind.
TEST(SocketFront, ThreadsOfClosedConnectionsAreJoined) {
  silent_handler h;
  socket_front front;
  server_config c;
  c.socket_port = 0;
  ASSERT_TRUE(front.start(c, h));
  auto connect_and_close = [&] {
    platform::net::tcp_socket s;
    ASSERT_EQ(s.connect("127.0.0.1", front.port()), 0);
    s.close();
  };
  for (int i = 0; i < 30; ++i) connect_and_close();
  // Each accept joins the threads that ended before it; wait for the
  // closed connections' threads to end (no fixed time).
  size_t left = front.worker_count();
  for (int i = 0; i < 200 && left > 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    connect_and_close();
    left = front.worker_count();
  }
  EXPECT_LE(left, 2u);
  front.stop();
  EXPECT_EQ(front.worker_count(), 0u);
}

}  // namespace
}  // namespace gisserver
