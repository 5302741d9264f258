#include "core/lock_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/files.h"
#include "platform/base/process.h"
#include "platform/base/temp_dir.h"
#include "testsupport/files.h"

namespace {

int read_counter(const std::string& path) { return std::atoi(velmo::testing::slurp(path).c_str()); }

TEST(LockFile, ObjectsOfOneProcessExcludeEachOther) {
  platform::temp_dir dir;
  const std::string path = dir.file("tarno_lock_file.lck");
  {
    velmo::lock_file first(path);
    ASSERT_TRUE(first.locked());
    EXPECT_TRUE(velmo::file_exists(path));
    velmo::lock_file second(path);
    EXPECT_FALSE(second.locked());
    const int fd = first.descriptor();
    first.acquire(path);  // already held: nothing changes
    EXPECT_TRUE(first.locked());
    EXPECT_EQ(first.descriptor(), fd);
  }
  EXPECT_FALSE(velmo::file_exists(path));  // released and removed
  velmo::lock_file again(path);
  EXPECT_TRUE(again.locked());
}

TEST(LockFile, UnlockedObjectTouchesNoFile) {
  platform::temp_dir dir;
  const std::string path = dir.file("held.lck");
  velmo::lock_file holder(path);
  ASSERT_TRUE(holder.locked());
  { velmo::lock_file loser(path); }
  EXPECT_TRUE(velmo::file_exists(path));
  velmo::lock_file bad(dir.file("no/such/folder.lck"));
  EXPECT_FALSE(bad.locked());
}

TEST(LockFile, LeftoverFilesWithoutHolderAreTaken) {
  platform::temp_dir dir;
  for (const char* name : {"plain.lck", "readonly.lck"}) {
    const std::string path = dir.file(name);
    std::ofstream(path) << "left behind";
    if (std::string(name) == "readonly.lck")
      std::filesystem::permissions(path, std::filesystem::perms::none);
    velmo::lock_file lock(path);
    EXPECT_TRUE(lock.locked()) << name;
  }
}

TEST(LockFile, ForkedProcessesNeverHoldItAtOnce) {
  platform::temp_dir dir;
  const std::string lock_path = dir.file("tarno_lock_file.lck");
  const std::string counter = dir.file("counter");
  std::ofstream(counter) << 0;
  constexpr int kChildren = 4, kRounds = 60;
  std::vector<int64_t> pids;
  for (int c = 0; c < kChildren; ++c) {
    pids.push_back(platform::fork_process([&] {
      for (int i = 0; i < kRounds; ++i) {
        velmo::lock_file lock(lock_path);
        while (!lock.locked()) {
          std::this_thread::yield();
          lock.acquire(lock_path);
        }
        // A read-modify-write that loses counts when two hold the lock.
        int v = read_counter(counter);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::ofstream(counter, std::ios::trunc) << v + 1;
      }
      return 0;
    }));
    ASSERT_GT(pids.back(), 0);
  }
  for (int64_t pid : pids) EXPECT_EQ(platform::wait_process(pid), 0);
  EXPECT_EQ(read_counter(counter), kChildren * kRounds);
  EXPECT_FALSE(velmo::file_exists(lock_path));
}

TEST(LockFile, LockOfAKilledProcessIsTakenByTheNextAttempt) {
  platform::temp_dir dir;
  const std::string lock_path = dir.file("tarno_lock_file.lck");
  const std::string ready = dir.file("ready");
  int64_t pid = platform::fork_process([&] {
    velmo::lock_file lock(lock_path);
    if (!lock.locked()) return 3;
    std::ofstream(ready) << 1;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  });
  ASSERT_GT(pid, 0);
  while (!velmo::file_exists(ready)) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  velmo::lock_file while_alive(lock_path);
  EXPECT_FALSE(while_alive.locked());  // a live holder's file is never taken

  ASSERT_TRUE(platform::kill_process(pid));
  EXPECT_EQ(platform::wait_process(pid), -1);
  EXPECT_TRUE(velmo::file_exists(lock_path));  // left behind
  velmo::lock_file next(lock_path);
  EXPECT_TRUE(next.locked());
}

}  // namespace
