// Where a frame comes from and where its answer goes: the interface between
// the transports (HTTP, raw TCP) and the protocol engine.
#pragma once

#include <string>
#include <string_view>

namespace gisserver {

class frame_handler {
 public:
  virtual ~frame_handler() = default;
  // Answers one whole request frame. An empty answer means the frame was
  // malformed: the transport answers with an error or drops the connection.
  // Called from several transport threads at once.
  virtual std::string handle(std::string_view frame, bool via_put) = 0;
};

}  // namespace gisserver
