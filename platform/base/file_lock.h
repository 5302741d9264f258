// Locks between processes held as files.
//
// Exclusive lock files (lock_file_try / lock_file_release): the file at the
// path exists while one holder has it; the holder also keeps an advisory
// lock (flock) on it. On Linux an open file can be deleted, so the file alone
// proves nothing: a file left by a holder that died is stale exactly when no
// process holds its advisory lock, and only then is it removed and the lock
// taken. Two descriptors of one process exclude each other like two
// processes. One try never waits.
//
// advisory_lock: a blocking lock on a side file that is never removed, for
// short read-modify-write sections (the registry store uses it).
//
// Both are safe from any thread; one handle belongs to one thread.
#pragma once

#include <string>

namespace platform {

// One attempt. The descriptor (>= 0) of the held lock file, or -1 when
// another holder has it or the file cannot be made.
int lock_file_try(const std::string& path);
// Removes the file and drops the lock; fd is closed. Nothing for fd < 0.
void lock_file_release(int fd, const std::string& path);

class advisory_lock {
 public:
  // Waits until the lock on `path` (created when missing, mode 0600) is held.
  explicit advisory_lock(const std::string& path);
  ~advisory_lock();
  advisory_lock(const advisory_lock&) = delete;
  advisory_lock& operator=(const advisory_lock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
