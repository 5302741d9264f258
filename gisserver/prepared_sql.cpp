#include "gisserver/prepared_sql.h"

#include <atomic>
#include <mutex>
#include <set>

namespace gisserver {

namespace {

std::atomic<bool> keeping{false};
std::mutex kept_lock;
thread_local int in_service = 0;

std::set<std::string>& kept() {
  static std::set<std::string> texts;
  return texts;
}

}  // namespace

prepared_sql_scope::prepared_sql_scope() { ++in_service; }
prepared_sql_scope::~prepared_sql_scope() { --in_service; }

void note_prepared_sql(const char* sql) {
  if (!keeping.load(std::memory_order_relaxed) || in_service == 0 || sql == nullptr) return;
  std::lock_guard<std::mutex> hold(kept_lock);
  kept().insert(sql);
}

void keep_prepared_sql(bool on) { keeping.store(on); }

std::vector<std::string> take_prepared_sql() {
  std::lock_guard<std::mutex> hold(kept_lock);
  std::vector<std::string> out(kept().begin(), kept().end());
  kept().clear();
  return out;
}

}  // namespace gisserver
