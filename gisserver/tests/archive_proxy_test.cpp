// Remote archives against the GIS server's archive proxy.
#include "gisserver/archive_proxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "core/bin_store.h"
#include "platform/net/child_process.h"
#include "platform/net/tcp_socket.h"
#include "server/archive_files.h"
#include "server/archive_store.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "testsupport/bytes.h"
#include "testsupport/files.h"
#include "testsupport/gisserver.h"
#include "testsupport/archive_request.h"

namespace gisserver {
namespace {

namespace fs = std::filesystem;
using velmo::archive;
using velmo::archive_data;
using velmo::bin_store;

using velmo::testing::be32;
using velmo::testing::slurp;
using velmo::testing::spit;

std::string text(const std::vector<uint8_t>& v) { return velmo::testing::bytes_of(v); }
std::string rmi_text(const std::string& s) { return std::string(1, '\0') + be32(uint32_t(s.size())) + s; }
std::string rmi_int(int32_t v) { return std::string(1, '\3') + be32(uint32_t(v)); }

bin_store request(const std::string& name, const std::string& content, const std::string* note) {
  return velmo::testing::archive_request(name, content, note);
}

// One HTTP exchange served by hand: keeps the request body, answers `reply`.
class fake_proxy {
 public:
  explicit fake_proxy(std::string reply) : reply_(std::move(reply)) {
    EXPECT_TRUE(listener_.listen("127.0.0.1", 0));
    thread_ = std::thread([this] { serve(); });
  }
  ~fake_proxy() { thread_.join(); }
  int32_t port() const { return listener_.port(); }
  const std::string& body() const { return body_; }  // after the exchange

 private:
  void serve() {
    platform::net::tcp_socket s = listener_.accept(30000);
    std::string in;
    uint8_t c;
    while (in.find("\r\n\r\n") == std::string::npos && s.recv_exact(&c, 1, 30000) == 1)
      in += char(c);
    size_t at = in.find("Content-Length: ");
    size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
    body_.assign(length, '\0');
    body_.resize(s.recv_exact(reinterpret_cast<uint8_t*>(body_.data()), length, 30000));
    std::string out = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Connection: close\r\nContent-Length: " +
                      std::to_string(reply_.size()) + "\r\n\r\n" + reply_;
    s.send_all(reinterpret_cast<const uint8_t*>(out.data()), out.size(), 30000);
  }

  std::string reply_;
  std::string body_;
  platform::net::tcp_listener listener_;
  std::thread thread_;
};

class ArchiveProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    fs::create_directories(root_ / "proxy");
    fs::create_directories(root_ / "seq");
    proxy_ = std::make_unique<archive_proxy>((root_ / "proxy").string());
    ASSERT_TRUE(proxy_->start("127.0.0.1", 0, "rmi"));
    auto seq = std::make_shared<velmo::archive_sequence>();
    seq->folder = (root_ / "seq").string() + "/";
    seq->ready = true;
    a_.name = "storage:fotocampo";
    a_.store_path = "fotocampo/";
    a_.max_files_dir = 1000;
    a_.data_file_ext = ".jpg";
    a_.sequence = seq;
    a_.remote = true;
    a_.proxy_host = "127.0.0.1";
    a_.proxy_port = proxy_->port();
    a_.proxy_resource = "rmi";
  }
  void TearDown() override { proxy_.reset(); }
  fs::path proxied(const std::string& rel) const { return root_ / "proxy" / rel; }

  platform::temp_dir dir_;
  fs::path root_;
  std::unique_ptr<archive_proxy> proxy_;
  archive a_;
};

TEST_F(ArchiveProxyTest, StoreAndFetchThroughTheProxy) {
  const std::string note = "nota";
  bin_store r = request("foto.jpg", "JPEGDATA", &note);
  int32_t n = 0;
  std::string error;
  ASSERT_EQ(velmo::archive_store(a_, r, n, "tablet", &error), velmo::kArchiveOk) << error;
  ASSERT_EQ(n, 1);
  EXPECT_EQ(slurp(proxied("fotocampo/1000/1.jpg")), "JPEGDATA");
  // The remote record carries no length in front: it starts with the name.
  const std::string info = slurp(proxied("fotocampo/1000/inf1.dat"));
  EXPECT_EQ(info.substr(0, 10), std::string("\x08\x00", 2) + "foto.jpg");

  archive_data d;
  std::string name, date, origin;
  ASSERT_EQ(velmo::archive_fetch_data(a_, 1, d, &name, &date, &origin), velmo::kArchiveOk);
  EXPECT_EQ(text(d.content), "JPEGDATA");
  EXPECT_EQ(name, "foto.jpg");
  EXPECT_EQ(origin, "tablet");
  EXPECT_EQ(date.size(), 14u);
  EXPECT_EQ(text(d.block1), "nota");
  EXPECT_EQ(velmo::archive_fetch_data(a_, 2, d, &name, &date, &origin), velmo::kArchiveMissing);

  // The information file exists: the number is refused.
  a_.external_ids = true;
  bin_store again = request("altra.jpg", "X", nullptr);
  n = 1;
  EXPECT_EQ(velmo::archive_store(a_, again, n, "tablet"), velmo::kArchiveDuplicate);
  // Data without information file, fetched with external ids.
  spit(proxied("fotocampo/1000/7.jpg"), "EXT");
  ASSERT_EQ(velmo::archive_fetch_data(a_, 7, d, &name, &date, &origin), velmo::kArchiveOk);
  EXPECT_EQ(text(d.content), "EXT");
  EXPECT_EQ(origin, "UNKNOWN");

  a_.fetch_by_name = true;
  ASSERT_EQ(velmo::archive_fetch(a_, "1000/1.jpg", d, &date, &origin), velmo::kArchiveOk);
  EXPECT_EQ(text(d.content), "JPEGDATA");
  EXPECT_EQ(velmo::archive_fetch(a_, "../segreto", d, &date, &origin), velmo::kArchiveBadName);
}

TEST_F(ArchiveProxyTest, ProxyErrorsReachTheCaller) {
  // An error value (246) gives its message; a failed read leaves a u32 0.
  bin_store out(0);
  std::string error;
  EXPECT_FALSE(velmo::archive_read(a_, "fotocampo/nessuno.jpg", out, &error));
  EXPECT_EQ(error, "Cannot read fotocampo/nessuno.jpg");
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out.get_int(), 0);
  EXPECT_FALSE(velmo::archive_exists(a_, "fotocampo/nessuno.jpg", false, &error));

  // A write the proxy cannot make: the store fails and says why.
  a_.external_ids = true;
  fs::create_directories(proxied("fotocampo/1000/inf5.dat"));
  bin_store r = request("foto.jpg", "DATA", nullptr);
  int32_t n = 5;
  EXPECT_EQ(velmo::archive_store(a_, r, n, "tablet", &error), velmo::kArchiveWriteFailed);
  EXPECT_EQ(error, "Cannot write fotocampo/1000/inf5.dat");
}

TEST_F(ArchiveProxyTest, TransportFailuresAndStrangeReplies) {
  std::string error;
  {
    fake_proxy fake("B");  // a type nobody asked for
    a_.proxy_port = fake.port();
    EXPECT_FALSE(velmo::archive_exists(a_, "fotocampo/x", false, &error));
    EXPECT_EQ(error, "Unknown response");
    // The call as it goes on the wire.
    EXPECT_EQ(fake.body(), rmi_text("tarnojsdwn_rmi") + rmi_text("checkFile") + rmi_int(1) +
                               rmi_text("fotocampo/x"));
  }
  {
    fake_proxy fake("");  // an empty reply
    a_.proxy_port = fake.port();
    bin_store out(0);
    EXPECT_FALSE(velmo::archive_read(a_, "fotocampo/x", out, &error));
    EXPECT_EQ(error, "Unknown response");
    EXPECT_EQ(out.size(), 4u);
  }
  {
    fake_proxy fake(std::string("\x33\x00\x00\x00\x09" "abc", 8));  // array cut short
    a_.proxy_port = fake.port();
    bin_store out(0);
    EXPECT_FALSE(velmo::archive_read(a_, "fotocampo/x", out, &error));
    EXPECT_EQ(error, "Unknown response");
  }
  // Nobody listens.
  int32_t closed_port;
  {
    platform::net::tcp_listener l;
    ASSERT_TRUE(l.listen("127.0.0.1", 0));
    closed_port = l.port();
  }
  a_.proxy_port = closed_port;
  const std::string bytes = "x";
  EXPECT_FALSE(velmo::archive_write(a_, "fotocampo/x", reinterpret_cast<const uint8_t*>(bytes.data()),
                                    1, false, &error));
  EXPECT_EQ(error, "Raster proxy http call failed");
}

TEST_F(ArchiveProxyTest, ProxyKeepsPathsInsideItsFolder) {
  struct Case {
    std::string path;
    std::string reply;
  };
  spit(proxied("dentro.txt"), "ok");
  spit(root_ / "fuori.txt", "no");
  const std::string refused_prefix = std::string(1, char(0xF6));
  const Case cases[] = {
      {"dentro.txt", std::string("\x07\x01", 2)},
      {"/dentro.txt", std::string("\x07\x01", 2)},      // leading separator dropped
      {"C:\\dentro.txt", std::string("\x07\x01", 2)},   // drive dropped
      {"./sub/../dentro.txt", ""},                       // ".." refused
      {"../fuori.txt", ""},
      {"..\\fuori.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reply = proxy_->answer(rmi_text("tarnojsdwn_rmi") + rmi_text("checkFile") +
                                       rmi_int(1) + rmi_text(c.path));
    if (c.reply.empty())
      EXPECT_EQ(reply.substr(0, 1), refused_prefix);
    else
      EXPECT_EQ(reply, c.reply);
  }
  // A refused write writes nothing.
  bin_store call(0);
  call.put_rmi_call("tarnojsdwn_rmi", "writeBytes", 3);
  call.put_rmi_string("../fuori.txt");
  call.put_rmi_bytes("yes", 3);
  call.put_rmi_int(3);
  std::string reply = proxy_->answer(velmo::testing::bytes_of(call));
  EXPECT_EQ(reply.substr(0, 1), refused_prefix);
  EXPECT_EQ(slurp(root_ / "fuori.txt"), "no");
}

TEST_F(ArchiveProxyTest, ProxyAnswersBadCallsWithErrors) {
  const std::string error_type = std::string(1, char(0xF6));
  const std::string calls[] = {
      "",                                                              // nothing
      rmi_text("tarnojsdwn_rmi") + rmi_text("checkFile"),              // no count
      rmi_text("altro_rmi") + rmi_text("checkFile") + rmi_int(1) + rmi_text("x"),
      rmi_text("tarnojsdwn_rmi") + rmi_text("deleteFile") + rmi_int(1) + rmi_text("x"),
      rmi_text("tarnojsdwn_rmi") + rmi_text("writeBytes") + rmi_int(3) + rmi_text("x") +
          rmi_int(5),                                                  // not a byte array
  };
  for (const std::string& c : calls) EXPECT_EQ(proxy_->answer(c).substr(0, 1), error_type);

  // readBytes honours offset and count.
  spit(proxied("file.bin"), "0123456789");
  bin_store call(0);
  call.put_rmi_call("tarnojsdwn_rmi", "readBytes", 3);
  call.put_rmi_string("file.bin");
  call.put_rmi_long(2);
  call.put_rmi_int(5);
  std::string reply = proxy_->answer(velmo::testing::bytes_of(call));
  EXPECT_EQ(reply, std::string("\x33\x00\x00\x00\x05", 5) + "23456");
}

TEST_F(ArchiveProxyTest, ServeCommandAnswersTheArchiveProxy) {
  const std::string program = velmo::testing::gisserver_program();
  const std::string db = (root_ / "gis.db").string();
  const std::vector<std::pair<std::string, std::string>> env = {
      {"VELMO_REGISTRY", (root_ / "registry").string()}};
  platform::net::child_process init;
  ASSERT_TRUE(init.start(program, {"init", db}, env));
  ASSERT_EQ(init.wait(), 0);

  fs::create_directories(root_ / "served");
  platform::net::child_process serve;
  ASSERT_TRUE(serve.start(program,
                          {"serve", db, "--listen", "127.0.0.1:0", "--archive-proxy",
                           (root_ / "served").string()},
                          env));
  std::string line;
  int32_t port = 0;
  while (port == 0 && serve.read_line(line, 30000)) {
    if (line.rfind("archive 127.0.0.1:", 0) == 0) port = std::stoi(line.substr(18));
  }
  ASSERT_GT(port, 0) << "no archive proxy line";
  EXPECT_EQ(line, "archive 127.0.0.1:" + std::to_string(port) + "/rmi");

  a_.proxy_port = port;
  bin_store r = request("mappa.tif", "TIFF", nullptr);
  int32_t n = 0;
  std::string error;
  ASSERT_EQ(velmo::archive_store(a_, r, n, "console", &error), velmo::kArchiveOk) << error;
  EXPECT_EQ(slurp(root_ / "served" / "fotocampo" / "1000" / (std::to_string(n) + ".jpg")), "TIFF");
  EXPECT_EQ(serve.terminate(), 0);
}

}  // namespace
}  // namespace gisserver
