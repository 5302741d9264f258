// The work-list browser against the demo server: what each level sends
// (the server's request log) by status, kind, sector, tray and connection,
// how rows show their counts and the back-office mark, a server error,
// "Lavora" with and without a marked sheet, the print run's order and
// flags, and its picture with the three levels filled.
#include "client/dialogs/work_list_browser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/service_table.h"
#include "client/tests/demo_login.h"
#include "client/unar/tests/unar_fixture.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

// Parameters as they travel: int 01 + s32, text 01 + u16 n + bytes, null 00.
std::string i32(int32_t v) { return "\x01" + testing::le32(static_cast<uint32_t>(v)); }
std::string text(std::string_view t) { return "\x01" + testing::counted(t); }
const std::string kNull(1, '\0');

// Every row's cells joined by "|".
std::vector<std::string> rows(const CReportCtrl& list) {
  std::vector<std::string> out;
  for (int r = 0; r < list.GetItemCount(); ++r) {
    std::string line;
    for (int c = 0; c < list.GetColumnCount(); ++c)
      line += (c ? "|" : "") + to_narrow(list.GetItemTextW(r, c));
    out.push_back(line);
  }
  return out;
}

// Selects a combo entry by its data, without notifying.
void select_data(ui::ComboBox& box, int64_t data) {
  for (int i = 0; i < box.GetCount(); ++i)
    if (box.GetItemData(i) == data) box.SetCurSel(i);
}

class WorkListBrowser : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = new testing::gisserver_process;
    testing::make_demo_database(*demo);
    ASSERT_TRUE(demo->start());
  }
  static void TearDownTestSuite() {
    delete demo;
    demo = nullptr;
  }
  void SetUp() override {
    server_session* s = testing::log_in_demo(*demo, map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    server_id = s->server_id;
    server_session* p = testing::log_in_demo(*demo, plain);
    ASSERT_NE(p, nullptr);
    plain_id = p->server_id;
    // The works of 2025 as the login's work choice leaves them.
    for (map_control* m : {&map, &plain}) {
      make_table_layer(*m, "ll_lavori", "id_lavoro int,anno int,descrizione string");
      for (auto [id, name] : {std::pair{21, "Oliveti"}, std::pair{22, "Vigneti"}}) {
        testing::add_record(*m, "ll_lavori");
        m->find_layer("ll_lavori")->set_long("id_lavoro", id);
        m->find_layer("ll_lavori")->set_text("descrizione", name);
      }
    }
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [this](uint32_t) { ++beeps; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return ui::IDOK;
    };
    ui::set_modal_hooks(h);
    demo->requests();
  }
  void TearDown() override {
    browser.reset();
    ui::clear_modal_hooks();
  }

  CLavoraElenco& open(int32_t year = 2025, bool with_gis = true) {
    browser = std::make_unique<CLavoraElenco>(with_gis ? &map : &plain,
                                              with_gis ? server_id : plain_id, year, 11);
    browser->SetSheetCallback(
        [](void* self) {
          auto* t = static_cast<WorkListBrowser*>(self);
          const CLavoraElenco& b = *t->browser;
          const CLavoraElenco::sheet_entry* e = b.ChosenSheet();
          t->opened.push_back(std::to_string(e ? e->sheet_number : -1) +
                              (b.printing ? " printing" : "") + (b.a4 ? " A4" : "") +
                              (b.last_sheet ? " last" : ""));
        },
        this);
    browser->municipality_loader = [this](int32_t id) {
      opened.push_back("municipality " + std::to_string(id));
    };
    EXPECT_TRUE(browser->Create(nullptr, true));
    return *browser;
  }
  // The province, then the municipality row clicked.
  static void down_to_sheets(CLavoraElenco& b, int province, int section) {
    platform::ui::user::click_item(b.provinces, province);
    platform::ui::user::click_item(b.municipalities, section);
  }

  static testing::gisserver_process* demo;
  map_control map, plain;
  int32_t server_id = 0, plain_id = 0;
  std::unique_ptr<CLavoraElenco> browser;
  int beeps = 0;
  std::vector<ui::MessageBoxCall> boxes;
  std::vector<std::string> opened;
};
testing::gisserver_process* WorkListBrowser::demo = nullptr;

TEST_F(WorkListBrowser, EachLevelSendsTheFiltersOfItsTableToItsService) {
  struct Case {
    const char* what;
    int status;      // entry number
    int64_t kind;    // entry value
    int64_t sector;  // entry value
    bool tray, gis;
    std::string status_bytes, kind_bytes;
    bool vassoio;
  } cases[] = {
      {"lavorato, Campo", 1, 1, 0, false, true, text("L") + text("L"), text("C") + text("C"),
       false},
      {"sospese, Satellite, sector 22", 2, 2, 22, false, true, text("S") + text("S"),
       text("S") + text("S"), false},
      {"da lavorare, Fotoint.", 3, 3, 0, false, true, text("N") + text("N"), text("F") + text("F"),
       false},
      {"no filter, kind prompt, tray", 4, 0, 21, true, true, kNull + kNull, kNull + kNull, true},
      {"tray without a gis connection", 4, 0, 0, true, false, kNull + kNull, kNull + kNull, false},
  };
  for (const Case& c : cases) {
    CLavoraElenco& b = open(2025, c.gis);
    select_data(*b.kind_filter, c.kind);
    select_data(*b.sector_filter, c.sector);
    b.CheckDlgButton(IDC_LAVORA_VASSOIO, c.tray ? 1 : 0);
    platform::ui::user::choose(*b.status_filter, c.status);
    down_to_sheets(b, 0, 1);
    const std::string head =
        i32(2025) + i32(int32_t(c.sector)) + i32(int32_t(c.sector)) + c.status_bytes;
    const std::string user = c.vassoio ? text("demo") : "";
    const std::string suffix = c.vassoio ? "vassoio" : "iso_tl";
    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 3u) << c.what;
    EXPECT_EQ(sent[0].service, "tolmplav_provincie_" + suffix) << c.what;
    EXPECT_EQ(sent[0].params, head + i32(11) + c.kind_bytes + user) << c.what;
    EXPECT_EQ(sent[1].service, "tolmplav_comuni_" + suffix) << c.what;
    EXPECT_EQ(sent[1].params, head + i32(7) + c.kind_bytes + i32(11) + user) << c.what;
    EXPECT_EQ(sent[2].service, "tolmplav_fogli_" + suffix) << c.what;
    EXPECT_EQ(sent[2].params, head + i32(12) + c.kind_bytes + user)
        << "no work list, the clicked section: " << c.what;
    for (const auto& r : sent) EXPECT_EQ(r.kind, 1) << c.what;
    EXPECT_EQ(b.tray_used, c.tray) << c.what;
    ASSERT_EQ(b.sheet_table.size(), 1u) << c.what;
    EXPECT_EQ(b.sheet_table[0].section_id, 12) << c.what;
    EXPECT_EQ(b.sheet_table[0].sheet_id, 2) << c.what;
    EXPECT_EQ(b.sheet_table[0].municipality_id, 1) << c.what;
    EXPECT_EQ(b.sector_at_sheet_load, c.sector) << c.what;
    EXPECT_EQ(b.kind_at_sheet_load, c.kind_bytes == kNull + kNull ? "" : c.kind_bytes.substr(3, 1))
        << c.what;
    EXPECT_EQ(to_narrow(b.municipality_name), "Valdoliva") << c.what;
    EXPECT_EQ(to_narrow(b.section), "A") << c.what;
    EXPECT_EQ(map.find_layer("tmp_ricerca"), nullptr) << c.what;
    EXPECT_EQ(plain.find_layer("tmp_ricerca"), nullptr) << c.what;
  }
  // The prompt sends nothing, whatever else changes.
  CLavoraElenco& b = open();
  platform::ui::user::choose(*b.kind_filter, 1);
  platform::ui::user::click(*b.Item<ui::Button>(IDC_LAVORA_VASSOIO));
  EXPECT_TRUE(demo->requests().empty());
  EXPECT_EQ(b.provinces.GetItemCount(), 0);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WorkListBrowser, RowsShowTheirCountsAndTheBackOfficeMark) {
  CLavoraElenco& b = open();
  EXPECT_EQ(to_narrow(b.kind_filter->GetLBTextW(b.kind_filter->GetCurSel())), "Campo");
  EXPECT_EQ(to_narrow(b.sector_filter->GetLBTextW(b.sector_filter->GetCurSel())),
            "Selezionare settore");
  b.kind_filter->SetCurSel(b.kind_filter->FindStringExact(-1, u"Selezionare lavorazione"));
  platform::ui::user::choose(*b.status_filter, 4);
  const auto provinces = rows(b.provinces);
  ASSERT_EQ(provinces.size(), 2u);
  EXPECT_EQ(provinces[0].substr(0, 21), "007|Valle dell'Olivo|");
  EXPECT_GT(provinces[0].size(), 21u) << "the islands counted: " << provinces[0];
  EXPECT_EQ(provinces[1], "008|Monti Falchi|") << "QUANTI 0: an empty cell";
  platform::ui::user::click_item(b.provinces, 0);
  ASSERT_EQ(b.municipalities.GetItemCount(), 2);
  platform::ui::user::click_item(b.municipalities, 0);
  ASSERT_EQ(rows(b.sheets).size(), 1u);
  EXPECT_EQ(rows(b.sheets)[0].substr(0, 2), "1|");
  EXPECT_EQ(rows(b.sheets)[0].substr(rows(b.sheets)[0].size() - 2), "| ") << "not reported";
  platform::ui::user::click_item(b.municipalities, 1);
  EXPECT_EQ(rows(b.sheets)[0].substr(rows(b.sheets)[0].size() - 5), "|B.O.");
  EXPECT_EQ(b.sheet_table.size(), 2u) << "the table keeps every entry loaded";
  // Another year's list holds nothing here: the municipality shows 0.
  CLavoraElenco& later = open(2026);
  platform::ui::user::choose(*later.status_filter, 4);
  EXPECT_EQ(rows(later.provinces)[0], "007|Valle dell'Olivo|");
  platform::ui::user::click_item(later.provinces, 0);
  EXPECT_EQ(rows(later.municipalities),
            (std::vector<std::string>{"V001| |Valdoliva|0", "V001|A|Valdoliva|0"}));
  // A new province load empties the levels below.
  platform::ui::user::click_item(later.municipalities, 0);
  ASSERT_EQ(later.sheets.GetItemCount(), 1);
  platform::ui::user::choose(*later.status_filter, 1);
  EXPECT_EQ(later.municipalities.GetItemCount(), 0);
  EXPECT_EQ(later.sheets.GetItemCount(), 0);
}

TEST_F(WorkListBrowser, AServerErrorBeepsAndLeavesTheLevelEmpty) {
  CLavoraElenco& b = open();
  platform::ui::user::choose(*b.status_filter, 4);
  ASSERT_EQ(demo->command({"fail", "tolmviewv2", "tolmplav_comuni_iso_tl", "9", "comuni assenti"}),
            0);
  platform::ui::user::click_item(b.provinces, 0);
  ASSERT_EQ(demo->command({"fail", "tolmviewv2", "tolmplav_comuni_iso_tl", "0"}), 0);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(b.municipalities.GetItemCount(), 0);
  ASSERT_EQ(boxes.size(), 1u) << "the map control's box";
  EXPECT_NE(to_narrow(boxes[0].text).find("comuni assenti"), std::string::npos);
  EXPECT_EQ(map.find_layer("tmp_ricerca"), nullptr);
}

TEST_F(WorkListBrowser, LavoraTakesTheMarkedSheetHoweverItWasChosen) {
  CLavoraElenco& b = open();
  b.ShowWindow(true);
  platform::ui::user::choose(*b.status_filter, 4);
  platform::ui::user::click(*b.Item<ui::Button>(ui::IDOK));
  EXPECT_EQ(beeps, 1) << "no sheet: a beep";
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(b.IsWindowVisible());
  down_to_sheets(b, 0, 1);
  // Chosen by keyboard: the mark moves, no click.
  b.sheets.SetSelectionMark(0);
  b.sheets.SelectItem(0);
  platform::ui::user::click(*b.Item<ui::Button>(ui::IDOK));
  EXPECT_EQ(opened, std::vector<std::string>{"2"});
  EXPECT_FALSE(b.IsWindowVisible()) << "Lavora hides the dialog";
  EXPECT_EQ(b.sheets.GetItemCount(), 1) << "its lists stay";
  b.ShowWindow(true);
  platform::ui::user::click(*b.Item<ui::Button>(ui::IDCANCEL));
  EXPECT_FALSE(b.IsWindowVisible());
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(WorkListBrowser, APrintRunGoesDownTheShownListAndLoadsTheMunicipalityLast) {
  CLavoraElenco& b = open();
  platform::ui::user::choose(*b.status_filter, 4);
  platform::ui::user::click(*b.Item<ui::Button>(IDC_LAVORA_STAMPA_A3));
  ASSERT_EQ(boxes.size(), 1u) << "an empty list: the end message at once";
  EXPECT_TRUE(opened.empty());
  // Montefalcò's three sheets, sorted by the user: 3, 2, 1.
  down_to_sheets(b, 1, 0);
  ASSERT_EQ(b.sheets.GetItemCount(), 3);
  platform::ui::user::click_header(b.sheets, 0);
  platform::ui::user::click_header(b.sheets, 0);
  ASSERT_EQ(to_narrow(b.sheets.GetItemTextW(0, 0)), "3");
  platform::ui::user::click(*b.Item<ui::Button>(IDC_LAVORA_STAMPA_A4));
  EXPECT_EQ(opened, (std::vector<std::string>{"3 printing A4", "2 printing A4", "municipality 2",
                                              "1 printing A4 last"}));
  EXPECT_FALSE(b.printing);
  EXPECT_FALSE(b.a4);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text,
            u"Stampa terminata, utilizzare il comando di menu, Sfondi aggiuntivi->Apri cartella "
            u"stampe");
  EXPECT_EQ(boxes[1].caption, u"Info");
  EXPECT_EQ(boxes[1].icon, uint32_t(ui::MB_ICONINFORMATION));
  opened.clear();
  platform::ui::user::click(*b.Item<ui::Button>(IDC_LAVORA_STAMPA_A3));
  EXPECT_EQ(opened, (std::vector<std::string>{"3 printing", "2 printing", "municipality 2",
                                              "1 printing last"}));
}

TEST_F(WorkListBrowser, TheDialogWithTheThreeLevelsFilled) {
  CLavoraElenco& b = open();
  b.kind_filter->SetCurSel(b.kind_filter->FindStringExact(-1, u"Selezionare lavorazione"));
  platform::ui::user::choose(*b.status_filter, 4);
  down_to_sheets(b, 0, 1);
  b.sheets.SelectItem(0);
  b.ShowWindow(true);
  ui::pump_until_idle();
  std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(b);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "work_list_browser.png");
}

}  // namespace
}  // namespace velmo
