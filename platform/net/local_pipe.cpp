#include "platform/net/local_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/folders.h"
#include "platform/base/fs.h"

namespace platform::net {
namespace {

constexpr int kPollStepMs = 100;

bool is_sep(char c) { return c == '\\' || c == '/'; }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equal_ascii_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

bool is_this_machine(std::string_view host) {
  if (host == "." || equal_ascii_nocase(host, "localhost")) return true;
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return false;
  std::string_view mine(name);
  if (equal_ascii_nocase(host, mine)) return true;
  // A short name matches the first label of a fully qualified one.
  size_t dot = mine.find('.');
  return dot != std::string_view::npos && equal_ascii_nocase(host, mine.substr(0, dot));
}

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string errno_text(int e) { return std::strerror(e); }

bool cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_acquire);
}

// Waits until fd is ready for `events`; false on cancel or error.
bool wait_ready(int fd, short events, const std::atomic<bool>* cancel) {
  for (;;) {
    if (cancelled(cancel)) return false;
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, kPollStepMs);
    if (r > 0) return true;  // also on POLLHUP/POLLERR: the call then reports it
    if (r < 0 && errno != EINTR) return false;
  }
}

bool fill_address(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.data(), path.size());
  return true;
}

}  // namespace

bool local_pipe_folder(std::string* folder, std::string* error) {
  std::string base = private_temp_folder();
  if (base.empty()) {
    set_error(error, "No private temporary folder for pipes under " + temp_folder());
    return false;
  }
  std::string dir = base + "/pipes";
  if (!make_private_dir(dir)) {
    set_error(error, "The pipe folder " + dir +
                         " cannot be made a folder private to this user (mode 0700)");
    return false;
  }
  if (folder) *folder = dir;
  return true;
}

bool local_pipe_socket_path(std::string_view pipe_path, std::string* socket_path,
                            std::string* error) {
  // "\\" host "\" "PIPE" "\" name
  if (pipe_path.size() < 2 || !is_sep(pipe_path[0]) || !is_sep(pipe_path[1])) {
    set_error(error, "Malformed pipe path \"" + std::string(pipe_path) + "\"");
    return false;
  }
  std::string_view rest = pipe_path.substr(2);
  size_t sep = 0;
  while (sep < rest.size() && !is_sep(rest[sep])) ++sep;
  std::string_view host = rest.substr(0, sep);
  rest = sep < rest.size() ? rest.substr(sep + 1) : std::string_view();
  sep = 0;
  while (sep < rest.size() && !is_sep(rest[sep])) ++sep;
  std::string_view pipe_word = rest.substr(0, sep);
  std::string_view name = sep < rest.size() ? rest.substr(sep + 1) : std::string_view();
  if (!equal_ascii_nocase(pipe_word, "PIPE")) {
    set_error(error, "Malformed pipe path \"" + std::string(pipe_path) + "\"");
    return false;
  }
  if (host.empty() || !is_this_machine(host)) {
    set_error(error, "Pipe host \"" + std::string(host) +
                         "\" refused: pipes reach only programs on this machine");
    return false;
  }
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    set_error(error, "Invalid pipe name \"" + std::string(name) + "\"");
    return false;
  }
  std::string folder;
  if (!local_pipe_folder(&folder, error)) return false;
  std::string path = folder + "/";
  for (char c : name) path += ascii_lower(c);
  sockaddr_un probe;
  if (!fill_address(path, &probe)) {
    set_error(error, "Pipe socket path too long: " + path);
    return false;
  }
  if (socket_path) *socket_path = std::move(path);
  return true;
}

namespace {

// A non-blocking socket for a pipe path, with its socket file and address;
// -1 with `error` set when the path is refused or no socket can be made.
int new_socket(std::string_view pipe_path, std::string* path, sockaddr_un* addr,
               std::string* error) {
  if (!local_pipe_socket_path(pipe_path, path, error)) return -1;
  fill_address(*path, addr);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) set_error(error, "Cannot create pipe socket: " + errno_text(errno));
  return fd;
}

// Takes the lock of the pipe whose socket file is `socket_path`: the file of
// the same name in the private folder "<pipe folder>-locks" (beside the pipe
// folder, so no pipe name can clash with it). The descriptor, or -1 with
// `error` set when another server holds it or it cannot be made.
int lock_pipe_name(const std::string& socket_path, std::string* error) {
  size_t slash = socket_path.rfind('/');
  std::string dir = socket_path.substr(0, slash) + "-locks";
  if (!make_private_dir(dir)) {
    set_error(error, "The pipe lock folder " + dir +
                         " cannot be made a folder private to this user (mode 0700)");
    return -1;
  }
  std::string file = dir + socket_path.substr(slash);
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    set_error(error, "Cannot open the pipe lock " + file + ": " + errno_text(errno));
    return -1;
  }
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EINTR) break;
  }
  ::close(fd);
  set_error(error, "Pipe " + socket_path + " is already served by another program");
  return -1;
}

}  // namespace

local_pipe::~local_pipe() { close(); }

bool local_pipe::create(std::string_view pipe_path, std::string* error) {
  close();
  std::string path;
  sockaddr_un addr;
  int fd = new_socket(pipe_path, &path, &addr, error);
  if (fd < 0) return false;
  // One server per name: the server holds the lock of the name while it
  // serves. Nothing connects to find out, so a live server gets no stray peer.
  int lock = lock_pipe_name(path, error);
  if (lock < 0) {
    ::close(fd);
    return false;
  }
  int r = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (r != 0 && errno == EADDRINUSE) {
    // The lock is ours, so the file was left by a server that died.
    ::unlink(path.c_str());
    r = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  if (r != 0 || ::listen(fd, 4) != 0) {
    set_error(error, "Cannot create pipe " + path + ": " + errno_text(errno));
    ::close(fd);
    ::close(lock);
    return false;
  }
  struct stat st {};
  socket_inode_ = ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  listener_ = fd;
  lock_fd_ = lock;
  socket_path_ = std::move(path);
  return true;
}

bool local_pipe::open(std::string_view pipe_path, std::string* error) {
  return connect_client(pipe_path, SHUT_WR, error);  // opened for reading only
}

bool local_pipe::open_for_writing(std::string_view pipe_path, std::string* error) {
  return connect_client(pipe_path, SHUT_RD, error);
}

bool local_pipe::connect_client(std::string_view pipe_path, int shut, std::string* error) {
  close();
  std::string path;
  sockaddr_un addr;
  int fd = new_socket(pipe_path, &path, &addr, error);
  if (fd < 0) return false;
  // Non-blocking: a server whose queue is full makes the open fail (busy)
  // instead of hanging.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    set_error(error, "Cannot open pipe " + path + ": " + errno_text(errno));
    ::close(fd);
    return false;
  }
  ::shutdown(fd, shut);
  stream_ = fd;
  return true;
}

local_pipe::accept_result local_pipe::accept(bool wait, const std::atomic<bool>* cancel,
                                             int* error_code) {
  if (error_code) *error_code = 0;
  if (listener_ < 0) {
    if (error_code) *error_code = EBADF;
    return accept_result::failed;
  }
  if (stream_ >= 0) return accept_result::connected;
  for (;;) {
    if (cancelled(cancel)) return accept_result::failed;
    pollfd p{listener_, POLLIN, 0};
    int r = ::poll(&p, 1, wait ? kPollStepMs : 0);
    if (r < 0 && errno != EINTR) {
      if (error_code) *error_code = errno;
      return accept_result::failed;
    }
    if (r > 0) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) {
        stream_ = fd;
        return accept_result::connected;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED && errno != EINTR) {
        if (error_code) *error_code = errno;
        return accept_result::failed;
      }
    }
    if (!wait) return accept_result::no_peer;
  }
}

size_t local_pipe::read(void* buffer, size_t count, const std::atomic<bool>* cancel) {
  size_t got = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  while (stream_ >= 0 && got < count) {
    if (!wait_ready(stream_, POLLIN, cancel)) break;
    ssize_t n = ::recv(stream_, out + got, count - got, 0);
    if (n > 0) {
      got += size_t(n);
    } else if (n == 0) {
      break;  // peer closed
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      break;
    }
  }
  return got;
}

size_t local_pipe::write(const void* bytes, size_t count, const std::atomic<bool>* cancel) {
  size_t put = 0;
  auto* in = static_cast<const unsigned char*>(bytes);
  while (stream_ >= 0 && put < count) {
    if (!wait_ready(stream_, POLLOUT, cancel)) break;
    ssize_t n = ::send(stream_, in + put, count - put, MSG_NOSIGNAL);
    if (n > 0) {
      put += size_t(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      break;
    }
  }
  return put;
}

void local_pipe::disconnect() {
  if (stream_ >= 0) {
    ::close(stream_);
    stream_ = -1;
  }
}

void local_pipe::close() {
  disconnect();
  if (listener_ >= 0) {
    ::close(listener_);
    listener_ = -1;
  }
  if (!socket_path_.empty()) {
    // Remove the socket file only while it is still the one this server made.
    struct stat st {};
    if (::stat(socket_path_.c_str(), &st) == 0 && st.st_ino == socket_inode_)
      ::unlink(socket_path_.c_str());
    socket_path_.clear();
    socket_inode_ = 0;
  }
  // Released only once the socket file is gone: the next server of the name
  // finds at most a file left by a server that died.
  if (lock_fd_ >= 0) {
    ::close(lock_fd_);
    lock_fd_ = -1;
  }
}

}  // namespace platform::net
