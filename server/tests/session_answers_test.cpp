// Hello and open answers read from memory through the session's exchange
// hook: what each answer sets, and that the frames go out in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/coding.h"
#include "platform/base/clock.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::counted;
using testing::le16;
using testing::le32;


struct replay {
  std::vector<std::string> answers;
  std::vector<uint16_t> codes;  // request code of each frame sent
  size_t next = 0;
};

void hook(server_session& s, replay& r) {
  s.address = "127.0.0.1";
  s.port = 9;
  s.exchange = [&r](std::string_view frame, std::string& answer) {
    // The request code follows the 16-byte prefix and the length field.
    const size_t field = std::string_view("\0\1\2\4", 4)[uint8_t(frame[15])];
    r.codes.push_back(decode_fixed16(frame.data() + 16 + field));
    if (r.next == r.answers.size()) return false;
    answer = r.answers[r.next++];
    return true;
  };
}

TEST(SessionAnswers, HelloAndOpenFromMemory) {
  const std::string open_ok = "tol" + le32(1234) + le32(20) + le32(3600) + counted("20261227193000");
  replay r;
  r.answers = {"vex" + le32(7) + counted("put;capv4;ust;conn:12.catasto"), open_ok};
  server_session s;
  hook(s, r);
  ASSERT_EQ(s.open(), 1);
  EXPECT_EQ(s.server_version, 7u);
  EXPECT_EQ(s.capability_level, 3);
  EXPECT_TRUE(s.login_state_supported);
  EXPECT_TRUE(s.http.use_put);
  EXPECT_EQ(s.announced_connections.at("catasto"), "12");
  EXPECT_EQ(s.session_id, 1234u);
  EXPECT_EQ(s.time_offset, 3600);
  EXPECT_EQ(r.codes, (std::vector<uint16_t>{16, 1}));
}

TEST(SessionAnswers, ConnectionsOfAnApplicationFromTheHello) {
  const std::string open_ok = "tol" + le32(77) + le32(0);
  replay r;
  r.answers = {"vex" + le32(7) +
                   counted("conn:tvlt.b;conn:other.c;conn:tvlt.a;conn:tvlt;"
                           "conn:TVLT.d;conn:tvlt.x.y;conn:tvltx.e"),
               open_ok, "tol" + le32(0) + "bye"};
  server_session s;
  hook(s, r);
  server_connection c(&s, "console");
  EXPECT_TRUE(c.connections_of("tvlt").empty());  // not open yet
  ASSERT_EQ(s.open(), 1);
  struct Case {
    const char* application;
    std::vector<std::string> names;
  } cases[] = {
      // By name; exact case; split at the first dot; no item without a name.
      {"tvlt", {"a", "b", "x.y"}}, {"other", {"c"}}, {"TVLT", {"d"}}, {"nobody", {}}, {"", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(c.connections_of(k.application), k.names) << k.application;
  s.close();
  EXPECT_TRUE(c.connections_of("tvlt").empty());
}

TEST(SessionAnswers, CutAndRefusedAnswers) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    int opened;
    uint32_t version;
  };
  const std::vector<Case> cases = {
      {"old hello, then the open is cut after the id", {"nor", "ver" + le32(5), "tol" + le32(77)},
       1, 5},
      {"server too old", {"ver" + le32(4)}, 0, 4},
      {"hello text longer than the answer", {"vex" + le32(6) + le16(500) + "capv5"}, 0, 6},
      {"no answer at all", {}, 0, 0},
      {"open refused", {"ver" + le32(6), "tol" + le32(0) + le32(0)}, 0, 6},
  };
  for (const Case& c : cases) {
    replay r;
    r.answers = c.answers;
    server_session s;
    hook(s, r);
    EXPECT_EQ(s.open(), c.opened) << c.name;
    EXPECT_EQ(s.server_version, c.version) << c.name;
    EXPECT_EQ(s.capability_level, 0) << c.name;
  }
}

// A poll that cannot be sent reopens the session and goes once more; a
// server that takes the reopen but not the poll again is not tried again.
TEST(SessionAnswers, AFailedResendIsNotRetriedWithinThePoll) {
  const std::string hello = "ver" + le32(7);
  const std::string open_ok = "tol" + le32(1234) + le32(20) + le32(0) + counted("20261227193000");
  std::vector<uint16_t> codes;
  server_session s;
  s.address = "127.0.0.1";
  s.port = 9;
  s.exchange = [&](std::string_view frame, std::string& answer) {
    const size_t field = std::string_view("\0\1\2\4", 4)[uint8_t(frame[15])];
    const uint16_t code = decode_fixed16(frame.data() + 16 + field);
    codes.push_back(code);
    if (code == 16) answer = hello;
    else if (code == 1) answer = open_ok;
    else return false;  // the polls go nowhere
    return true;
  };
  ASSERT_EQ(s.open(), open_opened);
  codes.clear();
  std::unique_ptr<server_connection> c = s.create_connection("app");
  service_reply r;
  r.connection = c.get();
  r.request_id = 7;
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  c->poll_reply(r);
  EXPECT_EQ(r.state, reply_no_answer);
  EXPECT_EQ(codes, (std::vector<uint16_t>{5, 16, 1, 5})) << "poll, reopen, the one resend";
  EXPECT_TRUE(s.no_answer);
}

}  // namespace
}  // namespace velmo
