#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "platform/serial/termios_settings.h"

namespace platform::serial {
namespace {

using steady = std::chrono::steady_clock;

// Milliseconds left until deadline (at least 0); -1 for no deadline.
int ms_left(const steady::time_point* deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - steady::now()).count();
  if (left <= 0) return 0;
  return left > INT_MAX ? INT_MAX : int(left);
}

int sooner(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

}  // namespace

serial_port::serial_port() { abort_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

serial_port::~serial_port() {
  close();
  if (abort_fd_ >= 0) ::close(abort_fd_);
}

bool serial_port::open(const std::string& path) {
  close();
  error_.clear();
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = path + ": " + std::strerror(errno);
    return false;
  }
  // Exclusive: later opens of the device fail while we hold it. Not every
  // device knows the request (a plain file does not): that is no error here.
  if (::isatty(fd) && ::ioctl(fd, TIOCEXCL) != 0) {
    error_ = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void serial_port::close() {
  if (fd_ >= 0) {
    if (::isatty(fd_)) ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  fd_ = -1;
}

bool serial_port::get_line(line_settings& out) { return fd_ >= 0 && detail::read_line(fd_, out); }

bool serial_port::set_line(const line_settings& settings) {
  return fd_ >= 0 && detail::write_line(fd_, settings);
}

bool serial_port::set_timeouts(const comm_timeouts& t) {
  if (fd_ < 0) return false;
  timeouts_ = t;
  return true;
}

bool serial_port::purge(uint32_t flags) {
  if (fd_ < 0) return false;
  if (flags & kPurgeRxAbort) abort_reads();
  const bool rx = flags & kPurgeRxClear, tx = flags & kPurgeTxClear;
  if (rx || tx) return ::tcflush(fd_, rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH) == 0;
  return true;
}

void serial_port::abort_reads() {
  if (abort_fd_ < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t r = ::write(abort_fd_, &one, sizeof one);
}

long serial_port::read(void* buffer, size_t size) {
  if (fd_ < 0) return -1;
  if (size == 0) return 0;
  const comm_timeouts t = timeouts_;
  const bool at_once = t.read_interval_ms == kNoWait && t.read_total_multiplier_ms == 0 &&
                       t.read_total_constant_ms == 0;
  const uint64_t total_ms = uint64_t(t.read_total_multiplier_ms) * size + t.read_total_constant_ms;
  const steady::time_point deadline = steady::now() + std::chrono::milliseconds(total_ms);
  const steady::time_point* total = total_ms > 0 ? &deadline : nullptr;
  const int interval = t.read_interval_ms == 0 || t.read_interval_ms == kNoWait
                           ? -1
                           : int(t.read_interval_ms > INT_MAX ? INT_MAX : t.read_interval_ms);
  auto* out = static_cast<unsigned char*>(buffer);
  size_t got = 0;
  for (;;) {
    int wait = at_once ? 0 : sooner(ms_left(total), got > 0 ? interval : -1);
    pollfd p[2] = {{fd_, POLLIN, 0}, {abort_fd_, POLLIN, 0}};
    const int rc = ::poll(p, abort_fd_ >= 0 ? 2 : 1, wait);
    if (rc < 0) {
      if (errno == EINTR) continue;
      return got > 0 ? long(got) : -1;
    }
    if (abort_fd_ >= 0 && (p[1].revents & POLLIN)) {
      uint64_t n;
      [[maybe_unused]] ssize_t r = ::read(abort_fd_, &n, sizeof n);
      return long(got);
    }
    if (rc == 0) return long(got);  // a time-out
    const ssize_t r = ::read(fd_, out + got, size - got);
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return got > 0 ? long(got) : -1;
    }
    if (r == 0) return got > 0 ? long(got) : -1;  // hung up
    got += size_t(r);
    if (got == size || at_once) return long(got);
  }
}

long serial_port::write(const void* data, size_t size) {
  if (fd_ < 0) return -1;
  const comm_timeouts t = timeouts_;
  const uint64_t total_ms = uint64_t(t.write_total_multiplier_ms) * size + t.write_total_constant_ms;
  const steady::time_point deadline = steady::now() + std::chrono::milliseconds(total_ms);
  const steady::time_point* total = total_ms > 0 ? &deadline : nullptr;
  const auto* in = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < size) {
    pollfd p{fd_, POLLOUT, 0};
    const int rc = ::poll(&p, 1, ms_left(total));
    if (rc < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? long(done) : -1;
    }
    if (rc == 0) break;
    const ssize_t w = ::write(fd_, in + done, size - done);
    if (w < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return done > 0 ? long(done) : -1;
    }
    done += size_t(w);
  }
  return long(done);
}

}  // namespace platform::serial
