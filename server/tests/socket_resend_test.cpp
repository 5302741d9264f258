#include <gtest/gtest.h>

#include <thread>

#include "platform/net/tcp_socket.h"
#include "server/request_frame.h"
#include "server/server_session.h"

namespace velmo {
namespace {

// A peer that drops the first connection in the middle of a frame: the
// frame must arrive whole on the second connection, never its tail alone.
TEST(SocketResend, WholeFrameGoesAgainOnTheNewConnection) {
  platform::net::tcp_listener l;
  ASSERT_TRUE(l.listen("127.0.0.1", 0));
  frame_spec spec;
  spec.code = 3;
  spec.payload.assign(16u << 20, '\0');
  for (size_t i = 0; i < spec.payload.size(); ++i) spec.payload[i] = static_cast<char>(i % 251);
  std::string received;
  std::thread peer([&] {
    platform::net::tcp_socket first = l.accept(10000);
    ASSERT_TRUE(first.is_open());
    ASSERT_EQ(first.wait_readable(10000), platform::net::wait_ready);
    uint8_t some[1000];
    first.recv_exact(some, sizeof some, 10000);
    first.close();  // unread bytes left: the peer's stack resets the stream
    platform::net::tcp_socket second = l.accept(10000);
    ASSERT_TRUE(second.is_open());
    received.resize(16 + 4 + 6 + spec.payload.size());
    received.resize(second.recv_exact(reinterpret_cast<uint8_t*>(received.data()),
                                      received.size(), 10000));
  });
  server_session s;
  s.http_mode = false;
  s.address = "127.0.0.1";
  s.port = l.port();
  s.session_id = 77;
  ASSERT_EQ(s.connect_socket(), 0);
  std::string frame = build_frame(spec, s.session_id, 1234);
  EXPECT_EQ(s.send_buffer(frame), static_cast<int32_t>(frame.size()));
  peer.join();
  EXPECT_EQ(received.size(), frame.size());
  EXPECT_TRUE(received == frame);
  EXPECT_EQ(s.session_id, 77u);
}

}  // namespace
}  // namespace velmo
