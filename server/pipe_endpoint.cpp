#include "server/pipe_endpoint.h"

#include "server/pipe_connection.h"

namespace velmo {

std::string pipe_path(std::string_view host, std::string_view pipe_name) {
  std::string p = "\\\\";
  p += host.empty() ? std::string_view(".") : host;
  p += "\\PIPE\\";
  p += pipe_name.empty() ? std::string_view(kDefaultPipeName) : pipe_name;
  return p;
}

pipe_endpoint::pipe_endpoint() = default;
pipe_endpoint::~pipe_endpoint() = default;

bool pipe_endpoint::open_server() {
  path = pipe_path(host, pipe_name);
  if (!handle.create(path, &error_text)) return false;
  error_text.clear();
  server_handle_open = true;
  blocking_connect = true;
  return true;
}

bool pipe_endpoint::open_client() {
  path = pipe_path(host, pipe_name);
  // A client handle of an earlier open is replaced, never left open.
  if (!handle.open(path, &error_text)) return false;
  error_text.clear();
  connected = true;
  return true;
}

bool pipe_endpoint::connect(const std::atomic<bool>* cancel) {
  if (!blocking_connect) return poll_connect();
  int err = 0;
  if (handle.accept(true, cancel, &err) == platform::net::local_pipe::accept_result::connected) {
    connected = true;
    last_error = 0;
    return true;
  }
  last_error = uint32_t(err);
  return false;
}

bool pipe_endpoint::poll_connect() {
  int err = 0;
  switch (handle.accept(false, nullptr, &err)) {
    case platform::net::local_pipe::accept_result::connected:
      connected = true;
      return true;
    case platform::net::local_pipe::accept_result::no_peer:
      last_error = 0;
      return false;
    case platform::net::local_pipe::accept_result::failed:
      break;
  }
  last_error = uint32_t(err);
  return false;
}

bool pipe_endpoint::disconnect() {
  if (connected) {
    bool had_peer = handle.has_peer();
    handle.disconnect();
    connected = false;
    return had_peer;
  }
  return true;
}

bool pipe_endpoint::close() {
  if (server_handle_open) {
    handle.close();
    server_handle_open = false;
  }
  return true;
}

uint32_t pipe_endpoint::read(void* buffer, uint32_t count, const std::atomic<bool>* cancel) {
  return uint32_t(handle.read(buffer, count, cancel));
}

uint32_t pipe_endpoint::write(const void* bytes, uint32_t count,
                              const std::atomic<bool>* cancel) {
  return uint32_t(handle.write(bytes, count, cancel));
}

void pipe_endpoint::wake() {
  stop_requested.store(true, std::memory_order_release);
  // Built from host and name, which stay fixed while the endpoint is served
  // (`path` belongs to the thread that opens).
  platform::net::local_pipe waker;
  waker.open(pipe_path(host, pipe_name), nullptr);
  waker.close();
}

void pipe_endpoint::release() {
  disconnect();
  close();
  handle.close();  // a client handle too: nothing stays open once released
  name.clear();
  pipe_name.clear();
  host.clear();
  path.clear();
}

}  // namespace velmo
