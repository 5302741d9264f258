// The side panel's parcel, island and suspension commands against `gisserver
// demo`: the one-object rule of the tree-unit commands (the lists open
// through the document's seams), marking worked, finding picks in the
// lists, the parcel note, the information pages and their addresses, the
// suspensions over soil or drawn by hand and their deletion, and the panel
// after marks and a suspension (a golden PNG of tests/data;
// VELMO_WRITE_GOLDEN=1 writes it again, to be looked at before it is
// committed).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/lookups.h"
#include "client/dialogs/nota.h"
#include "client/entities/entita_frame.h"
#include "client/setup/layer_setup.h"
#include "client/tests/demo_login.h"
#include "client/tests/panel_window_fixture.h"
#include "client/tolmview_app.h"
#include "client/views/map_host.h"
#include "client/views/view_resources.h"
#include "core/geometry_measures.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::string i32(int32_t v) { return "\x01" + testing::le32(static_cast<uint32_t>(v)); }
std::string text(std::string_view t) { return "\x01" + testing::counted(t); }

// Counts the document's updates of the views.
class counting_view : public ui::View {
 public:
  void OnUpdate(ui::View*, int64_t, void*) override { ++updates; }
  int updates = 0;
};

class ParcelCommands : public testing::panel_window_test {
 protected:
  void SetUp() override {
    testing::make_demo_database(g);
    ASSERT_TRUE(g.start());
    panel_window_test::SetUp();
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return ui::IDOK;
    };
    h.dialog = [this](ui::Dialog& d) {
      opened.push_back(d.template_id());
      return on_dialog ? on_dialog(d) : ui::IDCANCEL;
    };
    h.popup_menu = [this](const ui::PopupMenuCall& c) {
      popups.push_back(c);
      return 0;
    };
    h.open_url = [this](const std::u16string& target) {
      pages.push_back(target);
      return true;
    };
    h.beep = [](uint32_t) {};
    hooks.reset();
    hooks = std::make_unique<ui::ScopedModalHooks>(h);

    server_session* s = testing::log_in_demo(g, doc->map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    s->name = "gis";
    doc->main_session = s->server_id;
    doc->user_name = "demo";
    doc->campaign_year = 2025;
    doc->work_list_id = 11;
    doc->reference_province = "VL";
    SetupLayers(doc->map);
    doc->CreateEntityViews();
    update();
    entitaFoglio sheet;
    sheet.SetKeys(u"VALDOLIVA F. 1", u"1", 1, 1);
    doc->NewEntita(&sheet);
    sheet_row = panel->m_lastAddedRow;
    doc->map.set_window_rect(0, 0, 399, 299);
    doc->map.set_extent(2479100, 4640300, 2479499, 4640001);
    select_block(sheet_row);
    command(ID_SCARICA_LIMITE_PARTICELLE);
    command(ID_LOAD_AREA_LAV_ALL);
    g.requests();
  }

  void select_block(int row) {
    panel->m_blockList.UnselectAll();
    panel->m_blockList.SetSelectionMark(row);
    panel->m_blockList.SelectItem(row);
  }
  bool command(int32_t id) { return frame->SendCommand(id); }
  std::vector<std::string> services() {
    std::vector<std::string> out;
    for (const auto& r : g.requests()) out.push_back(r.service);
    return out;
  }
  map_layer* layer(const std::string& name) { return doc->map.find_layer(name); }
  // The picks of the layer become these record ids.
  void pick(const std::string& name, const std::vector<int32_t>& ids) {
    map_layer* picked = layer(name + "_picked");
    ASSERT_NE(picked, nullptr) << name;
    picked->clear();
    for (int32_t id : ids) picked->pick_set()->add(id);
  }
  void select_rows(CReportCtrl& list, const std::vector<int>& rows) {
    list.UnselectAll();
    for (int r : rows) list.SelectItem(r);
  }
  // The record ids of the layer, in loop order.
  std::vector<int32_t> ids(const std::string& name) {
    std::vector<int32_t> out;
    map_layer* l = layer(name);
    for (l->first(); !l->eof(); l->next()) out.push_back(l->current_id());
    return out;
  }
  // The work-list row's parcel (id_particella of area_lav_elencop).
  int32_t row_parcel(int row) {
    return field("area_lav_elencop", int32_t(panel->m_workParcelList.GetItemData(row)),
                 "id_particella");
  }
  // The polygon of a parcel of tolmpart (by id_particella), moved and
  // scaled about its first vertex.
  polygon parcel_shape(int32_t parcel, double dx = 0, double scale = 1) {
    map_layer* parts = layer("tolmpart");
    const int32_t id = parts->recordset()->seek_key(std::to_string(parcel));
    EXPECT_NE(id, 0) << parcel;
    parts->seek(id);
    polygon p = std::get<polygon>(*parts->current_geometry());
    const geo_point o = p.contour[0][0];
    for (vertex_list& ring : p.contour)
      for (geo_point& v : ring.points)
        v = {o.x + (v.x - o.x) * scale + dx, o.y + (v.y - o.y) * scale};
    return p;
  }
  void add_soil(int32_t parcel, polygon shape) {
    map_layer* soil = layer("tolmsuolo");
    const int32_t id = soil->recordset()->insert_geometry(0, std::move(shape));
    ASSERT_NE(id, 0);
    soil->seek(id);
    soil->set_long("id_particella", parcel);
  }
  // The layer list's row of the layer becomes its selection mark.
  void choose_layer(const std::string& name) {
    panel->FillLayerList();
    for (const auto& [row, layer_name] : doc->layer_rows)
      if (layer_name == name) {
        panel->m_layerList.SetSelectionMark(row);
        return;
      }
    ADD_FAILURE() << name << " is not listed";
  }
  // The loaded GIS parameter's value replaced (nullopt: its row removed).
  void set_param(const std::string& name, const std::optional<std::string>& value) {
    map_layer* params = layer("svc:gis:get_gisparams");
    ASSERT_NE(params, nullptr);
    for (params->first(); !params->eof(); params->next())
      if (params->get_text("variabile") == name) {
        if (value) params->set_text("valore", *value);
        else params->remove_ids(params->current_id());
        return;
      }
    if (value) ADD_FAILURE() << name << " has no row";
  }
  int32_t field(const std::string& name, int32_t id, const char* column) {
    map_layer* l = layer(name);
    return l->seek(id) ? l->get_long(column) : -1;
  }

  testing::gisserver_process g;
  std::function<int(ui::Dialog&)> on_dialog;
  std::vector<int32_t> opened;
  std::vector<ui::PopupMenuCall> popups;
  std::vector<std::u16string> pages;
  int sheet_row = -1;
};

TEST_F(ParcelCommands, TheTreeUnitListsOpenOnTheOneObjectOnly) {
  struct Target {
    int32_t command;
    const char* layer;
    CReportCtrl CToolPanel::*list;
    const char* id_field;
    std::u16string refusal;
  } targets[] = {
      {ID_UNAR_PARTICELLA, "tolmpart", &CToolPanel::m_parcelList, "id_particella",
       u"Selezionare una e una sola particella"},
      {ID_UNAR_ISOLA, "ilo_azienda", &CToolPanel::m_islandList, "id_ilo",
       u"Selezionare una e una sola isola"},
  };
  struct Case {
    const char* what;
    int picked;             // picked records: the records 0, 1 of the layer
    bool zero_id;           // the one picked record's id field is 0
    std::vector<int> rows;  // selected list rows
    int expected;           // -1 nothing, -2 the refusal, else the row or picked index
    bool from_row;
  } cases[] = {
      {"nothing", 0, false, {}, -1, false},
      {"one picked", 1, false, {}, 0, false},
      {"one picked wins over a row", 1, false, {3}, 0, false},
      {"two picked and a row", 2, false, {1}, -2, false},
      {"picked id 0: the row", 1, true, {2}, 2, true},
      {"picked id 0 and two rows", 1, true, {2, 3}, -2, false},
      {"picked id 0, no row", 1, true, {}, -1, false},
      {"one row", 0, false, {4}, 4, true},
      {"two rows", 0, false, {1, 4}, -2, false},
  };
  for (const Target& t : targets) {
    CReportCtrl& list = panel->*t.list;
    ASSERT_GE(list.GetItemCount(), 5) << t.layer;
    const std::vector<int32_t> records = ids(t.layer);
    ASSERT_GE(records.size(), 2u) << t.layer;
    for (const Case& c : cases) {
      const std::string what = std::string(t.layer) + ": " + c.what;
      std::vector<int32_t> asked;
      bool answer = false;
      doc->show_unars = [&](int32_t parcel, int32_t soil) {
        EXPECT_EQ(soil, 0) << what;
        asked.push_back(parcel);
        return answer;
      };
      doc->show_unar_isola = [&](int32_t island) {
        asked.push_back(island);
        return answer;
      };
      for (bool ok : {false, true}) {
        answer = ok;
        asked.clear();
        boxes.clear();
        std::vector<int32_t> picks(records.begin(), records.begin() + c.picked);
        pick(t.layer, picks);
        map_layer* data = layer(t.layer);
        const int32_t kept_id = c.picked ? field(t.layer, records[0], t.id_field) : 0;
        if (c.zero_id) {
          data->seek(records[0]);
          data->set_long(t.id_field, 0);
        }
        select_rows(list, c.rows);
        command(t.command);
        if (c.zero_id) {
          data->seek(records[0]);
          data->set_long(t.id_field, kept_id);
        }
        if (c.expected == -2) {
          ASSERT_EQ(boxes.size(), 1u) << what;
          EXPECT_EQ(boxes[0].text, t.refusal) << what;
          EXPECT_EQ(boxes[0].caption, u"Attenzione") << what;
          EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING) << what;
          EXPECT_TRUE(asked.empty()) << what;
          continue;
        }
        EXPECT_TRUE(boxes.empty()) << what;
        if (c.expected == -1) {
          EXPECT_TRUE(asked.empty()) << what;
          continue;
        }
        const int32_t record =
            c.from_row ? int32_t(list.GetItemData(c.expected)) : records[size_t(c.expected)];
        ASSERT_EQ(asked.size(), 1u) << what;
        EXPECT_EQ(asked[0], field(t.layer, record, t.id_field)) << what;
        EXPECT_GT(asked[0], 0) << what;
        // OK empties the picks, a cancel keeps them.
        EXPECT_EQ(layer(std::string(t.layer) + "_picked")->count(), ok ? 0 : c.picked)
            << what << (ok ? " OK" : " cancel");
      }
    }
  }
}

TEST_F(ParcelCommands, MarkingWorkedTellsEachRefusedParcelInItsOwnBox) {
  ASSERT_GE(panel->m_workParcelList.GetItemCount(), 6);
  doc->parcel_entity->ClearLayer(doc->map);
  command(ID_SCARICA_LIMITE_PARTICELLE);
  // Rows 0 to 5: the soil that gives codes 0 to 5.
  std::vector<int32_t> parcels;
  for (int row = 0; row < 6; ++row) parcels.push_back(row_parcel(row));
  add_soil(parcels[0], parcel_shape(parcels[0]));
  g.requests();
  map_layer* parts = layer("tolmpart");
  map_layer* area = layer("area_lav");
  for (map_layer* l : {parts, area}) {
    const int32_t id = l->recordset()->seek_key(std::to_string(parcels[1]));
    ASSERT_NE(id, 0);
    l->remove_ids(id);
  }
  add_soil(parcels[3], parcel_shape(parcels[3], 0, 0.5));
  add_soil(parcels[4], parcel_shape(parcels[4]));
  add_soil(parcels[4], parcel_shape(parcels[4]));
  add_soil(parcels[5], parcel_shape(parcels[5], 3.0));
  struct Case {
    int row;
    const char16_t* text;  // null: marked
  } cases[] = {
      {0, nullptr},
      {1, u"Limite particella non definito\nAssicurarsi di aver acceso il layer 'particelle'"},
      {2, u"Limite suolo non definito\nAssicurarsi di aver acceso il layer 'suolo'"},
      {3, u"Suolo incompleto sulla particella\nAssicurarsi di aver acceso il layer 'suolo'"},
      {4, u"Poligoni suolo all'interno della particella sovrapposti"},
      {5, u"Suolo incompleto sulla particella"},
  };
  map_layer* list = layer("area_lav_elencop");
  for (const Case& c : cases) {
    boxes.clear();
    select_rows(panel->m_workParcelList, {c.row});
    panel->m_workParcelList.SetSelectionMark(c.row);
    command(ID_MARK_PARTICELLA_LAVORATA);
    if (!c.text) {
      EXPECT_TRUE(boxes.empty()) << c.row;
      EXPECT_EQ(services(), std::vector<std::string>{"lavora_particella_lav"});
      EXPECT_EQ(panel->m_workParcelList.GetItemTextW(c.row, 2), u"L") << "the update marks it";
      continue;
    }
    EXPECT_TRUE(services().empty()) << c.row;
    ASSERT_EQ(boxes.size(), 1u) << c.row;
    list->seek(int32_t(panel->m_workParcelList.GetItemData(c.row)));
    EXPECT_EQ(boxes[0].text, platform::cp1252_to_utf16(list->get_text("comune") + " Part." +
                                                       list->get_text("particella")) +
                                 u"\n\n" + c.text)
        << c.row;
    EXPECT_EQ(boxes[0].caption, u"Errore salvando la lavorazione per particella");
    EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING);
  }

  // Three rows of which the second fails: one box, two updates.
  add_soil(parcels[2], parcel_shape(parcels[2]));
  counting_view counter;
  doc->AddView(&counter);
  boxes.clear();
  select_rows(panel->m_workParcelList, {0, 1, 2});
  panel->m_workParcelList.SetSelectionMark(0);
  command(ID_MARK_PARTICELLA_LAVORATA);
  doc->RemoveView(&counter);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(counter.updates, 2);
  EXPECT_EQ(services(),
            (std::vector<std::string>{"lavora_particella_lav", "lavora_particella_lav"}));
  // Without a selection mark nothing is tried.
  panel->m_workParcelList.SetSelectionMark(-1);
  command(ID_MARK_PARTICELLA_LAVORATA);
  EXPECT_TRUE(services().empty());
}

TEST_F(ParcelCommands, TheNoteTravelsForThePickedOrTheListedParcel) {
  const std::vector<int32_t> records = ids("tolmpart");
  ASSERT_GE(records.size(), 2u);
  std::u16string typed = u"Confine \u00E8 da rivedere";
  on_dialog = [&](ui::Dialog& d) {
    EXPECT_EQ(d.template_id(), IDD_NOTA);
    d.SetDlgItemText(IDC_NOTA, typed);
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return ui::kNoAnswer;
  };
  struct Case {
    const char* what;
    std::vector<int32_t> picked;
    std::vector<int> rows;
    int32_t parcel_record;  // 0: nothing sent
  } cases[] = {
      {"picked", {records[1]}, {0}, records[1]},
      {"no pick: the first selected row", {}, {1, 0}, 0},
      {"nothing", {}, {}, 0},
  };
  for (Case& c : cases) {
    pick("tolmpart", c.picked);
    select_rows(panel->m_parcelList, c.rows);
    if (c.picked.empty() && !c.rows.empty())
      c.parcel_record =
          int32_t(panel->m_parcelList.GetItemData(panel->m_parcelList.GetNextSelectedItem(-1)));
    opened.clear();
    command(ID_NOTA_PARTICELLA);
    const auto requests = g.requests();
    if (c.parcel_record == 0) {
      EXPECT_TRUE(opened.empty()) << c.what;
      EXPECT_TRUE(requests.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_EQ(requests[0].service, "assegna_nota_plav");
    EXPECT_EQ(requests[0].kind, 2);
    EXPECT_EQ(requests[0].params, text("Confine \xE8 da rivedere") +
                                      i32(field("tolmpart", c.parcel_record, "id_particella")) +
                                      i32(11))
        << c.what;
  }
  EXPECT_TRUE(boxes.empty()) << "the server kept both";
  // Cancel sends nothing.
  on_dialog = [](ui::Dialog&) { return ui::IDCANCEL; };
  pick("tolmpart", {records[0]});
  command(ID_NOTA_PARTICELLA);
  EXPECT_TRUE(g.requests().empty());
}

TEST_F(ParcelCommands, FindingPicksSelectsTheirRows) {
  // Islands: rows by record id.
  const std::vector<int32_t> islands = ids("ilo_azienda");
  ASSERT_GE(islands.size(), 3u);
  CReportCtrl& island_list = panel->m_islandList;
  select_rows(island_list, {0});
  pick("ilo_azienda", {islands[1], islands[2]});
  command(ID_FIND_ISOLA_IN_LIST);
  std::vector<int> rows;
  const auto selected = [&rows](const CReportCtrl& l) {
    rows.clear();
    l.GetSelectedItems(rows);
  };
  selected(island_list);
  ASSERT_EQ(rows.size(), 2u);
  for (int r : rows)
    EXPECT_TRUE(island_list.GetItemData(r) == uint64_t(islands[1]) ||
                island_list.GetItemData(r) == uint64_t(islands[2]));
  pick("ilo_azienda", {});
  command(ID_FIND_ISOLA_IN_LIST);
  selected(island_list);
  EXPECT_TRUE(rows.empty()) << "no pick: the selection only goes";

  // Work-list parcels: through id_particella and the work area's key index.
  CReportCtrl& list = panel->m_workParcelList;
  ASSERT_GE(list.GetItemCount(), 4);
  map_layer* area = layer("area_lav");
  const int32_t third = area->recordset()->seek_key(std::to_string(row_parcel(3)));
  ASSERT_NE(third, 0);
  pick("area_lav", {third});
  select_rows(list, {0, 1});
  command(ID_FIND_PARTICELLA_IN_LIST);
  selected(list);
  EXPECT_EQ(rows, std::vector<int>{3});
  pick("area_lav", {});
  command(ID_FIND_PARTICELLA_IN_LIST);
  selected(list);
  EXPECT_TRUE(rows.empty());
}

TEST_F(ParcelCommands, TheBaseAddressesComeFromTheParametersOrTheSettings) {
  doc->LoadDecodeTables();
  const std::string server = doc->map.find_server_id(doc->main_session)->address;
  settings_store& settings = theApp().user_settings;
  struct Case {
    const char* what;
    std::optional<std::string> tolm, convoca;
    const char* production_host;
    std::optional<std::string> test_setting;  // TolmUrlTest
    std::string history, island;
  } cases[] = {
      {"configured with /", "http://a.example/tolm/", "http://a.example/conv/", "", std::nullopt,
       "http://a.example/tolm/", "http://a.example/conv/"},
      {"configured without /", "https://a.example/tolm", "http://a.example/conv", "", std::nullopt,
       "https://a.example/tolm/", "http://a.example/conv/"},
      {"empty: the test address", "", "", "", std::nullopt,
       "http://" + server + "/tolmcatasto-controlli/", "http://" + server + "/tolmconvoca/"},
      {"no rows, the production host (any case)", std::nullopt, std::nullopt, "127.0.0.1",
       std::nullopt, "http://" + server + "/tolmcatasto/", "http://" + server + "/tolmconvoca/"},
      {"no rows, another production host", std::nullopt, std::nullopt, "gis.example", std::nullopt,
       "http://" + server + "/tolmcatasto-controlli/", "http://" + server + "/tolmconvoca/"},
      {"the test address set", "", "", "", "http://prove.example/storia",
       "http://prove.example/storia/", "http://" + server + "/tolmconvoca/"},
  };
  ASSERT_EQ(server, "127.0.0.1");
  for (const Case& c : cases) {
    doc->LoadDecodeTables();
    set_param("TV2_TOLMURL", c.tolm);
    set_param("TV2_CONVOCAURL", c.convoca);
    settings.set("HostProduzione", c.production_host, "USER");
    if (c.test_setting) settings.set("TolmUrlTest", *c.test_setting, "USER");
    EXPECT_EQ(panel->HistoryBaseAddress(), c.history) << c.what;
    EXPECT_EQ(panel->IslandBaseAddress(), c.island) << c.what;
    if (c.test_setting)
      settings.set("TolmUrlTest", "http://" + server + "/tolmcatasto-controlli/", "USER");
  }
}

TEST_F(ParcelCommands, TheInformationPageOfThePickedOrListedObjectThenNoSelection) {
  doc->LoadDecodeTables();
  // The demo's parameters name the address the server answers at.
  const server_session* s = doc->map.find_server_id(doc->main_session);
  const std::string base = "http://" + s->address + ":" + std::to_string(s->port);
  const std::string history = base + "/tolmcatasto/tolmviewer/storiapart.jsp?id_particella=";
  const std::string island = base + "/tolmconvoca/isole/isola.action?op=datiGenerali&id_ilo=";
  const std::vector<int32_t> parcels = ids("tolmpart"), islands = ids("ilo_azienda");
  ASSERT_GE(parcels.size(), 2u);
  ASSERT_GE(islands.size(), 2u);
  ASSERT_GE(panel->m_workParcelList.GetItemCount(), 2);
  const int32_t area_parcel = row_parcel(1);
  ASSERT_NE(layer("area_lav")->recordset()->seek_key(std::to_string(area_parcel)), 0);
  struct Case {
    const char* what;
    const char* layer;
    std::vector<int32_t> picked;
    CReportCtrl CToolPanel::*list;
    std::vector<int> rows;
    std::string page;  // "" none
  } cases[] = {
      {"picked parcel",
       "tolmpart",
       {parcels[1]},
       &CToolPanel::m_parcelList,
       {0},
       history + std::to_string(field("tolmpart", parcels[1], "id_particella")) + "&x=x"},
      {"two listed parcels: the first",
       "tolmpart",
       {},
       &CToolPanel::m_parcelList,
       {1, 0},
       history + std::to_string(field("tolmpart", int32_t(panel->m_parcelList.GetItemData(0)),
                                      "id_particella"))},
      // The listed row's parcel found in the work area by its key.
      {"listed work-list parcel",
       "area_lav",
       {},
       &CToolPanel::m_workParcelList,
       {1},
       history + std::to_string(area_parcel)},
      {"picked island",
       "ilo_azienda",
       {islands[1]},
       &CToolPanel::m_islandList,
       {},
       island + std::to_string(field("ilo_azienda", islands[1], "id_ilo"))},
      {"listed island",
       "ilo_azienda",
       {},
       &CToolPanel::m_islandList,
       {0},
       island + std::to_string(
                    field("ilo_azienda", int32_t(panel->m_islandList.GetItemData(0)), "id_ilo"))},
      {"nothing", "tolmpart", {}, &CToolPanel::m_parcelList, {}, ""},
      {"another layer", "sospensioni", {}, &CToolPanel::m_parcelList, {}, ""},
  };
  for (const Case& c : cases) {
    pages.clear();
    pick(c.layer, c.picked);
    pick("tolmpart", c.layer == std::string("tolmpart") ? c.picked : std::vector<int32_t>{});
    select_rows(panel->*c.list, c.rows);
    // Another layer's pick shows that every selection is cleared.
    const std::string other = c.layer == std::string("ilo_azienda") ? "area_lav" : "ilo_azienda";
    pick(other, {ids(other)[0]});
    choose_layer(c.layer);
    command(ID_INFO_ENTITA);
    if (c.page.empty()) {
      EXPECT_TRUE(pages.empty()) << c.what;
      EXPECT_EQ(layer(other + "_picked")->count(), 1) << c.what;
      continue;
    }
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(pages[0], platform::cp1252_to_utf16(c.page)) << c.what;
    EXPECT_EQ(layer(std::string(c.layer) + "_picked")->count(), 0) << c.what;
    EXPECT_EQ(layer(other + "_picked")->count(), 0) << c.what;
  }
  EXPECT_TRUE(boxes.empty());
  // A base the server gives that is no web address is refused.
  for (const char* bad : {"javascript:alert(1)//", "file:///etc/"}) {
    boxes.clear();
    pages.clear();
    set_param("TV2_TOLMURL", bad);
    pick("tolmpart", {parcels[0]});
    choose_layer("tolmpart");
    command(ID_INFO_ENTITA);
    EXPECT_TRUE(pages.empty()) << bad;
    ASSERT_EQ(boxes.size(), 1u) << bad;
    EXPECT_EQ(boxes[0].icon, ui::MB_ICONEXCLAMATION) << bad;
  }
}

TEST_F(ParcelCommands, ClearingSelectionsEmptiesEveryPickableLayer) {
  const std::vector<int32_t> parcels = ids("tolmpart"), islands = ids("ilo_azienda");
  pick("tolmpart", {parcels[0]});
  pick("ilo_azienda", {islands[0]});
  command(ID_CLEAR_SELECTIONS);
  EXPECT_EQ(layer("tolmpart_picked")->count(), 0);
  EXPECT_EQ(layer("ilo_azienda_picked")->count(), 0);
}

// The suspensions of the demo sheet, its soil and the code look-up.
class SuspensionCommands : public ParcelCommands {
 protected:
  void SetUp() override {
    ParcelCommands::SetUp();
    if (HasFatalFailure()) return;
    doc->LoadDecodeTables();
    ASSERT_NE(doc->soil_entity, nullptr);
    ASSERT_NE(doc->suspension_entity, nullptr);
    doc->soil_entity->Load(doc->map, doc->main_session);
    doc->suspension_entity->Load(doc->map, doc->main_session);
    g.requests();
  }
  // The look-up answers with the code's row, or cancels (null).
  void answer_code(const char* code) {
    on_dialog = [code](ui::Dialog& d) {
      auto* look = dynamic_cast<CLookups*>(&d);
      if (!look || !code) return ui::IDCANCEL;
      for (int r = 0; r < look->list.GetItemCount(); ++r)
        if (look->list.GetItemTextA(r, 0) == code) look->list.SelectItem(r);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
  }
  // Two soil polygons of one parcel, by record id.
  std::vector<int32_t> two_soil_polygons() {
    map_layer* soil = layer("tolmsuolo");
    std::map<int32_t, std::vector<int32_t>> by_parcel;
    for (soil->first(); !soil->eof(); soil->next())
      by_parcel[soil->get_long("id_particella")].push_back(soil->current_id());
    for (auto& [parcel, polygons] : by_parcel)
      if (polygons.size() >= 2) return {polygons[0], polygons[1]};
    ADD_FAILURE() << "no parcel with two soil polygons";
    return {};
  }
};

TEST_F(SuspensionCommands, TheUnionOfThePickedSoilBecomesOneCodedSuspension) {
  const std::vector<int32_t> before = ids("sospensioni");
  const std::vector<int32_t> soil = two_soil_polygons();
  ASSERT_EQ(soil.size(), 2u);
  pick("tolmsuolo", soil);
  answer_code("S01");
  command(ID_SOSPENDI_SUOLO_SELEZIONATO);
  EXPECT_EQ(opened, std::vector<int32_t>{IDD_LOOKUPS});
  const std::vector<int32_t> after = ids("sospensioni");
  ASSERT_EQ(after.size(), before.size() + 1);
  const int32_t added = after.back();
  layer("sospensioni")->seek(added);
  EXPECT_EQ(layer("sospensioni")->get_text("codice_sospensione"), "S01");
  // Its area is the two polygons'.
  double soil_area = 0;
  for (int32_t id : soil) {
    layer("tolmsuolo")->seek(id);
    soil_area += polygon_area(std::get<polygon>(*layer("tolmsuolo")->current_geometry()));
  }
  layer("sospensioni")->seek(added);
  EXPECT_NEAR(polygon_area(std::get<polygon>(*layer("sospensioni")->current_geometry())), soil_area,
              0.01);
  EXPECT_EQ(services(),
            (std::vector<std::string>{"sospendi_particella_usr_lav", "load_sospensioni"}))
      << "the stored suspension's id read back";
  EXPECT_GT(layer("sospensioni")->get_long("id_sospensione"), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SuspensionCommands, ACancelledCodeLeavesTheSuspensionsAsTheyWere) {
  struct Case {
    const char* what;
    bool stale_pick;  // a picked id the soil no longer holds: the union adds nothing
    size_t dialogs;
  } cases[] = {{"the union's polygon goes again", false, 1},
               {"nothing added: no older polygon touched", true, 0}};
  for (const Case& c : cases) {
    opened.clear();
    const std::vector<int32_t> before = ids("sospensioni");
    ASSERT_FALSE(before.empty());
    pick("tolmsuolo", c.stale_pick ? std::vector<int32_t>{987654} : two_soil_polygons());
    answer_code(nullptr);
    command(ID_SOSPENDI_SUOLO_SELEZIONATO);
    EXPECT_EQ(opened.size(), c.dialogs) << c.what;
    EXPECT_EQ(ids("sospensioni"), before) << c.what;
    EXPECT_TRUE(services().empty()) << c.what;
  }
  // Nothing picked: nothing at all.
  pick("tolmsuolo", {});
  opened.clear();
  command(ID_SOSPENDI_SUOLO_SELEZIONATO);
  EXPECT_TRUE(opened.empty());
}

TEST_F(SuspensionCommands, FreeDrawingReloadsAndEntersPolygonDrawingOnce) {
  doc->map_host->set_cursor(0);
  command(ID_FREE_DRAWING);
  EXPECT_EQ(services(), (std::vector<std::string>{"load_sospensioni", "load_tolmpart"}));
  EXPECT_EQ(layer("sospensioni")->recordset()->drawing_polygon_cut, 1) << "cut_drawn";
  EXPECT_EQ(doc->map_host->cursor, kMapCursor);
  EXPECT_EQ(doc->link.mode(), 7);
  EXPECT_EQ(doc->map.current_layer, layer("sospensioni"));
  const size_t depth = doc->map.mode_stack.size();
  // Already drawing: only the reloads, the environment and the cursor.
  doc->map.select_layer("tolmpart");
  doc->map.set_env("sospensioni", "drawing_polygon_cut:off");
  doc->map_host->set_cursor(0);
  command(ID_FREE_DRAWING);
  EXPECT_EQ(services(), (std::vector<std::string>{"load_sospensioni", "load_tolmpart"}));
  EXPECT_EQ(layer("sospensioni")->recordset()->drawing_polygon_cut, 1);
  EXPECT_EQ(doc->map_host->cursor, kMapCursor);
  EXPECT_EQ(doc->map.mode_stack.size(), depth) << "no second mode over the first";
  EXPECT_EQ(doc->map.current_layer, layer("tolmpart"));
}

TEST_F(SuspensionCommands, DeletingSendsOnlyForPickedSuspensions) {
  pick("sospensioni", {});
  command(ID_DELETE_SOSPENSIONE);
  EXPECT_TRUE(services().empty()) << "none picked: nothing sent or reloaded";
  const std::vector<int32_t> present = ids("sospensioni");
  ASSERT_FALSE(present.empty());
  pick("sospensioni", {present[0]});
  select_block(sheet_row);
  command(ID_DELETE_SOSPENSIONE);
  EXPECT_EQ(services(),
            (std::vector<std::string>{"load_tolmpart", "cancella_sospensione_particella_lav",
                                      "load_sospensioni", "load_area_lav_foglio_elenco",
                                      "load_area_lav_foglio_gis"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SuspensionCommands, TheSuspensionMenuIsRefusedUnderALock) {
  for (int32_t id : {ID_SOSPENSIONE_MENU, ID_SOSPENSIONE_MENU_ISOLE}) {
    popups.clear();
    boxes.clear();
    doc->edit_lock_id = 5;
    command(id);
    EXPECT_TRUE(popups.empty()) << id;
    ASSERT_EQ(boxes.size(), 1u) << id;
    EXPECT_EQ(boxes[0].text, u"Uscire dalla fase di editing grafico");
    EXPECT_EQ(boxes[0].caption, u"Informazione");
    EXPECT_EQ(boxes[0].icon, ui::MB_ICONINFORMATION);
    doc->edit_lock_id = 0;
    command(id);
    ASSERT_EQ(popups.size(), 1u) << id;
    std::vector<int32_t> items;
    for (const auto& item : popups[0].items) items.push_back(item.id);
    EXPECT_EQ(items, (std::vector<int32_t>{ID_SOSPENDI_SUOLO_SELEZIONATO, ID_FREE_DRAWING,
                                           ID_NOTA_PARTICELLA}));
  }
}

TEST_F(SuspensionCommands, TheWorkListTabAfterMarksAndASuspension) {
  panel->m_tabs.SetCurSel(2);
  panel->RecalcPanelLayout();
  CReportCtrl& list = panel->m_workParcelList;
  ASSERT_GE(list.GetItemCount(), 6);
  // The rows whose parcels have soil in the view: two marked worked, the
  // third suspended over its own soil.
  map_layer* soils = layer("tolmsuolo");
  std::map<int32_t, std::vector<int32_t>> soil_of;
  for (soils->first(); !soils->eof(); soils->next())
    soil_of[soils->get_long("id_particella")].push_back(soils->current_id());
  std::vector<int> rows;
  for (int row = 0; row < list.GetItemCount() && rows.size() < 3; ++row)
    if (soil_of.count(row_parcel(row))) rows.push_back(row);
  ASSERT_EQ(rows.size(), 3u);
  for (int row : {rows[0], rows[1]}) {
    select_rows(list, {row});
    list.SetSelectionMark(row);
    command(ID_MARK_PARTICELLA_LAVORATA);
  }
  const std::vector<int32_t>& soil = soil_of[row_parcel(rows[2])];
  pick("tolmsuolo", soil);
  answer_code("S02");
  command(ID_SOSPENDI_SUOLO_SELEZIONATO);
  EXPECT_TRUE(boxes.empty());
  list.UnselectAll();
  list.EnsureVisible(rows[2]);
  EXPECT_EQ(list.GetItemTextW(rows[0], 2), u"L");
  EXPECT_EQ(list.GetItemTextW(rows[1], 2), u"L");
  EXPECT_EQ(list.GetItemTextW(rows[2], 3), u"S02");
  ui::pump_until_idle();
  const auto shot = ui::grab_window(*panel);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "panel_lavorazione_marks.png");
}

}  // namespace
}  // namespace velmo
