// How one run of `gisserver serve` behaves: where it listens, what its
// hello announces and the limits that keep hostile or careless clients from
// taking the server whole. Plain data, filled from the command line.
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

  // Limits; the defaults are generous for a loopback server.
  int32_t idle_seconds = 300;      // raw TCP: a connection with no frame under way
  int32_t max_connections = 64;    // raw TCP connections at once; more are refused
  int32_t read_seconds = 10;       // HTTP: longest wait for more of a request
  int32_t http_threads = 32;       // HTTP requests served at once
  int32_t session_seconds = 8 * 3600;  // a session (live or forgotten) unused this long goes
  int32_t request_seconds = 3600;  // an unfetched reply or an idle large transfer goes
  int64_t large_bytes = int64_t(512) << 20;  // all large transfers together
  int32_t workers = 4;                       // services run at once (service_pool.h)
  int32_t poll_wait_ms = 3000;               // longest wait of a poll for a running service
  int64_t archive_file_bytes = int64_t(64) << 20;  // largest file an archive store takes
  int64_t param_bytes = int64_t(64) << 20;         // compressed parameters expand to at most this
  int32_t request_total_seconds = 30;              // HTTP: a request arrives whole within this
  int32_t address_threads = 0;  // HTTP threads one address may hold; 0: three quarters of them
  int64_t session_reply_bytes = int64_t(256) << 20;  // unfetched replies of one session
  int64_t reply_bytes = int64_t(1024) << 20;         // unfetched replies of all sessions
  int32_t frame_window_seconds = 300;   // a frame's time lies within this of the server's
  int32_t unknown_session_limit = 100;  // unknown session ids an address may send a minute
  int32_t unknown_session_block = 300;  // seconds an address over that limit is refused
  int32_t max_sessions = 1024;          // live sessions; beyond, the oldest idle goes
  int32_t user_sessions = 32;  // sessions logged in as one user; beyond, his oldest idle goes
};

}  // namespace gisserver
