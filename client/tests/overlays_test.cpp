// The overlay list and the overlay entity's own operations against the demo
// server: its code lists, its window load and its loaded pkid sets.
#include "client/overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/entities/entita_overlay.h"
#include "client/tests/login_content_fixture.h"
#include "core/recordset.h"

namespace velmo {
namespace {

using testing::int_param_hex;
using testing::text_param_hex;
using names = std::vector<std::string>;

class Overlays : public testing::login_content_test {
 protected:
  entitaOverlay overlay(int32_t id, std::u16string name) {
    entitaOverlay o;
    o.SetKeys(name, u"Vista corr.", id, 0);
    return o;
  }
  // A square window of `side` map units around the demo's sheets.
  void window(double width, double height) {
    doc.map.set_window_rect(0, 0, 799, 599);
    const double cx = 2480000.0, cy = 4640000.0;
    doc.map.set_extent(cx - width / 2, cy + height / 2, cx + width / 2, cy - height / 2);
  }
  void add_overlay_layers(const std::string& layer) {
    doc.map.add_layer(layer, geometry_kind::polygon, "ovr_layer");
    doc.map.add_layer(layer + "_part", geometry_kind::polygon, "ovr_part_layer");
  }
};

TEST_F(Overlays, TheListOfTheYearReplacesTheFormerOne) {
  start();
  put_stale("ovr_header", "descrizione", "vecchio");
  doc.campaign_year = 2026;
  doc.LoadOverlayList();
  EXPECT_EQ(sent(), names{"elenco_overlays 1 " + int_param_hex(2026)});
  EXPECT_EQ(column("ovr_header", "ovr_id"), (names{"1", "2", "3"}));
  EXPECT_EQ(column("ovr_header", "descrizione"),
            (names{"Aree a rischio", "Controlli in campo", "Particelle vincolate"}));
  EXPECT_EQ(column("ovr_header", "table_name"), (names{"OVR_LAYER", "ovr_layer", "OVR_PART"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Overlays, TwoOverlaysStampTheirCodesAndTheIndexFindsEachOnesOwn) {
  start();
  entitaOverlay first = overlay(3, u"Aree a rischio");
  entitaOverlay second = overlay(7, u"Controlli in campo");
  first.LoadOverlayCodes(doc.map, doc.main_session);
  second.LoadOverlayCodes(doc.map, doc.main_session);
  EXPECT_EQ(sent(), (names{"decode_overlay 1 " + text_param_hex("Aree a rischio"),
                                 "decode_overlay 1 " + text_param_hex("DETAIL Aree a rischio"),
                                 "decode_overlay 1 " + text_param_hex("Controlli in campo"),
                                 "decode_overlay 1 " +
                                     text_param_hex("DETAIL Controlli in campo")}));
  EXPECT_EQ(column("ovr_codici", "codice"), (names{"R1", "R2", "C1", "C2"}));
  EXPECT_EQ(column("ovr_codici", "ovrid"), (names{"3", "3", "7", "7"}));
  EXPECT_EQ(column("ovr_cod_dettaglio", "codice"), (names{"R1A", "R2A", "C1A"}));
  EXPECT_EQ(column("ovr_cod_dettaglio", "ovrid"), (names{"3", "3", "7"}));

  map_layer* codes = doc.map.find_layer("ovr_codici");
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes->recordset()->multi_index().key_field, "ovrid");
  std::vector<int32_t> ids;
  ASSERT_EQ(codes->recordset()->find_key_all("7", ids), 2);
  names found;
  for (int32_t id : ids) {
    ASSERT_TRUE(codes->seek(id));
    found.push_back(codes->get_text("codice"));
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (names{"C1", "C2"}));
  ids.clear();
  map_layer* details = doc.map.find_layer("ovr_cod_dettaglio");
  ASSERT_EQ(details->recordset()->find_key_all("3", ids), 2);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Overlays, HalfAPairOfCodeRequestsIsReleasedAndNothingIsStamped) {
  start();
  put_stale("ovr_codici", "codice", "X1");
  // The first request goes through; every frame after it fails to send.
  int frames = 0;
  session->exchange = [this, &frames](std::string_view frame, std::string& answer) {
    if (frames++ > 0) return false;
    platform::net::answer_buffer a;
    if (session->http.send_request(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(),
                                   a) != platform::net::send_ok)
      return false;
    answer.assign(reinterpret_cast<const char*>(a.data.get()), a.length);
    return true;
  };
  entitaOverlay o = overlay(3, u"Aree a rischio");
  o.LoadOverlayCodes(doc.map, doc.main_session);
  session->exchange = nullptr;
  EXPECT_EQ(sent(), names{"decode_overlay 1 " + text_param_hex("Aree a rischio")})
      << "only the first of the pair went";
  EXPECT_TRUE(doc.map.replies().empty()) << "the sent reply is not left for a later wait";
  EXPECT_EQ(doc.map.pending_requests, 0);
  EXPECT_EQ(column("ovr_codici", "codice"), names{"X1"});
  EXPECT_EQ(column("ovr_codici", "ovrid"), names{""}) << "nothing stamped";
  EXPECT_EQ(doc.map.find_layer("ovr_codici")->recordset()->multi_index().key_field, "");

  // A later wait of its own loads nothing into the code lists.
  doc.campaign_year = 2026;
  doc.LoadOverlayList();
  EXPECT_EQ(column("ovr_codici", "codice"), names{"X1"});
  EXPECT_EQ(doc.map.find_layer("svc:gis:decode_overlay"), nullptr);
}

TEST_F(Overlays, OverlayTwelveLoadsByWindowIntoItsOwnLayers) {
  start();
  entitaOverlay o = overlay(12, u"Dodici");
  EXPECT_EQ(o.layer, "overlay12");
  EXPECT_EQ(o.instance_layer, "overlay12_12");
  add_overlay_layers("overlay12");
  put_stale("overlay12", "codice", "old");
  put_stale("overlay12_part", "codice", "old");

  window(8000.5, 100);
  EXPECT_FALSE(o.Load(doc.map, doc.main_session));
  window(100, 8000.5);
  EXPECT_FALSE(o.Load(doc.map, doc.main_session));
  EXPECT_TRUE(g.requests().empty());
  EXPECT_EQ(count("overlay12_part"), 1) << "left as it was";
  EXPECT_EQ(count("overlay12"), 1);

  window(8000, 8000);
  EXPECT_TRUE(o.Load(doc.map, doc.main_session));
  const std::vector<std::string> log = sent();
  ASSERT_EQ(log.size(), 1u);
  // The id, then the window as min x, min y, max x, max y.
  std::vector<uint8_t> box;
  for (double v : {2476000.0, 4636000.0, 2484000.0, 4644000.0}) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    box.insert(box.end(), b, b + 8);
  }
  EXPECT_EQ(log[0], "load_overlay 1 " + int_param_hex(12) + testing::hex_of(box));
  EXPECT_EQ(count("overlay12_part"), 0);
  EXPECT_EQ(count("overlay12"), 0) << "no polygons of overlay 12: emptied on arrival";
}

TEST_F(Overlays, TheLoadedPolygonsFillTheChosenSetOfPkids) {
  start();
  entitaOverlay o = overlay(1, u"Aree a rischio");
  add_overlay_layers("overlay1");
  window(8000, 8000);
  ASSERT_TRUE(o.Load(doc.map, doc.main_session));
  const std::vector<std::string> pkids = column("overlay1", "pkid");
  ASSERT_FALSE(pkids.empty());
  o.second_ids = {-5};
  o.IndexLoadedIds(doc.map, false);
  EXPECT_EQ(o.first_ids.size(), pkids.size());
  EXPECT_EQ(o.second_ids, std::set<int32_t>{-5});
  for (const std::string& p : pkids) EXPECT_EQ(o.first_ids.count(std::stoi(p)), 1u) << p;
  o.IndexLoadedIds(doc.map, true);
  EXPECT_EQ(o.second_ids, o.first_ids);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace velmo
