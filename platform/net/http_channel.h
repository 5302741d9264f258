// A small blocking HTTP client that carries one request body to a server and
// hands back the whole response body, over libcurl.
//
// Connect mode posts (or puts) the body to http://host:port/resource; URL mode
// fetches a URL with GET at the time the request is opened, as the system's
// raster and archive callers expect. Every exchange opens a request and closes
// it at its end; the session (the libcurl handle, its connection cache and
// cookies) lives until reset_session() or destruction, so keep-alive
// connections are reused between exchanges. The proxy comes from the
// environment (http_proxy, no_proxy) as a preconfigured system proxy would;
// loopback hosts are always reached directly.
//
// Time-outs: connecting fails after `connect_timeout_s`, and a transfer that
// receives nothing for `idle_timeout_s` fails; both default to 60 seconds.
// The idle time is judged on the speed of the last seconds, so it cannot
// end a try sooner than about six seconds after the request went out;
// `try_timeout_ms`, when not 0, ends each try that long after it began.
// An answer longer than `max_answer` bytes (default 2^31 - 1, what the
// 32-bit answer lengths hold) fails the exchange instead of being kept, and
// so does an answer whose HTTP status is not 2xx (its body is an error
// page, never the data).
//
// One channel serves one exchange at a time; it is not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::net {

// The answer of an exchange. The buffer only grows: it keeps its capacity
// from one exchange to the next. Growth follows a fixed rule so that callers
// that size their own reads see the same capacities every time: a buffer
// smaller than 8,193 bytes is replaced by one of twice its capacity (at least
// 8,193) before the first byte, and whenever the capacity is below the bytes
// held plus 8,192 it grows to the larger of twice the capacity and the bytes
// held plus 8,192. Bytes arrive in pieces of at most 8,191.
struct answer_buffer {
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  uint32_t capacity = 0;

  // Empties the buffer for a new answer (length 0), growing it as above.
  void begin_answer();
  // Appends bytes by the piece and growth rule.
  void append(const uint8_t* bytes, size_t n);
};

// Results of http_channel::open_request and set_target.
enum open_result : int {
  open_ok = 0,
  open_no_connection = 1,  // no host in connect mode, or no session
  open_failed = 2,         // the request cannot be opened (URL mode: the GET failed)
};

// Results of http_channel::send_request.
enum send_result : int { send_ok = 0, send_failed = 1 };

class http_channel {
 public:
  // Opens the session with the agent name "TolmGis".
  http_channel();
  // Closes the request, the connection and the session; empties host and
  // resource.
  ~http_channel();
  http_channel(const http_channel&) = delete;
  http_channel& operator=(const http_channel&) = delete;

  bool keep_connection = true;
  bool use_put = false;
  std::string host;
  int32_t port = 80;
  std::string resource;
  bool connect_mode = false;
  long connect_timeout_s = 60;
  long idle_timeout_s = 60;
  long try_timeout_ms = 0;
  uint32_t max_answer = 0x7FFFFFFF;

  // Opens the request for the current target: open_ok also when one is
  // open already.
  open_result open_request();

  // One exchange: the body goes to the server (connect mode) and the whole
  // response body lands in `answer`. A send that failed before any of the
  // request went out (no connection) is retried once after a session reset;
  // one the server may have received is not, as it may have run. The request
  // is closed in both cases. In URL mode the data is ignored.
  send_result send_request(const uint8_t* data, size_t length, answer_buffer& answer);

  // Ends the session and starts a new one (connections and cookies are
  // dropped), then reopens the request when a host is set.
  void reset_session();

  // Sets the target and opens the request; returns open_request()'s result.
  open_result set_target(const std::string& host, int32_t port, const std::string& resource,
                         bool connect_mode);

  // Closes the request and connection handles; the session stays.
  void close();

  bool request_open() const { return request_open_; }
  // The URL the open request goes to (empty when none is open).
  const std::string& url() const { return url_; }
  // Why the last open or send failed, in libcurl's words ("" after a
  // success, or when the failure was no transfer's).
  const std::string& error_text() const { return error_text_; }
  // The HTTP status of the last answer (0 when none came).
  int32_t http_status() const { return status_; }
  // Number of sessions started so far (the constructor's included).
  int sessions_started() const { return sessions_started_; }

 private:
  bool perform(const uint8_t* data, size_t length, bool with_body);
  void open_session();
  void close_session();

  void* curl_ = nullptr;  // the libcurl easy handle: the session
  bool request_open_ = false;
  std::string url_;
  std::string staged_;  // body of a URL-mode GET, read by send_request
  std::string error_text_;
  int32_t status_ = 0;
  bool request_sent_ = false;  // by the last try
  answer_buffer* sink_ = nullptr;
  int sessions_started_ = 0;
  friend size_t http_channel_write(char*, size_t, size_t, void*);
};

}  // namespace platform::net
