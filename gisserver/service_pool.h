// The service workers: a bounded pool of threads that run the services of
// execute requests beside the protocol, so that the frame that asked for a
// service is answered at once and a long query holds no exchange open.
//
// Each worker has its own connection to the database (the file is shared
// through SQLite's write-ahead log) and its own service_runner. Jobs wait
// in one queue, at most kMaxQueuedJobs of them and kMaxQueuedBytes of
// parameters together; beyond that submit() refuses. A finished job is
// handed to the done callback on its worker's thread. A service that
// throws fails with code kServiceFault and the exception's text; the
// worker goes on.
//
// stop() (also the destructor) drops the jobs still queued, makes the
// statements running end as interrupted (checked every thousand SQLite
// steps, so a query of any length ends soon) and joins the threads; their
// results are not handed on. The done callback must not call stop().
//
// Thread-safe: submit() and the counters from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gisserver/database.h"
#include "gisserver/services.h"

namespace gisserver {

inline constexpr size_t kMaxQueuedJobs = 1024;
inline constexpr size_t kMaxQueuedBytes = size_t(256) << 20;
inline constexpr uint32_t kServiceFault = 5;

struct service_job {
  uint32_t request_id = 0;
  std::shared_ptr<const service_row> service;
  int32_t kind = 0;
  std::string params;  // as they arrived
  std::string user;
  int32_t rights = 0;
};

class service_pool {
 public:
  using done_fn = std::function<void(uint32_t request_id, service_result result)>;

  service_pool() = default;
  ~service_pool() { stop(); }
  service_pool(const service_pool&) = delete;
  service_pool& operator=(const service_pool&) = delete;

  // Opens `workers` connections to the database file and starts one thread
  // on each; false with the reason when a connection cannot be opened.
  bool start(const std::string& database, int workers, const service_settings& settings,
             done_fn done, std::string& why);
  // The HTTP front's address, once it listens (services bind it as :server).
  void set_server_address(const std::string& address);
  // Queues a job; false when the queue is full or the pool stopped.
  bool submit(service_job job);
  void stop();

  size_t queued();
  size_t running() const { return running_; }

 private:
  struct worker {
    gis_database db;
    std::thread thread;
  };
  void work(worker& w);

  std::mutex mu_;
  std::condition_variable wake_;
  std::deque<service_job> queue_;
  size_t queued_bytes_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> running_{0};
  std::vector<std::unique_ptr<worker>> workers_;
  service_settings settings_;
  done_fn done_;
};

}  // namespace gisserver
