// The peer program of the field viewer's pipe channels, played with bare
// local pipes, for the tests: it serves the pipe a pair reads requests from,
// opens the pipe the pair serves, sends one request and reads the reply.
#pragma once

#include <cstdint>
#include <string>
#include <thread>

#include "core/coding.h"
#include "platform/net/local_pipe.h"
#include "server/pipe_endpoint.h"

namespace velmo::testing {

inline std::string path_of(const std::string& pipe) { return "\\\\.\\PIPE\\" + pipe; }

// The other program: it serves the pipe the pair reads requests from and
// opens the pipe the pair serves.
struct peer {
  std::string served, opened;

  // The reply as it came ("<none>" when the pair dropped us first).
  std::string ask(const std::string& request, uint32_t announced) const {
    platform::net::local_pipe requests, answers;
    std::string error;
    if (!requests.create(path_of(served), &error)) return "<no pipe: " + error + ">";
    if (!answers.open(path_of(opened), &error)) return "<no channel: " + error + ">";
    uint8_t word[4];
    if (answers.read(word, 4) != 4 || decode_fixed32(word) != kPipeReadyMarker)
      return "<no marker>";
    if (requests.accept(true) != platform::net::local_pipe::accept_result::connected)
      return "<no reply peer>";
    encode_fixed32(word, announced);
    requests.write(word, 4);
    requests.write(request.data(), request.size());
    if (answers.read(word, 4) != 4) return "<none>";
    std::string reply(decode_fixed32(word), '\0');
    reply.resize(answers.read(reply.data(), reply.size()));
    char more;
    if (answers.read(&more, 1) != 0) reply += "<more>";
    return reply;
  }
};

// The field viewer's two pairs seen from the peer.
inline const peer kSvTv2{"sv_tv2", "sv_tv2_client"};
inline const peer kTv2Sv{"tv2_sv_client", "tv2_sv"};

inline std::string ask_from_thread(const peer& p, const std::string& request, uint32_t announced) {
  std::string reply;
  std::thread t([&] { reply = p.ask(request, announced); });
  t.join();
  return reply;
}

}  // namespace velmo::testing
