#include "platform/base/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

int64_t fork_process(const std::function<int()>& body) {
  std::fflush(nullptr);  // buffered output must not be written twice
  pid_t pid = ::fork();
  if (pid != 0) return pid < 0 ? -1 : int64_t(pid);
  int code = 1;
  try {
    code = body();
  } catch (...) {
    code = 2;
  }
  std::fflush(nullptr);
  ::_exit(code);
}

int wait_process(int64_t pid) {
  int status = 0;
  while (::waitpid(pid_t(pid), &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool kill_process(int64_t pid) { return pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0; }

int64_t current_process_id() { return int64_t(::getpid()); }

}  // namespace platform
