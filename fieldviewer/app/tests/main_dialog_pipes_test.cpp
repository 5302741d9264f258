// The main dialog's pipe channels: after start-up the four pipes of the two
// pairs are filed, the two this program makes exist, a peer's request gets
// an empty reply; closing the dialog ends their threads and removes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "fieldviewer/pipes/tests/pipe_peer.h"
#include "platform/base/fs.h"
#include "platform/net/local_pipe.h"

namespace velmo {
namespace {

size_t thread_count() { return platform::list_folder("/proc/self/task").size(); }

class MainDialogPipes : public testing::tvviewer_fixture {};

TEST_F(MainDialogPipes, FourPipesAnswerEmptyAndEndWithTheDialog) {
  open(dir.path());
  pipe_manager& m = dlg->m_pipes.manager();
  const struct Case {
    const char* name;
    bool server;
  } cases[] = {
      {"sv_tv2", false}, {"sv_tv2_client", true}, {"tv2_sv", true}, {"tv2_sv_client", false}};
  EXPECT_EQ(m.endpoints.size(), std::size(cases));
  std::vector<std::string> sockets;
  for (const Case& c : cases) {
    pipe_endpoint* e = m.find_by_name(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->is_server, c.server) << c.name;
    EXPECT_EQ(e->host, "") << c.name;
    if (!c.server) continue;
    std::string path;
    ASSERT_TRUE(platform::net::local_pipe_socket_path(testing::path_of(c.name), &path, nullptr));
    EXPECT_TRUE(platform::path_exists(path)) << c.name;
    sockets.push_back(path);
  }
  EXPECT_EQ(dlg->m_pipes.handler_user(), dlg.get()) << "the second opening's handler";
  for (const char* request : {"", "POSIZIONE 2479100 4639700"})
    EXPECT_EQ(testing::ask_from_thread(testing::kTv2Sv, request, uint32_t(strlen(request))), "")
        << request;
  EXPECT_EQ(testing::ask_from_thread(testing::kSvTv2, "x", 1), "")
      << "every pair answers through the last handler";

  const size_t open_threads = thread_count();
  dlg.reset();
  EXPECT_LE(thread_count() + 2, open_threads) << "the pairs' connection threads ended";
  for (const std::string& s : sockets) EXPECT_FALSE(platform::path_exists(s)) << s;
}

}  // namespace
}  // namespace velmo
