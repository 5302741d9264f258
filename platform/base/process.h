// Child processes made by fork, for tests that need several processes on
// one resource (lock files, the registry store).
//
// fork_process runs body in a copy of the calling process and ends the
// child with body's result as exit code, without running the parent's
// exit handlers or destructors. Call it while the process has one thread.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The child's id, or -1 when fork fails.
int64_t fork_process(const std::function<int()>& body);
// Waits for the child: its exit code, or -1 when it was killed by a signal.
int wait_process(int64_t pid);
// Kills the child at once (SIGKILL).
bool kill_process(int64_t pid);
int64_t current_process_id();

}  // namespace platform
