#include "fieldviewer/pipes/pipe_channels.h"

#include <algorithm>
#include <cstring>

#include "server/pipe_connection.h"
#include "server/pipe_endpoint.h"

namespace velmo {

bool pipe_channels::open_pipe_channels(const std::string& name, const std::string& host,
                                       bool server_end, pipe_message_handler handler, void* user) {
  {
    // Before the thread can take a request.
    std::lock_guard<std::mutex> lock(handler_lock_);
    handler_ = handler;
    user_ = user;
  }
  const std::string client = name + "_client";
  // The end this program makes is the one on this machine.
  const std::string& server_name = server_end ? name : client;
  const std::string& client_name = server_end ? client : name;
  if (!pipes_.create_channel(server_name, server_name, "", true) ||
      !pipes_.create_channel(client_name, client_name, host, false))
    return false;
  return pipes_.link_pair(server_name, client_name,
                          [this](pipe_handler_control& control) { on_pipe_message(control); });
}

pipe_message_handler pipe_channels::handler() const {
  std::lock_guard<std::mutex> lock(handler_lock_);
  return handler_;
}

void* pipe_channels::handler_user() const {
  std::lock_guard<std::mutex> lock(handler_lock_);
  return user_;
}

void pipe_channels::on_pipe_message(pipe_handler_control& control) {
  pipe_connection& c = *control.context;
  pipe_message_handler handler;
  void* user;
  {
    std::lock_guard<std::mutex> lock(handler_lock_);
    handler = handler_;
    user = user_;
  }
  c.response_length = 0;
  if (handler) {
    std::vector<uint8_t> reply;
    const uint32_t length = std::min<uint32_t>(c.request_length, uint32_t(c.request.size()));
    handler(user, c.endpoint->pipe_name, c.reply_endpoint->pipe_name,
            std::span<const uint8_t>(c.request.data(), length), reply);
    const size_t n = std::min(reply.size(), c.response.size());
    if (n) std::memcpy(c.response.data(), reply.data(), n);
    c.response_length = uint32_t(n);
  }
  control.done.store(1, std::memory_order_release);
}

}  // namespace velmo
