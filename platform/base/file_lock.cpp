#include "platform/base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool try_flock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Whether the path still names the file open on fd.
bool path_is(int fd, const std::string& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// A leftover made unreadable (mode 0, as the Windows form of the lock left
// its files read-only) is made readable again when it is ours.
bool make_readable(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  return ::chmod(path.c_str(), 0644) == 0;
}

}  // namespace

int lock_file_try(const std::string& path) {
  if (path.empty()) return -1;
  // A few rounds only cover races with other holders coming and going;
  // a held lock ends the attempt at once.
  for (int round = 0; round < 4; ++round) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // Someone clearing a stale file may have removed ours between the
      // create and the lock: hold the lock only on the file the path names.
      if (try_flock(fd) && path_is(fd, path)) return fd;
      ::close(fd);
      return -1;
    }
    if (errno != EEXIST) return -1;
    int old = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (old < 0 && errno == EACCES && make_readable(path))
      old = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (old < 0) {
      if (errno == ENOENT) continue;  // released meanwhile: try again
      return -1;
    }
    if (!try_flock(old)) {  // a live holder
      ::close(old);
      return -1;
    }
    // Nobody holds it. Remove it only when the path still names it (a holder
    // may have released it and another created a new one).
    if (path_is(old, path)) ::unlink(path.c_str());
    ::close(old);
  }
  return -1;
}

void lock_file_release(int fd, const std::string& path) {
  if (fd < 0) return;
  // Remove while still holding the lock, so nobody takes the old file for
  // a fresh one.
  if (path_is(fd, path)) ::unlink(path.c_str());
  ::close(fd);
}

advisory_lock::advisory_lock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EINTR) break;
  }
  ::close(fd);
}

advisory_lock::~advisory_lock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
