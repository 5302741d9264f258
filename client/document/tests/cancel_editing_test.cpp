// Cancelling an editing phase against the demo server: what is sent, when
// the phase ends, and the cancel the side panel's destruction sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/document/tests/phase_fixture.h"

namespace velmo {
namespace {

using testing::editing_phase;
using testing::params;

class CancelEditing : public editing_phase {
 protected:
  // A phase whose lock the server granted; its id.
  int32_t open_phase() {
    doc.edit_lock_id = 0;
    EXPECT_TRUE(doc.LockEditArea());
    g.requests();
    return doc.edit_lock_id;
  }
};

TEST_F(CancelEditing, ThePhaseEndsOnlyWhenTheServerAnswersWithoutError) {
  struct Case {
    const char* what;
    std::function<void(CancelEditing&, int32_t& id)> setup;  // after the lock
    bool result;
    bool ended;
    const char* limit;  // edit_limited afterwards
    std::string box;    // part of the one box shown, "" none
  } cases[] = {
      {"the holder's cancel", [](CancelEditing&, int32_t&) {}, true, true, "off", ""},
      {"a lock a save released meanwhile",
       [](CancelEditing& t, int32_t& id) {
         // The holder's other session releases it, as a save whose reply
         // was lost would have.
         map_control other_map;
         const std::string folder = t.g.folder() + "demo2/";
         ASSERT_TRUE(make_dir(folder));
         server_session* s = log_in_as(t.g, other_map, "demo", ";TAG=gis", folder);
         bin_store p = bin_store::init_marked();
         p.put_long(id);
         ASSERT_NE(s, nullptr);
         ASSERT_NE(other_map.execute_service(2, s->server_id, "tolmviewv2",
                                             "cancella_editing_parcels", &p, ""),
                   nullptr);
         std::vector<server_error> errors;
         ASSERT_TRUE(other_map.process_replies(errors));
         t.g.requests();
       },
       true, true, "off", ""},
      {"a server error",
       [](CancelEditing& t, int32_t&) {
         t.fail("cancella_editing_parcels", 5, "Annullamento non riuscito");
       },
       false, false, "on", "Annullamento non riuscito"},
      // The limit reading "off" is no sign that the server let the lock go.
      {"a server error with the limit already off",
       [](CancelEditing& t, int32_t&) {
         t.fail("cancella_editing_parcels", 5, "Annullamento non riuscito");
         t.doc.map.set_options("limit_edit_window:off");
       },
       false, false, "off", "Annullamento non riuscito"},
      {"a lock the server never gave",
       [](CancelEditing& t, int32_t& id) {
         id = 999999;
         t.doc.edit_lock_id = id;
       },
       false, false, "on", "Lock sconosciuto: 999999"},
  };
  for (const Case& c : cases) {
    fail("cancella_editing_parcels", 0);
    int32_t id = open_phase();
    ASSERT_GT(id, 0) << c.what;
    c.setup(*this, id);
    shown.clear();
    EXPECT_EQ(doc.CancelEditing(), c.result) << c.what;
    const auto sent = g.requests();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].service, "cancella_editing_parcels") << c.what;
    EXPECT_EQ(sent[0].kind, 2) << c.what;
    EXPECT_EQ(sent[0].params, params().i(id).b) << c.what;
    EXPECT_EQ(doc.edit_lock_id, c.ended ? 0 : id) << c.what;
    EXPECT_EQ(doc.map.get_option("edit_limited"), c.limit) << c.what;
    if (c.box.empty()) {
      EXPECT_TRUE(shown.empty()) << c.what;
    } else if (shown.size() != 1) {
      ADD_FAILURE() << c.what << ": " << shown.size() << " boxes";
    } else {
      EXPECT_NE(shown[0].text.find(c.box), std::string::npos) << c.what << ": " << shown[0].text;
      EXPECT_EQ(shown[0].caption, "Tolmview V2") << c.what;
    }
    // Whatever happened, the demo's phase is over for the next case.
    fail("cancella_editing_parcels", 0);
    doc.edit_lock_id = id;
    doc.CancelEditing();
    doc.edit_lock_id = 0;
    g.requests();
  }
}

TEST_F(CancelEditing, WithoutAPhaseNothingIsSent) {
  EXPECT_TRUE(doc.CancelEditing());
  doc.CancelEditingOnClose();
  EXPECT_TRUE(services_run().empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(CancelEditing, ClosingWithAPhaseOpenSendsOneCancel) {
  const int32_t id = open_phase();
  ASSERT_GT(id, 0);
  doc.CancelEditingOnClose();
  const auto sent = g.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].service, "cancella_editing_parcels");
  EXPECT_EQ(sent[0].params, params().i(id).b);
  EXPECT_EQ(doc.edit_lock_id, 0);
  // The server let the lock go: the second technician may lock the area.
  log_in_second();
  other.map.set_extent(testing::kWest, testing::kNorth, testing::kEast, testing::kSouth);
  EXPECT_TRUE(other.LockEditArea());
  EXPECT_TRUE(other.CancelEditing());
}

}  // namespace
}  // namespace velmo
