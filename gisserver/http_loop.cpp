#include "gisserver/http_loop.h"

#include <httplib.h>

#include <chrono>

namespace gisserver {

bool http_loop::start(httplib::Server& server) {
  stop();
  server_ = &server;
  ended_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> ended = ended_;
  thread_ = std::thread([&server, ended] {
    server.listen_after_bind();
    *ended = true;
  });
  while (!server.is_running() && !*ended_)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (*ended_) {
    thread_.join();
    return false;
  }
  return true;
}

void http_loop::stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace gisserver
