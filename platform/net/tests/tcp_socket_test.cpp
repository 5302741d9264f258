#include "platform/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/child_process.h"

namespace platform::net {
namespace {

TEST(TcpSocket, ConnectsSendsAndReceivesExactly) {
  tcp_listener l;
  ASSERT_TRUE(l.listen("127.0.0.1", 0));
  std::thread peer([&] {
    tcp_socket s = l.accept(5000);
    uint8_t b[5];
    ASSERT_EQ(s.recv_exact(b, 5, 5000), 5u);
    for (auto& c : b) c = static_cast<uint8_t>(c + 1);
    s.send_all(b, 5, 5000);
  });
  tcp_socket c;
  ASSERT_EQ(c.connect("127.0.0.1", l.port()), connect_ok);
  ASSERT_TRUE(c.send_all(reinterpret_cast<const uint8_t*>("abcde"), 5, 5000));
  uint8_t r[6] = {};
  EXPECT_EQ(c.recv_exact(r, 6, 5000), 5u);  // the peer closes after five
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r), 5), "bcdef");
  peer.join();
}

TEST(TcpSocket, ConnectFailuresHaveTheirCodes) {
  int32_t dead;
  {
    tcp_listener l;
    ASSERT_TRUE(l.listen("127.0.0.1", 0));
    dead = l.port();
  }
  tcp_socket c;
  EXPECT_EQ(c.connect("127.0.0.1", dead), connect_refused);
  EXPECT_FALSE(c.is_open());
  EXPECT_EQ(c.connect("no-such-host.invalid", 80), connect_no_host);
  EXPECT_EQ(c.connect("", 80), connect_no_host);
  EXPECT_FALSE(c.is_open());
}

TEST(TcpSocket, WaitsTimeOutWithoutData) {
  tcp_listener l;
  ASSERT_TRUE(l.listen("127.0.0.1", 0));
  tcp_socket c;
  ASSERT_EQ(c.connect("127.0.0.1", l.port()), connect_ok);
  tcp_socket s = l.accept(5000);
  ASSERT_TRUE(s.is_open());
  EXPECT_EQ(c.wait_readable(20), wait_timeout);
  EXPECT_EQ(c.wait_writable(20), wait_ready);
  s.close();
  // A closed peer reads as readable with an end of stream.
  EXPECT_EQ(c.wait_readable(2000), wait_ready);
  uint8_t b;
  EXPECT_EQ(c.recv_some(&b, 1), 0);
  EXPECT_FALSE(l.accept(10).is_open());
}

TEST(ChildProcess, PipesExitCodesAndTermination) {
  child_process p;
  ASSERT_TRUE(p.start("/bin/sh", {"-c", "read x; echo \"got:$x:$CP_TEST\"; exit 3"},
                      {{"CP_TEST", "env"}}));
  ASSERT_TRUE(p.write_stdin("abc\n"));
  std::string line;
  ASSERT_TRUE(p.read_line(line, 5000));
  EXPECT_EQ(line, "got:abc:env");
  EXPECT_EQ(p.wait(), 3);
  EXPECT_FALSE(p.running());

  child_process q;
  ASSERT_TRUE(q.start("/bin/sleep", {"30"}));
  EXPECT_FALSE(q.read_line(line, 20));
  int status = 0;
  EXPECT_FALSE(q.try_wait(&status)) << "still running";
  EXPECT_TRUE(q.running());
  EXPECT_EQ(q.terminate(), 128 + 15);

  child_process r;
  ASSERT_TRUE(r.start("/bin/sh", {"-c", "exit 5"}));
  while (!r.try_wait(&status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(status, 5);
  EXPECT_FALSE(r.running());
  EXPECT_FALSE(r.try_wait(&status)) << "reaped once";

  // kill gives no chance to clean up: a child that ignores SIGTERM ends
  // all the same, by SIGKILL.
  child_process stubborn;
  ASSERT_TRUE(stubborn.start("/bin/sh", {"-c", "trap '' TERM; echo ready; sleep 30"}));
  ASSERT_TRUE(stubborn.read_line(line, 5000));
  EXPECT_EQ(stubborn.kill(), 128 + 9);
  EXPECT_FALSE(stubborn.running());
  EXPECT_EQ(stubborn.kill(), -1);

  child_process missing;
  ASSERT_TRUE(missing.start("/no/such/program", {}));
  EXPECT_EQ(missing.wait(), 127);
  EXPECT_FALSE(self_executable().empty());
}

}  // namespace
}  // namespace platform::net
