// The registry of the named-pipe channel: endpoints by id and by name, and
// for each linked endpoint the name of its reply endpoint.
//
// add_endpoint makes an endpoint (ids are last_id + 1); link gives the first
// endpoint of a pair a connection with the second as its reply endpoint and
// starts the connection thread (see pipe_connection.h); link_pair does so
// in request mode, waiting a bounded time for the thread. clear (and the
// destructor) stops every connection thread before it frees any endpoint,
// since a thread may read through another endpoint than its own.
//
// Ownership: the manager owns its endpoints and, through them, their
// connections. Thread-safety: one owner thread; the connection threads touch
// only their connection and its two endpoints.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "server/pipe_connection.h"
#include "server/pipe_endpoint.h"

namespace velmo {

class pipe_manager {
 public:
  pipe_manager();
  ~pipe_manager();
  pipe_manager(const pipe_manager&) = delete;
  pipe_manager& operator=(const pipe_manager&) = delete;

  // The new endpoint's id, or 0 when the name is empty or already taken.
  int32_t add_endpoint(const std::string& name, const std::string& pipe_name,
                       const std::string& host, bool is_server);
  pipe_endpoint* find(int32_t id) const;
  pipe_endpoint* find(const std::string& name) const;

  // Links `name` to `reply_name` and starts serving `name`; returns once the
  // connection thread runs. False when either name is unknown, `name` is not
  // a server endpoint or is linked already.
  bool link(const std::string& name, const std::string& reply_name, uint8_t mode,
            pipe_handler handler, int32_t link_value = 0);

  // The field viewer's names for add_endpoint and find: the new endpoint
  // (null when add_endpoint refuses), and the look-ups.
  pipe_endpoint* create_channel(const std::string& name, const std::string& pipe_name,
                                const std::string& host, bool server_end) {
    return find(add_endpoint(name, pipe_name, host, server_end));
  }
  pipe_endpoint* find_by_id(int32_t id) const { return find(id); }
  pipe_endpoint* find_by_name(const std::string& name) const { return find(name); }
  // Links the server end `server_name` to `client_name` in request mode,
  // `handler` answering each request. False when link refuses, or when the
  // connection thread does not report its start within kPipeStartLimit (it
  // stays linked, asked to stop, and clear joins it).
  bool link_pair(const std::string& server_name, const std::string& client_name,
                 pipe_handler handler);
  static constexpr std::chrono::milliseconds kPipeStartLimit{5000};

  // Stops every connection thread, then releases and frees every endpoint.
  void clear();

  std::map<int32_t, std::unique_ptr<pipe_endpoint>> endpoints;
  std::map<std::string, int32_t> ids_by_name;
  std::map<std::string, std::string> reply_names;
  int32_t last_id = 0;

 private:
  bool connect(const std::string& name, const std::string& reply_name, uint8_t mode,
               pipe_handler handler, int32_t link_value, std::chrono::milliseconds start_limit);
};

}  // namespace velmo
