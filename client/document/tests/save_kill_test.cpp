// The save when the server dies under it: gisserver holds
// save_editing_parcels at a point of its run and is killed there, before
// the commit or after it (its reply never sent). Nothing may be lost and
// nothing written twice.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "client/document/tests/save_fixture.h"
#include "client/tests/demo_login.h"

namespace velmo {
namespace {

using testing::kParcelA;
using testing::kParcelB;
using testing::kS1;
using testing::kW1;
using testing::rect;

class SaveKilled : public testing::save_phase {
 protected:
  // Two parcels with three soil polygons in a phase over W.
  void fill() {
    open_phase();
    put("tolmpart", rect(kW1, kS1, kW1 + 40, kS1 + 40), {{"id_particella", kParcelA}});
    put("tolmpart", rect(kW1 + 40, kS1, kW1 + 80, kS1 + 40), {{"id_particella", kParcelB}});
    put("tolmsuolo", rect(kW1, kS1, kW1 + 40, kS1 + 40),
        {{"id_particella", kParcelA}, {"cod_varieta", 101}});
    put("tolmsuolo", rect(kW1 + 40, kS1, kW1 + 60, kS1 + 40),
        {{"id_particella", kParcelB}, {"cod_varieta", 102}});
    put("tolmsuolo", rect(kW1 + 60, kS1, kW1 + 80, kS1 + 40),
        {{"id_particella", kParcelB}, {"cod_varieta", 103}});
    doc.CollectSaveParticelle();
    soil_before = query1("SELECT count(*) FROM suolo WHERE id_particella IN (1001, 1005)");
  }

  // SaveEditing while the server holds the save at `point` and is killed
  // there by another thread; the save's result.
  bool save_killed_at(const char* point) {
    doc.map.reply_wait_limit_ms = kWaitLimitMs;
    g.hold("save_editing_parcels", point);
    bool held = false;
    std::thread killer([&] {
      for (int i = 0; i < 2000 && !held; ++i) {
        held = g.held() == 1;
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      g.kill();
    });
    const auto start = std::chrono::steady_clock::now();
    const bool saved = doc.SaveEditing();
    elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
    killer.join();
    EXPECT_TRUE(held) << "the save never reached " << point;
    return saved;
  }

  // The same database served again, the document logged in anew.
  void restart() {
    const int32_t old = doc.main_session;
    ASSERT_TRUE(g.start());
    server_session* s = testing::log_in_demo(g, doc.map, ";TAG=gis;BUFFER_PATH=" + g.folder());
    ASSERT_NE(s, nullptr);
    doc.map.remove_server(old);
    doc.main_session = s->server_id;
    g.requests();
  }

  // What a killed save leaves: the document as before it.
  void expect_phase_kept(int32_t lock, const char* when) {
    EXPECT_EQ(doc.edit_lock_id, lock) << when;
    EXPECT_EQ(doc.map.get_option("edit_limited"), "on") << when;
    EXPECT_EQ(count("tolmsuolo"), 3) << when;
    EXPECT_EQ(count("tolmpart"), 2) << when;
    EXPECT_EQ(doc.parcels_to_save, (std::set<int32_t>{kParcelA, kParcelB})) << when;
    EXPECT_TRUE(doc.sent_parcels.empty()) << when;
    EXPECT_TRUE(doc.worked_parcels.empty()) << when;
    EXPECT_LT(elapsed_ms, kWaitLimitMs) << when;
    ASSERT_FALSE(shown.empty()) << when;  // the map control's box of the failure
  }

  std::string state(int32_t lock) {
    return query1(
        "SELECT (SELECT count(*) FROM suolo WHERE id_particella IN (1001, 1005)) || ' ' "
        "|| (SELECT count(*) FROM suolo_storico) || ' ' || (SELECT count(*) FROM "
        "salvataggi WHERE id_lock = " +
        std::to_string(lock) +
        ") || ' ' || (SELECT rilasciato IS NOT NULL FROM "
        "edit_locks WHERE id = " +
        std::to_string(lock) + ")");
  }

  static constexpr int64_t kWaitLimitMs = 30000;
  std::string soil_before;
  int64_t elapsed_ms = 0;
};

TEST_F(SaveKilled, BeforeTheCommitNothingIsWrittenAndTheSameSaveSucceedsOnceLater) {
  fill();
  const int32_t lock = doc.edit_lock_id;
  EXPECT_FALSE(save_killed_at("commit"));
  expect_phase_kept(lock, "killed before the commit");

  restart();
  // Nothing of the save reached the database; the lock is still held.
  EXPECT_EQ(state(lock), soil_before + " 0 0 0");
  shown.clear();
  ASSERT_TRUE(doc.SaveEditing());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(doc.edit_lock_id, 0);
  EXPECT_EQ(doc.worked_parcels, (std::set<int32_t>{kParcelA, kParcelB}));
  EXPECT_EQ(state(lock), "3 " + soil_before + " 1 1");
}

TEST_F(SaveKilled, AfterTheCommitTheRetryIsRefusedNothingIsDoubledAndTheCancelEndsThePhase) {
  fill();
  const int32_t lock = doc.edit_lock_id;
  EXPECT_FALSE(save_killed_at("reply"));
  expect_phase_kept(lock, "killed after the commit");

  restart();
  EXPECT_EQ(state(lock), "3 " + soil_before + " 1 1");
  shown.clear();
  EXPECT_FALSE(doc.SaveEditing());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("non \xE8 pi\xF9 attivo"), std::string::npos) << shown[0].text;
  EXPECT_EQ(doc.edit_lock_id, lock);
  EXPECT_EQ(services_run(), (std::vector<std::string>{"che_ore_sono", "save_editing_parcels"}));
  EXPECT_EQ(state(lock), "3 " + soil_before + " 1 1");

  ASSERT_TRUE(doc.CancelEditing());
  EXPECT_EQ(doc.edit_lock_id, 0);
  EXPECT_EQ(doc.map.get_option("edit_limited"), "off");
}

// A wait that runs out while the server holds the save before or after its
// commit: the user is told the save may be stored (the server finishes it
// once it goes on), and the retry is refused by the server, not written
// twice.
class SaveWaitRunsOut : public SaveKilled, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveWaitRunsOut, SaysTheSaveMayBeStoredAndTheRetryIsRefused) {
  fill();
  const int32_t lock = doc.edit_lock_id;
  const std::string stored = "3 " + soil_before + " 1 1";
  doc.map.reply_wait_limit_ms = 1500;
  g.hold("save_editing_parcels", GetParam());
  EXPECT_FALSE(doc.SaveEditing());
  EXPECT_TRUE(doc.save_may_be_stored);
  EXPECT_EQ(doc.edit_lock_id, lock);
  g.release();
  std::string now;
  for (int i = 0; i < 500 && now != stored; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    now = state(lock);
  }
  EXPECT_EQ(now, stored);

  doc.map.reply_wait_limit_ms = kWaitLimitMs;
  shown.clear();
  EXPECT_FALSE(doc.SaveEditing());
  EXPECT_FALSE(doc.save_may_be_stored);  // the server answered
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("non \xE8 pi\xF9 attivo"), std::string::npos) << shown[0].text;
  EXPECT_EQ(state(lock), stored);
}

INSTANTIATE_TEST_SUITE_P(HeldAt, SaveWaitRunsOut, ::testing::Values("commit", "reply"));

}  // namespace
}  // namespace velmo
