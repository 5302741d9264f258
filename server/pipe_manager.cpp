#include "server/pipe_manager.h"

namespace velmo {

pipe_manager::pipe_manager() = default;

pipe_manager::~pipe_manager() { clear(); }

int32_t pipe_manager::add_endpoint(const std::string& name, const std::string& pipe_name,
                                   const std::string& host, bool is_server) {
  if (name.empty() || ids_by_name.count(name)) return 0;
  auto e = std::make_unique<pipe_endpoint>();
  e->id = ++last_id;
  e->name = name;
  e->pipe_name = pipe_name;
  e->host = host;
  e->is_server = is_server;
  ids_by_name[name] = e->id;
  int32_t id = e->id;
  endpoints[id] = std::move(e);
  return id;
}

pipe_endpoint* pipe_manager::find(int32_t id) const {
  auto it = endpoints.find(id);
  return it == endpoints.end() ? nullptr : it->second.get();
}

pipe_endpoint* pipe_manager::find(const std::string& name) const {
  auto it = ids_by_name.find(name);
  return it == ids_by_name.end() ? nullptr : find(it->second);
}

bool pipe_manager::link(const std::string& name, const std::string& reply_name, uint8_t mode,
                        pipe_handler handler, int32_t link_value) {
  return connect(name, reply_name, mode, std::move(handler), link_value,
                 std::chrono::milliseconds::max());
}

bool pipe_manager::link_pair(const std::string& server_name, const std::string& client_name,
                             pipe_handler handler) {
  return connect(server_name, client_name, 1, std::move(handler), 0, kPipeStartLimit);
}

bool pipe_manager::connect(const std::string& name, const std::string& reply_name, uint8_t mode,
                           pipe_handler handler, int32_t link_value,
                           std::chrono::milliseconds start_limit) {
  pipe_endpoint* e = find(name);
  pipe_endpoint* reply = find(reply_name);
  // A connection thread waits for peers, which only a server endpoint can do.
  if (!e || !reply || e == reply || !e->is_server || e->connection) return false;
  e->connection =
      std::make_unique<pipe_connection>(e, reply, mode, std::move(handler), link_value);
  reply_names[name] = reply_name;
  return e->connection->start(start_limit);
}

void pipe_manager::clear() {
  // Every thread ends before any endpoint goes: a thread reads through its
  // reply endpoint, which may come earlier in id order.
  for (auto& [id, e] : endpoints)
    if (e->connection) e->connection->stop_thread();
  for (auto& [id, e] : endpoints) {
    e->connection.reset();
    e->release();
  }
  endpoints.clear();
  ids_by_name.clear();
  reply_names.clear();
}

}  // namespace velmo
