// How one run of `gisserver serve` behaves: where it listens and what its
// hello announces. Plain data, filled from the command line.
#pragma once

#include <cstdint>
#include <string>

namespace gisserver {

struct server_config {
  std::string database;
  std::string address = "127.0.0.1";
  int32_t port = 0;            // 0 picks a free port
  std::string resource = "gis";
  int32_t socket_port = -1;    // -1: no raw TCP listener; 0 picks a free port
  uint32_t version = 7;        // server version of the hello answer
  std::string hello_words;     // "" answers "ver", else "vex" with these words
  bool old_hello = false;      // answer code 16 with "nor" (only code 9 is known)
  bool no_large = false;       // answer code 13 with "nor" (no large requests)
  bool test_hooks = false;     // serve the /velmo-test/ control paths
};

}  // namespace gisserver
