// The standing entity views of a login against the demo server: the ten
// fixed views, one view per overlay of the layer kind with its layers,
// styles, description and codes, and nothing more at a second login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/login_content_fixture.h"
#include "core/recordset.h"
#include "mapctl/layer_style.h"

namespace velmo {
namespace {

using names = std::vector<std::string>;

struct hook_calls {
  std::vector<const entitaBase*> loaded, cleared;
};

class EntityViews : public testing::login_content_test {
 protected:
  void login() {
    start();
    doc.campaign_year = 2026;
    doc.LoadOverlayList();
    g.requests();
  }
  static void on_loaded(void* context, entitaBase& e) {
    static_cast<hook_calls*>(context)->loaded.push_back(&e);
  }
  static void on_cleared(void* context, entitaBase& e) {
    static_cast<hook_calls*>(context)->cleared.push_back(&e);
  }
};

TEST_F(EntityViews, TenFixedViewsThenOneViewPerLayerOverlay) {
  login();
  app.message_catalogue.set("ntt_scatti", "Scatti in campo", "GLOBAL");
  hook_calls calls;
  doc.side_panel_hooks = {{&on_loaded, &calls}, {&on_cleared, &calls}};
  doc.CreateEntityViews();
  EXPECT_EQ(doc.views_created, 1);

  struct Expected {
    int32_t kind;
    std::u16string name;
    int32_t id;
    std::string layer, instance_layer;
    bool hooks;
  } expected[] = {
      {3, u"Particelle", 1, "tolmpart", "tolmpart_1", true},
      {5, u"Suolo", 1, "tolmsuolo", "tolmsuolo_1", false},
      {11, u"Piante", 1, "tolmpiante", "tolmpiante_1", false},
      {7, u"Refresh", 1, "suolo_cont", "suolo_cont_1", false},
      {8, u"Isole", 1, "ilo_azienda", "ilo_azienda_1", true},
      {10, u"Sospensioni", 1, "sospensioni", "sospensioni_1", false},
      {12, u"Poligoni", 1, "pocket_gpspolygons", "pocket_gpspolygons_1", false},
      {13, u"Scatti in campo", 1, "tv2_scatti", "tv2_scatti_1", false},
      {14, u"Foto", 1, "tolmfotc", "tolmfotc_1", false},
      {16, u"Poligoni", 1, "rili_sche_vino", "rili_sche_vino_1", false},
      {9, u"Aree a rischio", 1, "overlay1", "overlay1_1", false},
      {9, u"Controlli in campo", 2, "overlay2", "overlay2_2", false},
  };
  ASSERT_EQ(doc.entities.size(), std::size(expected)) << "OVR_PART gives no view";
  int32_t number = 0;
  for (const Expected& e : expected) {
    ++number;
    ASSERT_EQ(doc.entities.count(number), 1u) << number;
    const entitaBase& view = *doc.entities.at(number);
    EXPECT_EQ(view.GetKind(), e.kind) << number;
    EXPECT_EQ(view.GetName(), e.name) << number;
    EXPECT_EQ(view.GetId(), e.id) << number;
    EXPECT_EQ(view.GetDescriptionId(), 0) << number;
    EXPECT_EQ(view.GetDescription(), u"Vista corr.") << number;
    EXPECT_EQ(view.layer, e.layer) << number;
    EXPECT_EQ(view.instance_layer, e.instance_layer) << number;
    EXPECT_EQ(view.hooks.after_load.fn != nullptr, e.hooks) << number;
    EXPECT_EQ(view.hooks.on_clear.fn != nullptr, e.hooks) << number;
  }
  EXPECT_EQ(doc.new_entities, (std::deque<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  doc.entities.at(5)->hooks.after_load(*doc.entities.at(5));
  EXPECT_EQ(calls.loaded, std::vector<const entitaBase*>{doc.entities.at(5).get()});

  for (const auto& [layer, descr] : {std::pair{"overlay1", u"Aree a rischio"},
                                     std::pair{"overlay2", u"Controlli in campo"}}) {
    const std::string part = std::string(layer) + "_part";
    map_layer* l = doc.map.find_layer(layer);
    map_layer* p = doc.map.find_layer(part);
    map_layer* picked = doc.map.find_layer(std::string(layer) + "_picked");
    ASSERT_NE(l, nullptr) << layer;
    ASSERT_NE(p, nullptr) << part;
    ASSERT_NE(picked, nullptr) << layer;
    EXPECT_EQ(l->recordset()->kind(), geometry_kind::polygon);
    EXPECT_EQ(p->recordset()->kind(), geometry_kind::polygon);
    EXPECT_EQ(l->schema(), doc.map.find_recordset("ovr_layer"));
    EXPECT_EQ(p->schema(), doc.map.find_recordset("ovr_part_layer"));
    EXPECT_EQ(l->style, doc.map.find_style("ovr_layer"));
    EXPECT_EQ(picked->style, doc.map.find_style("ovr_layer_evid"));
    EXPECT_EQ(doc.map.get_layer_env(layer, "descr"), descr);
  }
  EXPECT_EQ(column("ovr_codici", "codice"), (names{"R1", "R2", "C1", "C2"}));
  EXPECT_EQ(column("ovr_codici", "ovrid"), (names{"1", "1", "2", "2"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EntityViews, ASecondLoginAddsNoViewAndKeepsTheCodes) {
  login();
  put_stale("ovr_codici", "codice", "OLD");
  doc.CreateEntityViews();
  EXPECT_EQ(column("ovr_codici", "codice"), (names{"R1", "R2", "C1", "C2"})) << "emptied once";
  put_stale("ovr_codici", "codice", "KEPT");
  g.requests();
  doc.CreateEntityViews();
  EXPECT_EQ(doc.entities.size(), 12u);
  EXPECT_EQ(doc.last_entity_number, 12);
  EXPECT_TRUE(g.requests().empty());
  EXPECT_EQ(column("ovr_codici", "codice"), (names{"R1", "R2", "C1", "C2", "KEPT"}));
}

TEST_F(EntityViews, AnEmptyOverlayListGivesOnlyTheFixedViews) {
  start();
  doc.campaign_year = 2025;  // the demo's overlays are of 2026
  doc.LoadOverlayList();
  doc.CreateEntityViews();
  EXPECT_EQ(doc.entities.size(), 10u);
  EXPECT_EQ(doc.map.find_layer("overlay1"), nullptr);
}

}  // namespace
}  // namespace velmo
