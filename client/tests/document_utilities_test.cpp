// The document's small services: the selection reset, the island list, the
// edit palette, web pages, the parameter look-up and the single-value
// queries, the last two against the demo GIS server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/controls/report_ctrl.h"
#include "client/document/narrow_text.h"
#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tests/login_content_fixture.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class DocumentUtilities : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& m) {
      boxes.push_back(m);
      return ui::IDOK;
    };
    h.open_url = [this](const std::u16string& target) {
      opened.push_back(target);
      return open_answer;
    };
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
    register_tolmview_resources();
    SetupLayers(doc.map);
  }
  void TearDown() override {
    doc.edit_utility.reset();
    hooks.reset();
  }
  // A record of the layer with these texts; its id.
  int32_t put(const char* layer, const std::vector<std::pair<const char*, const char*>>& values) {
    map_layer* l = doc.map.find_layer(layer);
    polygon p;
    p.add_contour({{{1500000, 5000000}, {1500010, 5000000}, {1500010, 4999990}}}, 0);
    const int32_t id = l->recordset()->insert_geometry(0, p);
    l->seek(id);
    for (auto [column, text] : values) l->set_text(column, text);
    return id;
  }

  testing::app_folders folders;
  CTolmviewV2App app;
  CTolmviewV2Doc doc;
  std::unique_ptr<ui::ScopedModalHooks> hooks;
  std::vector<ui::MessageBoxCall> boxes;
  std::vector<std::u16string> opened;
  bool open_answer = true;
};

TEST_F(DocumentUtilities, ClearPickedEmptiesThePickableLayersOnly) {
  struct Case {
    const char* layer;
    const char* env;  // the pickable value set
    bool emptied;
  } cases[] = {
      {"tolmpart", "pickable:ON", true},
      {"ilo_azienda", "pickable:on", true},
      {"tolmsuolo", "pickable:off", false},
  };
  for (const Case& c : cases) {
    const int32_t id = put(c.layer, {});
    doc.map.set_env(c.layer, c.env);
    doc.map.find_layer(std::string(c.layer) + "_picked")->pick_set()->add(id);
  }
  int invalidations = 0;
  doc.map.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidations);
  doc.ClearPicked();
  for (const Case& c : cases)
    EXPECT_EQ(doc.map.find_layer(std::string(c.layer) + "_picked")->count(), c.emptied ? 0 : 1)
        << c.layer;
  EXPECT_GT(invalidations, 0);
}

TEST_F(DocumentUtilities, FillIsoleListShowsTheIslandsColumnsAndIds) {
  ui::CustomWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, 0, {0, 0, 600, 200}));
  CReportCtrl list;
  ASSERT_TRUE(list.Create(&parent, 1001));
  ASSERT_TRUE(list.SetColumnHeader(
      u"Id, 40;Isola, 40;Sup., 50;Cod. naz., 80;Lavorazione, 60;Tipo, 40;Lav., 30;Contr., 40"));
  const int32_t first = put("ilo_azienda", {{"id_ilo", "1001"},
                                            {"label", "4"},
                                            {"superficie", "2.5"},
                                            {"cod_nazionale", "IT101001"},
                                            {"TIPO_LAVORAZIONE", "RIC"},
                                            {"TIPO_ISOLA", "DIS"},
                                            {"lavorata", "S"},
                                            {"controllo", "AMM"}});
  const int32_t second = put("ilo_azienda", {{"id_ilo", "1002"}, {"TIPO_ISOLA", "ACC"}});
  doc.map.select_layer("tolmpart");
  doc.FillIsoleList(&list);
  ASSERT_EQ(list.GetItemCount(), 2);
  const std::vector<std::u16string> row0 = {u"1001", u"4",   u"2.5", u"IT101001",
                                            u"RIC",  u"DIS", u"S",   u"AMM"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(list.GetItemTextW(0, c), row0[size_t(c)]) << c;
  EXPECT_EQ(list.GetItemTextW(1, 5), u"ACC");
  EXPECT_EQ(list.GetItemData(0), uint64_t(first));
  EXPECT_EQ(list.GetItemData(1), uint64_t(second));
  EXPECT_EQ(doc.map.current_layer, doc.map.find_layer("ilo_azienda")) << "made current";

  // Emptied islands empty the list; without a list and without the side
  // panel's, nothing is touched; with the panel's, that one is filled.
  doc.map.clear_layers("ilo_azienda");
  doc.FillIsoleList(&list);
  EXPECT_EQ(list.GetItemCount(), 0);
  put("ilo_azienda", {{"id_ilo", "1003"}});
  doc.FillIsoleList(nullptr);
  EXPECT_EQ(list.GetItemCount(), 0);
  doc.island_list = &list;
  doc.FillIsoleList(nullptr);
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemTextW(0, 0), u"1003");
}

TEST_F(DocumentUtilities, TheEditPaletteIsPlacedOnceAndUndoesTheLastVertex) {
  doc.ShowEditUtility();
  CEditUtility* palette = doc.edit_utility.get();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->template_id(), IDD_EDIT_UTILITY);
  EXPECT_EQ(palette->GetWindowTextW(), u"Edit attivo");
  EXPECT_TRUE(palette->IsWindowVisible());
  EXPECT_EQ(palette->GetParent(), nullptr);
  EXPECT_EQ(palette->map, &doc.map);
  const ui::Rect placed = palette->GetWindowRect();
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 80);

  palette->SetPosition({300, 220});  // the user moves it, then closes it
  palette->ShowWindow(false);
  doc.ShowEditUtility();
  EXPECT_EQ(doc.edit_utility.get(), palette) << "made once";
  EXPECT_TRUE(palette->IsWindowVisible());
  EXPECT_EQ(palette->GetWindowRect().left, 300) << "not moved back";
  EXPECT_EQ(palette->GetWindowRect().top, 220);
  EXPECT_EQ(palette->GetWindowRect().Width(), placed.Width()) << "nor resized";

  auto* undo = palette->Item<ui::Button>(IDC_UNDO_VERTEX);
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->GetWindowTextW(), u"Undo vertice");
  doc.map.drawn_points = {{1500000, 5000000}, {1500010, 5000000}};
  platform::ui::user::click(*undo);
  EXPECT_EQ(doc.map.drawn_points.size(), 1u);
  platform::ui::user::click(*undo);
  platform::ui::user::click(*undo);  // nothing left to take
  EXPECT_TRUE(doc.map.drawn_points.empty());
  EXPECT_TRUE(palette->IsWindowVisible()) << "the palette stays open";
}

TEST_F(DocumentUtilities, OnlyWebAddressesGoToTheBrowser) {
  struct Case {
    const char* address;
    bool opened;
  } cases[] = {
      {"http://127.0.0.1/tolm/particella.jsp?id=1001", true},
      {"https://gis.example/isola.action?id=7", true},
      {"HTTPS://gis.example/", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://gis.example/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    opened.clear();
    boxes.clear();
    doc.ShowWebPage(nullptr, c.address);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.address;
    if (c.opened) {
      // The first page handed over carries "&x=x", later ones go as given.
      const bool first = doc.web_page && &c == &cases[0];
      EXPECT_EQ(opened[0],
                platform::cp1252_to_utf16(std::string(c.address) + (first ? "&x=x" : "")));
      EXPECT_TRUE(boxes.empty()) << c.address;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.address;
      EXPECT_EQ(boxes[0].text, platform::cp1252_to_utf16(c.address));
      EXPECT_EQ(boxes[0].caption, u"Attenzione");
      EXPECT_EQ(boxes[0].icon, ui::MB_ICONEXCLAMATION);
    }
  }
  // The desktop cannot open it: the address is shown.
  open_answer = false;
  boxes.clear();
  doc.ShowWebPage(nullptr, "http://127.0.0.1/x");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"http://127.0.0.1/x");
}

TEST_F(DocumentUtilities, OnlyTheFirstPageHandedOverCarriesTheMarker) {
  // A refused address is not a page: the marker waits for the first real one.
  doc.ShowWebPage(nullptr, "javascript:alert(1)");
  doc.ShowWebPage(nullptr, "http://gis.example/a.jsp?id=1");
  doc.ShowWebPage(nullptr, "http://gis.example/a.jsp?id=2");
  const CNaviga* window = doc.web_page.get();
  doc.ShowWebPage(nullptr, "https://gis.example/b.action?id=3");
  EXPECT_EQ(doc.web_page.get(), window) << "one window, kept";
  EXPECT_EQ(opened, (std::vector<std::u16string>{u"http://gis.example/a.jsp?id=1&x=x",
                                                 u"http://gis.example/a.jsp?id=2",
                                                 u"https://gis.example/b.action?id=3"}));
}

TEST(NarrowText, FromAWideTextOrANumber) {
  EXPECT_EQ(NarrowText(std::u16string_view(u"Citt\u00e0 \u20ac")).narrow, "Citt\xe0 \x80");
  EXPECT_EQ(NarrowText(std::u16string_view(u"\u4e00")).narrow, "?");
  EXPECT_EQ(NarrowText(-42).narrow, "-42");
  EXPECT_TRUE(NarrowText(7).wide.empty());
}

// ---- against the demo server ----

class DocumentQueries : public testing::login_content_test {
 protected:
  bool gone(const char* name) {
    return doc.map.find_layer(name) == nullptr && doc.map.find_recordset(name) == nullptr;
  }
};

TEST_F(DocumentQueries, GisParametersAsLoadedAtLogin) {
  start();
  EXPECT_EQ(doc.GetGisParam("EDIT_SCALE_MAX"), "") << "not loaded yet";
  doc.LoadDecodeTables();
  // The demo's get_gisparams as it stands.
  EXPECT_EQ(doc.GetGisParam("EDIT_SCALE_MAX"), "3000");
  EXPECT_EQ(doc.GetGisParam("TOLLERANZA_SNAP"), "0.5");
  EXPECT_EQ(doc.GetGisParam("NESSUNO"), "");
  EXPECT_EQ(doc.GetGisParam(""), "");
}

TEST_F(DocumentQueries, TheDemoAnswersThenErrorsGiveEmptyResultsAndTheLayersGo) {
  start();
  std::vector<int32_t> ids = {99};
  std::vector<std::string> texts = {"stale"};
  ASSERT_TRUE(doc.GetPartIloDesc(1001, ids, texts));
  ASSERT_GE(ids.size(), 3u);
  ASSERT_EQ(texts.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(ids[i], int32_t(1001 + i)) << "the run of parcels of the island";
    EXPECT_EQ(texts[i], std::to_string(1 + i));
  }
  EXPECT_TRUE(gone("tmp_ricerca_elis"));
  EXPECT_EQ(doc.DescribeFoglio(1), "VALDOLIVA  -  Foglio 1");
  EXPECT_EQ(count("svc:gis:describe_foglio"), 0) << "emptied after reading";
  EXPECT_EQ(doc.DescribeFoglio(3), "") << "no such sheet";
  doc.technician_code = "T001";
  doc.field_check_date = "20260510";
  EXPECT_TRUE(doc.SetRilievoCampo());
  EXPECT_TRUE(gone("returnVal"));
  EXPECT_TRUE(boxes.empty());

  for (const char* service :
       {"part_ilo_desc", "describe_foglio", "get_id_indirizzo", "set_rilievo_campo"})
    on_app("fail", {service, "7", "non disponibile"});
  ASSERT_FALSE(doc.GetPartIloDesc(1001, ids, texts));
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(doc.DescribeFoglio(1), "");
  EXPECT_EQ(count("svc:gis:describe_foglio"), 0);
  EXPECT_EQ(doc.GetIdIndirizzo(), 0);
  EXPECT_FALSE(doc.SetRilievoCampo());
  EXPECT_EQ(boxes.size(), 4u) << "one box for each failed query";
  for (const char* layer : {"tmp_ricerca_elis", "tmp_ricerca", "returnVal"})
    EXPECT_TRUE(gone(layer)) << layer;
  EXPECT_NE(doc.map.find_recordset("singleInt"), nullptr) << "the set-up's recordset stays";
}

TEST_F(DocumentQueries, OfTwoRowsTheLastWins) {
  on_app("service", {"get_id_indirizzo", "1", "--columns", "id_indirizzo:2", "--sql",
                     "SELECT 5 UNION ALL SELECT 9"});
  on_app("service", {"describe_foglio", "1", "--columns", "description:3:255", "--sql",
                     "SELECT 'PRIMO  -  Foglio 1' UNION ALL SELECT 'SECONDO  -  Foglio 1'"});
  on_app("service", {"part_ilo_desc", "1", "--columns", "id_particella:2,particella:3:255", "--sql",
                     "SELECT 7, '7a' UNION ALL SELECT 3, '3'"});
  start();
  EXPECT_EQ(doc.GetIdIndirizzo(), 9);
  EXPECT_EQ(doc.DescribeFoglio(1), "SECONDO  -  Foglio 1");
  std::vector<int32_t> ids;
  std::vector<std::string> texts;
  ASSERT_TRUE(doc.GetPartIloDesc(1001, ids, texts));
  EXPECT_EQ(ids, (std::vector<int32_t>{7, 3})) << "every row, in the server's order";
  EXPECT_EQ(texts, (std::vector<std::string>{"7a", "3"}));
  const std::vector<std::string> names = requested();
  EXPECT_EQ(names,
            (std::vector<std::string>{"get_id_indirizzo", "describe_foglio", "part_ilo_desc"}));
}

TEST_F(DocumentQueries, TheIslandAndSheetIdsGoAsMarkedIntegers) {
  start();
  std::vector<int32_t> ids;
  std::vector<std::string> texts;
  doc.GetPartIloDesc(1001, ids, texts);
  doc.DescribeFoglio(2);
  EXPECT_EQ(sent(), (std::vector<std::string>{"part_ilo_desc 1 " + testing::int_param_hex(1001),
                                              "describe_foglio 1 " + testing::int_param_hex(2)}));
}

}  // namespace
}  // namespace velmo
