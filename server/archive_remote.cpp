#include "server/archive_remote.h"

#include "core/coding.h"
#include "platform/net/http_channel.h"

namespace velmo {
namespace {

constexpr uint8_t kReplyBoolean = 7;
constexpr uint8_t kReplyBytes = 51;
constexpr uint8_t kReplyNone = 100;
constexpr uint8_t kReplyError = 246;


// Posts the call; false with the error text set when no reply came.
bool exchange(const archive& a, const bin_store& call, platform::net::answer_buffer& answer,
              std::string* error) {
  platform::net::http_channel channel;
  if (channel.set_target(a.proxy_host, a.proxy_port, a.proxy_resource, true) !=
      platform::net::open_ok) {
    archive_set_error(error, "Raster proxy http open failed");
    return false;
  }
  if (channel.send_request(call.data(), call.size(), answer) != platform::net::send_ok) {
    archive_set_error(error, "Raster proxy http call failed");
    return false;
  }
  return true;
}

// Attaches `reply` to the answer and reads its type byte: `expected` gives
// true; an error reply sets its message, anything else "Unknown response".
bool reply_of_type(const platform::net::answer_buffer& answer, bin_store& reply,
                   uint8_t expected, std::string* error) {
  reply.attach(answer.data.get(), answer.length);
  const uint8_t type = answer.length > 0 ? reply.get_byte() : 0;
  if (answer.length > 0 && type == expected) return true;
  if (answer.length > 0 && type == kReplyError)
    archive_set_error(error, reply.get_rmi_string());
  else
    archive_set_error(error, "Unknown response");
  return false;
}

}  // namespace

bool remote_write(const archive& a, const std::string& path, const uint8_t* bytes,
                  uint32_t length, std::string* error) {
  bin_store call(0);
  call.put_rmi_call(kArchiveProxyService, "writeBytes", 3);
  call.put_rmi_string(path);
  call.put_rmi_bytes(bytes, length);
  call.put_rmi_int(int32_t(length));
  platform::net::answer_buffer answer;
  bin_store reply(0);
  return exchange(a, call, answer, error) && reply_of_type(answer, reply, kReplyNone, error);
}

bool remote_read(const archive& a, const std::string& path, bin_store& result,
                 std::string* error) {
  bin_store call(0);
  call.put_rmi_call(kArchiveProxyService, "readBytes", 3);
  call.put_rmi_string(path);
  call.put_rmi_long(0);
  call.put_rmi_int(kArchiveProxyReadLimit);
  platform::net::answer_buffer answer;
  bin_store reply(0);
  if (exchange(a, call, answer, error) && reply_of_type(answer, reply, kReplyBytes, error)) {
    // A byte array whose length runs past the reply is no answer either.
    const uint8_t* d = answer.data.get();
    const bool whole =
        answer.length >= 5 &&
        decode_fixed32_be(d + 1) <=
            answer.length - 5;
    if (whole) {
      const uint32_t before = result.size();
      reply.copy_rmi_bytes(result);
      if (result.size() == before) result.put_int(0);  // an empty file
      return true;
    }
    archive_set_error(error, "Unknown response");
  }
  result.put_int(0);
  return false;
}

bool remote_exists(const archive& a, const std::string& path, bool folder_not_file,
                   std::string* error) {
  bin_store call(0);
  call.put_rmi_call(kArchiveProxyService, folder_not_file ? "checkPath" : "checkFile", 1);
  call.put_rmi_string(path);
  platform::net::answer_buffer answer;
  bin_store reply(0);
  if (!exchange(a, call, answer, error) || !reply_of_type(answer, reply, kReplyBoolean, error))
    return false;
  if (reply.remaining() < 1) {
    archive_set_error(error, "Unknown response");
    return false;
  }
  return reply.get_byte() != 0;
}

}  // namespace velmo
