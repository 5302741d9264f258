// Parcel suspensions against the demo server: the request bytes built from
// the layouts, the parcels under the polygon sent twice in one order, what
// a cancelled code or note, a server error and a request that could not be
// sent leave behind, what a success records, and the suspension lifted.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/nota.h"
#include "client/document/tests/field_work_fixture.h"
#include "core/date_text.h"
#include "core/geometry_measures.h"
#include "platform/ui/input_sim.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::params;
using testing::received;
using testing::square_at;
using testing::square_blob;

// A parcel of work list 13 that the demo has not suspended (every fourth
// parcel of a sheet is in the list; every twelfth of those is suspended).
constexpr int32_t kListedParcel = 1005;
constexpr int32_t kWorkList = 13;

const std::vector<testing::probe_service> kProbes = {
    // The newest suspension of a work list: code, note, linked parcels.
    {"probe_sospensione",
     "SELECT s.codice_sospensione || '|' || coalesce(s.nota, '-') || '|' || "
     "coalesce((SELECT group_concat(id_particella, ',') FROM (SELECT id_particella FROM "
     "sospensioni_particelle WHERE id_sospensione = s.id_sospensione ORDER BY 1)), '') "
     "|| '|' || s.id_sospensione FROM sospensioni s WHERE s.id_lav = ?1 "
     "ORDER BY s.id_sospensione DESC LIMIT 1"},
    // The suspended parcels of a work list.
    {"probe_sospese",
     "SELECT coalesce(group_concat(id_particella, ','), '') FROM (SELECT id_particella FROM "
     "lavorazione_particelle WHERE id_lav = ?1 AND sosp = 'S' ORDER BY 1)"},
    {"probe_conta", "SELECT count(*) || '' FROM sospensioni WHERE id_lav = ?1"},
};

void type(ui::Dialog& d, int32_t id, const std::u16string& text) {
  ui::Wnd* edit = d.GetDlgItem(id);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetFocus();
  for (char16_t c : text) ui::sim_char(*edit, c);
}

class Suspensions : public testing::field_work_session {
 protected:
  void SetUp() override { start_with(kProbes); }

  // The code chooser answers `code` (nullopt: cancelled).
  void choose(std::optional<std::string> code) {
    doc.outside.choose_code = [this, code](std::string_view layer, ui::Wnd* parent) {
      chooser_layers.push_back(std::string(layer));
      chooser_parents.push_back(parent);
      return code;
    };
  }
  // The note dialog gets `note` typed and `button` pressed.
  void answer_note(std::u16string note, int button) {
    on_dialog = [note, button](ui::Dialog& d) {
      if (d.template_id() == IDD_NOTA) type(d, IDC_NOTA, note);
      return button;
    };
  }
  int32_t draw(const polygon& p) {
    return doc.map.find_layer("sospensioni")->recordset()->add_geometry(p, 0);
  }
  bool still_there(int32_t id) { return doc.map.find_layer("sospensioni")->seek(id); }
  // A 6 m square well inside the parcel.
  polygon inside(int32_t parcel_id, double& x, double& y) {
    const polygon p = parcel(parcel_id);
    const extent box = polygon_bbox(p);
    x = std::floor((box.x1 + box.x2) / 2) - 3;
    y = std::floor((box.y1 + box.y2) / 2) - 3;
    polygon s = square_at(x, y, 6);
    EXPECT_NEAR(polygon_area(geometry_clip(clip_op::intersection, s, p)), 36, 1e-6);
    return s;
  }

  std::vector<std::string> chooser_layers;
  std::vector<ui::Wnd*> chooser_parents;
  ui::Wnd parent_window;
};

// The block of the suspension of one parcel.
params& block(params& p, const std::string& code, int32_t parcel) {
  return p.null().t("demo").null().null().t(code).t(current_date_text()).i(parcel).i(kWorkList);
}

TEST_F(Suspensions, OneParcelWithAndWithoutANoteAsTheServerGetsIt) {
  load_parcels();
  struct Case {
    const char* what;
    std::string code;
    std::u16string note;                   // typed when the code asks for one
    std::optional<std::string> note_sent;  // cp1252; nullopt: null
    std::vector<int32_t> dialogs;
  } cases[] = {
      {"G with a note", "G", u"Verifica pi\u00F9 tardi", "Verifica pi\xF9 tardi", {IDD_NOTA}},
      {"G with an empty note", "G", u"", std::nullopt, {IDD_NOTA}},
      {"another code asks for none", "S01", u"mai chiesta", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    choose(c.code);
    answer_note(c.note, ui::IDOK);
    dialogs.clear();
    double x = 0, y = 0;
    const int32_t id = draw(inside(kListedParcel, x, y));
    doc.SospendiParticelle(id, &parent_window);
    EXPECT_EQ(chooser_layers.back(), "cod_sospensione") << c.what;
    EXPECT_EQ(chooser_parents.back(), &parent_window) << c.what;
    EXPECT_EQ(dialogs, c.dialogs) << c.what;
    const std::vector<received> r = sent();
    ASSERT_EQ(r.size(), 2u) << c.what;
    EXPECT_EQ(r[0].service, "sospendi_particella_usr_lav") << c.what;
    EXPECT_EQ(r[1].service, "load_sospensioni") << c.what << ": its id read back";
    EXPECT_EQ(r[0].kind, 4) << c.what;
    params expected;
    block(expected.item(), c.code, kListedParcel).end();
    expected.item().i(kListedParcel).i(kWorkList).end();
    expected.item().i(kWorkList).t(c.code);
    if (c.note_sent) expected.t(*c.note_sent);
    else expected.null();
    const std::string blob = square_blob(x, y, 6);
    expected.u8(1).le(blob.size(), 4).raw(blob).t("demo").end();
    EXPECT_EQ(testing::editing_phase::plain_params(r[0]), expected.b) << c.what;

    // Recorded here and on the server.
    EXPECT_TRUE(still_there(id)) << c.what;
    EXPECT_EQ(doc.map.find_layer("sospensioni")->get_text("codice_sospensione"), c.code);
    EXPECT_EQ(doc.last_suspension_code, c.code) << c.what;
    EXPECT_EQ(doc.suspended_parcels, std::set<int32_t>{kListedParcel}) << c.what;
    const std::vector<std::string> held = probe("probe_sospensione", kWorkList);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].substr(0, held[0].rfind('|')),
              c.code + "|" + (c.note_sent ? *c.note_sent : "-") + "|1005")
        << c.what;
    ASSERT_TRUE(still_there(id));
    EXPECT_EQ(doc.map.find_layer("sospensioni")->get_long("id_sospensione"),
              string_to_int(held[0].substr(held[0].rfind('|') + 1)))
        << c.what << ": the polygon carries the server's id";
    EXPECT_TRUE(shown.empty()) << c.what;
  }
  EXPECT_NE(probe("probe_sospese", kWorkList)[0].find("1005"), std::string::npos);
}

// Reads the parcel ids of the two lists of a suspension request.
bool read_lists(const std::string& b, std::vector<int32_t>& first, std::vector<int32_t>& second) {
  testing::byte_cursor in{b};
  auto integer = [&] { return in.take(1) == "\x01" ? int32_t(in.le(4)) : INT32_MIN; };
  auto text = [&] { return in.take(1) == "\x01" && !in.take(in.le(2)).empty(); };
  const std::string null(1, '\0');
  while (in.take(2) == "\x01\x01") {
    if (in.take(1) != null || !text() || in.take(1) != null || in.take(1) != null || !text() ||
        !text())
      return false;
    first.push_back(integer());
    if (integer() != kWorkList) return false;
  }
  while (in.take(2) == "\x01\x01") {
    second.push_back(integer());
    if (integer() != kWorkList) return false;
  }
  return true;
}

TEST_F(Suspensions, EveryParcelUnderThePolygonTwiceInOneOrder) {
  load_parcels();
  choose("S02");
  const extent box = polygon_bbox(parcel(kListedParcel));
  // Over the parcel and beyond its borders onto its neighbours.
  const polygon area = square_at(std::floor(box.x1) - 4, std::floor(box.y1) - 4,
                                 std::ceil(std::max(box.x2 - box.x1, box.y2 - box.y1)) + 8);
  const std::set<int32_t> under = parcels_overlapping(area);
  ASSERT_GT(under.size(), 2u);
  doc.SospendiParticelle(draw(area), nullptr);
  const std::vector<received> r = sent();
  ASSERT_EQ(r.size(), 2u) << "the suspension, then its id read back";
  std::vector<int32_t> first, second;
  ASSERT_TRUE(read_lists(testing::editing_phase::plain_params(r[0]), first, second));
  EXPECT_EQ(first, second) << "the same parcels in the same order";
  EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()), under);
  EXPECT_EQ(first.size(), under.size()) << "each once";
  EXPECT_EQ(doc.suspended_parcels, under);
  // The server links only the parcels of the work list.
  const std::string held = probe("probe_sospensione", kWorkList)[0];
  EXPECT_NE(held.find("|1005"), std::string::npos) << held;

  // A polygon over no parcel: both lists empty, list 3 all the same.
  doc.SospendiParticelle(draw(square_at(1600000, 4100000, 10)), nullptr);
  const std::vector<received> far = sent();
  ASSERT_EQ(far.size(), 2u);
  params expected;
  expected.end().end().item().i(kWorkList).t("S02").null();
  const std::string blob = square_blob(1600000, 4100000, 10);
  expected.u8(1).le(blob.size(), 4).raw(blob).t("demo").end();
  EXPECT_EQ(testing::editing_phase::plain_params(far[0]), expected.b);
  EXPECT_EQ(doc.suspended_parcels, under) << "nothing new";
}

TEST_F(Suspensions, WhatFailsTakesThePolygonOffAndRecordsNothing) {
  load_parcels();
  const std::string count_before = probe("probe_conta", kWorkList)[0];
  doc.last_suspension_code = "S01";
  doc.suspended_parcels = {1001};
  struct Case {
    const char* what;
    std::optional<std::string> code;
    int note_button;
    bool server_error;
    size_t requests;
    size_t boxes;
  } cases[] = {
      {"the code chooser cancelled", std::nullopt, ui::IDOK, false, 0, 0},
      {"the note cancelled", "G", ui::IDCANCEL, false, 0, 0},
      {"the server refuses", "S02", ui::IDOK, true, 1, 1},
  };
  for (const Case& c : cases) {
    choose(c.code);
    answer_note(u"nota", c.note_button);
    fail("sospendi_particella_usr_lav", c.server_error ? 5 : 0, "Sospensioni bloccate");
    shown.clear();
    double x = 0, y = 0;
    const int32_t id = draw(inside(kListedParcel, x, y));
    doc.SospendiParticelle(id, nullptr);
    EXPECT_EQ(sent().size(), c.requests) << c.what;
    EXPECT_FALSE(still_there(id)) << c.what;
    EXPECT_EQ(doc.last_suspension_code, "S01") << c.what;
    EXPECT_EQ(doc.suspended_parcels, std::set<int32_t>{1001}) << c.what;
    ASSERT_EQ(shown.size(), c.boxes) << c.what;
    if (c.boxes) {
      EXPECT_NE(shown[0].text.find("Sospensioni bloccate"), std::string::npos);
    }
  }
  fail("sospendi_particella_usr_lav", 0);
  EXPECT_EQ(probe("probe_conta", kWorkList)[0], count_before) << "the server holds no new one";
}

TEST_F(Suspensions, LiftedForTheParcelsUnderIt) {
  load_parcels();
  choose("S01");
  double x = 0, y = 0;
  const int32_t id = draw(inside(kListedParcel, x, y));
  doc.SospendiParticelle(id, nullptr);
  sent();
  std::string held = probe("probe_sospensione", kWorkList)[0];
  const int32_t server_id = string_to_int(held.substr(held.rfind('|') + 1));
  ASSERT_GT(server_id, 0);
  map_layer* areas = doc.map.find_layer("sospensioni");
  ASSERT_TRUE(areas->seek(id));
  ASSERT_EQ(areas->get_long("id_sospensione"), server_id) << "no reload needed to lift it";

  doc.DeleteSospensione(9999);
  EXPECT_TRUE(sent().empty()) << "an id the layer does not hold sends nothing";

  doc.DeleteSospensione(id);
  const std::vector<received> r = sent();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].service, "cancella_sospensione_particella_lav");
  EXPECT_EQ(r[0].kind, 4);
  const std::string item = params().item().i(kListedParcel).i(kWorkList).end().b;
  EXPECT_EQ(testing::editing_phase::plain_params(r[0]),
            item + item + params().item().i(server_id).end().b);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(probe("probe_sospese", kWorkList)[0].find("1005"), std::string::npos)
      << "no longer suspended on the server";
  EXPECT_NE(probe("probe_sospensione", kWorkList)[0], held);
}

// A code chooser that does not know the service: nothing is sent, and so
// nothing may be recorded as if the server had taken it.
class SuspensionsNotSent : public Suspensions {
 protected:
  void SetUp() override {
    start_with(kProbes, {{"unservice", "tolmviewv2", "sospendi_particella_usr_lav"}});
  }
};

TEST_F(SuspensionsNotSent, NoRequestIsNoSuspension) {
  load_parcels();
  choose("S01");
  double x = 0, y = 0;
  const int32_t id = draw(inside(kListedParcel, x, y));
  doc.SospendiParticelle(id, nullptr);
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(still_there(id));
  EXPECT_TRUE(doc.suspended_parcels.empty());
  EXPECT_TRUE(doc.last_suspension_code.empty());
}

}  // namespace
}  // namespace velmo
