#include "platform/net/local_pipe.h"

#include "platform/base/env.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::net {
namespace {

namespace fs = std::filesystem;

class LocalPipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lpipe-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    platform::env_set("TEMP", root_);
    dir_ = root_ + "/velmo-" + std::to_string(::geteuid()) + "/pipes";
  }
  void TearDown() override {
    platform::env_unset("TEMP");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string root_, dir_;
};

TEST_F(LocalPipeTest, PathsMapToSocketsInThePrivateFolder) {
  struct Case {
    const char* pipe_path;
    const char* socket_name;  // nullptr: refused
    const char* error_part;
  };
  const Case cases[] = {
      {"\\\\.\\PIPE\\velmo_net_pipe", "velmo_net_pipe", nullptr},
      {"\\\\localhost\\pipe\\Chan", "chan", nullptr},  // names ignore ASCII case
      {"//./PIPE/x", "x", nullptr},
      {"\\\\farhost\\PIPE\\x", nullptr, "farhost"},
      {"\\\\.\\TUBE\\x", nullptr, "Malformed"},
      {"\\.\\PIPE\\x", nullptr, "Malformed"},
      {"\\\\.\\PIPE\\", nullptr, "Invalid pipe name"},
      {"\\\\.\\PIPE\\..", nullptr, "Invalid pipe name"},
      {"\\\\.\\PIPE\\a/b", nullptr, "Invalid pipe name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pipe_path);
    std::string path, error;
    bool ok = local_pipe_socket_path(c.pipe_path, &path, &error);
    if (c.socket_name) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(path, dir_ + "/" + c.socket_name);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
  }
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  std::string path;
  EXPECT_TRUE(local_pipe_socket_path(std::string("\\\\") + host + "\\PIPE\\p", &path, nullptr));
  EXPECT_FALSE(local_pipe_socket_path("\\\\.\\PIPE\\" + std::string(200, 'n'), &path, nullptr));
}

TEST_F(LocalPipeTest, FolderIsPrivateAndALinkInItsPlaceIsRefused) {
  std::string folder, error;
  ASSERT_TRUE(local_pipe_folder(&folder, &error)) << error;
  EXPECT_EQ(folder, dir_);
  struct stat st {};
  ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  ASSERT_TRUE(local_pipe_folder(&folder, &error)) << error;
  ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);  // closed again before use

  // Someone planted a link where the folder goes.
  fs::remove(dir_);
  fs::create_directory(root_ + "/elsewhere");
  fs::create_directory_symlink(root_ + "/elsewhere", dir_);
  EXPECT_FALSE(local_pipe_folder(&folder, &error));
  EXPECT_NE(error.find("0700"), std::string::npos);
  local_pipe server;
  EXPECT_FALSE(server.create("\\\\.\\PIPE\\p", &error));
  EXPECT_TRUE(fs::is_empty(root_ + "/elsewhere"));
}

TEST_F(LocalPipeTest, OneServerPerNameAndStaleSocketFilesAreReplaced) {
  std::string error;
  local_pipe a, b;
  ASSERT_TRUE(a.create("\\\\.\\PIPE\\one", &error)) << error;
  EXPECT_FALSE(b.create("\\\\.\\PIPE\\ONE", &error));
  EXPECT_NE(error.find("already served"), std::string::npos);
  // Finding the pipe served leaves no peer behind on the live server.
  EXPECT_EQ(a.accept(false), local_pipe::accept_result::no_peer);

  // A live server whose queue of peers is full is still live: the second
  // create says so instead of waiting for a place in the queue.
  std::vector<std::unique_ptr<local_pipe>> waiting;
  for (int i = 0; i < 64; ++i) {
    auto c = std::make_unique<local_pipe>();
    if (!c->open("\\\\.\\PIPE\\one", nullptr)) break;
    waiting.push_back(std::move(c));
  }
  ASSERT_LT(waiting.size(), 64u);  // the queue did fill
  EXPECT_FALSE(b.create("\\\\.\\PIPE\\one", &error));
  EXPECT_NE(error.find("already served"), std::string::npos) << error;
  waiting.clear();

  a.close();
  EXPECT_FALSE(fs::exists(dir_ + "/one"));

  // A socket file whose server died without removing it.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string stale = dir_ + "/one";
  std::memcpy(addr.sun_path, stale.c_str(), stale.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  ASSERT_TRUE(fs::exists(stale));
  EXPECT_TRUE(b.create("\\\\.\\PIPE\\one", &error)) << error;
}

TEST_F(LocalPipeTest, ServerWritesClientReadsAndClientIsReadOnly) {
  std::string error;
  local_pipe server, client;
  EXPECT_FALSE(client.open("\\\\.\\PIPE\\talk", &error));  // no server yet
  ASSERT_TRUE(server.create("\\\\.\\PIPE\\talk", &error)) << error;
  EXPECT_EQ(server.accept(false), local_pipe::accept_result::no_peer);
  ASSERT_TRUE(client.open("\\\\.\\PIPE\\talk", &error)) << error;
  ASSERT_EQ(server.accept(true), local_pipe::accept_result::connected);

  std::string big(300000, 'z');  // more than a socket buffer: the writer must wait
  big[0] = 'a';
  std::thread writer([&] { EXPECT_EQ(server.write(big.data(), big.size()), big.size()); });
  std::string got(big.size(), '\0');
  EXPECT_EQ(client.read(got.data(), got.size()), big.size());
  writer.join();
  EXPECT_EQ(got, big);

  EXPECT_EQ(client.write("x", 1), 0u);
  server.disconnect();
  char c;
  EXPECT_EQ(client.read(&c, 1), 0u);  // the peer went: end of stream
}

TEST_F(LocalPipeTest, AWritingClientTellsTheServerAndReadsNothing) {
  std::string error;
  local_pipe server, client;
  EXPECT_FALSE(client.open_for_writing("\\\\.\\PIPE\\told", &error));  // nobody listens
  ASSERT_TRUE(server.create("\\\\.\\PIPE\\told", &error)) << error;
  ASSERT_TRUE(client.open_for_writing("\\\\.\\PIPE\\Told", &error)) << error;
  ASSERT_EQ(server.accept(true), local_pipe::accept_result::connected);
  EXPECT_EQ(client.write("activate", 8), 8u);
  EXPECT_EQ(server.write("x", 1), 0u) << "the writer takes nothing back";
  client.close();
  char got[16] = {};
  EXPECT_EQ(server.read(got, sizeof got), 8u);  // then the end of the stream
  EXPECT_STREQ(got, "activate");
}

TEST_F(LocalPipeTest, CancelEndsAWaitingAcceptAndRead) {
  std::string error;
  local_pipe server, client;
  ASSERT_TRUE(server.create("\\\\.\\PIPE\\wait", &error)) << error;
  std::atomic<bool> cancel{false};
  int code = -1;
  local_pipe::accept_result r = local_pipe::accept_result::connected;
  std::thread waiter([&] { r = server.accept(true, &cancel, &code); });
  cancel = true;
  waiter.join();
  EXPECT_EQ(r, local_pipe::accept_result::failed);
  EXPECT_EQ(code, 0);

  cancel = false;
  ASSERT_TRUE(client.open("\\\\.\\PIPE\\wait", &error));
  ASSERT_EQ(server.accept(true, &cancel), local_pipe::accept_result::connected);
  size_t n = 99;
  char buf[4];
  std::thread reader([&] { n = client.read(buf, sizeof buf, &cancel); });
  cancel = true;
  reader.join();
  EXPECT_EQ(n, 0u);
}

}  // namespace
}  // namespace platform::net
