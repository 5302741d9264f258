// One field viewer per user. The first process holds, for its whole life,
// the lock file of the instance name in the user's private folder (an
// advisory lock, so a copy that died leaves nothing that counts); once its
// main dialog exists it serves the local pipe of that name, where a later
// process writes "activate" and ends. The first then restores its dialog
// when minimised and raises it. A later process that finds no pipe yet (the
// first has not shown its dialog) ends without a word. A lock that cannot
// be made at all (no private folder) counts as no other copy running.
//
// The pipe is served by a thread of its own, which only posts
// kActivateMessage to the published window; withdraw (or the destructor)
// stops and joins it, and must run before that window's object goes. The
// rest runs on the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui/types.h"

namespace platform::net {
class local_pipe;
}
namespace platform::ui {
class Wnd;
}

namespace velmo {

// The instance name: once the name of a mutex, now of a lock file and a pipe.
inline constexpr const char* kTvViewerInstanceName =
    "MYAPPNAME-088FA840-B10D-11D3-BC36-006067709674";

// Posted to the published window for each "activate" (both parameters 0).
inline constexpr uint32_t kActivateMessage = platform::ui::WM_APP + 0x40;

class single_instance {
 public:
  explicit single_instance(std::string name = kTvViewerInstanceName);
  ~single_instance();
  single_instance(const single_instance&) = delete;
  single_instance& operator=(const single_instance&) = delete;

  // True when this process is the first: it holds the lock from now on
  // (or no lock could be made).
  bool claim();
  // A later process: tells the first to come forward; false when nobody
  // serves the pipe yet.
  bool tell_first() const;
  // The first process: from now on each "activate" on the pipe posts
  // kActivateMessage to `window`. False when the pipe cannot be served.
  bool publish(platform::ui::Wnd& window);
  // Stops serving the pipe; the lock stays until the object goes.
  void withdraw();

 private:
  void serve();

  std::string name_;
  std::string lock_path_;
  int lock_fd_ = -1;
  std::unique_ptr<platform::net::local_pipe> pipe_;
  platform::ui::Wnd* window_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace velmo
