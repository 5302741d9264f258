// A lock between processes (and between objects of one process) held as a
// file that exists while one holder has it.
//
// acquire makes one attempt and never waits: a caller that must have the
// lock tries again with its own pauses and limit. The holder keeps the file
// open with an advisory lock on it, so a file left behind by a holder that
// died is recognised as stale (no process holds its lock) and removed by the
// next attempt, while a live holder's file is never taken. The destructor
// releases a held lock and removes the file; an unlocked object touches no
// file. One object belongs to one thread.
#pragma once

#include <cstdint>
#include <string>

namespace velmo {

class lock_file {
 public:
  // Not locked, then acquire(path) at once.
  explicit lock_file(const std::string& path);
  virtual ~lock_file();
  lock_file(const lock_file&) = delete;
  lock_file& operator=(const lock_file&) = delete;

  // One attempt; nothing when this object already holds the lock.
  void acquire(const std::string& path);
  // Releases a held lock (the destructor does it too).
  void release();

  bool locked() const { return locked_; }
  int32_t descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }

 private:
  int32_t descriptor_ = -1;
  std::string path_;
  bool locked_ = false;
};

}  // namespace velmo
