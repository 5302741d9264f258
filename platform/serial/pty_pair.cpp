#include "platform/serial/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/serial/termios_settings.h"

namespace platform::serial {
namespace {

using steady = std::chrono::steady_clock;

int left_ms(steady::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
  return left > 0 ? int(left) : 0;
}

}  // namespace

pty_pair::pty_pair() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  char name[128];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  slave_path_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

pty_pair::~pty_pair() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool pty_pair::send(std::string_view bytes) {
  const steady::time_point deadline = steady::now() + std::chrono::seconds(5);
  size_t done = 0;
  while (done < bytes.size()) {
    pollfd p{master_, POLLOUT, 0};
    const int rc = ::poll(&p, 1, left_ms(deadline));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return false;
    const ssize_t w = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (w <= 0) return false;
    done += size_t(w);
  }
  return true;
}

std::string pty_pair::receive(size_t want, int timeout_ms) {
  const steady::time_point deadline = steady::now() + std::chrono::milliseconds(timeout_ms);
  std::string got;
  while (got.size() < want) {
    pollfd p{master_, POLLIN, 0};
    const int rc = ::poll(&p, 1, left_ms(deadline));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) break;
    char buf[512];
    const ssize_t r = ::read(master_, buf, std::min(sizeof buf, want - got.size()));
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (r <= 0) break;
    got.append(buf, size_t(r));
  }
  return got;
}

bool pty_pair::get_slave_line(line_settings& out) const { return slave_ >= 0 && detail::read_line(slave_, out); }

bool pty_pair::set_slave_line(const line_settings& s) { return slave_ >= 0 && detail::write_line(slave_, s); }

bool pty_pair::set_distinctive_line(line_settings& now) {
  line_settings s;
  if (!get_slave_line(s)) return false;
  s.baud = 19200;
  s.stop_bits = 2;
  s.parity_check = true;
  s.binary = false;
  return set_slave_line(s) && get_slave_line(now);
}

}  // namespace platform::serial
