// The field viewer's pipe channels against a peer played with bare local
// pipes: the records and pairs an opening files, the handler of the last
// opening answering every pair, empty replies to requests of any content,
// and a request beyond the buffer refused with the peer dropped.
#include "fieldviewer/pipes/pipe_channels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fieldviewer/pipes/tests/pipe_peer.h"
#include "platform/base/fs.h"
#include "platform/net/local_pipe.h"

namespace velmo {
namespace {

using testing::ask_from_thread;
using testing::kSvTv2;
using testing::kTv2Sv;
using testing::path_of;

TEST(PipeChannels, OpeningsFileTwoEndsAndOnePair) {
  struct Opening {
    const char* name;
    const char* host;
    bool server_end;
  };
  struct Record {
    const char* name;
    int32_t id;
    bool is_server;
    const char* host;
  };
  const Opening openings[] = {{"sv_tv2", "localhost", false}, {"tv2_sv", "", true}};
  // The end this program makes has no host; the pipe name is the record's.
  const Record records[] = {
      {"sv_tv2_client", 1, true, ""},
      {"sv_tv2", 2, false, "localhost"},
      {"tv2_sv", 3, true, ""},
      {"tv2_sv_client", 4, false, ""},
  };
  pipe_channels channels;
  for (const Opening& o : openings)
    ASSERT_TRUE(channels.open_pipe_channels(o.name, o.host, o.server_end, nullptr, nullptr))
        << o.name;
  pipe_manager& m = channels.manager();
  EXPECT_EQ(m.endpoints.size(), std::size(records));
  for (const Record& r : records) {
    SCOPED_TRACE(r.name);
    pipe_endpoint* e = m.find_by_name(r.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(m.find_by_id(r.id), e);
    EXPECT_EQ(e->pipe_name, r.name);
    EXPECT_EQ(e->is_server, r.is_server);
    EXPECT_EQ(e->host, r.host);
    EXPECT_EQ(e->connection != nullptr, r.is_server) << "the server end holds the pair";
  }
  EXPECT_EQ(m.reply_names, (std::map<std::string, std::string>{{"sv_tv2_client", "sv_tv2"},
                                                               {"tv2_sv", "tv2_sv_client"}}));
  EXPECT_EQ(m.find_by_name("tv2"), nullptr);
  EXPECT_EQ(m.find_by_id(5), nullptr);
  // A name filed already is refused.
  EXPECT_FALSE(channels.open_pipe_channels("tv2_sv", "", true, nullptr, nullptr));
}

// What a handler saw and answered.
struct answering {
  explicit answering(std::string r = "") : reply(std::move(r)) {}
  std::string reply;
  std::mutex mu;
  std::vector<std::string> seen;  // "server|client|request"

  static void answer(void* user, const std::string& server, const std::string& client,
                     std::span<const uint8_t> request, std::vector<uint8_t>& reply) {
    auto& self = *static_cast<answering*>(user);
    std::lock_guard<std::mutex> lock(self.mu);
    self.seen.push_back(server + "|" + client + "|" + std::string(request.begin(), request.end()));
    reply.assign(self.reply.begin(), self.reply.end());
  }
};

TEST(PipeChannels, EveryPairAnswersThroughTheLastHandler) {
  answering first("first"), second("second");
  pipe_channels channels;
  ASSERT_TRUE(channels.open_pipe_channels("sv_tv2", "", false, &answering::answer, &first));
  EXPECT_EQ(channels.handler_user(), &first);
  ASSERT_TRUE(channels.open_pipe_channels("tv2_sv", "", true, &answering::answer, &second));
  EXPECT_EQ(channels.handler_user(), &second);
  EXPECT_EQ(ask_from_thread(kSvTv2, "uno", 3), "second");
  EXPECT_EQ(ask_from_thread(kTv2Sv, "due", 3), "second");
  EXPECT_TRUE(first.seen.empty());
  EXPECT_EQ(second.seen,
            (std::vector<std::string>{"sv_tv2_client|sv_tv2|uno", "tv2_sv|tv2_sv_client|due"}));
}

TEST(PipeChannels, RequestsOfAnyContentGetAnEmptyReply) {
  answering nothing;  // answers with no bytes, as the field viewer's handler
  struct Case {
    const char* what;
    pipe_message_handler handler;
    std::string request;
  } cases[] = {
      {"empty, no handler", nullptr, ""},
      {"text, no handler", nullptr, "GET_POSITION"},
      {"binary", &answering::answer, std::string("\x00\x01\xFF\x7F\x00", 5)},
      {"a full buffer", &answering::answer, std::string(1024, '\xAB')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pipe_channels channels;
    ASSERT_TRUE(channels.open_pipe_channels("tv2_sv", "", true, c.handler, &nothing));
    EXPECT_EQ(ask_from_thread(kTv2Sv, c.request, uint32_t(c.request.size())), "");
  }
  EXPECT_EQ(nothing.seen.size(), 2u) << "the handler ran where there was one";
}

TEST(PipeChannels, ARequestBeyondTheBufferDropsThePeerAndServingGoesOn) {
  answering counted("ok");
  pipe_channels channels;
  ASSERT_TRUE(channels.open_pipe_channels("tv2_sv", "", true, &answering::answer, &counted));
  EXPECT_EQ(ask_from_thread(kTv2Sv, std::string(2000, 'y'), 2000), "<none>");
  EXPECT_EQ(ask_from_thread(kTv2Sv, "", 0xFFFFFFFFu), "<none>") << "a length it never sends";
  EXPECT_EQ(ask_from_thread(kTv2Sv, "ciao", 4), "ok");
  EXPECT_EQ(counted.seen, std::vector<std::string>{"tv2_sv|tv2_sv_client|ciao"});
}

TEST(PipeChannels, CloseEndsThePairsAndRemovesTheirPipes) {
  pipe_channels channels;
  ASSERT_TRUE(channels.open_pipe_channels("sv_tv2", "", false, nullptr, nullptr));
  ASSERT_TRUE(channels.open_pipe_channels("tv2_sv", "", true, nullptr, nullptr));
  std::vector<std::string> sockets;
  for (const char* made : {"sv_tv2_client", "tv2_sv"}) {
    std::string path;
    ASSERT_TRUE(platform::net::local_pipe_socket_path(path_of(made), &path, nullptr));
    EXPECT_TRUE(platform::path_exists(path)) << made;
    sockets.push_back(path);
  }
  channels.close();
  EXPECT_TRUE(channels.manager().endpoints.empty());
  for (const std::string& s : sockets) EXPECT_FALSE(platform::path_exists(s)) << s;
  EXPECT_EQ(ask_from_thread(kTv2Sv, "x", 1).rfind("<no channel", 0), 0u);
}

}  // namespace
}  // namespace velmo
