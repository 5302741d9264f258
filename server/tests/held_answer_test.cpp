// A reply's payload stays in the answer buffer it came in: no copy, never
// overwritten by a later answer while the reply holds it, and the buffer
// goes back to the session for the next answer once the reply lets go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::le32;

// A session whose answers come from memory: every poll gets the next one.
struct poll_fixture {
  std::vector<std::string> answers;
  size_t next = 0;
  std::unique_ptr<server_session> session = std::make_unique<server_session>();
  std::unique_ptr<server_connection> connection;

  poll_fixture() {
    session->address = "127.0.0.1";
    session->exchange = [this](std::string_view, std::string& answer) {
      if (next == answers.size()) return false;
      answer = answers[next++];
      return true;
    };
    connection = session->create_connection("app");
  }
  // A completed reply whose payload is n bytes of `fill`.
  std::unique_ptr<service_reply> poll(size_t n, char fill) {
    answers.push_back("tol" + std::string(1, '\x01') + le32(uint32_t(n)) + std::string(n, fill));
    auto r = std::make_unique<service_reply>();
    r->request_id = 7;
    connection->poll_reply(*r);
    return r;
  }
};

TEST(HeldAnswer, PayloadsStayWhereTheyCameAndTheirBufferComesBack) {
  poll_fixture f;
  auto first = f.poll(300000, 'a');
  ASSERT_EQ(first->state, reply_complete);
  ASSERT_EQ(first->data(), std::string(300000, 'a'));
  const char* where = first->data().data();

  // A second answer while the first is held lands elsewhere.
  auto second = f.poll(300000, 'b');
  ASSERT_EQ(second->data(), std::string(300000, 'b'));
  EXPECT_NE(second->data().data(), where);
  EXPECT_EQ(first->data(), std::string(300000, 'a')) << "the held payload is untouched";

  // Once let go, its block takes the next answer.
  first.reset();
  auto third = f.poll(300000, 'c');
  EXPECT_EQ(third->data(), std::string(300000, 'c'));
  EXPECT_EQ(third->data().data(), where);

  // A payload set from bytes replaces the held one; a reply may outlive
  // its session.
  third->set_payload(std::string("xyz"));
  EXPECT_EQ(third->data(), "xyz");
  f.connection.reset();
  f.session.reset();
  EXPECT_EQ(second->data().substr(0, 3), "bbb");
  second.reset();
}

TEST(HeldAnswer, APayloadLongerThanItsAnswerIsNoAnswer) {
  poll_fixture f;
  f.answers.push_back("tol" + std::string(1, '\x01') + le32(1000) + std::string(10, 'z'));
  service_reply r;
  r.request_id = 1;
  f.connection->poll_reply(r);
  EXPECT_EQ(r.state, reply_no_answer);
  EXPECT_EQ(r.payload_length, 0u);
  EXPECT_TRUE(r.data().empty());
}

}  // namespace
}  // namespace velmo
