// The protocol engine: answers every request frame of the GIS server
// protocol from the sessions it keeps and the database.
//
// Answers (after their tag; little-endian; counted text = u16 + bytes):
//   16 hello     "nor" when configured old; else as 9
//   9  hello     "ver" u32 version, or "vex" u32 version, u16 n, n bytes of
//                capability words when any are configured
//   1  open      "tol" u32 session id, u32 20, u32 time offset, counted
//                14-digit token; a malformed payload gets id 0 and length 0
//   2  close     "tol" "bye"
//   6/17/19/20/22 catalogue of level 0..4: "tol" u32 L, L bytes of zlib
//                data; L = 0 then u32 1 (unknown application) or 2 (the
//                application is not served at this level)
//   8  challenge "tol" u8 1, s16 n, n bytes; u8 0 before a catalogue
//   7  login     "tol" u8 1 accepted, 0 refused (methods 1 and 2 need the
//                challenge of a request 8 of the same connection, used once)
//   21 state     "tol" u8 1, counted text A (the user's rights), counted
//                text B (connections logged in as that user); u8 0 for an
//                unknown user, a connection not logged in, or another user
//                than the connection's own unless it holds kRightRegistry
//                (a state set by set_login_state is told to any connection
//                of a live session)
//   3  execute   "tol" u32 request id; 0 when the connection is not logged in,
//                the service workers' queue is full or the session has
//                kMaxHeldRequests requests not fetched. While the session's
//                unfetched replies hold the session's share of memory, or
//                all together the server's, the request fails at once: its
//                poll answers 2 and code kRepliesHeld
//   13 large     "nor" when configured without; else "tol" u32 transfer id
//   14 chunk     (u32 transfer id, u32 n, n bytes) "tol" u32 bytes accepted
//                (0 for an unknown transfer, a cut chunk, past 256 MiB, or
//                past the bytes all transfers together may hold)
//   15 end       (u32 transfer id) "tol" u32 request id
//   5  poll      (u32 request id) "tol" u8 status, u32 n, n bytes: status 3
//                and no bytes while the service runs (or is slow), then 1
//                and the reply (forgotten once delivered), 2 and a status
//                block when it failed, 5 and the byte -1 for an unknown
//                service, 4 and no bytes for an unknown request id or one
//                another session made
// Execute hands the service to the workers (service_pool.h) and answers at
// once; a poll of a service still running waits for it up to the
// configured poll wait, then answers 3, so no exchange is held open long.
// The catalogue is read through catalogue_cache.h.
// Sessions expire as sessions.h says; a reply not fetched and a large
// transfer without a chunk for the configured time go too (checked at most
// once a second, as frames arrive; times from the platform clock).
// Every frame but hello and open must carry a live session id, a time
// within the configured window of the server's clock (the client adds the
// offset open gave) and noise not seen with that time in the session, else
// "nat" (a client then opens again and sends a fresh frame). An address
// that sends more unknown session ids a minute than the limit gets "nat"
// for every frame naming a session for the configured block time, so ids
// cannot be guessed fast. Live sessions are capped in all and per logged-in
// user: beyond, the oldest idle one goes, with its requests.
// An unknown code gets "nor"; a malformed frame an empty answer.
//
// Thread-safe: one lock around every frame (a waiting poll lets go of it).
// shutdown() (also the destructor) wakes every waiting poll, refuses new
// work and stops the workers; frames after it get quick answers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "gisserver/catalogue_cache.h"
#include "gisserver/database.h"
#include "gisserver/frame_source.h"
#include "gisserver/request_log.h"
#include "gisserver/server_config.h"
#include "gisserver/service_pool.h"
#include "gisserver/services.h"
#include "gisserver/sessions.h"
#include "gisserver/wire.h"

namespace gisserver {

// Requests a session may have made and not fetched.
inline constexpr size_t kMaxHeldRequests = 4096;
// The status code of an execute refused while unfetched replies fill their share.
inline constexpr uint32_t kRepliesHeld = 29;

class protocol_engine : public frame_handler {
 public:
  // Starts the service workers on connections of their own to the
  // database's file (error() tells when they could not start).
  protocol_engine(gis_database& db, const server_config& config);
  ~protocol_engine() override;

  std::string handle(std::string_view frame, transport via, const std::string& peer) override;
  const std::string& error() const { return error_; }
  void shutdown();
  // The HTTP front's ADDRESS:PORT, for the services that name it.
  void set_server_address(const std::string& address) { pool_.set_server_address(address); }

  // Forgets one session (id != 0) or all; the number forgotten.
  size_t forget(uint32_t id);
  // Counters as "name=value" lines.
  std::string stats();
  // The next n polls are answered "nat" (and their session forgotten).
  void force_nat_polls(uint32_t n);
  // The next catalogue request is refused with `code` (0: none is).
  void force_catalogue_refusal(uint32_t code);
  // Test hook: request 21 about `user` (as sent) answers A and B, also to a
  // connection not logged in yet.
  void set_login_state(const std::string& user, int32_t a, int32_t b);
  // Request log (test hooks): the text form of the requests run so far,
  // then, when asked, forgets them.
  std::string requests(bool clear);

 private:
  std::string dispatch(const request_frame& f, const std::string& peer,
                       std::unique_lock<std::mutex>& lock);
  // False (and counted) for a frame outside the time window or sent before.
  bool fresh_frame(session_state& s, const request_frame& f);
  // An address over its share of unknown session ids; `unknown` counts one more.
  bool peer_blocked(const std::string& peer, bool unknown);
  // Drops a session with its requests and transfers (caps).
  void drop_session(uint32_t id, const char* why);
  void cap_sessions(uint32_t keep, const std::string& user);

  std::string hello(uint16_t code);
  std::string open(const request_frame& f);
  std::string catalogue(session_state& s, const request_frame& f, int level);
  std::string challenge(session_state& s, const request_frame& f);
  std::string login(session_state& s, const request_frame& f);
  std::string login_state(session_state& s, const request_frame& f);
  connection_state* logged_in(session_state& s, uint32_t app_hash);
  uint32_t start_request(uint32_t session_id, const connection_state& c, uint32_t service_hash,
                         int32_t kind, std::string params);
  std::string execute(session_state& s, const request_frame& f);
  std::string large(session_state& s, const request_frame& f);
  std::string poll(session_state& s, const request_frame& f, std::unique_lock<std::mutex>& lock);
  // A worker's result; takes the lock.
  void finished(uint32_t id, service_result result);
  void count(const std::string& name) { ++counters_[name]; }
  // Drops what has been idle past its limit; mu_ held.
  void expire();

  gis_database& db_;
  server_config config_;
  std::string error_;
  std::mutex mu_;
  std::condition_variable done_;  // a reply was packed, or shutdown
  bool stopping_ = false;
  session_table sessions_;
  catalogue_cache catalogue_;
  std::map<std::string, uint64_t> counters_;

  struct pending_request {
    uint32_t session_id = 0;  // the session that made it: only it may poll
    size_t held = 0;          // reply bytes counted in held_
    bool ready = false;  // packed by its worker
    uint8_t status = 1;
    std::string payload;  // after `head` spare bytes
    size_t head = 0;
    int32_t slow_polls = 0;  // "not complete" answers still to give once ready
    int64_t since_ms = 0;    // made, packed or last polled
  };
  struct large_transfer {
    uint32_t session_id = 0;
    uint32_t app_hash = 0;
    uint32_t service_hash = 0;
    int32_t kind = 0;
    std::string data;
    int64_t since_ms = 0;  // begun or last chunk
  };
  std::map<uint32_t, pending_request> requests_;
  // Forgets a request and what it held.
  void drop_request(std::map<uint32_t, pending_request>::iterator it);
  struct held_replies {
    size_t bytes = 0;
    size_t requests = 0;
  };
  std::map<uint32_t, held_replies> held_;  // by session
  size_t held_bytes_ = 0;                  // all sessions' together
  struct peer_state {
    int64_t minute_ms = 0;  // start of the counted minute
    int32_t unknown = 0;
    int64_t blocked_until_ms = 0;
  };
  std::map<std::string, peer_state> peers_;
  std::map<uint32_t, large_transfer> transfers_;
  size_t large_held_ = 0;     // bytes in transfers_ together
  int64_t next_expiry_ms_ = 0;
  uint32_t forced_nat_ = 0;
  uint32_t forced_refusal_ = 0;
  std::map<std::string, std::pair<int32_t, int32_t>> login_states_;  // set_login_state
  request_log log_;
  // Last: its threads end before the members they reach go.
  service_pool pool_;
};

}  // namespace gisserver
