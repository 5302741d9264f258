// Where a frame comes from and where its answer goes: the interface between
// the transports (HTTP, raw TCP) and the protocol engine.
#pragma once

#include <string>
#include <string_view>

namespace gisserver {

enum class transport { http_post, http_put, socket };

class frame_handler {
 public:
  virtual ~frame_handler() = default;
  // Answers one whole request frame. An empty answer means the frame was
  // malformed: the transport answers with an error or drops the connection.
  // `peer` is the sender's address ("" when unknown), for limits by
  // address. Called from several transport threads at once.
  virtual std::string handle(std::string_view frame, transport via, const std::string& peer) = 0;
};

}  // namespace gisserver
