// The services that end an editing phase, against the real gisserver with
// the demo database: the parameter forms they decode, the save refused for
// anything but an unreleased lock of the session's user and applied whole
// or not at all, the parcels marked worked only in the user's own work
// list, fresh overlay keys, the parcels of islands, and the hold hook the
// client's tests stop the server with.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/text_utils.h"
#include "gisserver/strict_params.h"
#include "gisserver/tests/demo_services.h"

namespace gisserver {
namespace {

using testing::block;
using testing::compressed;
using testing::params;
using testing::read_rows;
using testing::ring_blob;

TEST(StrictLayouts, NullableBlocksItemsOfNothingAndAlternatives) {
  struct Case {
    const char* layout;
    std::string bytes;
    bool ok;
    size_t values, lists;  // decoded counts
    std::string why;       // start of the refusal
  } cases[] = {
      {"G", params().null().b, true, 1, 0, ""},
      {"G", block("abc"), true, 1, 0, ""},
      {"g", params().null().b, false, 0, 0, "Parametri non validi: blocco nullo"},
      {"*[]", params().item().item().end().b, true, 0, 1, ""},
      {"*[]", params().item().i(1).end().b, false, 0, 0, "Parametri non validi: segno di lista"},
      {"[]", params().item().end().b, false, 0, 0, "Servizio mal definito"},
      {"*[i]|i", params().i(5).b, true, 1, 0, ""},
      {"*[i]|i", params().end().b, true, 0, 1, ""},
      {"i|t|", "", true, 0, 0, ""},
      // A refusal gives the first layout's reason.
      {"i|t", params().null().b, false, 0, 0, "Parametri non validi: intero nullo"},
      {"i|[t", params().i(1).b, false, 0, 0, "Servizio mal definito"},
  };
  for (const Case& c : cases) {
    strict_params p;
    std::string why;
    EXPECT_EQ(decode_strict(c.layout, c.bytes, p, why), c.ok) << c.layout << " " << why;
    if (c.ok) {
      EXPECT_EQ(p.values.size(), c.values) << c.layout;
      EXPECT_EQ(p.lists.size(), c.lists) << c.layout;
    } else {
      EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.layout << ": " << why;
    }
  }
  strict_params p;
  std::string why;
  ASSERT_TRUE(decode_strict("*[]", params().item().item().end().b, p, why));
  EXPECT_EQ(p.lists[0].size(), 2u);
  ASSERT_TRUE(decode_strict("G", block("abc"), p, why));
  EXPECT_EQ(p.values[0].text, "abc");
}

// The edit window of the tests, in the south-west corner of sheet 1, and
// two of its parcels in demo's work list 13.
constexpr double kW = 2479000, kS = 4639600, kE = 2479100, kN = 4639700;
constexpr const char* kD = "20260512103000";
constexpr const char* kP = "20260512102959";

std::string square(double x1, double y1, double x2, double y2) {
  return ring_blob({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

// The parts of a save, each the items of its list (the end marks are
// added); lists 1 and 2 stay empty.
struct save_body {
  std::string soil_closing, soil_new, plant_closing, plant_new, overlay_closing, overlay_new,
      piece_parcels, pieces, saved, shifts;
  int32_t lock = 0;
  std::string bytes() const {
    params p;
    p.end().end();
    for (const std::string* l :
         {&soil_closing, &soil_new, &plant_closing, &plant_new, &overlay_closing, &overlay_new,
          &piece_parcels, &pieces, &saved, &shifts})
      p.raw(*l).end();
    return p.i(lock).b;
  }
};

std::string closing(int32_t parcel, const std::string& user = "demo") {
  return params().item().t(kP).t(user).i(parcel).t(kD).t(kD).b;
}
std::string soil(int32_t parcel, const std::string& blob, int32_t code) {
  params p;
  p.item().i(1).i(1).t("99991231000000").i(2026).t("demo").t(kD).d(100).raw(block(blob));
  return p.i(code).i(7001).i(parcel).s(1).i(0).i(0).i(0).b;
}
std::string overlay(int32_t pkid, int32_t id) {
  params p;
  p.item().i(pkid).i(id).raw(block(square(kW + 5, kS + 50, kW + 15, kS + 60)));
  return p.t(kD).t("demo").t("R1").t("").b;
}

class SaveServices : public testing::demo_services {
 protected:
  void SetUp() override {
    demo_services::SetUp();
    ASSERT_EQ(g.command({"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255",
                         "--sql", "SELECT ''"}),
              0);
    start();
    demo = login("demo");
    neri = login("neri");
    ASSERT_TRUE(demo && neri);
  }
  // A granted lock of the user over the box; 0 when refused.
  int32_t lock(velmo::server_connection* who, const std::string& user, double x1, double y1,
               double x2, double y2) {
    params p;
    p.t("TV2PART").t(user).raw(
        block(ring_blob({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}})));
    const auto rows = read_rows(call(who, "rectangle_lock", p.b, 3), "t");
    const std::string head = "LOCKED_OK ID: ";
    return rows.ok && rows.texts.size() == 1 && rows.texts[0].rfind(head, 0) == 0
               ? std::stoi(rows.texts[0].substr(head.size()))
               : 0;
  }
  std::string save(const save_body& b, velmo::server_connection* who = nullptr) {
    return outcome(call(who ? who : demo, "save_editing_parcels", compressed(b.bytes()), 4));
  }
  // One text: what the SQL gives (its rows joined by spaces).
  std::string query(const std::string& sql) {
    EXPECT_EQ(g.command({"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255",
                         "--sql", sql}),
              0);
    const auto rows = read_rows(call(demo, "t_query", "", 1), "t");
    std::string out;
    for (const std::string& t : rows.texts) out += (out.empty() ? "" : " ") + t;
    return out;
  }
  std::string parcel_state() {
    return query(
        "SELECT (SELECT group_concat(id_particella || ':' || cod_varieta, ',') FROM (SELECT * FROM "
        "suolo WHERE id_particella IN (1001, 1005) ORDER BY id)) || ' ' || (SELECT count(*) FROM "
        "suolo_storico) || ' ' || (SELECT count(*) FROM overlay_elementi WHERE pkid > 23)");
  }

  velmo::server_connection* demo = nullptr;
  velmo::server_connection* neri = nullptr;
};

TEST_F(SaveServices, ASaveIsAppliedWholeOnlyForTheUsersUnreleasedLock) {
  const int32_t mine = lock(demo, "demo", kW, kS, kE, kN);
  const int32_t theirs = lock(neri, "neri", 2480500, 4639700, 2480600, 4639800);
  ASSERT_TRUE(mine > 0 && theirs > 0);
  const std::string untouched = parcel_state();
  const std::string good_soil = soil(1001, square(kW, kS, kW + 10, kS + 10), 101);
  struct Case {
    const char* what;
    save_body body;
    std::string error;  // start of the outcome
  } cases[] = {
      {"an unknown lock",
       {closing(1001), good_soil, "", "", "", "", "", "", "", "", 999999},
       "error 22: Lock sconosciuto: 999999"},
      {"another user's lock",
       {closing(1001), good_soil, "", "", "", "", "", "", "", "", theirs},
       "error 13: Lock " + std::to_string(theirs) + " di un altro utente: neri"},
      {"another user's name",
       {closing(1001, "neri"), good_soil, "", "", "", "", "", "", "", "", mine},
       "error 13: Utente della richiesta diverso da quello collegato"},
      // The closing of 1001 comes first, and goes with the refusal.
      {"new soil of a parcel not closed",
       {closing(1001), good_soil + soil(1005, square(kW, kS, kW + 10, kS + 10), 102), "", "", "",
        "", "", "", "", "", mine},
       "error 22: Parametri non validi: suolo nuovo della particella 1005 senza la chiusura"},
      {"soil that is no polygon",
       {closing(1001), soil(1001, testing::points_blob({{kW, kS}}), 101), "", "", "", "", "", "",
        "", "", mine},
       "error 22: Parametri non validi: geometria del suolo non valida"},
      {"an overlay key in use",
       {closing(1001), good_soil, "", "", "", overlay(3, 1), "", "", "", "", mine},
       "error 22: Parametri non validi: pkid 3 gi"},
      {"an unknown overlay",
       {closing(1001), good_soil, "", "", "", overlay(90, 99), "", "", "", "", mine},
       "error 22: Parametri non validi: overlay sconosciuto 99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(save(c.body).rfind(c.error, 0), 0u) << c.what << ": " << save(c.body);
    EXPECT_EQ(parcel_state(), untouched) << c.what;
  }
  EXPECT_EQ(outcome(call(demo, "save_editing_parcels", compressed(params().end().b), 4))
                .rfind("error 22: Parametri non validi", 0),
            0u);

  // A good one: written, the lock released with it; then refused as saved.
  save_body good{closing(1001) + closing(1005),
                 good_soil + soil(1005, square(kW + 40, kS, kW + 50, kS + 10), 102),
                 "",
                 "",
                 params().item().t(kP).t("demo").i(1).b,
                 overlay(24, 1),
                 params().item().t(kP).i(1001).b,
                 params().item().i(1).i(1001).t("R1").t("").i(12).i(24).b,
                 params().item().i(1001).item().i(1005).b,
                 params().item().i(1001).i(9).i(2).i(-1).b,
                 mine};
  EXPECT_EQ(save(good), "");
  EXPECT_EQ(parcel_state(),
            "1001:101,1005:102 " + std::to_string(velmo::split(untouched, ",").size()) + " 1");
  // The lock released, the polygon closed, both parcels saved, one with its
  // shift.
  EXPECT_EQ(query("SELECT (SELECT rilasciato IS NOT NULL FROM edit_locks WHERE id = " +
                  std::to_string(mine) +
                  ") || ' ' || (SELECT group_concat(pkid, ',') FROM "
                  "overlay_storico) || ' ' || (SELECT group_concat(id_particella || '/' || "
                  "coalesce(id_raster || '/' || deltax || '/' || deltay, '-'), ',') FROM "
                  "salvataggi_particelle)"),
            "1 1 1001/9/2/-1,1005/-");
  const std::string refused = "error 40: Salvataggio rifiutato: il lock " + std::to_string(mine) +
                              " non \xE8 pi\xF9 attivo";
  EXPECT_EQ(save(good).rfind(refused, 0), 0u) << save(good);
  // Later phases save the same parcels again, the versions before going to
  // the history each time (the rows' ids come back in the current table).
  for (int phase = 0; phase < 3; ++phase) {
    good.lock = lock(demo, "demo", kW, kS, kE, kN);
    good.overlay_new = overlay(25 + phase, 1);
    good.overlay_closing = params().item().t(kP).t("demo").i(24 + phase).b;
    EXPECT_EQ(save(good), "") << phase;
  }
  EXPECT_EQ(query("SELECT count(*) || ' ' || count(DISTINCT id_storico) FROM suolo_storico WHERE "
                  "data_inizio_val = '" +
                  std::string(kD) + "'"),
            "6 6");
  // A cancelled phase cannot be saved either.
  const int32_t cancelled = lock(demo, "demo", kW, kS, kE, kN);
  ASSERT_GT(cancelled, 0);
  EXPECT_EQ(outcome(call(demo, "cancella_editing_parcels", params().i(cancelled).b, 2)), "");
  good.lock = cancelled;
  EXPECT_EQ(save(good).rfind("error 40:", 0), 0u) << save(good);
}

TEST_F(SaveServices, ParcelsAreWorkedOnlyInTheUsersOwnListAllOrNone) {
  auto block8 = [](const std::string& user, int32_t parcel, int32_t list) {
    return params().null().t(user).null().null().null().null().i(parcel).i(list).b;
  };
  auto lav = [this](int32_t parcel, int32_t list) {
    return query("SELECT lav FROM lavorazione_particelle WHERE id_lav = " + std::to_string(list) +
                 " AND id_particella = " + std::to_string(parcel));
  };
  ASSERT_EQ(lav(1005, 13), "N");
  ASSERT_EQ(lav(1013, 13), "N");
  struct Case {
    const char* what;
    std::string bytes;
    int32_t kind;
    std::string outcome;
  } cases[] = {
      {"a good block, then a parcel not in the list",
       compressed(params()
                      .item()
                      .raw(block8("demo", 1013, 13))
                      .item()
                      .raw(block8("demo", 1002, 13))
                      .end()
                      .b),
       4, "error 22: Particella 1002 non presente nell'elenco di lavorazione 13"},
      {"another user's list", compressed(params().item().raw(block8("demo", 1005, 111)).end().b), 4,
       "error 13: Elenco di lavorazione 111 non dell'utente demo"},
      {"another user's name", compressed(params().item().raw(block8("neri", 1005, 13)).end().b), 4,
       "error 13: Utente della richiesta diverso da quello collegato: neri"},
      {"no parcels", compressed(params().end().b), 4, ""},
      {"the parcel check's three lists",
       compressed(params()
                      .item()
                      .raw(block8("demo", 1005, 13))
                      .end()
                      .item()
                      .raw(block8("demo", 1005, 13))
                      .end()
                      .item()
                      .i(1005)
                      .end()
                      .b),
       4, ""},
      {"the parcel list's bare block", block8("demo", 1013, 13), 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(call(demo, "lavora_particella_lav", c.bytes, c.kind)), c.outcome) << c.what;
  EXPECT_EQ(lav(1005, 13), "S");
  EXPECT_EQ(lav(1013, 13), "S");
  EXPECT_EQ(query("SELECT count(*) FROM particelle_lavorate"), "3");
}

TEST_F(SaveServices, KeysComeFreshAndIslandsNameTheirParcels) {
  auto keys = [this](int n) {
    params p;
    for (int i = 0; i < n; ++i) p.item();
    return read_rows(call(demo, "get_ovr_seq", p.end().b, 13), "i").ints;
  };
  EXPECT_EQ(keys(3), (std::vector<int32_t>{24, 25, 26}));  // after the demo's 23
  EXPECT_TRUE(keys(0).empty());
  EXPECT_EQ(keys(2), (std::vector<int32_t>{27, 28}));

  const auto one =
      read_rows(call(demo, "get_particelle_isole", params().item().i(1001).end().b, 13), "ii");
  ASSERT_TRUE(one.ok);
  ASSERT_FALSE(one.pairs.empty());
  const auto both =
      read_rows(call(demo, "get_particelle_isole",
                     params().item().i(1002).item().i(999999).item().i(1001).end().b, 13),
                "ii");
  ASSERT_TRUE(both.ok);
  // In item order, each island's parcels ascending; an unknown island has none.
  ASSERT_GT(both.pairs.size(), one.pairs.size());
  EXPECT_TRUE(std::equal(one.pairs.begin(), one.pairs.end(), both.pairs.end() - one.pairs.size()));
  for (size_t i = 0; i + one.pairs.size() < both.pairs.size(); ++i) {
    EXPECT_EQ(both.pairs[i].second, 1002);
    if (i > 0) {
      EXPECT_LT(both.pairs[i - 1].first, both.pairs[i].first);
    }
  }
}

TEST_F(SaveServices, PartConUnarNamesTheListedParcelsWithTreeUnitsInItemOrder) {
  const int32_t with = std::stoi(query("SELECT min(id_particella) FROM tolmunar"));
  const int32_t other = std::stoi(query(
      "SELECT max(id_particella) FROM tolmunar WHERE id_particella <> " + std::to_string(with)));
  const int32_t without = std::stoi(
      query("SELECT min(id_particella) FROM particelle WHERE id_particella NOT IN (SELECT "
            "id_particella FROM tolmunar)"));
  auto names = [this](int32_t id) {
    const std::string row = query(
        "SELECT c.nome || '|' || f.numero FROM particelle p JOIN fogli f ON f.id_foglio = "
        "p.id_foglio JOIN comuni c ON c.id_comune = f.id_comune WHERE p.id_particella = " +
        std::to_string(id));
    return std::vector<std::string>{row.substr(0, row.find('|')), row.substr(row.find('|') + 1)};
  };
  // A parcel number with a sub after "/" comes back split.
  query("UPDATE particelle SET particella = '77/2' WHERE id_particella = " + std::to_string(other) +
        " RETURNING ''");
  const std::string plain =
      query("SELECT particella FROM particelle WHERE id_particella = " + std::to_string(with));
  ASSERT_EQ(plain.find('/'), std::string::npos);

  const auto rows =
      read_rows(call(demo, "part_con_unar",
                     params().item().i(without).item().i(other).item().i(with).end().b, 13),
                "itttt");
  ASSERT_TRUE(rows.ok);
  std::vector<std::string> expected = names(other);
  expected.insert(expected.end(), {"77", "2"});
  for (const std::string& t : names(with)) expected.push_back(t);
  expected.insert(expected.end(), {plain, ""});
  EXPECT_EQ(rows.texts, expected) << "the parcel without tree units gives no row";
  EXPECT_TRUE(read_rows(call(demo, "part_con_unar", params().end().b, 13), "itttt").ok);
}

TEST_F(SaveServices, InserisciScattoStoresThePointOfTheSessionsUser) {
  const double x = 2479020.5, y = 4639630.25;
  std::string point(1, '\x01');
  point += std::string(reinterpret_cast<const char*>(&x), 8);
  point += std::string(reinterpret_cast<const char*>(&y), 8);
  const std::string before = query("SELECT count(*) FROM scatti");
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;  // start of the outcome; "" stored
  } cases[] = {
      {"another user", params().null().null().i(90).t("neri").raw(block(point)).b,
       "error 13: Utente"},
      {"a blob not a point",
       params().null().null().i(90).t("demo").raw(block(point.substr(0, 16))).b,
       "error 22: Parametri"},
      {"a field check", params().t("20260301").t("T07").i(275).t("demo").raw(block(point)).b, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(call(demo, "inserisci_scatto", c.bytes, 2)).substr(0, c.error.size()),
              c.error)
        << c.what;
  EXPECT_EQ(query("SELECT count(*) FROM scatti"), std::to_string(std::stoi(before) + 1));
  EXPECT_EQ(query("SELECT cod_tecnico || ' ' || data_rec || ' ' || rotation || ' ' || minx || ' ' "
                  "|| miny FROM scatti ORDER BY id_scatto DESC LIMIT 1"),
            "T07 20260301 275 2479020.5 4639630.25");
}

TEST_F(SaveServices, AHeldRunWaitsUntilReleasedAndAStopEndsTheWait) {
  const int32_t first = lock(demo, "demo", kW, kS, kE, kN);
  ASSERT_GT(first, 0);
  save_body body{closing(1001),
                 soil(1001, square(kW, kS, kW + 10, kS + 10), 101),
                 "",
                 "",
                 "",
                 "",
                 "",
                 "",
                 params().item().i(1001).b,
                 "",
                 first};
  for (const bool stop : {false, true}) {
    g.hold("save_editing_parcels", stop ? "commit" : "reply");
    std::string result = "none";
    std::thread saver([&] { result = save(body); });
    bool held = false;
    for (int i = 0; i < 2000 && !held; ++i) {
      held = g.held() == 1;
      if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(held) << stop;
    if (stop) {
      EXPECT_EQ(g.stop(), 0);  // at once and cleanly, the held run let go
    } else {
      EXPECT_EQ(result, "none");
      g.release();
    }
    saver.join();
    if (!stop) {
      EXPECT_EQ(result, "");
    }
    if (!stop) {
      body.lock = lock(demo, "demo", kW, kS, kE, kN);
      ASSERT_GT(body.lock, 0);
    }
  }
}

}  // namespace
}  // namespace gisserver
