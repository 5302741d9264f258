#include "server/server_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/coding.h"
#include "core/hashes.h"
#include "platform/base/clock.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/process.h"
#include "platform/base/temp_dir.h"
#include "platform/net/tcp_socket.h"
#include "server/record_cipher.h"
#include "server/server_connection.h"
#include "testsupport/bytes.h"
#include "testsupport/frozen_peer.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

using testing::gisserver_process;

void point_at(server_session& s, const gisserver_process& g, const std::string& folder) {
  s.address = "127.0.0.1";
  s.port = g.port;
  s.resource = "gis";
  s.entry_number = 1;
  s.set_buffer_path(folder);
}

std::string record_file(const server_session& s, const std::string& folder,
                        int64_t process = platform::current_process_id()) {
  return folder + std::to_string(elf_hash_string(s.address)) + std::to_string(s.port) + "1-" +
         std::to_string(process) + ".server";
}

// The plain session record a file holds.
std::string plain_record(const std::string& path) {
  std::string bytes;
  if (!platform::read_file(path, bytes) || bytes.size() < 4) return {};
  return rc4_crypt(session_key(), bytes.substr(4));
}

TEST(SessionFrames, LengthCodesReachTheServer) {
  gisserver_process g;
  ASSERT_TRUE(g.start());
  server_session s;
  point_at(s, g, "");
  ASSERT_EQ(s.http.set_target(s.address, s.port, s.resource, true), 0);
  for (size_t n : {size_t(0), size_t(255), size_t(256), size_t(65536)}) {
    frame_spec hello;
    hello.code = 16;
    hello.payload.assign(n, 'z');
    std::string frame = build_frame(hello, 0, 0);
    ASSERT_GT(s.send_buffer(frame), 0) << n;
    std::string tag;
    ASSERT_TRUE(s.read_tag(tag)) << n;
    EXPECT_EQ(tag, "ver") << n;
  }
  // Reads take what the answer holds, then nothing.
  {
    frame_spec h;
    h.code = 9;
    ASSERT_GT(s.send_buffer(build_frame(h, 0, 0)), 0);
    char buf[8];
    EXPECT_EQ(s.receive(buf, 5), 5);
    EXPECT_EQ(s.receive(buf, 4), 2);
    EXPECT_EQ(s.receive(buf, 4), 0);
    // A new exchange starts reading at its own first byte.
    ASSERT_GT(s.send_buffer(build_frame(h, 0, 0)), 0);
    EXPECT_EQ(s.receive(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "ver");
  }
  // A frame whose length field lies gets no answer: the server refuses it
  // (HTTP 400), which fails the send but is not a server gone silent.
  frame_spec hello;
  hello.code = 16;
  hello.payload = "abc";
  std::string frame = build_frame(hello, 0, 0);
  frame[16] = 9;
  EXPECT_EQ(s.send_buffer(frame), 0);
  EXPECT_FALSE(s.no_answer);
  EXPECT_EQ(s.http.error_text(), "HTTP 400");
  char b[3];
  EXPECT_EQ(s.receive(b, 3), 0);
  EXPECT_EQ(g.stat("malformed"), 1);
}

TEST(SessionHello, FallsBackToTheOldHello) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--old-hello"}));
  server_session s;
  point_at(s, g, "");
  ASSERT_EQ(s.open(), 1);
  EXPECT_EQ(s.server_version, 7u);
  EXPECT_EQ(g.stat("nor"), 1);
  EXPECT_EQ(g.stat("hello9"), 1);
  EXPECT_EQ(s.capability_level, 0);
}

TEST(SessionHello, CapabilityWords) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--hello", "capv4;;capv2;ust;conn:abc.def;put"}));
  server_session s;
  point_at(s, g, "");
  ASSERT_EQ(s.open(), 1);
  EXPECT_EQ(s.capability_level, 3);
  EXPECT_TRUE(s.login_state_supported);
  EXPECT_FALSE(s.swap_large_kinds);
  EXPECT_EQ(s.announced_connections["def"], "abc");
  EXPECT_EQ(s.hello_text, "capv4;;capv2;ust;conn:abc.def;put");
  EXPECT_TRUE(s.http.use_put);
  // The hello went by POST, the open after it by PUT.
  EXPECT_EQ(g.stat("post"), 1);
  EXPECT_EQ(g.stat("put"), 1);
}

TEST(SessionHello, OldServersAndMissingServersAreRefused) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--server-version", "4", "--hello", "msc"}));
  server_session s;
  point_at(s, g, "");
  EXPECT_EQ(s.open(), 0);
  EXPECT_FALSE(s.compatible_server);
  EXPECT_EQ(s.open_server_error, 0);
  EXPECT_TRUE(s.swap_large_kinds);
  EXPECT_EQ(g.stat("open_default") + g.stat("open_fresh"), 0);
  g.stop();
  server_session gone;
  point_at(gone, g, "");
  EXPECT_EQ(gone.open(), 0);
  EXPECT_EQ(gone.open_server_error, 3);
  EXPECT_TRUE(gone.compatible_server);
}

TEST(SessionOpen, RecordFileIsWrittenPresentedAndDeleted) {
  gisserver_process g;
  ASSERT_TRUE(g.start());
  const std::string folder = g.folder();
  server_session first;
  point_at(first, g, folder);
  first.record_text = "tail";
  ASSERT_EQ(first.open(), 1);
  EXPECT_EQ(g.stat("open_default"), 1);
  const std::string path = record_file(first, folder);
  EXPECT_EQ(first.record_path, path);
  std::string plain = plain_record(path);
  ASSERT_EQ(plain.size(), 9u + 14 + 4);
  EXPECT_EQ(std::stoul(plain.substr(0, 9)), first.session_id);
  EXPECT_EQ(plain.substr(23), "tail");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A second session object of the same endpoint presents the file and
  // resumes the session id.
  server_session second;
  point_at(second, g, folder);
  second.record_text = "tail";
  ASSERT_EQ(second.open(), 1);
  EXPECT_EQ(second.session_id, first.session_id);
  EXPECT_EQ(g.stat("open_resumed"), 1);

  // A second process of the same account keeps its own record: it opens a
  // session of its own and leaves this one's file as it is.
  const std::string before = plain_record(path);
  platform::net::child_process child;
  ASSERT_TRUE(child.start(platform::net::self_executable(),
                          {"--gtest_filter=SessionOpen.SecondProcessKeepsItsOwnRecord"},
                          {{"VELMO_TEST_KEEP_ENV", "1"},
                           {"VELMO_TEST_SECOND", folder + ";" + std::to_string(g.port) + ";" +
                                                     std::to_string(first.session_id)}}));
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(g.stat("open_resumed"), 1);
  EXPECT_EQ(g.stat("open_default"), 2);
  EXPECT_EQ(plain_record(path), before);
  ASSERT_EQ(first.open(), 1) << "the first process's session was taken";
  EXPECT_EQ(first.session_id, second.session_id);
  EXPECT_EQ(g.stat("open_resumed"), 2);

  // An orderly close deletes the file; the next open starts afresh.
  EXPECT_TRUE(second.close());
  EXPECT_EQ(second.session_id, 0u);
  EXPECT_FALSE(platform::path_exists(path));
  EXPECT_EQ(g.stat("close"), 2) << "the second process's and this one";
  ASSERT_EQ(second.open(), 1);
  EXPECT_EQ(g.stat("open_default"), 3);
  EXPECT_NE(second.session_id, first.session_id);
}

TEST(SessionOpen, SecondProcessKeepsItsOwnRecord) {
  const std::string spec = platform::env_get("VELMO_TEST_SECOND");
  if (spec.empty()) GTEST_SKIP() << "run by RecordFileIsWrittenPresentedAndDeleted";
  std::vector<std::string> parts = split_keep_empty(spec, ";");
  ASSERT_EQ(parts.size(), 3u);
  server_session s;
  s.address = "127.0.0.1";
  s.port = string_to_int(parts[1]);
  s.resource = "gis";
  s.entry_number = 1;
  s.record_text = "tail";
  s.set_buffer_path(parts[0]);
  ASSERT_EQ(s.open(), 1);
  EXPECT_NE(s.session_id, static_cast<uint32_t>(std::stoul(parts[2])));
  EXPECT_EQ(s.record_path, record_file(s, parts[0]));
  // Its orderly end removes its own file only.
  EXPECT_TRUE(s.close());
  EXPECT_FALSE(platform::path_exists(s.record_path));
}

// A server that takes the connection and never answers: the first
// exchanges (hello and open, catalogue and login) give up within the
// open-wait limit, however long the caller's own deadline or the idle
// time-out, and the request that may have reached it is not sent twice.
// The bound is counted: one connection, each try at most half the limit.
TEST(SessionOpen, AServerThatNeverAnswersEndsTheFirstExchangesWithinTheOpenWaitLimit) {
  testing::scoped_env idle("VELMO_HTTP_IDLE_TIMEOUT", "60");
  testing::scoped_env wait("VELMO_OPEN_WAIT_LIMIT", "1");
  gisserver_process g;
  ASSERT_TRUE(g.start());
  struct Case {
    const char* what;
    bool frozen_at_open;  // else once the session is open, before the login
    int64_t caller_deadline_s;
  } cases[] = {
      {"hello, no deadline of the caller", true, 0},
      {"hello, the caller's deadline later", true, 120},
      {"login", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::frozen_peer peer(c.frozen_at_open ? 0 : g.port);
    ASSERT_NE(peer.port(), 0);
    server_session s;
    s.address = "127.0.0.1";
    s.port = peer.port();
    s.resource = "gis";
    s.set_buffer_path("");
    session_deadline caller(
        s, c.caller_deadline_s ? platform::now_ms() + c.caller_deadline_s * 1000 : 0);
    const int64_t callers = s.deadline_ms;
    if (c.frozen_at_open) {
      EXPECT_EQ(s.open(), open_not_opened);
      EXPECT_EQ(s.open_server_error, open_error_no_hello);
      EXPECT_NE(s.open_error_text, "");
    } else {
      ASSERT_EQ(s.open(), open_opened);
      peer.freeze();
      EXPECT_NE(s.load_settings("app2", "USER=bianchi;PASS=pw2"), login_ok);
    }
    EXPECT_TRUE(s.no_answer);
    EXPECT_GT(s.http.try_timeout_ms, 0);
    EXPECT_LE(s.http.try_timeout_ms, 500);
    EXPECT_EQ(peer.taken(), 1) << "a request the server may have got went again";
    EXPECT_EQ(s.deadline_ms, callers) << "the caller's deadline is back";
  }
}

// A peer on a raw TCP socket that answers hellos with version 7 and an open
// with session 42 and the given rest of the open answer (after the length).
class open_peer {
 public:
  explicit open_peer(std::string open_rest) {
    EXPECT_TRUE(listener_.listen("127.0.0.1", 0));
    thread_ = std::thread([this, rest = std::move(open_rest)] { serve(rest); });
  }
  ~open_peer() { thread_.join(); }
  int32_t port() const { return listener_.port(); }

 private:
  void serve(const std::string& rest) {
    platform::net::tcp_socket s = listener_.accept(10000);
    for (bool opened = false; s.is_open() && !opened;) {
      uint8_t head[16];
      if (s.recv_exact(head, 16, 10000) != 16 || head[15] > 3) return;
      const size_t field = head[15] == 3 ? 4 : head[15];
      uint8_t len[4] = {0, 0, 0, 0};
      if (s.recv_exact(len, field, 10000) != field) return;
      std::string body(6 + size_t(decode_fixed32(len)), '\0');
      if (s.recv_exact(reinterpret_cast<uint8_t*>(body.data()), body.size(), 10000) != body.size())
        return;
      opened = body[0] == 1;
      std::string answer = opened ? std::string("tol") + testing::le32(42) + rest
                                  : std::string("ver") + testing::le32(7);
      if (!s.send_all(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), 10000))
        return;
    }
  }
  platform::net::tcp_listener listener_;
  std::thread thread_;
};

// An open whose answer carries no server text still leaves a record of this
// session, never an older session's file to be presented next time.
TEST(SessionOpen, RecordFileFollowsAnOpenWithoutServerText) {
  platform::temp_dir dir;
  const std::string folder = dir.path() + "/";
  struct {
    const char* what;
    std::string rest;  // u32 length, then that many bytes
    bool file;
  } cases[] = {
      {"empty server text", testing::le32(6) + testing::le32(0) + std::string(2, '\0'), true},
      {"no server text at all", testing::le32(4) + testing::le32(0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_peer peer(c.rest);
    server_session s;
    s.http_mode = false;
    s.address = "127.0.0.1";
    s.port = peer.port();
    s.entry_number = 1;
    s.record_text = "tail";
    s.set_buffer_path(folder);
    const std::string path = record_file(s, folder);
    // The file of an earlier session of this endpoint.
    ASSERT_TRUE(platform::write_file_atomic(
        path, testing::le32(27) + rc4_crypt(session_key(), "000000111" "12345678901234" "tail")));
    ASSERT_EQ(s.open(), 1);
    EXPECT_EQ(s.session_id, 42u);
    EXPECT_EQ(platform::path_exists(path), c.file);
    if (c.file) {
      EXPECT_EQ(plain_record(path), "000000042tail");
    }
  }
}

TEST(SessionOpen, WithoutBufferFolderNoFileIsUsed) {
  gisserver_process g;
  ASSERT_TRUE(g.start());
  server_session s;
  point_at(s, g, "");
  ASSERT_EQ(s.open(), 1);
  uint32_t id = s.session_id;
  ASSERT_EQ(s.open(), 1);
  EXPECT_NE(s.session_id, id);
  EXPECT_EQ(g.stat("open_default"), 2);
  for (const auto& e : std::filesystem::directory_iterator(g.folder()))
    EXPECT_FALSE(ends_with(e.path().string(), ".server")) << e.path();
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_FALSE(ends_with(e.path().string(), ".server")) << e.path();
}

TEST(SessionOpen, TmpdirNamesThePrivateFolder) {
  server_session s;
  s.set_buffer_path("tmpdir");
  const std::string tmp = platform::env_get("TMPDIR");
  ASSERT_FALSE(s.buffer_folder().empty());
  EXPECT_TRUE(starts_with(s.buffer_folder(), tmp)) << s.buffer_folder();
  EXPECT_EQ(s.buffer_folder().back(), '/');
  EXPECT_EQ(std::filesystem::status(s.buffer_folder()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  s.set_buffer_path("");
  EXPECT_EQ(s.buffer_folder(), "");
}

}  // namespace
}  // namespace velmo
