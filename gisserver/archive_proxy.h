// The archive side of the raster proxy: answers the calls of the service
// "tarnojsdwn_rmi" (stream format in core/rmi_stream.cpp) from a folder of
// its own, so remote archives can be tested and demonstrated.
//
//   writeBytes (text path, byte array, int length) -> none; makes the
//              missing folders of the path and writes the first `length`
//              bytes (written beside and renamed into place)
//   readBytes  (text path, long offset, int count)  -> byte array: at most
//              `count` bytes from `offset`
//   checkFile  (text path) -> boolean: a file that can be read
//   checkPath  (text path) -> boolean: a folder
//
// Paths are taken inside the folder whatever their form: "\" counts as "/",
// a drive and leading separators are dropped, and a path with a ".." element
// is refused. Every failure is answered with an error value (246) whose text
// says what went wrong; a call of another service or method too.
//
// Thread-safety: answer() is safe from several threads at once (the HTTP
// server runs one per connection); start/stop belong to one owner thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gisserver {

class archive_proxy {
 public:
  explicit archive_proxy(std::string folder);
  ~archive_proxy();  // stop()
  archive_proxy(const archive_proxy&) = delete;
  archive_proxy& operator=(const archive_proxy&) = delete;

  // One call body in, one reply body out.
  std::string answer(std::string_view call) const;

  // Serves POST and PUT on "/" + resource at address:port (port 0 picks a
  // free one); false when it cannot listen.
  bool start(const std::string& address, int32_t port, const std::string& resource);
  int32_t port() const { return port_; }
  void stop();

 private:
  struct server;
  std::string folder_;
  std::unique_ptr<server> server_;
  int32_t port_ = 0;
};

}  // namespace gisserver
