#include "gisserver/service_pool.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace gisserver {

bool service_pool::start(const std::string& database, int workers, const service_settings& settings,
                         done_fn done, std::string& why) {
  stop();
  stopping_ = false;
  settings_ = settings;
  done_ = std::move(done);
  for (int i = 0; i < std::max(1, workers); ++i) {
    auto w = std::make_unique<worker>();
    if (!w->db.open(database, false)) {
      why = w->db.error();
      stop();
      return false;
    }
    w->db.stop_when(&stopping_);
    workers_.push_back(std::move(w));
  }
  for (auto& w : workers_) w->thread = std::thread([this, p = w.get()] { work(*p); });
  return true;
}

void service_pool::set_server_address(const std::string& address) {
  std::lock_guard<std::mutex> lock(mu_);
  settings_.server_address = address;
}

bool service_pool::submit(service_job job) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_ || workers_.empty() || queue_.size() >= kMaxQueuedJobs ||
        queued_bytes_ + job.params.size() > kMaxQueuedBytes)
      return false;
    queued_bytes_ += job.params.size();
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

size_t service_pool::queued() {
  std::lock_guard<std::mutex> lock(mu_);
  return queue_.size();
}

namespace {

// A service that throws (out of memory, a fault of its own) fails alone:
// the process and the other requests go on.
service_result run_guarded(service_runner& runner, const service_job& job,
                           const service_settings& settings) {
  std::string why;
  try {
    return runner.run(*job.service, job.kind, job.params, {job.user, job.rights, settings});
  } catch (const std::bad_alloc&) {
    why = "memoria insufficiente";
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "errore sconosciuto";
  }
  return {2, status_block(kServiceFault, "Errore del servizio " + job.service->name + ": " + why)};
}

}  // namespace

void service_pool::work(worker& w) {
  service_runner runner(w.db);
  for (;;) {
    service_job job;
    service_settings settings;
    {
      std::unique_lock<std::mutex> lock(mu_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      queued_bytes_ -= job.params.size();
      settings = settings_;
      ++running_;
    }
    service_result result = run_guarded(runner, job, settings);
    // Free the parameters before the reply waits to be fetched.
    std::string().swap(job.params);
    if (!stopping_) done_(job.request_id, std::move(result));
    --running_;
  }
}

void service_pool::stop() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
    queue_.clear();
    queued_bytes_ = 0;
  }
  wake_.notify_all();
  for (auto& w : workers_) {
    w->db.interrupt();
    if (w->thread.joinable()) w->thread.join();
  }
  workers_.clear();
}

}  // namespace gisserver
