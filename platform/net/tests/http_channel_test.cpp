#include "platform/net/http_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tcp_socket.h"

namespace platform::net {
namespace {

// A one-thread HTTP/1.1 responder: records each request and answers with a
// body made by `reply` (or not at all when `silent`).
class tiny_http_server {
 public:
  struct request {
    std::string head;
    std::string body;
  };
  std::function<std::string(const request&)> reply = [](const request& r) { return r.body; };
  bool silent = false;
  std::string status_line = "200 OK";

  tiny_http_server() {
    EXPECT_TRUE(listener_.listen("127.0.0.1", 0));
    thread_ = std::thread([this] { run(); });
  }
  ~tiny_http_server() {
    stop_ = true;
    thread_.join();
  }
  int32_t port() const { return listener_.port(); }
  std::vector<request> requests() {
    std::lock_guard<std::mutex> l(mu_);
    return requests_;
  }
  int connections() const { return connections_; }

 private:
  void run() {
    while (!stop_) {
      tcp_socket s = listener_.accept(50);
      if (!s.is_open()) continue;
      ++connections_;
      serve(s);
    }
  }
  void serve(tcp_socket& s) {
    std::string buf;
    while (!stop_) {
      size_t end = buf.find("\r\n\r\n");
      if (end == std::string::npos) {
        if (s.wait_readable(50) == wait_timeout) continue;
        uint8_t b[4096];
        long r = s.recv_some(b, sizeof b);
        if (r <= 0) return;
        buf.append(reinterpret_cast<char*>(b), static_cast<size_t>(r));
        continue;
      }
      request rq;
      rq.head = buf.substr(0, end);
      size_t len = 0;
      size_t p = rq.head.find("Content-Length: ");
      if (p != std::string::npos) len = std::stoul(rq.head.substr(p + 16));
      while (buf.size() < end + 4 + len) {
        uint8_t b[4096];
        if (s.wait_readable(2000) != wait_ready) return;
        long r = s.recv_some(b, sizeof b);
        if (r <= 0) return;
        buf.append(reinterpret_cast<char*>(b), static_cast<size_t>(r));
      }
      rq.body = buf.substr(end + 4, len);
      buf.erase(0, end + 4 + len);
      {
        std::lock_guard<std::mutex> l(mu_);
        requests_.push_back(rq);
      }
      if (silent) {
        while (!stop_ && s.wait_readable(50) != wait_error) {
          uint8_t b[64];
          if (s.wait_readable(0) == wait_ready && s.recv_some(b, sizeof b) <= 0) return;
        }
        return;
      }
      std::string body = reply(rq);
      std::string out = "HTTP/1.1 " + status_line +
                        "\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nContent-Type: application/octet-stream\r\n\r\n" + body;
      if (!s.send_all(reinterpret_cast<const uint8_t*>(out.data()), out.size(), 2000)) return;
    }
  }
  tcp_listener listener_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex mu_;
  std::vector<request> requests_;
};

std::string text(const answer_buffer& a) {
  return std::string(reinterpret_cast<const char*>(a.data.get()), a.length);
}

TEST(AnswerBuffer, GrowsByTheFixedRule) {
  answer_buffer a;
  a.begin_answer();
  EXPECT_EQ(a.capacity, 8193u);
  std::string bytes(10000, 'x');
  a.append(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(a.capacity, 16386u);
  EXPECT_EQ(a.length, 10000u);
  // A later answer keeps the capacity.
  a.begin_answer();
  EXPECT_EQ(a.capacity, 16386u);
  EXPECT_EQ(a.length, 0u);
}

TEST(HttpChannel, PostsAndPutsTheBodyToTheResource) {
  tiny_http_server srv;
  srv.reply = [](const tiny_http_server::request& r) { return "got:" + r.body; };
  http_channel ch;
  ASSERT_EQ(ch.set_target("127.0.0.1", srv.port(), "gis/srv", true), 0);
  answer_buffer ans;
  const std::string body("a\0b", 3);
  ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>(body.data()), body.size(), ans), 0);
  EXPECT_EQ(text(ans), "got:" + body);
  EXPECT_FALSE(ch.request_open());
  ch.use_put = true;
  ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>(body.data()), body.size(), ans), 0);
  auto rq = srv.requests();
  ASSERT_EQ(rq.size(), 2u);
  EXPECT_EQ(rq[0].head.rfind("POST /gis/srv HTTP/1.1", 0), 0u) << rq[0].head;
  EXPECT_EQ(rq[1].head.rfind("PUT /gis/srv HTTP/1.1", 0), 0u) << rq[1].head;
  for (const char* h : {"User-Agent: TolmGis", "Content-Type: application/octet-stream",
                        "Accept: */*", "Pragma: no-cache"})
    EXPECT_NE(rq[0].head.find(h), std::string::npos) << h;
  EXPECT_EQ(rq[1].body, body);
  // Keep-alive: both exchanges went over one connection.
  EXPECT_EQ(srv.connections(), 1);
}

TEST(HttpChannel, EmptyAndLargeAnswers) {
  tiny_http_server srv;
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  srv.reply = [&](const tiny_http_server::request& r) { return r.body == "big" ? big : ""; };
  http_channel ch;
  ch.set_target("127.0.0.1", srv.port(), "r", true);
  answer_buffer ans;
  ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("e"), 1, ans), 0);
  EXPECT_EQ(ans.length, 0u);
  ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("big"), 3, ans), 0);
  EXPECT_EQ(text(ans), big);
  // An answer past the limit fails the exchange and keeps nothing; one of
  // exactly the limit is taken.
  ch.max_answer = 299999;
  EXPECT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("big"), 3, ans), 1);
  EXPECT_EQ(ans.length, 0u);
  ch.max_answer = 300000;
  ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("big"), 3, ans), 0);
  EXPECT_EQ(text(ans), big);
}

// A loopback port that was just free: nothing listens there.
int32_t closed_port() {
  tcp_listener l;
  return l.listen("127.0.0.1", 0) ? l.port() : 0;
}

TEST(HttpChannel, FailedSendIsRetriedOnceThenReported) {
  const int32_t dead_port = closed_port();
  ASSERT_GT(dead_port, 0);
  http_channel ch;
  ASSERT_EQ(ch.set_target("127.0.0.1", dead_port, "r", true), 0);
  answer_buffer ans;
  EXPECT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("x"), 1, ans), 1);
  EXPECT_FALSE(ch.request_open());
  EXPECT_EQ(ch.sessions_started(), 2);  // one reset between the two tries
  EXPECT_EQ(ans.length, 0u);
}

// The server got the request and may have run it: it is not sent again.
TEST(HttpChannel, SilentServerFailsAfterTheIdleTimeOutWithoutASecondTry) {
  tiny_http_server srv;
  srv.silent = true;
  http_channel ch;
  ch.idle_timeout_s = 1;
  ch.set_target("127.0.0.1", srv.port(), "r", true);
  answer_buffer ans;
  EXPECT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("x"), 1, ans), 1);
  EXPECT_EQ(srv.requests().size(), 1u);
  EXPECT_EQ(ch.sessions_started(), 1);
}

// An error page is never the data: in either mode a status other than 2xx
// fails with the status named, and the page is not handed on nor sent again.
TEST(HttpChannel, AnErrorStatusIsAFailureNamingIt) {
  struct Case {
    const char* status_line;
    bool connect_mode;
    const char* error;
  } cases[] = {
      {"404 Not Found", false, "HTTP 404"}, {"500 Internal Server Error", false, "HTTP 500"},
      {"404 Not Found", true, "HTTP 404"},  {"503 Service Unavailable", true, "HTTP 503"},
      {"201 Created", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status_line) + (c.connect_mode ? " connect" : " URL"));
    tiny_http_server srv;
    srv.status_line = c.status_line;
    srv.reply = [](const tiny_http_server::request&) {
      return std::string("<html>Pagina non trovata</html>");
    };
    http_channel ch;
    answer_buffer ans;
    const bool fails = c.error[0] != '\0';
    const open_result opened = ch.set_target("127.0.0.1", srv.port(), "img/a.jpg", c.connect_mode);
    if (!c.connect_mode) {
      EXPECT_EQ(opened, fails ? open_failed : open_ok);
    } else {
      ASSERT_EQ(opened, open_ok);
      EXPECT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("x"), 1, ans), send_failed);
      EXPECT_EQ(ans.length, 0u);
    }
    EXPECT_EQ(ch.error_text(), c.error);
    EXPECT_EQ(ch.http_status(), std::stoi(c.status_line));
    EXPECT_EQ(srv.requests().size(), 1u);
  }
}

TEST(HttpChannel, UrlModeFetchesWithGet) {
  tiny_http_server srv;
  srv.reply = [](const tiny_http_server::request& r) { return r.head.substr(0, r.head.find('\r')); };
  http_channel ch;
  ASSERT_EQ(ch.set_target("127.0.0.1", srv.port(), "img/a.jpg", false), 0);
  EXPECT_EQ(ch.url(), "http://127.0.0.1:" + std::to_string(srv.port()) + "/img/a.jpg");
  answer_buffer ans;
  ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("ignored"), 7, ans), 0);
  EXPECT_EQ(text(ans), "GET /img/a.jpg HTTP/1.1");
  // With an empty host the resource is the whole URL.
  std::string url = "http://127.0.0.1:" + std::to_string(srv.port()) + "/x?y=1";
  ASSERT_EQ(ch.set_target("", 80, url, false), 0);
  EXPECT_EQ(ch.url(), url);
  ASSERT_EQ(ch.send_request(nullptr, 0, ans), 0);
  EXPECT_EQ(text(ans), "GET /x?y=1 HTTP/1.1");
  EXPECT_EQ(ch.set_target("", 80, "", false), 2);
}

TEST(HttpChannel, ConnectModeWithoutHostCannotConnect) {
  http_channel ch;
  EXPECT_EQ(ch.set_target("", 80, "r", true), 1);
}

// A failed exchange keeps libcurl's reason, a URL-mode GET that fails to
// open too; the next success clears it.
TEST(HttpChannel, FailuresSayWhyAndASuccessClearsIt) {
  const int32_t dead_port = closed_port();
  ASSERT_GT(dead_port, 0);
  http_channel ch;
  answer_buffer ans;
  ASSERT_EQ(ch.set_target("127.0.0.1", dead_port, "r", true), open_ok);
  EXPECT_EQ(ch.error_text(), "");
  EXPECT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("x"), 1, ans), send_failed);
  EXPECT_NE(ch.error_text(), "");
  EXPECT_EQ(ch.set_target("127.0.0.1", dead_port, "r", false), open_failed);
  EXPECT_NE(ch.error_text(), "");

  tiny_http_server srv;
  srv.reply = [](const tiny_http_server::request&) { return std::string("ok"); };
  ASSERT_EQ(ch.set_target("127.0.0.1", srv.port(), "r", true), open_ok);
  ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>("x"), 1, ans), send_ok);
  EXPECT_EQ(ch.error_text(), "");
}

}  // namespace
}  // namespace platform::net
