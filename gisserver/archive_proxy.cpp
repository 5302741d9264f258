#include "gisserver/archive_proxy.h"

#include <httplib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/bin_store.h"
#include "core/coding.h"
#include "gisserver/http_loop.h"
#include "platform/base/fs.h"

namespace gisserver {
namespace {

constexpr char kService[] = "tarnojsdwn_rmi";
constexpr uint8_t kText = 0, kInt = 3, kLong = 5, kBoolean = 7, kBytes = 51, kNone = 100,
                  kError = 246;
// The largest file the archive reads, and room for the call around it.
constexpr size_t kMaxBody = 524288000u + (1u << 20);

// Reads the typed values of a call; any value that is not there or not of
// the expected type makes `ok` false.
class call_reader {
 public:
  explicit call_reader(std::string_view body) : body_(body) {}
  bool ok() const { return ok_; }

  std::string text() { return counted(kText); }
  std::string bytes() { return counted(kBytes); }
  int32_t int32() { return int32_t(uint32_t(number(kInt, 4))); }
  int64_t int64() { return int64_t(number(kLong, 8)); }

 private:
  bool type(uint8_t expected) {
    if (!ok_ || pos_ >= body_.size() || uint8_t(body_[pos_]) != expected) return ok_ = false;
    ++pos_;
    return true;
  }
  uint64_t raw(size_t n) {
    if (!ok_ || body_.size() - pos_ < n) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | uint8_t(body_[pos_ + i]);
    pos_ += n;
    return v;
  }
  uint64_t number(uint8_t t, size_t n) { return type(t) ? raw(n) : 0; }
  std::string counted(uint8_t t) {
    if (!type(t)) return {};
    uint64_t n = raw(4);
    if (!ok_ || body_.size() - pos_ < n) {
      ok_ = false;
      return {};
    }
    std::string out(body_.substr(pos_, size_t(n)));
    pos_ += size_t(n);
    return out;
  }

  std::string_view body_;
  size_t pos_ = 0;
  bool ok_ = true;
};

std::string reply_of(const velmo::bin_store& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

std::string error_reply(const std::string& message) {
  velmo::bin_store s(0);
  s.put_byte(kError);
  const uint32_t n = uint32_t(message.size());
  uint8_t be[4];
  velmo::encode_fixed32_be(be, n);
  s.put_bytes(be, 4);
  s.put_bytes(message.data(), n);
  return reply_of(s);
}

std::string none_reply() { return std::string(1, char(kNone)); }

std::string boolean_reply(bool v) { return {char(kBoolean), char(v ? 1 : 0)}; }

std::string bytes_reply(std::string_view bytes) {
  velmo::bin_store s(0);
  s.put_rmi_bytes(bytes.data(), uint32_t(bytes.size()));
  return reply_of(s);
}

// The place of a call's path inside the folder; false for a path with a
// ".." element or a NUL byte.
bool inside(const std::string& folder, std::string_view path, std::string* out) {
  if (path.find('\0') != std::string_view::npos) return false;
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  std::string result = folder;
  std::string part;
  auto flush = [&]() {
    if (part == "..") return false;
    if (!part.empty() && part != ".") result += "/" + part;
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
    } else {
      part += c;
    }
  }
  if (!flush()) return false;
  *out = result;
  return true;
}

}  // namespace

struct archive_proxy::server {
  httplib::Server http;
  http_loop loop;  // after http: stops before it goes
};

archive_proxy::archive_proxy(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

archive_proxy::~archive_proxy() { stop(); }

std::string archive_proxy::answer(std::string_view call) const {
  call_reader in(call);
  const std::string service = in.text();
  const std::string method = in.text();
  const int32_t count = in.int32();
  if (!in.ok()) return error_reply("Malformed call");
  if (service != kService) return error_reply("Unknown service " + service);

  const std::string path_text = in.text();
  std::string path;
  if (!in.ok()) return error_reply("Malformed call of " + method);
  if (!inside(folder_, path_text, &path)) return error_reply("Path refused: " + path_text);

  if (method == "writeBytes" && count == 3) {
    const std::string bytes = in.bytes();
    const int32_t length = in.int32();
    if (!in.ok()) return error_reply("Malformed call of writeBytes");
    if (length < 0 || size_t(length) > bytes.size())
      return error_reply("Invalid length for " + path_text);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!platform::write_file_atomic(path, std::string_view(bytes).substr(0, size_t(length)),
                                     0644))
      return error_reply("Cannot write " + path_text);
    return none_reply();
  }
  if (method == "readBytes" && count == 3) {
    const int64_t offset = in.int64();
    const int32_t limit = in.int32();
    if (!in.ok() || offset < 0 || limit < 0) return error_reply("Malformed call of readBytes");
    std::string bytes;
    if (!platform::file_readable(path) || !platform::read_file(path, bytes))
      return error_reply("Cannot read " + path_text);
    if (uint64_t(offset) >= bytes.size()) return bytes_reply({});
    return bytes_reply(std::string_view(bytes).substr(size_t(offset), size_t(limit)));
  }
  if (method == "checkFile" && count == 1) return boolean_reply(platform::file_readable(path));
  if (method == "checkPath" && count == 1) return boolean_reply(platform::is_directory(path));
  return error_reply("Unknown method " + method);
}

bool archive_proxy::start(const std::string& address, int32_t port,
                          const std::string& resource) {
  stop();
  server_ = std::make_unique<server>();
  auto& srv = server_->http;
  srv.set_payload_max_length(kMaxBody);
  srv.set_read_timeout(60, 0);
  srv.set_write_timeout(60, 0);
  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content(answer(req.body), "application/octet-stream");
  };
  srv.Post("/" + resource, serve);
  srv.Put("/" + resource, serve);
  if (port == 0) {
    port_ = srv.bind_to_any_port(address);
    if (port_ <= 0) return false;
  } else {
    if (!srv.bind_to_port(address, port)) return false;
    port_ = port;
  }
  if (!server_->loop.start(srv)) {
    stop();
    return false;
  }
  return true;
}

void archive_proxy::stop() {
  if (server_) server_->loop.stop();
  server_.reset();
}

}  // namespace gisserver
