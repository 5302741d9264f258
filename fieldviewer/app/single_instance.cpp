#include "fieldviewer/app/single_instance.h"

#include <cstring>

#include "platform/base/file_lock.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/net/local_pipe.h"
#include "platform/ui/wnd.h"

namespace velmo {

namespace {

constexpr char kActivate[] = "activate";
constexpr size_t kActivateSize = sizeof kActivate - 1;

std::string pipe_path(const std::string& name) { return "\\\\.\\PIPE\\" + name; }

}  // namespace

single_instance::single_instance(std::string name) : name_(std::move(name)) {}

single_instance::~single_instance() {
  withdraw();
  platform::lock_file_release(lock_fd_, lock_path_);
}

bool single_instance::claim() {
  if (lock_fd_ >= 0) return true;
  const std::string folder = platform::private_temp_folder();
  if (folder.empty()) return true;
  lock_path_ = folder + "/" + name_;
  lock_fd_ = platform::lock_file_try(lock_path_);
  // No lock and no file: it could not be made, which stops nobody.
  return lock_fd_ >= 0 || !platform::path_exists(lock_path_);
}

bool single_instance::tell_first() const {
  platform::net::local_pipe pipe;
  if (!pipe.open_for_writing(pipe_path(name_), nullptr)) return false;
  return pipe.write(kActivate, kActivateSize) == kActivateSize;
}

bool single_instance::publish(platform::ui::Wnd& window) {
  withdraw();
  auto pipe = std::make_unique<platform::net::local_pipe>();
  if (!pipe->create(pipe_path(name_), nullptr)) return false;
  pipe_ = std::move(pipe);
  window_ = &window;
  stop_ = false;
  thread_ = std::thread([this] { serve(); });
  return true;
}

void single_instance::withdraw() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  pipe_.reset();
  window_ = nullptr;
}

// One peer at a time: what it writes until it closes, at most the word.
void single_instance::serve() {
  using platform::net::local_pipe;
  while (!stop_) {
    if (pipe_->accept(true, &stop_) != local_pipe::accept_result::connected) {
      if (stop_) break;
      continue;
    }
    char got[kActivateSize + 1] = {};
    const size_t n = pipe_->read(got, kActivateSize + 1, &stop_);
    if (n == kActivateSize && std::memcmp(got, kActivate, kActivateSize) == 0)
      window_->PostMessage(kActivateMessage);
    pipe_->disconnect();
  }
}

}  // namespace velmo
