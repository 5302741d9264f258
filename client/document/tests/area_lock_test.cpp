// The area lock against the demo server: the reply texts as the document
// reads them, the rectangle decoded from the request bytes, and two
// technicians racing for one area.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/document/tests/phase_fixture.h"
#include "core/bin_store.h"
#include "core/text_utils.h"

namespace velmo {
namespace {

using testing::editing_phase;
using testing::phase_box;

// The catalogue's area_in_lock filled in.
std::string area_in_lock(const std::string& user, const std::string& date, const std::string& id) {
  return "Area gi\xE0 bloccata dall'utente " + user + " in data " + date +
         ".\nPuoi sbloccarla da menu inserendo come ID " + id +
         ".\n\nPer comodit\xE0 l'ID \xE8 stato copiato negli appunti.";
}

constexpr const char* kClipboardBefore = "appunti di prima";

class AreaLock : public editing_phase {
 protected:
  // A phase start as the view makes it: the lock's state before, then the
  // lock.
  bool lock(CTolmviewV2Doc& d) {
    d.edit_lock_id = 0;
    d.entities_loaded_for_edit = {7};
    d.map.set_options("limit_edit_window:off");
    platform::ui::CopyTextToClipboard(nullptr, kClipboardBefore);
    return d.LockEditArea();
  }
};

TEST_F(AreaLock, ReplyTextsAsTheDocumentReadsThem) {
  const std::string kFailed = "Si \xE8 verificato un errore in fase di lock.";
  struct Case {
    const char* what;
    std::string sql;        // the service's answer, or
    std::string fail_text;  // a server error with this text
    bool result;
    int32_t lock_id;
    std::string box;  // "" none
    std::string clipboard;
  } cases[] = {
      {"grant", "SELECT 'LOCKED_OK ID: 123'", "", true, 123, "", kClipboardBefore},
      {"grant without id", "SELECT 'LOCKED_OK'", "", false, 0, "LOCKED_OK", kClipboardBefore},
      {"grant with id 0", "SELECT 'LOCKED_OK ID: 0'", "", false, 0, "LOCKED_OK ID: 0",
       kClipboardBefore},
      {"neither word", "SELECT 'OK ID: 55'", "", false, 0, "OK ID: 55", kClipboardBefore},
      {"full refusal", "SELECT 'ALREADY_LOCKED rossi (01/02/2026 10:11:12) ID: 77'", "", false, 0,
       area_in_lock("rossi", "01/02/2026 10:11:12", "77"), "77"},
      {"refusal without parentheses", "SELECT 'ALREADY_LOCKED rossi ID: 77'", "", false, 0,
       area_in_lock("-", "-", "77"), "77"},
      {"\")\" before \"(\"", "SELECT 'ALREADY_LOCKED rossi )01/02/2026( ID: 77'", "", false, 0,
       area_in_lock("rossi )01/02/202", "-", "77"), "77"},
      {"\"(\" right after the word", "SELECT 'ALREADY_LOCKED(x) ID: 5'", "", false, 0,
       area_in_lock("-", "x", "5"), "5"},
      {"refusal without id", "SELECT 'ALREADY_LOCKED rossi (oggi)'", "", false, 0,
       area_in_lock("rossi", "oggi", "-"), "-"},
      {"\"ID:\" at index 0 of a refusal", "SELECT 'ID: 9 ALREADY_LOCKED rossi (d)'", "", false, 0,
       area_in_lock("rossi", "d", "-"), "-"},
      {"\"ID:\" at index 0 of a grant", "SELECT 'ID: 9 LOCKED_OK'", "", false, 0, "ID: 9 LOCKED_OK",
       kClipboardBefore},
      {"empty reply layer", "SELECT 'LOCKED_OK ID: 5' WHERE 0", "", false, 0, kFailed,
       kClipboardBefore},
      {"server error", "", "Tabella dei lock non disponibile", false, 0,
       "Tabella dei lock non disponibile", kClipboardBefore},
  };
  for (const Case& c : cases) {
    if (c.fail_text.empty()) {
      lock_answers(c.sql);
    } else {
      fail("rectangle_lock", 5, c.fail_text);
    }
    shown.clear();
    EXPECT_EQ(lock(doc), c.result) << c.what;
    EXPECT_EQ(doc.edit_lock_id, c.lock_id) << c.what;
    EXPECT_EQ(platform::ui::GetClipboardText(), c.clipboard) << c.what;
    if (c.box.empty()) {
      EXPECT_TRUE(shown.empty()) << c.what;
    } else if (shown.size() != 1) {
      ADD_FAILURE() << c.what << ": " << shown.size() << " boxes";
    } else {
      EXPECT_EQ(shown[0].text, c.box) << c.what;
      EXPECT_EQ(shown[0].caption, "Lock error") << c.what;
      EXPECT_EQ(shown[0].icon, platform::ui::MB_ICONEXCLAMATION) << c.what;
      // The id is on the clipboard before the box tells so.
      EXPECT_EQ(shown[0].clipboard, c.clipboard) << c.what;
    }
    // Only a grant limits editing and starts the phase's loads afresh.
    EXPECT_EQ(doc.map.get_option("edit_limited"), c.result ? "on" : "off") << c.what;
    EXPECT_EQ(doc.entities_loaded_for_edit, c.result ? std::set<int32_t>{} : std::set<int32_t>{7})
        << c.what;
  }
}

TEST_F(AreaLock, ASecondLockInOnePhaseSendsNothing) {
  ASSERT_TRUE(lock(doc));
  const int32_t id = doc.edit_lock_id;
  ASSERT_GT(id, 0);
  g.requests();
  doc.entities_loaded_for_edit = {3};
  EXPECT_FALSE(doc.LockEditArea());
  EXPECT_EQ(doc.edit_lock_id, id);
  EXPECT_EQ(doc.entities_loaded_for_edit, std::set<int32_t>{3});
  EXPECT_TRUE(services_run().empty());
  EXPECT_TRUE(shown.empty());
}

// The request as the server got it: type, user, then the rectangle blob
// (kind 4, one contour of the four corners closed by the first again).
struct lock_request {
  std::string type, user;
  std::vector<geo_point> ring;
};

bool read_request(const std::string& b, lock_request& out) {
  size_t at = 0;
  auto take = [&](size_t n) {
    std::string s = at + n <= b.size() ? b.substr(at, n) : std::string();
    at += n;
    return s;
  };
  auto le = [&](size_t n) {
    const std::string s = take(n);
    uint32_t v = 0;
    for (size_t i = 0; i < s.size(); ++i) v |= uint32_t(uint8_t(s[i])) << (8 * i);
    return v;
  };
  auto f64 = [&] {
    const std::string s = take(8);
    double d = 0;
    if (s.size() == 8) std::memcpy(&d, s.data(), 8);
    return d;
  };
  if (take(1) != "\x01") return false;
  out.type = take(le(2));
  if (take(1) != "\x01") return false;
  out.user = take(le(2));
  if (take(1) != "\x01") return false;
  const uint32_t blob = le(4);
  if (at + blob != b.size() || take(1) != "\x04" || le(4) != 1 || take(1) != std::string(1, '\0'))
    return false;
  const uint32_t n = le(4);
  for (uint32_t i = 0; i < n; ++i) {
    const double x = f64();
    out.ring.push_back({x, f64()});
  }
  return at == b.size();
}

TEST_F(AreaLock, TheRectangleIsTheViewOrTheGrownIslands) {
  struct island {
    std::vector<geo_point> ring;
    bool picked;
  };
  struct Case {
    const char* what;
    std::vector<island> islands;
    double x1, y1, x2, y2;  // the rectangle expected
    int32_t parts;          // records of needed_lock
  } cases[] = {
      {"no island: the view", {}, 2479100, 4639700, 2479500, 4639900, 0},
      {"two islands: their boxes grown by 10% and united",
       {{{{2479100, 4639700}, {2479200, 4639700}, {2479200, 4639760}, {2479100, 4639760}}, true},
        // A triangle: its box counts.
        {{{2479300, 4639800}, {2479340, 4639850}, {2479310, 4639900}}, true},
        // Not chosen: left out.
        {{{2480500, 4639700}, {2480600, 4639700}, {2480600, 4639800}}, false}},
       2479095,
       4639697,
       2479342,
       4639905,
       2},
  };
  for (const Case& c : cases) {
    view(2479100, 4639900, 2479500, 4639700);
    doc.map.clear_layers("ilo_azienda");
    map_layer* islands = doc.map.find_layer("ilo_azienda");
    map_layer* picked = doc.map.find_layer("ilo_azienda_picked");
    for (const island& i : c.islands) {
      polygon p;
      p.add_contour({i.ring}, 0);
      const int32_t id = islands->recordset()->add_geometry(p, 0);
      if (i.picked) picked->pick_set()->add(id);
    }
    doc.edit_lock_id = 0;
    doc.BuildLockArea();
    EXPECT_EQ(doc.map.find_layer("needed_lock")->count(), c.parts) << c.what;
    g.requests();
    doc.LockEditArea();
    const auto requests = g.requests();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_EQ(requests[0].service, "rectangle_lock");
    EXPECT_EQ(requests[0].kind, 3);
    lock_request r;
    ASSERT_TRUE(read_request(requests[0].params, r)) << c.what;
    EXPECT_EQ(r.type, "TV2PART");
    EXPECT_EQ(r.user, "demo");
    ASSERT_EQ(r.ring.size(), 5u) << c.what;
    EXPECT_EQ(r.ring.front(), r.ring.back()) << c.what;
    // The four corners, in whatever order the blob runs.
    std::multiset<std::pair<double, double>> corners,
        expected{{c.x1, c.y1}, {c.x1, c.y2}, {c.x2, c.y2}, {c.x2, c.y1}};
    for (size_t i = 0; i < 4; ++i) {
      // Rounded to the millimetre: the growth is 1.1 in binary.
      corners.insert(
          {std::round(r.ring[i].x * 1000) / 1000, std::round(r.ring[i].y * 1000) / 1000});
    }
    EXPECT_EQ(corners, expected) << c.what;
    ASSERT_TRUE(doc.CancelEditing()) << c.what;
  }
}

// "demo" and "neri" lock overlapping views at the same moment, round after
// round: one of them gets an id, the other sees the winner's name, date and
// id and holds the id on the clipboard. The winner's cancel lets the other
// in.
TEST_F(AreaLock, TwoTechniciansRacingForOneArea) {
  log_in_second();
  constexpr int kRounds = 5;
  const std::regex date(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
  for (int round = 0; round < kRounds; ++round) {
    const double x = 2479000 + 250 * round;
    doc.map.set_extent(x, 4640100, x + 200, 4639900);
    other.map.set_extent(x + 100, 4640000, x + 300, 4639800);
    shown.clear();
    platform::ui::CopyTextToClipboard(nullptr, kClipboardBefore);
    std::atomic<int> ready{0}, done{0};
    bool results[2] = {false, false};
    CTolmviewV2Doc* docs[2] = {&doc, &other};
    std::vector<std::thread> clients;
    for (int i = 0; i < 2; ++i)
      clients.emplace_back([&, i] {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        results[i] = docs[i]->LockEditArea();
        ++done;
      });
    // The loser's box and clipboard copy are put through by this thread.
    while (done < 2) {
      platform::ui::pump_until_idle(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& t : clients) t.join();

    ASSERT_NE(results[0], results[1]) << "round " << round;
    CTolmviewV2Doc& winner = results[0] ? doc : other;
    CTolmviewV2Doc& loser = results[0] ? other : doc;
    const std::string id = std::to_string(winner.edit_lock_id);
    EXPECT_GT(winner.edit_lock_id, 0) << "round " << round;
    EXPECT_EQ(loser.edit_lock_id, 0) << "round " << round;
    ASSERT_EQ(shown.size(), 1u) << "round " << round;
    const std::string prefix = area_in_lock(winner.user_name, "@", id);
    const size_t at = prefix.find('@');
    const std::string& text = shown[0].text;
    ASSERT_GE(text.size(), prefix.size() + 18) << text;
    EXPECT_EQ(text.substr(0, at), prefix.substr(0, at)) << text;
    EXPECT_TRUE(std::regex_match(text.substr(at, 19), date)) << text;
    EXPECT_EQ(text.substr(at + 19), prefix.substr(at + 1)) << text;
    EXPECT_EQ(platform::ui::GetClipboardText(), id) << "round " << round;

    ASSERT_TRUE(winner.CancelEditing()) << "round " << round;
    EXPECT_TRUE(lock(loser)) << "round " << round;
    EXPECT_TRUE(loser.CancelEditing()) << "round " << round;
  }

  // The second technician cannot end demo's phase by its id.
  ASSERT_TRUE(lock(doc));
  other.edit_lock_id = doc.edit_lock_id;
  other.map.set_options("limit_edit_window:current_view");
  shown.clear();
  EXPECT_FALSE(other.CancelEditing());
  EXPECT_EQ(other.edit_lock_id, doc.edit_lock_id);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("di un altro utente: demo"), std::string::npos) << shown[0].text;
  other.edit_lock_id = 0;
  EXPECT_FALSE(lock(other));  // demo's lock holds
  EXPECT_TRUE(doc.CancelEditing());
}

}  // namespace
}  // namespace velmo
