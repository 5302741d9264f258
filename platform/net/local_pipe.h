// Local pipes: the named pipes of the system over Unix domain stream sockets.
//
// A pipe path "\\host\PIPE\name" (either separator) names the socket file
// `name` in the pipe folder of this user, "pipes" in the private temporary
// folder (platform/base/folders.h). Both are folders of this user with mode
// 0700, never links, so no other user can reach or plant a pipe. Pipes reach
// only this machine: a host other than ".", "localhost" or this machine's name
// is refused with an error text. Pipe names compare ignoring ASCII case, as
// on the platform the system was made for.
//
// A `local_pipe` is one pipe handle: either the server side (it creates the
// pipe and takes one peer at a time) or the client side (it opens a pipe that
// a server created; the client side only reads, as the system opens pipes for
// reading). Waiting calls (accept, read, write) watch an optional cancel flag
// every 100 ms and give up once it is set, so a thread blocked on a silent
// peer can always be stopped.
//
// Thread-safety: one local_pipe is used by one thread at a time. The free
// functions are safe from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::net {

// The pipe folder (created when missing). False with `error` when it cannot
// be made or is not private to this user.
bool local_pipe_folder(std::string* folder, std::string* error);

// The socket file of a pipe path, or false with `error` for a remote host, a
// malformed path, an unusable name or a socket path too long for the system.
bool local_pipe_socket_path(std::string_view pipe_path, std::string* socket_path,
                            std::string* error);

class local_pipe {
 public:
  enum class accept_result { connected, no_peer, failed };

  local_pipe() = default;
  ~local_pipe();  // closes whatever is open
  local_pipe(const local_pipe&) = delete;
  local_pipe& operator=(const local_pipe&) = delete;

  // Server side: creates the pipe. Fails when a live server already holds
  // the name (one instance only: a server holds an advisory lock on the
  // file of the name in "<pipe folder>-locks" while it serves); a socket
  // file left by a dead server is replaced.
  bool create(std::string_view pipe_path, std::string* error);
  // Client side: opens a pipe a server created.
  bool open(std::string_view pipe_path, std::string* error);
  // Client side the other way: opens the pipe for writing only, for a
  // message that needs no answer (one instance telling the first).
  bool open_for_writing(std::string_view pipe_path, std::string* error);

  // Server side: takes the next peer; `wait` false only looks. On failure
  // `error_code` (when given) receives the system error, 0 when cancelled.
  accept_result accept(bool wait, const std::atomic<bool>* cancel = nullptr,
                       int* error_code = nullptr);

  bool has_peer() const { return stream_ >= 0; }
  bool is_server() const { return listener_ >= 0; }

  // Moves up to `count` bytes, waiting until all moved, the peer closed, an
  // error or the cancel flag; returns the bytes moved.
  size_t read(void* buffer, size_t count, const std::atomic<bool>* cancel = nullptr);
  size_t write(const void* bytes, size_t count, const std::atomic<bool>* cancel = nullptr);
  // Socket writes leave nothing in the process to flush: true while a peer is there.
  bool flush() const { return stream_ >= 0; }

  // Drops the peer (server side) or the opened pipe (client side).
  void disconnect();
  // Drops everything; the server side also removes its socket file.
  void close();

 private:
  // Connects to the server; `shut` is the direction closed at once.
  bool connect_client(std::string_view pipe_path, int shut, std::string* error);

  int listener_ = -1;
  int stream_ = -1;
  std::string socket_path_;  // set while this server owns the socket file
  unsigned long long socket_inode_ = 0;
  int lock_fd_ = -1;  // the lock of the name while this server serves it
};

}  // namespace platform::net
