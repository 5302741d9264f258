#include "core/lock_file.h"

#include "platform/base/file_lock.h"

namespace velmo {

lock_file::lock_file(const std::string& path) { acquire(path); }

lock_file::~lock_file() { release(); }

void lock_file::acquire(const std::string& path) {
  if (locked_) return;
  int fd = platform::lock_file_try(path);
  if (fd < 0) return;
  descriptor_ = fd;
  path_ = path;
  locked_ = true;
}

void lock_file::release() {
  if (!locked_) return;
  platform::lock_file_release(descriptor_, path_);
  descriptor_ = -1;
  path_.clear();
  locked_ = false;
}

}  // namespace velmo
