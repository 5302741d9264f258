// Keys, copies, the kinds' constructors and the document's factory: no
// server needed.
#include <gtest/gtest.h>

#include <string>

#include "client/entities/entita_area.h"
#include "client/entities/entita_factory.h"
#include "client/entities/entita_frame.h"
#include "client/entities/entita_mappa_cxf.h"
#include "client/entities/entita_overlay.h"
#include "client/entities/entita_particelle.h"
#include "client/entities/entita_rilievi.h"
#include "client/tests/app_fixture.h"
#include "client/tolmview_doc.h"
#include "platform/ui/frame.h"

namespace velmo {
namespace {

TEST(EntitaKeys, SetKeysNamesTheInstanceLayer) {
  struct row {
    std::string layer;
    int32_t id;
    std::string want_layer, want_instance;
  };
  for (const row& r : std::vector<row>{{"OVERLAYFROMID", 12, "overlay12", "overlay12_12"},
                                      {"overlayFromId", 3, "overlay3", "overlay3_3"},
                                      {"tolmpart", 7, "tolmpart", "tolmpart_7"},
                                      {"overlayFromIdX", 2, "overlayFromIdX", "overlayFromIdX_2"},
                                      {"gis_comu", -4, "gis_comu", "gis_comu_-4"}}) {
    entitaParticelle e;
    e.layer = r.layer;
    e.SetKeys(u"Nome", u"Descrizione", r.id, 99);
    EXPECT_EQ(e.layer, r.want_layer) << r.layer;
    EXPECT_EQ(e.instance_layer, r.want_instance) << r.layer;
    EXPECT_EQ(e.GetName(), u"Nome");
    EXPECT_EQ(e.GetDescription(), u"Descrizione");
    EXPECT_EQ(e.GetId(), r.id);
    EXPECT_EQ(e.GetDescriptionId(), 99);
  }
}

TEST(EntitaKeys, CopyFromTakesSevenFieldsAndNothingElse) {
  entitaOverlay prototype;
  prototype.SetKeys(u"Stato coltura", u"descr", 12, 5);
  prototype.ext_layer = "x_ext";
  prototype.style = "x_style";
  prototype.loader = "x_loader";
  prototype.second_loader = "x_second";
  prototype.param = "x_param";
  prototype.table_key = 8;
  prototype.panel_row = 9;
  prototype.first_ids = {1, 2};

  entitaOverlay copy;
  entitaBase& result = copy.CopyFrom(prototype);
  EXPECT_EQ(&result, &copy);
  EXPECT_EQ(copy.kind, 9);
  EXPECT_EQ(copy.name, u"Stato coltura");
  EXPECT_EQ(copy.id, 12);
  EXPECT_EQ(copy.description, u"descr");
  EXPECT_EQ(copy.second_id, 5);
  EXPECT_EQ(copy.layer, "overlay12") << "although its constructor set overlayFromId";
  EXPECT_EQ(copy.instance_layer, "overlay12_12");
  // The receiving constructor's values stay.
  EXPECT_EQ(copy.ext_layer, "");
  EXPECT_EQ(copy.style, "");
  EXPECT_EQ(copy.loader, "load_overlay");
  EXPECT_EQ(copy.second_loader, "");
  EXPECT_EQ(copy.param, "");
  EXPECT_EQ(copy.table_key, -1);
  EXPECT_EQ(copy.panel_row, -1);
  EXPECT_TRUE(copy.first_ids.empty());
}

TEST(EntitaKeys, EveryKindHasItsConstructorsTexts) {
  struct row {
    int32_t kind;
    std::u16string label;
    std::string layer, style, loader, ext, second;
    int32_t window;
    bool by_window;
  };
  const std::vector<row> rows{
      {1, u"Comune", "gis_comu", "gis_comu", "gis_comu", "", "", 0, false},
      {2, u"Foglio", "gis_tavo_foglio", "gis_tavo_foglio", "gis_tavo_foglio", "", "", 0, false},
      {3, u"Part.", "tolmpart", "tolmpart", "load_tolmpart", "tolmpart_ext", "", 8000, true},
      {4, u"Soggetto", "ilo_azienda", "ilo_azienda", "load_isole", "", "", 0, false},
      {5, u"Suolo", "tolmsuolo", "tolmsuolo", "load_tolmsuolo", "", "", 8000, true},
      {7, u"S.Mass", "suolo_cont", "suolo_cont", "load_suolo_continuo", "", "", 8000, false},
      {8, u"Isole", "ilo_azienda", "ilo_azienda", "load_isole_vista", "", "", 8000, false},
      {9, u"Ovr", "overlayFromId", "", "load_overlay", "", "", 8000, false},
      {10, u"Sosp", "sospensioni", "sospensioni", "load_sospensioni", "", "", 8000, false},
      {11, u"Piante", "tolmpiante", "tolmpiante", "load_tolmpiante", "", "", 8000, true},
      {12, u"GPS", "pocket_gpspolygons", "", "get_poligoni_gps", "", "get_poligoni_CONDIZ_gps",
       8000, false},
      {13, u"Scatto", "tv2_scatti", "", "get_scatti", "", "", 8000, false},
      {14, u"Foto c.", "tolmfotc", "", "get_fotocampo", "", "", 8000, false},
      {15, u"CXF", "cxf_particella", "", "get_fotocampo", "", "", 8000, false},
      {16, u"Rilievi Vino", "rili_sche_vino", "", "get_rili_sche_vino", "", "", 8000, false},
  };
  for (const row& r : rows) {
    std::unique_ptr<entitaBase> e = make_entita(r.kind);
    ASSERT_TRUE(e) << r.kind;
    EXPECT_EQ(e->GetKind(), r.kind);
    EXPECT_EQ(e->GetTypeLabel(), r.label) << r.kind;
    EXPECT_EQ(e->layer, r.layer) << r.kind;
    EXPECT_EQ(e->style, r.style) << r.kind;
    EXPECT_EQ(e->loader, r.loader) << r.kind;
    EXPECT_EQ(e->ext_layer, r.ext) << r.kind;
    EXPECT_EQ(e->second_loader, r.second) << r.kind;
    EXPECT_EQ(e->GetMaxLoadWindow(), r.window) << r.kind;
    EXPECT_EQ(e->IsLoadedByWindow(), r.by_window) << r.kind;
    EXPECT_EQ(e->name, u"N.D.");
    EXPECT_EQ(e->instance_layer, "") << "until SetKeys";
    EXPECT_EQ(e->table_key, -1);
    EXPECT_EQ(e->panel_row, -1);
  }
  for (int32_t kind : {0, 6, 17, -1}) EXPECT_FALSE(make_entita(kind)) << kind;

  entitaAreaLavFoglio area;
  EXPECT_EQ(area.GetTypeLabel(), u"Lav.");
  EXPECT_EQ(area.style, "area_lav_gis");
  EXPECT_EQ(area.list_layer, "area_lav_elencop");
  EXPECT_EQ(area.sheet_id, 0);
  EXPECT_EQ(area.load_mode, 3);
  EXPECT_EQ(entitaSuolo().modifiche_layer, "tolmsuolo_modifiche");
  EXPECT_EQ(entitaPiante().modifiche_layer, "tolmpiante_modifiche");
  EXPECT_EQ(entitaSuoloContinuo().request, 1);
  entitaIsoleContinuo islands;
  EXPECT_EQ(islands.sheet_loader, "load_isole_foglio_prif");
  EXPECT_EQ(islands.tray_loader, "load_isole_foglio_vassoio");
  EXPECT_FALSE(islands.to_work || islands.tray);
}

// Counts the document's updates of its views.
struct counting_view : platform::ui::View {
  void OnUpdate(View*, int64_t, void*) override { ++updates; }
  int updates = 0;
};

class EntitaFactory : public ::testing::Test {
 protected:
  testing::app_folders folders;
  CTolmviewV2App app;
};

TEST_F(EntitaFactory, NumbersFromOneFilesCopiesAndBindsTheDocumentsValues) {
  CTolmviewV2Doc doc;
  counting_view view;
  doc.AddView(&view);
  EXPECT_EQ(doc.work_area.work_list_id, &doc.work_list_id);
  EXPECT_EQ(doc.work_area.campaign_year, &doc.campaign_year);

  entitaParticelle parcels;
  parcels.SetKeys(u"Particelle", u"", 7, 0);
  doc.NewEntita(&parcels);
  ASSERT_EQ(doc.entities.count(1), 1u);
  entitaBase* filed = doc.entities[1].get();
  EXPECT_NE(filed, &parcels) << "the document owns a copy";
  EXPECT_NE(dynamic_cast<entitaParticelle*>(filed), nullptr);
  EXPECT_EQ(filed->instance_layer, "tolmpart_7");

  // Nothing filed, no number taken.
  entitaAreaLavFoglio area;
  doc.NewEntita(&area);
  EXPECT_EQ(view.updates, 2) << "the views are told all the same";
  doc.NewEntita(nullptr);
  EXPECT_EQ(view.updates, 2) << "a missing prototype does nothing";
  for (int32_t kind : {0, 17}) {
    entitaComune odd;
    odd.kind = kind;
    doc.NewEntita(&odd);
  }
  EXPECT_EQ(view.updates, 4);
  EXPECT_EQ(doc.last_entity_number, 1);
  EXPECT_EQ(doc.entities.size(), 1u);

  entitaIsoleContinuo islands;
  doc.NewEntita(&islands);
  entitaSospensioni suspensions;
  doc.NewEntita(&suspensions);
  auto* filed_islands = dynamic_cast<entitaIsoleContinuo*>(doc.entities[2].get());
  auto* filed_suspensions = dynamic_cast<entitaSospensioni*>(doc.entities[3].get());
  ASSERT_TRUE(filed_islands && filed_suspensions);
  EXPECT_EQ(filed_islands->campaign_year, &doc.campaign_year);
  EXPECT_EQ(filed_islands->filter_number, &doc.filter_number);
  EXPECT_EQ(filed_islands->reference_province, &doc.reference_province);
  EXPECT_EQ(filed_islands->filter_text, &doc.filter_text);
  EXPECT_EQ(filed_suspensions->work_list_id, &doc.work_list_id);
  EXPECT_EQ(islands.campaign_year, nullptr) << "the prototype stays unbound";

  // A removed entity's number is not given again.
  doc.entities.erase(3);
  entitaComune municipality;
  doc.NewEntita(&municipality);
  EXPECT_EQ(doc.last_entity_number, 4);
  EXPECT_EQ(doc.entities.count(4), 1u);
  EXPECT_EQ(doc.new_entities, (std::deque<int32_t>{1, 2, 3, 4}));
  doc.RemoveView(&view);
}

}  // namespace
}  // namespace velmo
