// The side panel's block list and tab lists against `gisserver demo` on
// loopback: the add road through both search dialogs, removal, the editing
// guard of the block commands (checked by what reaches the server's request
// log), the hooks that fill and empty the tab lists, the parcel marks, the
// selections between the lists and the map, the reloads and the related
// block's highlight.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/scegli_entita.h"
#include "client/dialogs/scegli_foglio.h"
#include "client/dialogs/trova_comune.h"
#include "client/entities/entita_frame.h"
#include "client/entities/entita_mappa_cxf.h"
#include "client/setup/layer_setup.h"
#include "client/tests/demo_login.h"
#include "client/tests/panel_window_fixture.h"
#include "client/views/view_resources.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::string i32(int32_t v) { return "\x01" + testing::le32(static_cast<uint32_t>(v)); }
std::string i16(int16_t v) { return "\x01" + testing::le16(static_cast<uint16_t>(v)); }

// A small window in the corner of demo sheet 1: the parcels, soil and
// plants load by window there.
constexpr double kCorner[4] = {2479000, 4639600, 2479300, 4639800};

// An editing tool window that only exists.
struct open_tools : edit_tools_window {
  void OnResolveSuoloOverlaps() override {}
  void RunCommand(int32_t) override {}
  void ShowPickLayer(const std::u16string&) override {}
};

class BlockList : public testing::panel_window_test {
 protected:
  static void SetUpTestSuite() {
    g = new testing::gisserver_process;
    testing::make_demo_database(*g);
    ASSERT_TRUE(g->start());
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  void SetUp() override {
    panel_window_test::SetUp();
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [](uint32_t) {};
    h.popup_menu = [](const ui::PopupMenuCall&) { return 0; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return box_answer;
    };
    h.dialog = [this](ui::Dialog& d) { return on_dialog ? on_dialog(d) : ui::IDCANCEL; };
    hooks.reset();
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
    // The document as the login road leaves it, with its standing views.
    server_session* s = testing::log_in_demo(*g, doc->map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    s->name = "gis";
    doc->main_session = s->server_id;
    doc->user_name = "demo";
    doc->campaign_year = 2026;
    doc->work_list_id = 13;
    doc->reference_province = "VL";
    SetupLayers(doc->map);
    doc->CreateEntityViews();
    ASSERT_NE(doc->parcel_entity, nullptr);
    ASSERT_NE(doc->island_entity, nullptr);
    corner_view();
    g->requests();
    boxes.clear();
  }

  void corner_view() { doc->map.zoom_to_rect(kCorner[0], kCorner[1], kCorner[2], kCorner[3]); }
  // The view in map units: top-left and bottom-right corners.
  extent view() {
    extent v;
    doc->map.get_position("COORDS:map;POS:top-left", v.x1, v.y1);
    doc->map.get_position("COORDS:map;POS:bottom-right", v.x2, v.y2);
    return v;
  }
  // "NAME KIND" of each request since the last call, and their parameters.
  std::vector<std::string> sent(std::vector<std::string>* params = nullptr) {
    std::vector<std::string> out;
    for (const auto& r : g->requests()) {
      out.push_back(r.service + " " + std::to_string(r.kind));
      if (params) params->push_back(r.params);
    }
    return out;
  }
  int row_of_key(int32_t key) const {
    for (int r = 0; r < panel->m_blockList.GetItemCount(); ++r)
      if (panel->m_blockList.GetItemData(r) == uint64_t(key)) return r;
    return -1;
  }
  // A click on the block list's row (on the empty space below for -1).
  void select_block(int row) { ui::user::click_item(panel->m_blockList, row); }
  // A click on the button of the block list's toolbar.
  void block_button(int32_t id) { ui::user::click_toolbar(panel->m_blockToolBar, id); }
  // A click on the button of a tab list's toolbar, its tab chosen first
  // when another shows.
  void panel_button(int32_t id) {
    for (ui::ToolBar* bar :
         {&panel->m_islandToolBar, &panel->m_workParcelToolBar, &panel->m_parcelToolBar})
      for (int i = 0; i < bar->GetButtonCount(); ++i) {
        if (bar->GetItemID(i) != id) continue;
        for (int t = 0; t < panel->m_tabs.GetItemCount() && !bar->window().IsWindowVisible(); ++t)
          ui::user::choose(panel->m_tabs, t);
        ui::user::click_toolbar(*bar, id);
        return;
      }
    ADD_FAILURE() << "no tab toolbar of the side panel holds " << id;
  }
  // Files a municipality or sheet block as the add road does; its key.
  int32_t add_block(int32_t kind, std::u16string name, int32_t id, int32_t second_id) {
    entitaComune municipality;
    entitaFoglio sheet;
    entitaBase& e = kind == 1 ? static_cast<entitaBase&>(municipality) : sheet;
    e.SetKeys(name, platform::cp1252_to_utf16(std::to_string(id)), id, second_id);
    doc->NewEntita(&e);
    return doc->last_entity_number;
  }
  // The records of a layer (-1 when it is missing).
  int32_t count(const std::string& layer) {
    const map_layer* l = doc->map.find_layer(layer);
    return l ? l->count() : -1;
  }
  std::vector<int32_t> picked(const std::string& layer) {
    std::vector<int32_t> ids;
    if (const map_layer* l = doc->map.find_layer(layer + "_picked")) l->all_ids(ids);
    return ids;
  }
  // The values of the selected rows, in row order.
  static std::vector<int32_t> selected_values(const CReportCtrl& list) {
    std::vector<int> rows;
    list.GetSelectedItems(rows);
    std::vector<int32_t> out;
    for (int r : rows) out.push_back(int32_t(list.GetItemData(r)));
    return out;
  }
  // The list's tab of the side panel chosen when another shows, the first
  // row clicked, the others Ctrl-clicked.
  void select_rows(CReportCtrl& list, std::initializer_list<int> rows) {
    for (int t = 0; t < panel->m_tabs.GetItemCount() && !list.IsWindowVisible(); ++t)
      ui::user::choose(panel->m_tabs, t);
    bool first = true;
    for (int r : rows) {
      ui::user::click_item(list, r, 0, first ? 0 : ui::MK_CONTROL);
      first = false;
    }
  }

  static testing::gisserver_process* g;
  int box_answer = ui::IDOK;
  std::function<int(ui::Dialog&)> on_dialog;
};
testing::gisserver_process* BlockList::g = nullptr;

// ---- adding and removing ----

TEST_F(BlockList, TheAddRoadThroughTheSearchDialogsForEachKind) {
  struct Case {
    int32_t kind;
    std::u16string type, id, name;  // the new row; empty: none
    std::vector<std::string> requests;
  } cases[] = {
      {1, u"Comune", u"M140", u"Montefalc\u00F2", {"ricerca_comu_nome 1"}},
      {2,
       u"Foglio",
       u"2",
       u"V001 F. 2 S. A",
       {"foglio_from_literals 1", "gis_tavo_foglio 1", "load_isole_foglio_prif 1"}},
      {3, u"", u"", u"", {}},
      {4, u"", u"", u"", {}},
  };
  for (const Case& c : cases) {
    const int rows = panel->m_blockList.GetItemCount();
    std::vector<std::u16string> opened;
    on_dialog = [&](ui::Dialog& d) {
      opened.push_back(d.GetWindowTextW());
      if (auto* kinds = dynamic_cast<CScegliEntita*>(&d)) {
        ui::user::click_item(kinds->list, c.kind - 1);
      } else if (auto* search = dynamic_cast<CTrovaComune*>(&d)) {
        ui::user::type_into(*d.GetDlgItem(IDC_TROVA_NOME), std::u16string(u"mont"));
        ui::user::click(*d.Item<ui::Button>(IDC_NOME_INIZIA));
        ui::user::click_item(search->list, 0);
      } else if (dynamic_cast<CScegliFoglio*>(&d)) {
        ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), std::u16string(u"V001"));
        ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), std::u16string(u"A"));
        ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"2"));
      }
      ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
    };
    boxes.clear();
    block_button(ID_BLOCK_ADD);
    EXPECT_EQ(sent(), c.requests) << c.kind;
    ASSERT_GE(opened.size(), 1u) << c.kind;
    EXPECT_EQ(opened[0], u"Aggiungi entit\u00E0");
    if (c.type.empty()) {
      EXPECT_EQ(opened.size(), 1u) << c.kind << ": no search";
      EXPECT_EQ(panel->m_blockList.GetItemCount(), rows) << c.kind;
      ASSERT_EQ(boxes.size(), 1u) << c.kind;
      EXPECT_EQ(boxes[0].text, u"Funzione in corso di implementazione");
      EXPECT_EQ(boxes[0].caption, u"Tolmview V2");
      EXPECT_EQ(boxes[0].icon, ui::MB_ICONINFORMATION);
      continue;
    }
    EXPECT_TRUE(boxes.empty()) << c.kind;
    ASSERT_EQ(panel->m_blockList.GetItemCount(), rows + 1) << c.kind;
    const std::u16string row[3] = {panel->m_blockList.GetItemTextW(rows, 0),
                                   panel->m_blockList.GetItemTextW(rows, 1),
                                   panel->m_blockList.GetItemTextW(rows, 2)};
    EXPECT_EQ(row[0], c.type);
    EXPECT_EQ(row[1], c.id);
    EXPECT_EQ(row[2], c.name);
    EXPECT_EQ(panel->BlockEntity(rows)->GetKind(), c.kind);
  }
  // Without a login, or after a cancel, nothing opens or is added.
  const int rows = panel->m_blockList.GetItemCount();
  int opened = 0;
  on_dialog = [&](ui::Dialog&) {
    ++opened;
    return ui::IDCANCEL;
  };
  block_button(ID_BLOCK_ADD);
  EXPECT_EQ(opened, 1) << "the kinds, cancelled";
  doc->user_name.clear();
  block_button(ID_BLOCK_ADD);
  EXPECT_EQ(opened, 1) << "no user";
  EXPECT_EQ(panel->m_blockList.GetItemCount(), rows);
}

TEST_F(BlockList, OnlySheetsAndCxfMapsAreRemovedAndASheetTakesTheTabListsWithIt) {
  const int32_t municipality = add_block(1, u"Valdoliva", 1, 0);
  const int32_t sheet = add_block(2, u"VALDOLIVA F. 1", 1, 1);
  entitaMappaCxf cxf;
  cxf.SetKeys(u"CXF", u"1", 1, 0);
  doc->NewEntita(&cxf);
  const int32_t map_key = doc->last_entity_number;
  // Something in every tab list.
  panel_button(ID_RICARICA_PARTICELLE);
  select_block(row_of_key(sheet));
  panel->LoadSheetWorkArea(1);
  ASSERT_GT(panel->m_parcelList.GetItemCount(), 0);
  ASSERT_GT(panel->m_workParcelList.GetItemCount(), 0);
  ASSERT_GT(panel->m_islandList.GetItemCount(), 0) << "the new sheet's islands";

  struct Case {
    int32_t key;
    bool editing;
    bool removed;
  } cases[] = {
      {municipality, false, false},
      {1, false, false},  // the parcels view
      {2, false, false},  // soil
      {sheet, true, false},
      {map_key, false, true},
      {sheet, false, true},
  };
  for (const Case& c : cases) {
    const int rows = panel->m_blockList.GetItemCount();
    const int parcels = panel->m_parcelList.GetItemCount();
    select_block(row_of_key(c.key));
    if (c.editing) doc->edit_tools = std::make_unique<open_tools>();
    boxes.clear();
    block_button(ID_BLOCK_REMOVE);
    doc->edit_tools.reset();
    EXPECT_EQ(doc->entities.count(c.key), c.removed ? 0u : 1u) << c.key;
    EXPECT_EQ(row_of_key(c.key) < 0, c.removed) << c.key;
    EXPECT_EQ(panel->m_blockList.GetItemCount(), rows - (c.removed ? 1 : 0)) << c.key;
    if (c.editing) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, u"Uscire dalla fase di editing grafico");
      EXPECT_EQ(boxes[0].caption, u"Informazione");
    } else {
      EXPECT_TRUE(boxes.empty()) << c.key;
    }
    if (c.key != sheet || !c.removed) {
      EXPECT_EQ(panel->m_parcelList.GetItemCount(), parcels) << c.key << ": the lists stay";
    }
  }
  EXPECT_EQ(panel->m_parcelList.GetItemCount(), 0);
  EXPECT_EQ(panel->m_workParcelList.GetItemCount(), 0);
  EXPECT_EQ(panel->m_islandList.GetItemCount(), 0);
  for (const char* layer :
       {"gis_tavo_foglio", "tolmpart", "area_lav", "area_lav_elencop", "ilo_azienda"})
    EXPECT_EQ(count(layer), 0) << layer;
}

// ---- the editing guard ----

TEST_F(BlockList, TheEditingGuardOfLoadAndEmptyByKindLockAndAnswer) {
  const int32_t municipality = add_block(1, u"Valdoliva", 1, 0);
  const int32_t sheet = add_block(2, u"VALDOLIVA F. 1", 1, 1);
  const int32_t parcels = 1, soil = 2, plants = 3;
  struct Case {
    int32_t key;
    int32_t command;
    bool locked, in_edit;
    int answer;        // of the question, when one comes
    bool asks;         // perdi_tutto
    const char* sent;  // the load that reaches the server; "" none
    bool moved;        // the view zoomed to the entity
    bool emptied;      // its layer (32903)
  } cases[] = {
      // Loads: outside an edit, or of an entity outside its layers, at once.
      {municipality, ID_BLOCK_LOAD, false, true, ui::IDNO, false, "gis_comu 1", true, false},
      {municipality, ID_BLOCK_LOAD, true, false, ui::IDNO, false, "gis_comu 1", true, false},
      {municipality, ID_BLOCK_LOAD_NO_ZOOM, true, false, ui::IDNO, false, "gis_comu 1", false,
       false},
      {parcels, ID_BLOCK_LOAD, true, false, ui::IDNO, false, "load_tolmpart 1", false, false},
      // Inside: the edit layers' kinds stay, the others ask.
      {parcels, ID_BLOCK_LOAD, true, true, ui::IDYES, false, "", false, false},
      {soil, ID_BLOCK_LOAD_NO_ZOOM, true, true, ui::IDYES, false, "", false, false},
      {plants, ID_BLOCK_LOAD, true, true, ui::IDYES, false, "", false, false},
      {municipality, ID_BLOCK_LOAD, true, true, ui::IDNO, true, "", false, false},
      {municipality, ID_BLOCK_LOAD, true, true, ui::IDYES, true, "gis_comu 1", true, false},
      {sheet, ID_BLOCK_LOAD_NO_ZOOM, true, true, ui::IDCANCEL, true, "", false, false},
      {sheet, ID_BLOCK_LOAD_NO_ZOOM, true, true, ui::IDYES, true, "gis_tavo_foglio 1", false,
       false},
      // Emptying asks for every kind inside.
      {parcels, ID_BLOCK_EMPTY, true, true, ui::IDNO, true, "", false, false},
      {parcels, ID_BLOCK_EMPTY, true, true, ui::IDYES, true, "", false, true},
      {sheet, ID_BLOCK_EMPTY, true, true, ui::IDYES, true, "", false, true},
      {sheet, ID_BLOCK_EMPTY, false, true, ui::IDNO, false, "", false, true},
  };
  for (const Case& c : cases) {
    entitaBase* e = doc->entities.at(c.key).get();
    const std::string what = std::to_string(c.command) + " kind " + std::to_string(e->GetKind()) +
                             (c.locked ? " locked" : "") + (c.in_edit ? " in edit" : "") +
                             " answer " + std::to_string(c.answer);
    corner_view();
    e->Load(doc->map, doc->main_session);
    corner_view();
    const extent before = view();
    const int32_t records = count(e->GetLayerName());
    ASSERT_GT(records, 0) << what;
    sent();
    select_block(row_of_key(c.key));
    doc->edit_lock_id = c.locked ? 91 : 0;
    doc->entities_loaded_for_edit = c.in_edit ? std::set<int32_t>{c.key} : std::set<int32_t>{};
    box_answer = c.answer;
    boxes.clear();
    block_button(c.command);
    ASSERT_EQ(boxes.size(), c.asks ? 1u : 0u) << what;
    if (c.asks) {
      EXPECT_EQ(boxes[0].text,
                u"Sei in editing, perdi le modifiche fatte sul layer\nVuoi continuare?");
      EXPECT_EQ(boxes[0].caption, u"Informazione");
      EXPECT_EQ(boxes[0].buttons, ui::MB_YESNO);
      EXPECT_EQ(boxes[0].icon, ui::MB_ICONQUESTION);
    }
    const auto requests = sent();
    EXPECT_EQ(requests, *c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{})
        << what;
    const extent after = view();
    EXPECT_EQ(after.x1 != before.x1 || after.y1 != before.y1, c.moved) << what;
    EXPECT_EQ(count(e->GetLayerName()) == 0, c.emptied) << what;
  }
  doc->edit_lock_id = 0;
  // Without a selected row or a user the commands do nothing; no row marked
  // is the list as it opens, before any click.
  panel->m_blockList.UnselectAll();
  panel->m_blockList.SetSelectionMark(-1);
  block_button(ID_BLOCK_LOAD);
  select_block(row_of_key(municipality));
  doc->user_name.clear();
  block_button(ID_BLOCK_LOAD_NO_ZOOM);
  block_button(ID_BLOCK_EMPTY);
  EXPECT_TRUE(sent().empty());
  EXPECT_GT(count("gis_comu"), 0);
}

// ---- the tab lists ----

TEST_F(BlockList, TheHooksFillAndEmptyTheListOfTheirKind) {
  const int32_t sheet = add_block(2, u"VALDOLIVA F. 1", 1, 1);
  select_block(row_of_key(sheet));
  struct Case {
    const char* what;
    std::function<void()> load;
    entitaBase* entity;
    CReportCtrl* list;
    const char* layer;
    const char* first_column;
  } cases[] = {
      {"parcels", [this] { doc->parcel_entity->Load(doc->map, doc->main_session); },
       doc->parcel_entity, &panel->m_parcelList, "tolmpart", "comune"},
      {"work area", [this] { panel->LoadSheetWorkArea(1); }, &doc->work_area,
       &panel->m_workParcelList, "area_lav_elencop", "comune"},
      {"islands", [this] { panel->LoadIsoleFoglio(false, false); }, doc->island_entity,
       &panel->m_islandList, "ilo_azienda", "id_ilo"},
  };
  for (const Case& c : cases) {
    c.list->DeleteAllItems();
    c.load();
    map_layer* layer = doc->map.find_layer(c.layer);
    ASSERT_GT(layer->count(), 0) << c.what;
    ASSERT_EQ(c.list->GetItemCount(), layer->count()) << c.what;
    // Rows in the layer's order, each with its record's id.
    layer->first();
    for (int r = 0; r < c.list->GetItemCount(); ++r, layer->next()) {
      ASSERT_EQ(c.list->GetItemData(r), uint64_t(layer->current_id())) << c.what << " " << r;
      EXPECT_EQ(c.list->GetItemTextW(r, 0), layer->get_wtext(c.first_column)) << c.what;
    }
    c.entity->ClearLayer(doc->map);
    EXPECT_EQ(c.list->GetItemCount(), 0) << c.what;
  }
  // The work-list parcel list shows lav and sosp; other kinds fill nothing.
  panel->LoadSheetWorkArea(1);
  map_layer* list = doc->map.find_layer("area_lav_elencop");
  list->seek(int32_t(panel->m_workParcelList.GetItemData(0)));
  EXPECT_EQ(panel->m_workParcelList.GetItemTextW(0, 2), list->get_wtext("lav"));
  EXPECT_EQ(panel->m_workParcelList.GetItemTextW(0, 3), list->get_wtext("sosp"));
  const int rows = panel->m_workParcelList.GetItemCount();
  CToolPanel::OnEntityLoaded(panel, *doc->soil_entity);
  CToolPanel::OnEntityCleared(panel, *doc->soil_entity);
  EXPECT_EQ(panel->m_workParcelList.GetItemCount(), rows);
  EXPECT_EQ(doc->work_area.hooks.after_load.context, panel) << "installed by the panel";
}

TEST_F(BlockList, ParcelMarksWriteLavAndSospAndAreEmptied) {
  const int32_t sheet = add_block(2, u"VALDOLIVA F. 1", 1, 1);
  select_block(row_of_key(sheet));
  panel->LoadSheetWorkArea(1);
  CReportCtrl& rows = panel->m_workParcelList;
  ASSERT_GE(rows.GetItemCount(), 6);
  // The parcel of each of the first rows, whose columns start as "x", "y".
  map_layer* list = doc->map.find_layer("area_lav_elencop");
  std::vector<int32_t> parcel;
  for (int r = 0; r < 6; ++r) {
    ASSERT_TRUE(list->seek(int32_t(rows.GetItemData(r))));
    parcel.push_back(list->get_long("id_particella"));
    rows.SetItemText(r, 2, u"x");
    rows.SetItemText(r, 3, u"y");
  }
  struct Case {
    int row;  // -1: a parcel of no row
    bool sent, worked, suspended;
    std::u16string lav, sosp;  // afterwards
  } cases[] = {
      {0, true, false, false, u"N", u""},  {1, false, true, false, u"L", u""},
      {2, true, true, false, u"L", u""},   {3, false, true, true, u"L", u"G"},
      {4, false, false, true, u"x", u"G"}, {5, false, false, false, u"x", u"y"},
      {-1, true, true, true, u"", u""},
  };
  for (const Case& c : cases) {
    const int32_t id = c.row < 0 ? 999999 : parcel[size_t(c.row)];
    if (c.sent) doc->sent_parcels.insert(id);
    if (c.worked) doc->worked_parcels.insert(id);
    if (c.suspended) doc->suspended_parcels.insert(id);
  }
  doc->last_suspension_code = "G";
  update();
  for (const Case& c : cases) {
    if (c.row < 0) continue;
    EXPECT_EQ(rows.GetItemTextW(c.row, 2), c.lav) << "row " << c.row;
    EXPECT_EQ(rows.GetItemTextW(c.row, 3), c.sosp) << "row " << c.row;
  }
  EXPECT_TRUE(doc->sent_parcels.empty());
  EXPECT_TRUE(doc->worked_parcels.empty());
  EXPECT_TRUE(doc->suspended_parcels.empty());
}

// ---- lists and the map ----

TEST_F(BlockList, SelectedRowsBecomeTheMapsSelectionAndAreZoomedTo) {
  const int32_t sheet = add_block(2, u"VALDOLIVA F. 1", 1, 1);
  select_block(row_of_key(sheet));
  panel->LoadSheetWorkArea(1);
  corner_view();
  panel_button(ID_RICARICA_PARTICELLE);
  struct Case {
    int32_t command;
    CReportCtrl* list;
    const char* layer;
  } cases[] = {
      {ID_EVIDENZIA_PARTICELLE, &panel->m_parcelList, "tolmpart"},
      {ID_ZOOM_BLOCCHI, &panel->m_islandList, "ilo_azienda"},
  };
  for (const Case& c : cases) {
    ASSERT_GE(c.list->GetItemCount(), 3) << c.layer;
    select_rows(*c.list, {0, 2});
    const std::vector<int32_t> want = selected_values(*c.list);
    doc->map.zoom_to_rect(2470000, 4630000, 2470100, 4630100);  // far away
    panel_button(c.command);
    EXPECT_EQ(picked(c.layer), want) << c.layer;
    // The view now holds the two records.
    const extent shown = view();
    map_layer* layer = doc->map.find_layer(c.layer);
    for (int32_t id : want) {
      ASSERT_TRUE(layer->seek(id));
      const double* box = layer->recordset()->current_bbox();
      ASSERT_NE(box, nullptr);
      EXPECT_LE(std::min(shown.x1, shown.x2), box[0]) << c.layer << " " << id;
      EXPECT_GE(std::max(shown.x1, shown.x2), box[2]) << c.layer << " " << id;
      EXPECT_LE(std::min(shown.y1, shown.y2), box[1]) << c.layer << " " << id;
      EXPECT_GE(std::max(shown.y1, shown.y2), box[3]) << c.layer << " " << id;
    }
  }
  // The work-list parcels go through the parcel keys of "area_lav".
  ASSERT_GE(panel->m_workParcelList.GetItemCount(), 3);
  select_rows(panel->m_workParcelList, {1, 2});
  std::set<int32_t> parcels;
  map_layer* list = doc->map.find_layer("area_lav_elencop");
  for (int32_t id : selected_values(panel->m_workParcelList)) {
    list->seek(id);
    parcels.insert(list->get_long("id_particella"));
  }
  panel_button(ID_ZOOM_PARTICELLE_LAV);
  std::set<int32_t> shown;
  map_layer* area = doc->map.find_layer("area_lav");
  for (int32_t id : picked("area_lav")) {
    area->seek(id);
    shown.insert(area->get_long("id_particella"));
  }
  EXPECT_EQ(shown, parcels);
  EXPECT_EQ(shown.size(), 2u) << "several rows at once";
}

TEST_F(BlockList, PickedParcelsAreSelectedInTheListWhichTakesTheFocus) {
  platform::ui::user::choose(panel->m_tabs, 3);  // "Part.", where the command's toolbar is
  panel_button(ID_RICARICA_PARTICELLE);
  ASSERT_GE(panel->m_parcelList.GetItemCount(), 4);
  map_layer* selection = doc->map.find_layer("tolmpart_picked");
  const int32_t a = int32_t(panel->m_parcelList.GetItemData(1));
  const int32_t b = int32_t(panel->m_parcelList.GetItemData(3));
  struct Case {
    std::vector<int32_t> picks;
    std::vector<int32_t> selected;
    bool focus;
  } cases[] = {{{a, b}, {a, b}, true}, {{}, {}, false}};
  for (const Case& c : cases) {
    select_rows(panel->m_parcelList, {0});
    panel->m_blockList.SetFocus();
    selection->clear();
    for (int32_t id : c.picks) selection->pick_set()->add(id);
    // Sent, not clicked: a click on a toolbar button here takes the focus
    // from the block list, which on the program's platform it keeps.
    frame->SendCommand(ID_TROVA_PARTICELLE);
    EXPECT_EQ(selected_values(panel->m_parcelList), c.selected) << c.picks.size();
    EXPECT_EQ(panel->m_parcelList.HasFocus(), c.focus) << c.picks.size();
    EXPECT_EQ(panel->m_blockList.HasFocus(), !c.focus) << c.picks.size();
    if (c.focus) {
      EXPECT_EQ(panel->m_parcelList.GetSelectionMark(), 3) << "the last match's";
    }
  }
}

TEST_F(BlockList, ReloadsTakeTheCurrentSheetWhenThereIsOne) {
  doc->work_area.sheet_id = 2;
  doc->work_area.load_mode = 2;
  struct Case {
    int32_t command;
    int32_t current_sheet;
    std::string service;
    std::string params;  // "" unchecked (a map window)
  } cases[] = {
      {ID_RICARICA_AREA_LAVORO, 0, "load_area_lav_foglio_elenco 1",
       i32(13) + i16(0) + i16(1) + i16(0) + i32(2) + i32(2026)},
      {ID_RICARICA_AREA_LAVORO, 1, "load_area_lav_foglio_elenco 1",
       i32(13) + i16(0) + i16(1) + i16(0) + i32(1) + i32(2026)},
      {ID_RICARICA_ISOLE, 0, "load_isole_vista 1", ""},
      {ID_RICARICA_ISOLE, 1, "load_isole_foglio_prif 1", ""},
      {ID_RICARICA_PARTICELLE, 1, "load_tolmpart 1", ""},
  };
  for (const Case& c : cases) {
    doc->current_sheet_id = c.current_sheet;
    corner_view();
    std::vector<std::string> params;
    panel_button(c.command);
    const auto requests = sent(&params);
    ASSERT_GE(requests.size(), 1u) << c.service;
    EXPECT_EQ(requests[0], c.service) << c.current_sheet;
    if (!c.params.empty()) {
      EXPECT_EQ(params[0], c.params) << c.service << " " << c.current_sheet;
    }
    if (c.command == ID_RICARICA_ISOLE && c.current_sheet != 0) {
      EXPECT_EQ(params[0].substr(5, 5), i32(1)) << "the islands of sheet 1";
    }
  }
  // The sheet block's own work area, in the mode asked.
  const int32_t sheet = add_block(2, u"VALDOLIVA F. 1", 1, 1);
  sent();
  for (int32_t mode : {1, 3}) {
    std::vector<std::string> params;
    select_block(row_of_key(sheet));
    panel->LoadSheetWorkArea(mode);
    const auto requests = sent(&params);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(params[0], i32(13) + i16(mode == 1) + i16(0) + i16(mode == 3) + i32(1) + i32(2026));
  }
  select_block(0);  // the parcels view: not a sheet
  panel->LoadSheetWorkArea(1);
  EXPECT_TRUE(sent().empty());
}

// ---- the related block ----

TEST_F(BlockList, ASheetsClickColoursItsMunicipalityUntilTheNextClick) {
  const int32_t valdoliva = add_block(1, u"Valdoliva", 1, 0);
  const int32_t above = add_block(2, u"V001 F. 2", 2, 1);
  const int32_t montefalco = add_block(1, u"Montefalc\u00F2", 2, 0);
  const int32_t sheet_v = add_block(2, u"V001 F. 1", 1, 1);
  const int32_t sheet_m = add_block(2, u"M140 F. 1", 201, 2);
  CReportCtrl& list = panel->m_blockList;
  auto yellow_rows = [&] {
    std::vector<int32_t> keys;
    for (int r = 0; r < list.GetItemCount(); ++r) {
      const auto& back = list.record(r)->back_colours;
      int coloured = 0;
      for (int c = 0; c < 3; ++c) coloured += back[c] == ui::Colour{255, 255, 0};
      if (coloured == 3) keys.push_back(int32_t(list.GetItemData(r)));
      EXPECT_TRUE(coloured == 0 || coloured == 3) << "all three columns or none";
    }
    return keys;
  };
  auto white = [&](int32_t key) {
    const auto& back = list.record(row_of_key(key))->back_colours;
    return back[0] == ui::Colour{255, 255, 255} && back[2] == ui::Colour{255, 255, 255};
  };
  platform::ui::user::click_item(list, row_of_key(sheet_v));
  EXPECT_EQ(yellow_rows(), std::vector<int32_t>{valdoliva});
  EXPECT_EQ(doc->highlighted_block, valdoliva);
  platform::ui::user::click_item(list, row_of_key(sheet_m));
  EXPECT_EQ(yellow_rows(), std::vector<int32_t>{montefalco});
  EXPECT_TRUE(white(valdoliva));
  // A row above goes: the rows move, and the next click still finds them.
  select_block(row_of_key(above));
  block_button(ID_BLOCK_REMOVE);
  ASSERT_LT(row_of_key(above), 0);
  platform::ui::user::click_item(list, row_of_key(sheet_v));
  EXPECT_EQ(yellow_rows(), std::vector<int32_t>{valdoliva});
  EXPECT_TRUE(white(montefalco));
  // A block without a related one only takes the highlight away.
  platform::ui::user::click_item(list, row_of_key(montefalco));
  EXPECT_TRUE(yellow_rows().empty());
  EXPECT_EQ(doc->highlighted_block, 0);
}

}  // namespace
}  // namespace velmo
