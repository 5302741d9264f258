// Runs a local program as a child process with pipes to its standard input
// and output: how tests and tools start a local server (or a second client)
// and talk to it.
//
// The program is run by absolute path with the given arguments and extra
// environment entries (added to, or replacing, the parent's); its standard
// error is inherited. The destructor ends a child still running (SIGTERM,
// then SIGKILL after two seconds) and reaps it. Not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

class child_process {
 public:
  child_process() = default;
  ~child_process();
  child_process(const child_process&) = delete;
  child_process& operator=(const child_process&) = delete;

  bool start(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env = {});

  bool write_stdin(std::string_view bytes);
  void close_stdin();

  // Reads one line of standard output (without the line feed); false on end
  // of output or when none arrives within `timeout_ms`.
  bool read_line(std::string& line, int timeout_ms);

  // Asks the child to end (SIGTERM) and waits up to `timeout_ms`, then kills
  // it; returns its exit status (see wait()).
  int terminate(int timeout_ms = 5000);

  // Kills the child at once (SIGKILL: it gets no chance to clean up, as in
  // a crash) and reaps it; its exit status (see wait()).
  int kill();

  // Waits for the child to end: its exit code, or 128 + the signal number;
  // -1 when there is no child.
  int wait();
  // Whether the child has ended, without waiting: true with its status in
  // `status` (as wait gives it), the child then reaped.
  bool try_wait(int* status);

  bool running() const { return pid_ > 0; }
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
  int in_fd_ = -1;
  int out_fd_ = -1;
  std::string pending_;  // stdout bytes read past the last line
};

// The path of the running program.
std::string self_executable();

}  // namespace platform::net
