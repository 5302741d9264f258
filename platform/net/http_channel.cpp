#include "platform/net/http_channel.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/base/numtext.h"

namespace platform::net {

namespace {

constexpr uint32_t kFirstCapacity = 8193;
constexpr uint32_t kPiece = 8191;
constexpr uint32_t kStaging = 8192;

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host part of an http URL.
std::string url_host(const std::string& url) {
  size_t at = url.find("://");
  at = at == std::string::npos ? 0 : at + 3;
  if (at < url.size() && url[at] == '[') {
    size_t end = url.find(']', at);
    return end == std::string::npos ? std::string() : url.substr(at + 1, end - at - 1);
  }
  size_t end = url.find_first_of(":/?#", at);
  return url.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool is_loopback(const std::string& h) {
  return h == "localhost" || h.rfind("127.", 0) == 0 || h == "::1";
}

}  // namespace

void answer_buffer::begin_answer() {
  length = 0;
  if (capacity < kFirstCapacity) {
    uint32_t cap = std::max<uint32_t>(capacity * 2, kFirstCapacity);
    data.reset(new uint8_t[cap]);
    capacity = cap;
  }
}

void answer_buffer::append(const uint8_t* bytes, size_t n) {
  while (n > 0) {
    uint32_t piece = static_cast<uint32_t>(std::min<size_t>(n, kPiece));
    if (capacity < length + kStaging) {
      uint32_t cap = std::max(capacity * 2, length + kStaging);
      std::unique_ptr<uint8_t[]> grown(new uint8_t[cap]);
      if (length > 0) std::memcpy(grown.get(), data.get(), length);
      data = std::move(grown);
      capacity = cap;
    }
    std::memcpy(data.get() + length, bytes, piece);
    length += piece;
    bytes += piece;
    n -= piece;
  }
}

size_t http_channel_write(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* ch = static_cast<http_channel*>(user);
  size_t n = size * nmemb;
  // An answer past the limit aborts the transfer (a short count fails it):
  // its length could not be held.
  const size_t held = ch->sink_ != nullptr ? ch->sink_->length : ch->staged_.size();
  if (n > ch->max_answer || held > ch->max_answer - n) return 0;
  if (ch->sink_ != nullptr) {
    ch->sink_->append(reinterpret_cast<const uint8_t*>(ptr), n);
  } else {
    ch->staged_.append(ptr, n);
  }
  return n;
}

http_channel::http_channel() { open_session(); }

http_channel::~http_channel() {
  close();
  close_session();
  host.clear();
  resource.clear();
}

void http_channel::open_session() {
  global_init();
  curl_ = curl_easy_init();
  ++sessions_started_;
}

void http_channel::close_session() {
  if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
  curl_ = nullptr;
}

open_result http_channel::open_request() {
  if (request_open_) return open_ok;
  error_text_.clear();
  status_ = 0;
  if (curl_ == nullptr) return open_no_connection;
  if (connect_mode) {
    if (host.empty()) return open_no_connection;
    url_ = "http://" + host + ":" + format_int(port) + "/" + resource;
    request_open_ = true;
    return open_ok;
  }
  url_ = host.empty() ? resource : "http://" + host + ":" + format_int(port) + "/" + resource;
  staged_.clear();
  if (url_.empty() || !perform(nullptr, 0, false)) {
    url_.clear();
    staged_.clear();
    return open_failed;
  }
  request_open_ = true;
  return open_ok;
}

bool http_channel::perform(const uint8_t* data, size_t length, bool with_body) {
  CURL* c = static_cast<CURL*>(curl_);
  if (c == nullptr) return false;
  curl_easy_reset(c);
  curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, "TolmGis");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connect_timeout_s);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, idle_timeout_s);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, try_timeout_ms);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, keep_connection ? 0L : 1L);
  // A proxy cannot reach this machine's own loopback: never use one for it.
  if (is_loopback(url_host(url_))) curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &http_channel_write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Accept: */*");
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  if (with_body) {
    headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
    // No 100-continue round trip before large bodies.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, length > 0 ? reinterpret_cast<const char*>(data) : "");
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
    if (use_put) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  CURLcode rc = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  long sent = 0, status = 0;
  curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &sent);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  request_sent_ = sent > 0;
  if (rc != CURLE_OK) {
    // No whole answer: a status the handle still holds is an earlier one's.
    status_ = 0;
    error_text_ = curl_easy_strerror(rc);
    return false;
  }
  status_ = static_cast<int32_t>(status);
  // An error page is the server's refusal, never the data asked for.
  if (status < 200 || status > 299) {
    error_text_ = "HTTP " + format_int(status);
    return false;
  }
  return true;
}

send_result http_channel::send_request(const uint8_t* data, size_t length,
                                       answer_buffer& answer) {
  answer.length = 0;
  if (open_request() != open_ok) return send_failed;
  answer.begin_answer();
  if (connect_mode) {
    sink_ = &answer;
    bool ok = perform(data, length, true);
    // Once the request went out the server may have run it: only a try that
    // never reached it is made again.
    if (!ok && !request_sent_) {
      answer.length = 0;
      reset_session();
      ok = open_request() == open_ok && perform(data, length, true);
    }
    sink_ = nullptr;
    if (!ok) {
      answer.length = 0;
      close();
      return send_failed;
    }
  } else {
    answer.append(reinterpret_cast<const uint8_t*>(staged_.data()), staged_.size());
    staged_.clear();
  }
  close();
  error_text_.clear();
  return send_ok;
}

void http_channel::reset_session() {
  close();
  close_session();
  open_session();
  if (!host.empty()) open_request();
}

open_result http_channel::set_target(const std::string& h, int32_t p, const std::string& r,
                                     bool cm) {
  close();
  host = h;
  port = p;
  resource = r;
  connect_mode = cm;
  return open_request();
}

void http_channel::close() {
  request_open_ = false;
  url_.clear();
  staged_.clear();
}

}  // namespace platform::net
