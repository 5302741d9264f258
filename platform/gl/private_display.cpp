#include "platform/gl/private_display.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "platform/gl/gl.h"

namespace platform::gl {
namespace {

constexpr int kStartMs = 10000;
constexpr int kStopMs = 5000;

bool display_opens() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool private_display::start(std::string* error) {
  if (pid_ > 0) return true;
  const char* current = getenv("DISPLAY");
  if (current && *current && display_opens()) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return fail(error, "pipe failed");
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return fail(error, "fork failed");
  }
  if (pid == 0) {
    // The server ends with this process, even when it is killed or crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    // The write end stays open across exec; Xvfb writes its number there.
    const int fd = dup(fds[1]);
    const std::string fd_text = std::to_string(fd);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      dup2(null_fd, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1280x1024x24",
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  pid_ = pid;
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
    char buf[16];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, size_t(n));
    if (number.size() > 12) break;
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    stop();
    return fail(error, "Xvfb did not start (is it installed?)");
  }
  number.pop_back();
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

void private_display::stop() {
  if (pid_ <= 0) return;
  // A connection still open when the server ends would end this process.
  stop_text();
  const pid_t pid = pid_t(pid_);
  pid_ = -1;
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopMs);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void keep_gl_drivers_loaded() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> drivers;
  for (std::string line; std::getline(maps, line);) {
    const size_t at = line.find('/');
    if (at != std::string::npos && line.ends_with("_dri.so")) drivers.insert(line.substr(at));
  }
  for (const std::string& path : drivers)
    dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace platform::gl
