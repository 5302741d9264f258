// The side panel's sheet and work-list commands against `gisserver demo`:
// what each command sends (the server's request log) on the selected
// block, the look-up dialog's layers gone after every ending, the CXF map
// opened, the back-office report, the tray, the field survey's end, the
// calibration point, the two work-list windows made once, the browser's
// sheet and print run through the panel, and the parcel work-list dialog
// with its parameters, dates, jump and marking (its picture too).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/lookups.h"
#include "client/dialogs/nota.h"
#include "client/dialogs/service_table.h"
#include "client/dialogs/work_list_browser.h"
#include "client/document/edit_tools_window.h"
#include "client/entities/entita_frame.h"
#include "client/entities/entita_mappa_cxf.h"
#include "client/setup/layer_setup.h"
#include "client/tests/demo_login.h"
#include "client/tests/panel_window_fixture.h"
#include "client/unar/tests/unar_fixture.h"
#include "client/views/parcel_work_list.h"
#include "client/views/view_resources.h"
#include "core/text_utils.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::string i32(int32_t v) { return "\x01" + testing::le32(static_cast<uint32_t>(v)); }
std::string i16(int16_t v) { return "\x01" + testing::le16(static_cast<uint16_t>(v)); }
std::string text(std::string_view t) { return "\x01" + testing::counted(t); }
const std::string kNull(1, '\0');

// The browser's sector entry of that value, without notifying.
void select_sector(CLavoraElenco& b, int64_t value) {
  for (int i = 0; i < b.sector_filter->GetCount(); ++i)
    if (b.sector_filter->GetItemData(i) == value) b.sector_filter->SetCurSel(i);
}

struct open_tools : edit_tools_window {
  void OnResolveSuoloOverlaps() override {}
  void RunCommand(int32_t) override {}
  void ShowPickLayer(const std::u16string&) override {}
};

class SheetCommands : public testing::panel_window_test {
 protected:
  void SetUp() override {
    // Two CXF maps of sheet 1, the later one first.
    testing::make_demo_database(
        g, {{"service", "tolmviewv2", "elenco_cxf", "1", "--parameters", "id:2", "--columns",
             "codice:2,descrizione:3:255", "--sql",
             "SELECT 2, '20210305080000Mappa #NUM# 2' WHERE ?1 = 1 UNION ALL "
             "SELECT 1, '20190612101500Mappa #NUM# 1' WHERE ?1 = 1"}});
    ASSERT_TRUE(g.start());
    panel_window_test::SetUp();
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return box_answer;
    };
    h.dialog = [this](ui::Dialog& d) {
      opened.push_back(d.template_id());
      return on_dialog ? on_dialog(d) : ui::IDCANCEL;
    };
    h.beep = [this](uint32_t) { ++beeps; };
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
    entitaComune municipality;
    municipality.SetKeys(u"VALDOLIVA", u"1", 1, 0);
    doc->NewEntita(&municipality);
    municipality_row = panel->m_lastAddedRow;
    entitaFoglio sheet;
    sheet.SetKeys(u"VALDOLIVA F. 1", u"1", 1, 1);
    doc->NewEntita(&sheet);
    sheet_row = panel->m_lastAddedRow;
    // A view of 400 m inside sheet 1: parcels load by window.
    doc->map.set_window_rect(0, 0, 399, 299);
    doc->map.set_extent(2479100, 4640300, 2479499, 4640001);
    g.requests();
  }

  void select_row(int row) {
    panel->m_blockList.UnselectAll();
    panel->m_blockList.SetSelectionMark(row);
    panel->m_blockList.SelectItem(row);
  }
  bool command(int32_t id) { return frame->SendCommand(id); }
  std::vector<std::pair<std::string, std::string>> sent() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : g.requests())
      out.emplace_back(r.service + " " + std::to_string(r.kind), r.params);
    return out;
  }
  std::vector<std::string> services() {
    std::vector<std::string> out;
    for (const auto& [s, p] : sent()) out.push_back(s);
    return out;
  }

  testing::gisserver_process g;
  std::function<int(ui::Dialog&)> on_dialog;
  std::vector<int32_t> opened;
  int box_answer = ui::IDOK;
  int beeps = 0;
  int municipality_row = -1, sheet_row = -1;
};

TEST_F(SheetCommands, ASheetCommandOnAnotherBlockChangesNothing) {
  select_row(municipality_row);
  doc->work_area.load_mode = 3;
  for (int32_t id :
       {ID_LOAD_AREA_LAV_TODO, ID_LOAD_AREA_LAV_ALL, ID_LOAD_ISOLE_TODO, ID_LOAD_ISOLE_ALL,
        ID_LOAD_ISOLE_VASSOIO, ID_ELENCO_PARTICELLE_FOGLIO, ID_SCARICA_LIMITE_PARTICELLE,
        ID_SEGNALA_BACKOFFICE, ID_LOAD_CXF, ID_CXF_SAVE_CALIBRATION}) {
    EXPECT_TRUE(command(id)) << id;
    EXPECT_TRUE(sent().empty()) << id;
    EXPECT_EQ(doc->work_area.load_mode, 3) << "not even the mode: " << id;
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(boxes.empty());
  // Zooming takes any block: here the loaded sheet.
  select_row(sheet_row);
  command(ID_ZOOM_EXTENT);
  EXPECT_LE(doc->map.view_extent.x1, 2479000);
  EXPECT_GE(doc->map.view_extent.x2, 2480000);
}

TEST_F(SheetCommands, TheSheetsIslandsAndWorkAreaLoadAsAsked) {
  select_row(sheet_row);
  const std::string tail = i32(0) + i32(0) + text("VL") + kNull + kNull;
  struct Case {
    int32_t command;
    std::string service, params;
  } cases[] = {
      {ID_LOAD_ISOLE_TODO, "load_isole_foglio_prif 1",
       i32(2025) + i32(1) + text("N") + text("N") + tail},
      {ID_LOAD_ISOLE_ALL, "load_isole_foglio_prif 1", i32(2025) + i32(1) + kNull + kNull + tail},
      {ID_LOAD_ISOLE_VASSOIO, "load_isole_foglio_vassoio 1",
       i32(2025) + i32(1) + kNull + kNull + tail + text("demo")},
  };
  for (const Case& c : cases) {
    doc->current_sheet_id = 0;
    command(c.command);
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u) << c.service;
    EXPECT_EQ(requests[0].first, c.service);
    EXPECT_EQ(requests[0].second, c.params) << c.service;
    EXPECT_EQ(doc->current_sheet_id, 1);
  }
  struct Mode {
    int32_t command, mode;
  } modes[] = {{ID_LOAD_AREA_LAV_TODO, 2}, {ID_LOAD_AREA_LAV_ALL, 3}};
  for (const Mode& m : modes) {
    command(m.command);
    EXPECT_EQ(doc->work_area.load_mode, m.mode);
    EXPECT_EQ(services(), (std::vector<std::string>{"load_area_lav_foglio_elenco 1",
                                                    "load_area_lav_foglio_gis 1"}));
  }
  command(ID_SCARICA_LIMITE_PARTICELLE);
  const auto limits = sent();
  ASSERT_EQ(limits.size(), 1u);
  EXPECT_EQ(limits[0], (std::pair<std::string, std::string>{"load_tolmpart_foglio 1", i32(1)}));
  EXPECT_EQ(doc->map.find_layer("tolmpart")->count(), 300);
}

TEST_F(SheetCommands, TheLookUpsLayersGoWhateverTheDialogReturned) {
  select_row(sheet_row);
  struct Case {
    const char* what;
    int32_t command;
    const char* layer;
    const char* failing;  // a service made to fail, or null
    int answer;
    int rows;
  } cases[] = {
      {"parcels, OK", ID_ELENCO_PARTICELLE_FOGLIO, "tmp_lista", nullptr, ui::IDOK, 300},
      {"parcels, cancelled", ID_ELENCO_PARTICELLE_FOGLIO, "tmp_lista", nullptr, ui::IDCANCEL, 300},
      {"parcels, server error", ID_ELENCO_PARTICELLE_FOGLIO, "tmp_lista",
       "elenco_particelle_foglio", ui::IDCANCEL, 0},
      {"CXF, cancelled", ID_LOAD_CXF, "tmp_lista_data", nullptr, ui::IDCANCEL, 2},
      {"CXF, server error", ID_LOAD_CXF, "tmp_lista_data", "elenco_cxf", ui::IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    if (c.failing) {
      ASSERT_EQ(g.command({"fail", "tolmviewv2", c.failing, "9", "non c'e'"}), 0);
    }
    int rows = -1;
    bool layer_there = false;
    on_dialog = [&](ui::Dialog& d) {
      auto& look = dynamic_cast<CLookups&>(d);
      rows = look.list.GetItemCount();
      layer_there = doc->map.find_layer(c.layer) != nullptr;
      if (rows > 0) look.list.SelectItem(0);
      if (c.answer == ui::IDOK) platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? c.answer : ui::kNoAnswer;
    };
    const size_t blocks = doc->entities.size();
    boxes.clear();
    command(c.command);
    if (c.failing) {
      ASSERT_EQ(g.command({"fail", "tolmviewv2", c.failing, "0"}), 0);
    }
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_TRUE(layer_there) << c.what;
    EXPECT_EQ(doc->map.find_layer(c.layer), nullptr) << c.what;
    EXPECT_EQ(boxes.size(), c.failing ? 1u : 0u) << c.what;
    EXPECT_EQ(doc->entities.size(), blocks) << "nothing opened: " << c.what;
    sent();
  }
  EXPECT_EQ(opened, std::vector<int32_t>(std::size(cases), IDD_LOOKUPS));
}

TEST_F(SheetCommands, TwoChosenCxfMapsOpenTheFirstAsASelectedBlock) {
  select_row(sheet_row);
  on_dialog = [&](ui::Dialog& d) {
    auto& look = dynamic_cast<CLookups&>(d);
    EXPECT_EQ(to_narrow(look.list.GetItemTextW(0, 1)), "05/03/2021 08:00:00 - Mappa Numero 2");
    look.list.SelectItem(0);
    look.list.SelectItem(1);
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return ui::kNoAnswer;
  };
  command(ID_LOAD_CXF);
  EXPECT_EQ(doc->map.find_layer("tmp_lista_data"), nullptr);
  const int row = panel->m_blockList.GetSelectionMark();
  EXPECT_EQ(row, panel->m_lastAddedRow);
  entitaBase* cxf = panel->BlockEntity(row);
  ASSERT_NE(cxf, nullptr);
  EXPECT_EQ(cxf->GetKind(), 15);
  EXPECT_EQ(cxf->GetId(), 2) << "the first chosen code";
  EXPECT_EQ(cxf->GetName(), u"VALDOLIVA F. 1");
  bool loaded = false;
  for (const auto& [service, params] : sent())
    if (service == "gis_fog_cxf 1") {
      loaded = true;
      EXPECT_EQ(params, i32(2));
    }
  EXPECT_TRUE(loaded) << "the new map is loaded";
}

TEST_F(SheetCommands, TheBackOfficeReportIsRefusedWhileEditingAndSentAfterTheNote) {
  select_row(sheet_row);
  doc->edit_tools = std::make_unique<open_tools>();
  command(ID_SEGNALA_BACKOFFICE);
  doc->edit_tools.reset();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Informazione");
  EXPECT_EQ(boxes[0].icon, uint32_t(ui::MB_ICONINFORMATION));
  EXPECT_TRUE(opened.empty()) << "no note asked";
  on_dialog = [](ui::Dialog&) { return ui::IDCANCEL; };
  command(ID_SEGNALA_BACKOFFICE);
  EXPECT_EQ(opened, std::vector<int32_t>{IDD_NOTA});
  EXPECT_TRUE(sent().empty()) << "nothing after a cancel";
  on_dialog = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_NOTA, std::u16string(u"Confini gi\u00E0 visti"));
    return ui::IDOK;
  };
  command(ID_SEGNALA_BACKOFFICE);
  const auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, "segnala_bo 2");
  EXPECT_EQ(requests[0].second, i32(1) + text("Confini gi\xE0 visti") + text("demo"));
}

TEST_F(SheetCommands, TheTrayTheSurveysEndAndTheCalibrationPoint) {
  command(ID_SVUOTA_VASSOIO);
  const auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0],
            (std::pair<std::string, std::string>{"delete_vassoio_user 2", text("demo")}));
  EXPECT_TRUE(boxes.empty()) << "no question, no message";
  doc->technician_code = "T001";
  doc->field_check_date = "20250415";
  command(ID_DISATTIVA_RILIEVO_CAMPO);
  EXPECT_EQ(doc->technician_code, "");
  EXPECT_EQ(doc->field_check_date, "");
  EXPECT_TRUE(sent().empty());

  ASSERT_EQ(doc->map.find_layer("puntid"), nullptr);
  command(ID_TAKE_CALIB_POINT);
  EXPECT_NE(doc->map.find_layer("puntid"), nullptr);
  EXPECT_EQ(doc->pending_action, 4);
  EXPECT_EQ(doc->link.mode(), 1);
  EXPECT_NE(layer_row("puntid"), -1) << "the views were updated";
  EXPECT_TRUE(sent().empty());

  // Without the "gis" connection the tray is left alone.
  doc->map.remove_server(doc->main_session);
  command(ID_SVUOTA_VASSOIO);
  EXPECT_TRUE(sent().empty()) << "no gis connection: nothing sent";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SheetCommands, TheWorkListWindowsAreMadeOnceAndShownWithTheDocumentsValues) {
  const int32_t session = doc->main_session;
  doc->main_session = 0;
  command(ID_ELENCO_LAVORAZIONE);
  command(ID_ELENCO_PER_PARTICELLA);
  EXPECT_EQ(panel->work_list_browser(), nullptr) << "no session: nothing";
  EXPECT_EQ(panel->parcel_work_list(), nullptr);
  doc->main_session = session;
  command(ID_ELENCO_LAVORAZIONE);
  CLavoraElenco* browser = panel->work_list_browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->IsWindowVisible());
  browser->ShowWindow(false);
  doc->campaign_year = 2026;
  doc->work_list_id = 13;
  command(ID_ELENCO_LAVORAZIONE);
  EXPECT_EQ(panel->work_list_browser(), browser);
  EXPECT_TRUE(browser->IsWindowVisible());
  EXPECT_EQ(browser->year, 2026);
  EXPECT_EQ(browser->work_list_id, 13);
  command(ID_ELENCO_PER_PARTICELLA);
  CListaPartLavo* parcels = panel->parcel_work_list();
  ASSERT_NE(parcels, nullptr);
  command(ID_ELENCO_PER_PARTICELLA);
  EXPECT_EQ(panel->parcel_work_list(), parcels);
  EXPECT_TRUE(parcels->IsWindowVisible());
  EXPECT_EQ(parcels->list.GetColumnCount(), 0) << "no columns before the first load";
  EXPECT_TRUE(opened.empty()) << "modeless";
}

TEST_F(SheetCommands, TheBrowsersSheetOpensAndItsPrintRunPrintsInOrder) {
  // The works of the year, as the login's work choice leaves them.
  make_table_layer(doc->map, "ll_lavori", "id_lavoro int,anno int,descrizione string");
  testing::add_record(doc->map, "ll_lavori");
  doc->map.find_layer("ll_lavori")->set_long("id_lavoro", 22);
  doc->map.find_layer("ll_lavori")->set_text("descrizione", "Vigneti");
  command(ID_ELENCO_LAVORAZIONE);
  CLavoraElenco& b = *panel->work_list_browser();
  std::vector<std::string> prints;
  bool municipality_loaded = false;
  std::vector<std::string> parcels_at_print;
  panel->print_sheet = [&](int32_t w, int32_t h) {
    // The sheet's parcels were loaded whole for it.
    for (const auto& r : g.requests()) {
      municipality_loaded |= r.service == "gis_comu";
      if (r.service == "load_tolmpart_foglio") parcels_at_print.push_back(r.service);
    }
    prints.push_back("sheet " + std::to_string(w) + "x" + std::to_string(h) +
                     (municipality_loaded ? " after the municipality" : ""));
  };
  panel->print_overview = [&](int32_t w, int32_t h) {
    prints.push_back("overview " + std::to_string(w) + "x" + std::to_string(h));
  };
  select_sector(b, 22);
  b.CheckDlgButton(IDC_LAVORA_VASSOIO, 1);
  platform::ui::user::choose(*b.status_filter, 4);
  platform::ui::user::click_item(b.provinces, 1);
  platform::ui::user::click_item(b.municipalities, 0);
  ASSERT_EQ(b.sheets.GetItemCount(), 3);
  platform::ui::user::click_item(b.sheets, 2);
  const size_t before = doc->entities.size();
  platform::ui::user::click(*b.Item<ui::Button>(ui::IDOK));
  ASSERT_EQ(doc->entities.size(), before + 1);
  entitaBase* sheet = panel->BlockEntity(panel->m_blockList.GetSelectionMark());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetKind(), 2);
  EXPECT_EQ(sheet->GetName(), u"MONTEFALC\u00D2 F. 3");
  EXPECT_EQ(sheet->GetDescription(), u"3");
  EXPECT_EQ(sheet->GetId(), 203);
  EXPECT_EQ(sheet->GetDescriptionId(), 2);
  EXPECT_EQ(doc->filter_number, 22);
  // The sorted kind list's first entry, "Campo", narrowed the islands: the
  // message line says so, and the next island load goes without the kind.
  EXPECT_EQ(doc->map.mode_message,
            u"Foglio dall'elenco di lavorazione: sono mostrate solo le "
            u"isole di lavorazione \"Campo\"");
  EXPECT_EQ(doc->filter_text, "");
  sent();
  command(ID_LOAD_ISOLE_ALL);  // of the sheet, the selected block
  std::string kinds;
  for (const auto& [service, params] : sent())
    if (service.starts_with("load_isole_foglio"))
      kinds = params.substr(params.size() - 2 * kNull.size());
  EXPECT_EQ(kinds, kNull + kNull) << "no kind";
  EXPECT_TRUE(prints.empty()) << "Lavora prints nothing";
  // The same sheet again: made current, its islands loaded, not listed twice.
  const int rows = panel->m_blockList.GetItemCount();
  command(ID_ELENCO_LAVORAZIONE);
  g.requests();
  platform::ui::user::click(*b.Item<ui::Button>(ui::IDOK));
  EXPECT_EQ(doc->entities.size(), before + 1);
  EXPECT_EQ(panel->m_blockList.GetItemCount(), rows);
  EXPECT_EQ(panel->BlockEntity(panel->m_blockList.GetSelectionMark()), sheet);
  bool islands = false;
  for (const auto& r : g.requests()) islands |= r.service.starts_with("load_isole_foglio");
  EXPECT_TRUE(islands);
  g.requests();
  command(ID_ELENCO_LAVORAZIONE);  // Lavora hid the browser: the menu shows it again
  ASSERT_TRUE(b.IsWindowVisible());
  platform::ui::user::click(*b.Item<ui::Button>(IDC_LAVORA_STAMPA_A3));
  EXPECT_EQ(prints, (std::vector<std::string>{"sheet 4795x3342", "sheet 4795x3342",
                                              "sheet 4795x3342 after the municipality",
                                              "overview 4795x3342"}));
  EXPECT_EQ(doc->entities.size(), before + 3) << "each printed sheet not listed yet is a new block";
  EXPECT_EQ(parcels_at_print.size(), 3u) << "each sheet's parcels loaded before its print";
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().caption, u"Info");
  prints.clear();
  municipality_loaded = false;
  platform::ui::user::click(*b.Item<ui::Button>(IDC_LAVORA_STAMPA_A4));
  EXPECT_EQ(prints, (std::vector<std::string>{"sheet 3342x2315", "sheet 3342x2315",
                                              "sheet 3342x2315 after the municipality",
                                              "overview 3342x2315"}));
}

class ParcelWorkList : public SheetCommands {
 protected:
  CListaPartLavo& open() {
    command(ID_ELENCO_PER_PARTICELLA);
    return *panel->parcel_work_list();
  }
};

TEST_F(ParcelWorkList, CaricaListaSendsItsFiveParametersAndShowsTheDates) {
  CListaPartLavo& d = open();
  struct Case {
    const char* what;
    std::u16string code;
    bool worked, tray;
    std::string params;
  } cases[] = {
      {"empty code: null and 1", u"", false, false, kNull + kNull + i16(1) + i32(11) + kNull},
      {"lower case sent upper", u"v001", true, false,
       i16(1) + text("V001") + i16(0) + i32(11) + kNull},
      {"the tray's user", u"", true, true, i16(1) + kNull + i16(1) + i32(11) + text("demo")},
  };
  for (const Case& c : cases) {
    d.SetDlgItemText(IDC_LISTA_PART_COMUNE, c.code);
    d.CheckDlgButton(IDC_LISTA_PART_LAVORATE, c.worked);
    d.CheckDlgButton(IDC_LISTA_PART_VASSOIO, c.tray);
    platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_CARICA));
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_EQ(requests[0].first, "elenco_di_lav_particella 1") << c.what;
    EXPECT_EQ(requests[0].second, c.params) << c.what;
    EXPECT_GT(d.list.GetItemCount(), 0) << c.what;
    EXPECT_EQ(d.list.GetColumnCount(), 8) << c.what;
    EXPECT_EQ(doc->map.find_layer("svc:gis:elenco_di_lav_particella")->count(), 0)
        << "emptied after the walk: " << c.what;
  }
  // With the worked ones: a 14-digit and an 8-digit date.
  d.SetDlgItemText(IDC_LISTA_PART_COMUNE, std::u16string());
  d.CheckDlgButton(IDC_LISTA_PART_VASSOIO, 0);
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_CARICA));
  std::vector<std::string> dates;
  for (int r = 0; r < d.list.GetItemCount(); ++r)
    if (const std::string t = to_narrow(d.list.GetItemTextW(r, 6)); !t.empty()) {
      dates.push_back(t + " " + to_narrow(d.list.GetItemTextW(r, 7)));
    }
  ASSERT_GE(dates.size(), 2u);
  bool short_form = false, long_form = false;
  for (const std::string& t : dates) {
    short_form |= t == "10/03/2025 demo";
    long_form |= t == "15/04/2025 09:30:00 demo";
  }
  EXPECT_TRUE(short_form);
  EXPECT_TRUE(long_form);
}

TEST_F(ParcelWorkList, GisJumpsToTheParcelAndMarkingAsksThenSendsTheWorkContext) {
  CListaPartLavo& d = open();
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_LAVORATE));
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_CARICA));
  ASSERT_GT(d.list.GetItemCount(), 0);
  const int32_t parcel = int32_t(d.list.GetItemData(0));
  doc->parcel_entity->ClearLayer(doc->map);
  sent();
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_GIS));
  EXPECT_TRUE(sent().empty()) << "nothing selected: nothing";
  platform::ui::user::click_item(d.list, 0);
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_GIS));
  EXPECT_EQ(services(), (std::vector<std::string>{"load_tolmpart_by_id 1", "load_tolmpart 1"}))
      << "fetched, then the layer reloaded";
  map_layer* picked = doc->map.find_layer("tolmpart_picked");
  ASSERT_EQ(picked->count(), 1);
  picked->first();
  EXPECT_EQ(picked->get_long("id_particella"), parcel);
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_GIS));
  EXPECT_TRUE(sent().empty()) << "now held by the layer";

  box_answer = ui::IDNO;
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_MARCA));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].buttons, uint32_t(ui::MB_YESNO));
  EXPECT_TRUE(sent().empty()) << "No: nothing sent";
  box_answer = ui::IDYES;
  struct Case {
    const char* what;
    std::string technician, date, middle;
  } cases[] = {
      {"without a survey", "", "", kNull + kNull},
      {"with a survey", "T001", "20250415", text("T001") + text("20250415")},
  };
  for (const Case& c : cases) {
    doc->technician_code = c.technician;
    doc->field_check_date = c.date;
    platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_MARCA));
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 2u) << c.what;
    EXPECT_EQ(requests[0].first, "lavora_particella_lav 2") << c.what;
    EXPECT_EQ(requests[0].second,
              kNull + text("demo") + c.middle + kNull + kNull + i32(parcel) + i32(11))
        << c.what;
    EXPECT_EQ(requests[1].first, "elenco_di_lav_particella 1") << c.what << ": the list again";
    // Listed again with the worked ones: the marked parcel's row, chosen.
    ASSERT_EQ(d.IsDlgButtonChecked(IDC_LISTA_PART_LAVORATE), 1) << c.what;
    std::vector<int> chosen;
    ASSERT_EQ(d.list.GetSelectedItems(chosen), 1) << c.what;
    EXPECT_EQ(int32_t(d.list.GetItemData(chosen[0])), parcel) << c.what;
    EXPECT_EQ(to_narrow(d.list.GetItemTextW(chosen[0], 7)), "demo") << c.what;
    EXPECT_FALSE(to_narrow(d.list.GetItemTextW(chosen[0], 6)).empty()) << c.what;
  }
  EXPECT_EQ(boxes.size(), 3u) << "the server took both; no error box";
  // Without the worked ones the marked parcel leaves the list.
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_LAVORATE));
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_CARICA));
  ASSERT_GT(d.list.GetItemCount(), 0);
  for (int r = 0; r < d.list.GetItemCount(); ++r)
    EXPECT_NE(int32_t(d.list.GetItemData(r)), parcel) << "row " << r;
  platform::ui::user::click_item(d.list, 0);
  const int32_t next = int32_t(d.list.GetItemData(0));
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_MARCA));
  for (int r = 0; r < d.list.GetItemCount(); ++r)
    EXPECT_NE(int32_t(d.list.GetItemData(r)), next) << "marked: gone from the list at once";
}

TEST_F(ParcelWorkList, TheDialogFilled) {
  CListaPartLavo& d = open();
  d.CheckDlgButton(IDC_LISTA_PART_LAVORATE, 1);
  d.SetDlgItemText(IDC_LISTA_PART_COMUNE, std::u16string(u"V001"));
  platform::ui::user::click(*d.Item<ui::Button>(IDC_LISTA_PART_CARICA));
  d.list.SelectItem(1);
  ui::pump_until_idle();
  const auto shot = ui::grab_window(d);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "lista_part_lavo.png");
}

// The document's code chooser (the suspension code) is the look-up dialog
// over the layer, one code only.
TEST_F(SheetCommands, TheDocumentsCodeChooserIsTheLookUpDialog) {
  make_table_layer(doc->map, "cod_sospensione", "codice string,descrizione string");
  for (const char* code : {"S01", "S02"}) {
    testing::add_record(doc->map, "cod_sospensione");
    doc->map.find_layer("cod_sospensione")->set_text("codice", code);
  }
  struct Case {
    const char* what;
    std::vector<int> rows;
    std::optional<std::string> code;
    size_t boxes;
  } cases[] = {
      {"one row", {1}, "S02", 0},
      {"two rows: refused, then cancelled", {0, 1}, std::nullopt, 1},
      {"cancelled", {}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    boxes.clear();
    on_dialog = [&](ui::Dialog& d) {
      auto& look = dynamic_cast<CLookups&>(d);
      EXPECT_EQ(look.list.GetItemCount(), 2) << c.what;
      for (int r : c.rows) look.list.SelectItem(r);
      if (!c.rows.empty()) platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    EXPECT_EQ(doc->outside.choose_code("cod_sospensione", panel), c.code) << c.what;
    EXPECT_EQ(boxes.size(), c.boxes) << c.what;
  }
  EXPECT_EQ(opened, std::vector<int32_t>(std::size(cases), IDD_LOOKUPS));
}

}  // namespace
}  // namespace velmo
