#include "platform/base/threads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <system_error>

namespace platform {
namespace {
std::atomic<bool> refusing{false};
}  // namespace

bool start_thread(std::thread& t, std::function<void()> body) {
  if (t.joinable() || refusing) return false;
  try {
    t = std::thread(std::move(body));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void join_thread(std::thread& t) {
  if (!t.joinable()) return;
  if (t.get_id() == std::this_thread::get_id())
    t.detach();  // a thread cannot join itself; its body is ending anyway
  else
    t.join();
}

void refuse_thread_starts(bool refuse) { refusing = refuse; }

unsigned long current_thread_number() {
  return static_cast<unsigned long>(::syscall(SYS_gettid));
}

}  // namespace platform
