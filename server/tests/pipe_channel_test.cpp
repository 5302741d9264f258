#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/base/env.h"
#include "server/pipe_manager.h"
#include "core/coding.h"
#include "platform/base/temp_dir.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;


class PipeChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    ASSERT_FALSE(dir_.path().empty());
    temp_ = std::make_unique<testing::scoped_env>("TEMP", root_.string());
  }
  void TearDown() override { temp_.reset(); }
  // Where the socket of a pipe lives.
  static std::string socket_file(const std::string& pipe_name) {
    std::string path;
    platform::net::local_pipe_socket_path(pipe_path("", pipe_name), &path, nullptr);
    return path;
  }
  platform::temp_dir dir_;
  fs::path root_;
  std::unique_ptr<testing::scoped_env> temp_;
};

// The other program of a request exchange: it serves the reply pipe and
// reads the channel pipe.
struct peer {
  pipe_endpoint reply;    // server side of the reply pipe
  pipe_endpoint channel;  // client side of the served endpoint

  peer(const std::string& channel_pipe, const std::string& reply_pipe) {
    reply.pipe_name = reply_pipe;
    reply.is_server = true;
    channel.pipe_name = channel_pipe;
  }

  // One request; returns the answer, or "<none>" when the channel ended first.
  std::string ask(const std::string& request, uint32_t announced_length) {
    if (!reply.server_handle_open && !reply.open()) return "<no reply pipe>";
    if (!channel.open()) return "<no channel>";
    uint8_t word[4];
    if (channel.read(word, 4) != 4 || decode_fixed32(word) != kPipeReadyMarker) return "<no marker>";
    if (!reply.connect()) return "<no reply peer>";
    encode_fixed32(word, announced_length);
    reply.write(word, 4);
    reply.write(request.data(), uint32_t(request.size()));
    std::string answer = "<none>";
    if (channel.read(word, 4) == 4) {
      answer.assign(decode_fixed32(word), '\0');
      answer.resize(channel.read(answer.data(), uint32_t(answer.size())));
    }
    reply.disconnect();
    channel.disconnect();
    return answer;
  }
};

// Upper-cases the request and prefixes the link value.
void upper_handler(pipe_handler_control& control) {
  pipe_connection& c = *control.context;
  std::string out = std::to_string(c.link_value) + ":";
  for (uint32_t i = 0; i < c.request_length; ++i) out += char(std::toupper(c.request[i]));
  size_t n = std::min(out.size(), c.response.size());
  std::memcpy(c.response.data(), out.data(), n);
  c.response_length = uint32_t(n);
  control.done = 1;
}

TEST(PipePath, DefaultsForHostAndName) {
  EXPECT_EQ(pipe_path("", ""), "\\\\.\\PIPE\\velmo_net_pipe");
  EXPECT_EQ(pipe_path("hostA", "chan"), "\\\\hostA\\PIPE\\chan");
}

TEST_F(PipeChannelTest, EmptyManagerTouchesNoPipe) {
  { pipe_manager m; }
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(PipeChannelTest, RemoteHostIsRefusedWithAClearError) {
  pipe_manager m;
  ASSERT_EQ(m.add_endpoint("far", "chan", "farhost", true), 1);
  pipe_endpoint* e = m.find("far");
  EXPECT_FALSE(e->open());
  EXPECT_FALSE(e->server_handle_open);
  EXPECT_NE(e->error_text.find("farhost"), std::string::npos) << e->error_text;
  e->is_server = false;
  EXPECT_FALSE(e->open());
  EXPECT_NE(e->error_text.find("farhost"), std::string::npos);
}

TEST_F(PipeChannelTest, ManagerIdsNamesAndLinkRefusals) {
  pipe_manager m;
  EXPECT_EQ(m.add_endpoint("a", "pa", "", true), 1);
  EXPECT_EQ(m.add_endpoint("b", "pb", "", false), 2);
  EXPECT_EQ(m.add_endpoint("a", "other", "", true), 0);  // name taken
  EXPECT_EQ(m.find(2), m.find("b"));
  EXPECT_EQ(m.find("b")->id, 2);
  EXPECT_FALSE(m.link("a", "missing", 1, nullptr));
  EXPECT_FALSE(m.link("b", "a", 1, nullptr));  // a client endpoint waits for nobody
  EXPECT_TRUE(m.link("a", "b", 1, nullptr));
  EXPECT_FALSE(m.link("a", "b", 1, nullptr));  // linked already
  EXPECT_EQ(m.reply_names.at("a"), "b");
  ASSERT_TRUE(fs::exists(socket_file("pa")));
  m.clear();
  EXPECT_TRUE(m.endpoints.empty());
  EXPECT_FALSE(fs::exists(socket_file("pa")));  // the server's socket file went with it
}

TEST_F(PipeChannelTest, SendExchangeGivesEachPeerTheOutgoingMessage) {
  pipe_manager m;
  m.add_endpoint("out", "news", "", true);
  m.add_endpoint("unused", "nothing", "", false);
  ASSERT_TRUE(m.link("out", "unused", 0, nullptr));
  pipe_connection* c = m.find("out")->connection.get();

  for (const std::string& message : {std::string("ciao"), std::string(), std::string(5000, 'q')}) {
    c->set_outgoing(message.data(), uint32_t(message.size()));
    std::string got = "<unset>";
    std::thread reader([&] {
      pipe_endpoint client;
      client.pipe_name = "news";
      if (!client.open()) return;
      uint8_t word[4];
      if (client.read(word, 4) != 4) return;
      got.assign(decode_fixed32(word), '\0');
      got.resize(client.read(got.data(), uint32_t(got.size())));
      char extra;
      if (client.read(&extra, 1) != 0) got += "<more>";  // nothing after the message
    });
    reader.join();
    EXPECT_EQ(got, message);
  }
}

TEST_F(PipeChannelTest, RequestExchangeFromAnotherThread) {
  pipe_manager m;
  m.add_endpoint("srv", "chan", "", true);
  m.add_endpoint("rep", "answers", "", false);
  ASSERT_TRUE(m.link("srv", "rep", 1, upper_handler, 7));

  std::string answers[3];
  std::thread client([&] {
    peer p("chan", "answers");
    answers[0] = p.ask("ciao", 4);
    answers[1] = p.ask(std::string(1027, 'x'), 1027);  // the largest request
    answers[2] = p.ask("", 0);
  });
  client.join();
  EXPECT_EQ(answers[0], "7:CIAO");
  // 2 + 1027 bytes do not fit the response: it holds at most 1024.
  EXPECT_EQ(answers[1], "7:" + std::string(1022, 'X'));
  EXPECT_EQ(answers[2], "7:");
}

TEST_F(PipeChannelTest, OversizedRequestIsRefusedAndServingGoesOn) {
  pipe_manager m;
  m.add_endpoint("srv", "chan", "", true);
  m.add_endpoint("rep", "answers", "", false);
  std::atomic<int> calls{0};
  ASSERT_TRUE(m.link("srv", "rep", 1, [&](pipe_handler_control& control) {
    ++calls;
    upper_handler(control);
  }));
  std::string refused, served;
  std::thread client([&] {
    peer p("chan", "answers");
    refused = p.ask(std::string(2000, 'y'), 2000);
    served = p.ask("ok", 2);
  });
  client.join();
  EXPECT_EQ(refused, "<none>");
  EXPECT_EQ(served, "0:OK");
  EXPECT_EQ(calls, 1);
}

TEST_F(PipeChannelTest, StopWhileWaitingForAPeerEndsCleanly) {
  auto m = std::make_unique<pipe_manager>();
  m->add_endpoint("srv", "chan", "", true);
  m->add_endpoint("rep", "answers", "", false);
  ASSERT_TRUE(m->link("srv", "rep", 1, upper_handler));
  pipe_connection* c = m->find("srv")->connection.get();
  ASSERT_TRUE(fs::exists(socket_file("chan")));
  c->stop_thread();
  EXPECT_EQ(c->thread_control.stopped, 1);
  EXPECT_EQ(c->thread_control.stopping, 0);
  m.reset();  // frees everything after the thread ended
  EXPECT_FALSE(fs::exists(socket_file("chan")));
}

TEST_F(PipeChannelTest, StopWhileAPeerWaitsEndsCleanly) {
  // The reply endpoint comes first in id order, so the thread still reads
  // through it while clear walks the endpoints.
  pipe_manager m;
  m.add_endpoint("rep", "answers", "", false);
  m.add_endpoint("srv", "chan", "", true);
  ASSERT_TRUE(m.link("srv", "rep", 1, upper_handler));

  // The peer connects and then never sends its request.
  pipe_endpoint reply, channel;
  reply.pipe_name = "answers";
  reply.is_server = true;
  channel.pipe_name = "chan";
  ASSERT_TRUE(reply.open());
  ASSERT_TRUE(channel.open());
  uint8_t word[4];
  ASSERT_EQ(channel.read(word, 4), 4u);
  EXPECT_EQ(decode_fixed32(word), kPipeReadyMarker);
  ASSERT_TRUE(reply.connect());

  m.clear();
  EXPECT_EQ(channel.read(word, 4), 0u);  // the peer sees the end, no answer
}

}  // namespace
}  // namespace velmo
